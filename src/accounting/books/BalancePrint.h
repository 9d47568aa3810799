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

// The balance print: the trial balance, then assets, liabilities, costs and
// revenues, each section from a new page, the pages numbered on. `tick` is
// told the rows laid out so far, of balanceRows() in all.
void printBalance(PrintOutput &output, const BooksCompany &company, const Period &period,
                  const std::vector<AccountBalance> &balances, const BalanceOptions &options, const RowTick &tick = {});
std::int64_t balanceRows(const std::vector<AccountBalance> &balances, const BalanceOptions &options);

} // namespace versatio::accounting
