/*
 * Prints the balance of a period. It checks the typed dates, reads the per-sub-account totals,
 * builds the trial balance and balance sheet from them, lays them out into the output and hands
 * that to delivery. All of this happens in one read-only transaction that is rolled back.
 */
#include "accounting/books/BalanceController.h"

#include "accounting/books/BalancePrint.h"
#include "accounting/books/BooksWork.h"
#include "accounting/books/PrintOutput.h"
#include "db/Transaction.h"
#include "ui/Progress.h"
#include "ui/Prompter.h"

namespace versatio::accounting {

BalanceController::BalanceController(db::Connection &connection, ui::Prompter &prompter, ui::Progress &progress,
                                     FocusField focus)
    : m_connection(connection), m_prompter(prompter), m_progress(progress), m_focus(std::move(focus))
{
}

bool BalanceController::print(const QString &daData, const QString &aData, const BalanceOptions &options,
                              PrintOutput &output)
{
    const std::optional<Period> period = readPeriod(daData, aData, m_prompter, m_focus);
    if (!period)
        return false;
    db::Transaction tr(m_connection, QStringLiteral("BilancioTR"), db::Isolation::ReadCommitted);
    return runInTransaction(tr, m_prompter, m_progress, [&] {
        {
            // Reading and laying out write nothing: both can be stopped.
            ui::ProgressScope shown(m_progress, QStringLiteral("Calcolo del bilancio..."), 0, ui::Progress::Cancellable);
            // One tick callback serves both phases: it reports rows read, then, after start()
            // resets the bar to contents.rows(), rows laid out.
            const RowTick step = stepsOf(m_progress);
            const std::vector<AccountBalance> balances = readBalances(tr, *period, step);
            const BalanceContents contents = balanceContents(balances, options);
            m_progress.start(QStringLiteral("Impaginazione del bilancio..."), contents.rows(), ui::Progress::Cancellable);
            printBalance(output, loadBooksCompany(tr), *period, contents, step);
            tr.rollback();
        }
        // Delivery runs after the block closes, so the progress scope has already ended and the
        // transaction is already rolled back.
        return deliverPrint(output, m_prompter);
    });
}

} // namespace versatio::accounting
