/*
 * Queues each area's window-registration function in a fixed order, then passes the command line
 * to runProgram, whose result becomes the exit code. Each registered function has the signature
 * (main window, data module, prompter) and gives the main window that area's commands.
 */
#include "accounting/books/BooksWindows.h"
#include "accounting/entry/AccountingWindows.h"
#include "accounting/lists/ListWindows.h"
#include "app/Startup.h"
#include "app/Windows.h"
#include "fees/notes/FeeWindows.h"
#include "masterdata/codes/CodeTableWindows.h"
#include "masterdata/parties/PartyWindows.h"
#include "sales/jobcards/JobCardWindows.h"
#include "sales/quotes/QuoteWindows.h"
#include "statistics/turnover/StatisticsWindows.h"

int main(int argc, char **argv)
{
    using namespace versatio;
    app::addWindowRegistration(&masterdata::registerCodeTableWindows);
    app::addWindowRegistration(&masterdata::registerPartyWindows);
    app::addWindowRegistration(&sales::registerQuoteWindows);
    app::addWindowRegistration(&sales::registerJobCardWindows);
    app::addWindowRegistration(&statistics::registerStatisticsWindows);
    app::addWindowRegistration(&accounting::registerListWindows);
    app::addWindowRegistration(&fees::registerFeeWindows);
    app::addWindowRegistration(&accounting::registerBooksWindows);
    app::addWindowRegistration(&accounting::registerAccountingEntryWindows);
    return app::runProgram(argc, argv);
}
