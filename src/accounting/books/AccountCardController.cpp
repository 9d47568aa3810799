/*
 * Drives the account-card windows. It checks the typed period against the accounting year, then
 * reads either one sub-account's card (run, which print lays out and delivers) or every
 * sub-account of a ledger range (printRange). Every transaction here only reads and is rolled back
 * once its data is in hand. Refusals come back as an empty optional or false, with focus sent
 * through the optional FocusField callback to the field to correct.
 */
#include "accounting/books/AccountCardController.h"

#include "accounting/books/BooksWork.h"
#include "accounting/books/PrintOutput.h"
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
    // The list runs from the fixed first year 2003 to currentYear + 1, so it holds currentYear −
    // 2001 entries and is empty when currentYear is below 2002.
    for (int y = 2003; y <= currentYear + 1; ++y)
        years << y;
    return years;
}

std::optional<QString> AccountCardController::lookupAccount(const QString &mastro, const QString &sottoconto)
{
    // Opens a transaction just for this lookup and rolls it back, since nothing is written.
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
    // Both ends must fall in the chosen accounting year: a period that starts in December of the
    // year before anno is refused with a warning, and focus goes to the start date.
    if (period->from.year() != f.anno || period->to.year() != f.anno) {
        m_prompter.message(QStringLiteral("L'anno contabile non corrisponde alle date inserite!"),
                           QStringLiteral("Attenzione"), ui::MessageIcon::Warning);
        if (m_focus)
            m_focus(QStringLiteral("DaData"));
        return std::nullopt;
    }
    return period;
}

std::optional<AccountCard> AccountCardController::run(const CardFields &f)
{
    const std::optional<Period> period = checkedPeriod(f);
    if (!period)
        return std::nullopt;
    db::Transaction tr(m_connection, QStringLiteral("SchedeContabiliTR"), db::Isolation::ReadCommitted);
    std::optional<AccountCard> card;
    runInTransaction(tr, m_prompter, m_progress, [&] {
        // The description is read again inside this transaction, from the trimmed codes, rather
        // than taken from lookupAccount; an unknown account leaves card empty and sends focus to
        // the ledger field.
        const QString conto = f.mastro.trimmed();
        const QString sottoconto = f.sottoconto.trimmed();
        const std::optional<QString> description = readAccountDescription(tr, conto, sottoconto);
        if (!description) {
            tr.rollback();
            if (m_focus)
                m_focus(QStringLiteral("Mastro"));
            return false;
        }
        ui::ProgressScope shown(m_progress, QStringLiteral("Lettura della scheda contabile..."));
        card = readAccountCard(tr, conto, sottoconto, *description, *period, f.anno, f.soloDareAvere);
        tr.rollback();
        return true;
    });
    return card;
}

bool AccountCardController::print(const CardFields &f, PrintOutput &output)
{
    const std::optional<AccountCard> card = run(f);
    if (!card)
        return false;
    output.add(accountCardReport(*card));
    return deliverPrint(output, m_prompter);
}

bool AccountCardController::printRange(const CardFields &f, PrintOutput &output)
{
    const std::optional<Period> period = checkedPeriod(f);
    if (!period)
        return false;
    db::Transaction tr(m_connection, QStringLiteral("StampaSchedeTR"), db::Isolation::ReadCommitted);
    // The inner block ends the progress scope and rolls back before the empty check and delivery,
    // so neither of them runs with the read transaction or the bar still open.
    return runInTransaction(tr, m_prompter, m_progress, [&] {
        {
            ui::ProgressScope shown(m_progress, QStringLiteral("Stampa delle schede contabili..."));
            const std::vector<SubAccountRef> accounts = readSubAccountRange(tr, f.daMastro, f.aMastro);
            // Restarts the bar with one step per sub-account, so the print can be stopped between
            // two cards.
            m_progress.start(QStringLiteral("Stampa delle schede contabili..."),
                             static_cast<std::int64_t>(accounts.size()), ui::Progress::Cancellable);
            std::int64_t done = 0;
            for (const SubAccountRef &a : accounts) {
                const AccountCard card =
                    readAccountCard(tr, a.conto, a.sottoconto, a.descrizione, *period, f.anno, f.soloDareAvere);
                // A sub-account with no previous totals and no rows in the period adds no report,
                // which is how idle accounts drop out of the range print.
                if (!card.isEmpty())
                    output.add(accountCardReport(card));
                m_progress.stepOrCancel(++done);
            }
            tr.rollback();
        }
        // No pages means the range held no sub-account or all of them were empty, so the user is
        // told and nothing is delivered.
        if (output.pageCount() == 0) {
            m_prompter.message(QStringLiteral("Nessun conto con saldo o movimenti nel periodo indicato."),
                               QStringLiteral("Attenzione"), ui::MessageIcon::Information);
            return false;
        }
        return deliverPrint(output, m_prompter);
    });
}

} // namespace versatio::accounting
