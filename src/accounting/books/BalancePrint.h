#pragma once

#include "accounting/books/BalanceSheet.h"
#include "accounting/books/BooksCompany.h"
#include "accounting/books/BooksWork.h"
#include "accounting/books/PeriodFields.h"

#include <vector>

namespace versatio::db {
class Transaction;
}

namespace versatio::accounting {

class PrintOutput;

// Every sub-account with movements in the period, with its ledger account's
// type and whether it enters the balance sheet; in account order. Rows on an
// account missing from the chart come with empty names and no type, so the
// trial balance still shows (and nets) them.
std::vector<AccountBalance> readBalances(db::Transaction &tr, const Period &period, const RowTick &tick = {});

// What one balance print shows: the trial balance and the balance sheet.
struct BalanceContents {
    TrialBalance trial;
    BalanceSheet sheet;
    bool finalPositions = false; // "Situazioni Finali"

    // The rows the print lays out: the trial balance's, then the four sections'.
    std::int64_t rows() const;
};
BalanceContents balanceContents(const std::vector<AccountBalance> &balances, const BalanceOptions &options);

// The balance print: the trial balance, then assets, liabilities, costs and
// revenues, each section from a new page, the pages numbered on. `tick` is
// told the rows laid out so far, of contents.rows() in all.
void printBalance(PrintOutput &output, const BooksCompany &company, const Period &period,
                  const BalanceContents &contents, const RowTick &tick = {});

} // namespace versatio::accounting
