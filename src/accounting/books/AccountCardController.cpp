#include "accounting/books/AccountCardController.h"

#include "accounting/books/PrintOutput.h"
#include "db/DatabaseError.h"
#include "db/Transaction.h"
#include "ui/Progress.h"
#include "ui/Prompter.h"

#include <QList>

namespace versatio::accounting {

AccountCardController::AccountCardController(db::Connection &connection, ui::Prompter &prompter,
                                             ui::Progress &progress, FocusField focus)
    : m_connection(connection), m_prompter(prompter), m_progress(progress), m_focus(std::move(focus))
{
}

QList<int> AccountCardController::yearChoices(int currentYear)
{
    QList<int> years;
    for (int y = 2003; y <= currentYear + 1; ++y)
        years << y;
    return years;
}

std::optional<QString> AccountCardController::lookupAccount(const QString &mastro, const QString &sottoconto)
{
    db::Transaction tr(m_connection, QStringLiteral("SchedeContabiliTR"), db::Isolation::ReadCommitted);
    const std::optional<QString> d = readAccountDescription(tr, mastro, sottoconto);
    tr.rollback();
    return d;
}

std::optional<Period> AccountCardController::checkedPeriod(const CardFields &f)
{
    const std::optional<Period> period = readPeriod(f.dataIniziale, f.dataFinale, m_prompter, m_focus);
    if (!period)
        return std::nullopt;
    if (period->from.year() != f.anno || period->to.year() != f.anno) {
        m_prompter.message(QStringLiteral("L'anno contabile non corrisponde alle date inserite!"),
                           QStringLiteral("Attenzione"), ui::MessageIcon::Warning);
        if (m_focus)
            m_focus(QStringLiteral("DaData"));
        return std::nullopt;
    }
    return period;
}

void AccountCardController::showError(const QString &text)
{
    m_progress.finish();
    m_prompter.error(text, QStringLiteral("Errore"));
}

std::optional<AccountCard> AccountCardController::run(const CardFields &f)
{
    const std::optional<Period> period = checkedPeriod(f);
    if (!period)
        return std::nullopt;
    db::Transaction tr(m_connection, QStringLiteral("SchedeContabiliTR"), db::Isolation::ReadCommitted);
    try {
        const QString conto = f.mastro.trimmed();
        const QString sottoconto = f.sottoconto.trimmed();
        const std::optional<QString> description = readAccountDescription(tr, conto, sottoconto);
        if (!description) {
            tr.rollback();
            if (m_focus)
                m_focus(QStringLiteral("Mastro"));
            return std::nullopt;
        }
        ui::ProgressScope shown(m_progress, QStringLiteral("Lettura della scheda contabile..."));
        AccountCard card = readAccountCard(tr, conto, sottoconto, *description, *period, f.anno, f.soloDareAvere);
        tr.rollback();
        return card;
    } catch (const db::DatabaseError &e) {
        if (tr.isActive())
            tr.rollback();
        showError(e.message());
        return std::nullopt;
    }
}

bool AccountCardController::print(const CardFields &f, PrintOutput &output)
{
    const std::optional<AccountCard> card = run(f);
    if (!card)
        return false;
    output.add(accountCardReport(*card));
    QString error;
    if (!output.deliver(&error)) {
        showError(error);
        return false;
    }
    return true;
}

bool AccountCardController::printRange(const CardFields &f, PrintOutput &output)
{
    const std::optional<Period> period = checkedPeriod(f);
    if (!period)
        return false;
    db::Transaction tr(m_connection, QStringLiteral("StampaSchedeTR"), db::Isolation::ReadCommitted);
    try {
        ui::ProgressScope shown(m_progress, QStringLiteral("Stampa delle schede contabili..."));
        const std::vector<SubAccountRef> accounts = readSubAccountRange(tr, f.daMastro, f.aMastro);
        m_progress.start(QStringLiteral("Stampa delle schede contabili..."), static_cast<std::int64_t>(accounts.size()),
                         ui::Progress::Cancellable);
        std::int64_t done = 0;
        for (const SubAccountRef &a : accounts) {
            const AccountCard card =
                readAccountCard(tr, a.conto, a.sottoconto, a.descrizione, *period, f.anno, f.soloDareAvere);
            if (!card.isEmpty())
                output.add(accountCardReport(card));
            m_progress.stepOrCancel(++done);
        }
        tr.rollback();
        m_progress.finish();
        if (output.pageCount() == 0) {
            m_prompter.message(QStringLiteral("Nessun conto con saldo o movimenti nel periodo indicato."),
                               QStringLiteral("Attenzione"), ui::MessageIcon::Information);
            return false;
        }
        QString error;
        if (!output.deliver(&error)) {
            showError(error);
            return false;
        }
        return true;
    } catch (const ui::OperationCancelled &) {
        tr.rollback();
        return false;
    } catch (const db::DatabaseError &e) {
        if (tr.isActive())
            tr.rollback();
        showError(e.message());
        return false;
    }
}

} // namespace versatio::accounting
