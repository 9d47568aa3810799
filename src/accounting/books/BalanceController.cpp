#include "accounting/books/BalanceController.h"

#include "accounting/books/BalancePrint.h"
#include "accounting/books/PrintOutput.h"
#include "db/DatabaseError.h"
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
    try {
        {
            ui::ProgressScope shown(m_progress, QStringLiteral("Calcolo del bilancio..."));
            const std::vector<AccountBalance> balances = readBalances(tr, *period);
            printBalance(output, loadBooksCompany(tr), *period, balances, options);
            tr.rollback();
        }
        QString error;
        if (!output.deliver(&error)) {
            m_prompter.error(error, QStringLiteral("Errore"));
            return false;
        }
        return true;
    } catch (const db::DatabaseError &e) {
        if (tr.isActive())
            tr.rollback();
        m_prompter.error(e.message(), QStringLiteral("Errore"));
        return false;
    }
}

} // namespace versatio::accounting
