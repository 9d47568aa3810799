/*
 * Runs the payables window's searches and row edits over the SCADENZE table. payablesQuery turns
 * the typed criteria into SQL with named parameters, into a refusal naming the field to fix, or
 * into an empty query. search keeps the last non-empty query and reopens the dataset with it, so
 * an empty query repeats the previous search. The constructor builds one read-committed
 * transaction, a dataset and a RegisterController that does new, edit, save and delete with the
 * rules of payablesRegister; pay and setUnpaid both go through markPaid on the current row.
 */
#include "accounting/payables/PayablesController.h"

#include "accounting/entry/EntryFeedback.h"
#include "app/TData.h"
#include "core/Dates.h"
#include "db/Dataset.h"
#include "db/ErrorText.h"
#include "db/TextSearch.h"
#include "db/Transaction.h"
#include "ui/Prompter.h"
#include "ui/RegisterController.h"

namespace versatio::accounting {

using db::Value;

namespace {

// Starts with a space so it can be appended straight after a condition: soonest due date first,
// then the latest document.
const QString kOrder = QStringLiteral(" order by DATASCADENZA, DATADOC DESC, NUMERODOC DESC");

// Any state other than exactly SI or NO, such as TUTTI, accepts both values; rows whose PAGATO is
// null or holds other text match none of the three conditions.
QString stateCondition(const QString &state)
{
    if (state == QLatin1String("SI"))
        return QStringLiteral("PAGATO = 'SI'");
    if (state == QLatin1String("NO"))
        return QStringLiteral("PAGATO = 'NO'");
    return QStringLiteral("(PAGATO = 'SI' OR PAGATO = 'NO')");
}

ui::RegisterConfig payablesRegister()
{
    ui::RegisterConfig c;
    c.deletePrefix = QStringLiteral("ELIMINARE LA SCADENZA SELEZIONATA?");
    c.deleteSuffix.clear();
    c.deleteCaption = QStringLiteral("Eliminazione scadenza");
    c.afterSave = ui::RegisterConfig::AfterSave::Keep;
    c.rollbackFailedSave = true;
    c.closeRefusal = QStringLiteral("Stai modificando una scadenza, devi salvare o annullare!");
    // New rows start unpaid, which matches the default "NO" state of the search.
    c.newRowDefaults = [](db::Dataset &d) { d.setValue(QStringLiteral("PAGATO"), QStringLiteral("NO")); };
    return c;
}

} // namespace

SearchOutcome payablesQuery(const PayablesCriteria &c)
{
    const QString state = stateCondition(c.state);
    // Visualizza tutti overrides every other criterion: only the state filter applies and no
    // parameter is bound.
    if (c.all)
        return SearchQuery{QStringLiteral("SELECT * FROM SCADENZE WHERE ") + state + kOrder, {}};
    QStringList where;
    QHash<QString, Value> params;
    if (c.byDates) {
        const auto first = parseItalianDate(c.firstDate);
        // With dates ticked, an unreadable first date refuses the search and names DAL; the second
        // date is optional.
        if (!first)
            return SearchRefusal{QStringLiteral("Inserire almeno una data!"), QStringLiteral("DAL")};
        const auto second = parseItalianDate(c.secondDate);
        // With both dates the range includes both ends; with the first alone only that exact day
        // matches.
        if (second) {
            where << QStringLiteral("DATADOC >= :DAL and DATADOC <= :AL");
            params.insert(QStringLiteral("AL"), *second);
        } else {
            where << QStringLiteral("DATADOC = :DAL");
        }
        params.insert(QStringLiteral("DAL"), *first);
    }
    // A party made only of blanks adds no condition; the pattern is built from the trimmed name.
    if (c.byParty && !c.party.trimmed().isEmpty()) {
        where << db::containsAnyCase(QStringLiteral("SOGGETTO"), QStringLiteral("SOGGETTO"));
        params.insert(QStringLiteral("SOGGETTO"), db::containsPattern(c.party.trimmed()));
    }
    // Reached when nothing usable is ticked, e.g. Visualizza tutti off and only Soggetto ticked
    // with an empty name; search reads the empty query as "run the last one again".
    if (where.isEmpty())
        return SearchQuery{};
    // The typed conditions are joined with "and", then the state filter is appended, so it applies
    // to every search.
    return SearchQuery{QStringLiteral("SELECT * FROM SCADENZE WHERE ") + where.join(QStringLiteral(" and "))
                           + QStringLiteral(" AND ") + state + kOrder,
                       params};
}

PayablesController::PayablesController(app::TData &data, ui::Prompter &prompter, QObject *parent)
    : QObject(parent), m_prompter(prompter)
{
    m_transaction = std::make_unique<db::Transaction>(data.database(), QStringLiteral("ScadenzeSempliciTR"),
                                                      db::Isolation::ReadCommitted);
    m_payables = std::make_unique<db::Dataset>(*m_transaction, QStringLiteral("ScadenzeSemplici"));
    // A query that matches no row, so the dataset can be opened empty before any search.
    m_payables->setSelectSql(QStringLiteral("SELECT * FROM SCADENZE WHERE 1 = 0"));
    m_payables->setUpdateTable(QStringLiteral("SCADENZE"), {QStringLiteral("IDSCADENZA")});
    // New rows take IDSCADENZA from the SCADENZEID_GEN generator.
    m_payables->setGenerator(QStringLiteral("IDSCADENZA"), QStringLiteral("SCADENZEID_GEN"));
    m_payables->setFetchBatch(80);
    m_payables->open();
    // Made with this as QObject parent but kept as a raw pointer, so the destructor can delete it
    // before the dataset.
    m_rows = new ui::RegisterController(*m_payables, *m_transaction, prompter, payablesRegister(), this);
}

PayablesController::~PayablesController()
{
    // The register goes first and then the dataset, both of which use the transaction; deleting
    // the register here removes it from this object's children before the QObject base runs.
    delete m_rows;
    m_rows = nullptr;
    m_payables.reset();
    // Any transaction still open is rolled back; every exception is swallowed because a destructor
    // must not throw.
    try {
        if (m_transaction->isActive())
            m_transaction->rollback();
    } catch (...) {
    }
}

bool PayablesController::search(const PayablesCriteria &criteria)
{
    // No search while a row is being edited.
    if (m_payables->isEditing())
        return false;
    const SearchOutcome outcome = payablesQuery(criteria);
    if (const auto *refusal = std::get_if<SearchRefusal>(&outcome)) {
        m_prompter.warning(refusal->message, QStringLiteral("Attenzione"));
        return false;
    }
    const auto &query = std::get<SearchQuery>(outcome);
    // Only a non-empty query replaces the stored one; when none was ever stored, the search does
    // nothing and gives false.
    if (!query.sql.isEmpty())
        m_last = query;
    if (m_last.sql.isEmpty())
        return false;
    // A failure to open shows the database error and gives false, yet m_last keeps the query, so
    // the next search with no criteria tries it again.
    try {
        m_payables->setSelectSql(m_last.sql);
        m_payables->setParams(m_last.params);
        m_payables->open();
    } catch (const std::exception &e) {
        m_prompter.message(db::errorMessage(e), QStringLiteral("Errore"), ui::MessageIcon::Error);
        return false;
    }
    return true;
}

bool PayablesController::markPaid(const QString &paid, const QDate &paidOn)
{
    // Needs a current row that is not already being edited.
    if (m_payables->isEditing() || m_payables->isEmpty() || m_payables->currentRow() < 0)
        return false;
    // The register may refuse the edit; then nothing is changed.
    if (!m_rows->beginEdit())
        return false;
    m_payables->setValue(QStringLiteral("PAGATO"), paid);
    m_payables->setValue(QStringLiteral("DATAPAGAMENTO"), paidOn);
    if (m_rows->save())
        return true;
    // A failed save leaves the row in edit; cancelling drops the new values before returning
    // false.
    m_payables->cancel();
    return false;
}

bool PayablesController::pay(QDate paidOn)
{
    return markPaid(QStringLiteral("SI"), paidOn);
}

bool PayablesController::setUnpaid()
{
    // An invalid QDate is written as the payment date.
    return markPaid(QStringLiteral("NO"), QDate());
}

bool PayablesController::mayClose()
{
    // Whether the window may close is left to the register.
    return m_rows->canClose();
}

} // namespace versatio::accounting
