/*
 * Runs the chart-of-accounts window's work on two datasets that share one transaction: the ledger
 * accounts, and the sub-accounts tied to the current account through a master link on NUMEROCONTO.
 * Each level has new, edit, save, cancel and remove methods, and these go through shared helpers.
 * A save posts, commits, reopens the list and finds the saved row again. A cancel drops the edit
 * and rolls back any uncommitted work. A remove asks first, then deletes and commits. Most entry
 * points refuse to start while the other level is in edit, and focus requests go out through the
 * View hook set by the widget side.
 */
#include "accounting/chart/ChartController.h"

#include "accounting/chart/SubAccounts.h"
#include "accounting/entry/EntryFeedback.h"
#include "app/TData.h"
#include "db/Dataset.h"
#include "db/ErrorText.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "ui/Prompter.h"

namespace versatio::accounting {

using db::Dataset;
using db::Value;

ChartController::ChartController(app::TData &data, ui::Prompter &prompter, QObject *parent)
    : QObject(parent), m_prompter(prompter)
{
    m_transaction = std::make_unique<db::Transaction>(data.database(), QStringLiteral("MastriTR"),
                                                      db::Isolation::ReadCommitted);
    m_accounts = std::make_unique<Dataset>(*m_transaction, QStringLiteral("Conti"));
    m_accounts->setSelectSql(QStringLiteral("select * from CONTI order by NUMEROCONTO"));
    m_accounts->setUpdateTable(QStringLiteral("CONTI"), {QStringLiteral("NUMEROCONTO")});
    m_subAccounts = std::make_unique<Dataset>(*m_transaction, QStringLiteral("SottoConti"));
    m_subAccounts->setSelectSql(QStringLiteral("select * from SOTTOCONTI SC where SC.NumeroConto = :NumeroConto "
                                               "order by NUMEROSOTTOCONTO"));
    m_subAccounts->setUpdateTable(QStringLiteral("SOTTOCONTI"),
                                  {QStringLiteral("NUMEROSOTTOCONTO"), QStringLiteral("NUMEROCONTO")});
    // The sub-account select's :NumeroConto is filled from the current account's NUMEROCONTO, so
    // the sub-account rows follow the account list.
    m_subAccounts->setMaster(m_accounts.get(), {{QStringLiteral("NUMEROCONTO"), QStringLiteral("NUMEROCONTO")}});
    m_accounts->open();
    m_subAccounts->open();
}

ChartController::~ChartController()
{
    // The master link is cleared and the detail released before the accounts it points at. The
    // final rollback discards any work never committed, and its errors are swallowed since a
    // destructor must not throw.
    m_subAccounts->setMaster(nullptr, {});
    m_subAccounts.reset();
    m_accounts.reset();
    try {
        if (m_transaction->isActive())
            m_transaction->rollback();
    } catch (...) {
    }
}

void ChartController::focus(const QString &field)
{
    // Until setView gives a focus hook, focus requests are dropped.
    if (m_view.focusField)
        m_view.focusField(field);
}

bool ChartController::newAccount()
{
    // A new account is refused while either level is in edit, so only one row is ever open in the
    // shared transaction.
    if (m_accounts->isEditing() || m_subAccounts->isEditing())
        return false;
    m_accounts->append();
    focus(QStringLiteral("NUMEROCONTO"));
    return true;
}

bool ChartController::editAccount()
{
    if (m_subAccounts->isEditing() || m_accounts->currentRow() < 0)
        return false;
    m_accounts->edit();
    return true;
}

bool ChartController::save(Dataset &dataset, const QString &keyField, const QString &duplicateMessage)
{
    if (!dataset.isEditing())
        return false;
    // The key is read before post because the close and open below reload the rows and lose the
    // position. For example, after account "05" is saved, locate puts the cursor back on "05" in
    // the reloaded list.
    const Value saved = dataset.value(keyField);
    try {
        dataset.post();
        // The commit makes the posted row lasting, so neither a later cancel's rollback nor the
        // destructor's rollback undoes it. If post or commit throws, the row stays in edit and
        // nothing below runs.
        m_transaction->commitRetaining();
    } catch (const std::exception &) {
        // Whatever the database said, the user is told the code is taken; the row stays in edit.
        m_prompter.warning(duplicateMessage, QStringLiteral("Attenzione"));
        return false;
    }
    dataset.close();
    dataset.open();
    dataset.locate(keyField, saved);
    return true;
}

void ChartController::cancel(Dataset &dataset)
{
    dataset.cancel();
    try {
        // The rollback runs only when the transaction holds uncommitted work. A failure is shown
        // as an error message instead of leaving the method.
        if (m_transaction->holdsUncommittedWork())
            m_transaction->rollbackRetaining();
    } catch (const std::exception &e) {
        m_prompter.message(db::errorMessage(e), QStringLiteral("Errore"), ui::MessageIcon::Error);
    }
}

bool ChartController::remove(Dataset &dataset, const QString &question)
{
    // Nothing is deleted while the row is in edit or when no row is current. A "no" to the
    // question also returns false without touching the database.
    if (dataset.isEditing() || dataset.currentRow() < 0)
        return false;
    if (!m_prompter.question(question, QStringLiteral("Attenzione")))
        return false;
    try {
        dataset.remove();
        m_transaction->commitRetaining();
        dataset.refresh();
    } catch (const std::exception &e) {
        // After a failed delete, the uncommitted work is rolled back and that rollback's own error
        // is ignored, so the first error is the one shown. The list is refreshed to match the
        // database as it stands.
        try {
            m_transaction->rollbackRetaining();
        } catch (const std::exception &) {
        }
        dataset.refresh();
        m_prompter.message(db::errorMessage(e), QStringLiteral("Errore"), ui::MessageIcon::Error);
        return false;
    }
    return true;
}

bool ChartController::saveAccount()
{
    return save(*m_accounts, QStringLiteral("NUMEROCONTO"), QStringLiteral("Il codice del mastro esiste già!"));
}

void ChartController::cancelAccount()
{
    cancel(*m_accounts);
}

bool ChartController::removeAccount()
{
    // This check comes before remove, so for a protected account such as "01" the method returns
    // false without the question being asked.
    if (isProtectedLedgerAccount(m_accounts->value(QStringLiteral("NUMEROCONTO")).toString()))
        return false;
    // Its sub-accounts stay: the chart deletes only what is asked.
    return remove(*m_accounts, QStringLiteral("Cancellare il mastro selezionato?"));
}

bool ChartController::newSubAccount()
{
    // A sub-account needs a current account to belong to, and neither level may be in edit.
    if (m_accounts->isEditing() || m_subAccounts->isEditing() || m_accounts->currentRow() < 0)
        return false;
    m_subAccounts->append();
    // BILANCIO starts as "S", the window's "SI" choice, and the indeductibility percentage starts
    // as a default Money.
    m_subAccounts->setValue(QStringLiteral("BILANCIO"), QStringLiteral("S"));
    m_subAccounts->setValue(QStringLiteral("PERCINDEDUCIBILITA"), Money());
    focus(QStringLiteral("NUMEROSOTTOCONTO"));
    return true;
}

bool ChartController::editSubAccount()
{
    if (m_accounts->isEditing() || m_subAccounts->currentRow() < 0)
        return false;
    m_subAccounts->edit();
    return true;
}

bool ChartController::saveSubAccount()
{
    // Checked first, so the account number is only ever written into a row that is in edit.
    if (!m_subAccounts->isEditing())
        return false;
    // A sub-account belongs to the ledger account it was entered under.
    m_subAccounts->setValue(QStringLiteral("NUMEROCONTO"), m_accounts->value(QStringLiteral("NUMEROCONTO")));
    return save(*m_subAccounts, QStringLiteral("NUMEROSOTTOCONTO"), QStringLiteral("Il codice del sottoconto esiste già!"));
}

void ChartController::cancelSubAccount()
{
    cancel(*m_subAccounts);
}

bool ChartController::removeSubAccount()
{
    // The protection follows the sub-account's own NUMEROCONTO, so any sub-account under "01" or
    // "12" is kept.
    if (isProtectedLedgerAccount(m_subAccounts->value(QStringLiteral("NUMEROCONTO")).toString()))
        return false;
    return remove(*m_subAccounts, QStringLiteral("Cancellare il sottoconto selezionato?"));
}

reports::Report ChartController::chartPrint() const
{
    struct Line {
        QString account, accountName, code, name;
    };
    // All rows are read before the report is built. The shared pointer keeps them alive inside the
    // band callbacks after this method returns.
    auto lines = std::make_shared<std::vector<Line>>();
    // The left join gives every account at least one row: an account without sub-accounts comes
    // back once with empty sub-account columns. Ordering by account keeps each account's rows
    // together for the grouping below.
    db::Statement q(*m_transaction,
                    QStringLiteral("select C.NUMEROCONTO, C.DESCRIZIONE, S.NUMEROSOTTOCONTO, S.DESCRIZIONE from CONTI C "
                                   "left join SOTTOCONTI S on S.NUMEROCONTO = C.NUMEROCONTO "
                                   "order by C.NUMEROCONTO, S.NUMEROSOTTOCONTO"));
    q.execute();
    while (q.next())
        lines->push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()});

    using reports::Band;
    using reports::TextStyle;
    reports::Report r(reports::PageSetup::a4().withMargins(12), QStringLiteral("Piano dei conti"));
    r.pageHeader([](Band &b) {
        b.text(0, 0, 120, 7, QStringLiteral("PIANO DEI CONTI"), TextStyle{}.bold().size(13));
        // The page number and page count come from the band's context, placed right-aligned in the
        // last 40 units of the band width.
        b.text(b.width() - 40, 0, 40, 7, QStringLiteral("Pag. %1 / %2").arg(b.ctx().number).arg(b.ctx().pages),
               TextStyle{}.right());
        b.hline(8);
    }, 10);
    // Rows are grouped by their account number; each group is headed by that number and the
    // account's name in bold.
    r.group([lines](int i) { return (*lines)[static_cast<size_t>(i)].account; },
            [lines](Band &b, int i) {
                const Line &l = (*lines)[static_cast<size_t>(i)];
                b.text(0, 1, 20, 5, l.account, TextStyle{}.bold());
                b.text(20, 1, b.width() - 20, 5, l.accountName, TextStyle{}.bold());
            });
    r.detail(static_cast<int>(lines->size()), [lines](Band &b, int i) {
        const Line &l = (*lines)[static_cast<size_t>(i)];
        // The single row of an account with no sub-accounts has an empty code and prints nothing,
        // so only its group header appears.
        if (l.code.isEmpty())
            return;
        b.text(10, 0, 30, 4.5, l.code);
        b.text(40, 0, b.width() - 40, 4.5, l.name);
    });
    return r;
}

} // namespace versatio::accounting
