#pragma once

#include "accounting/books/AccountBalances.h"

#include <vector>

namespace versatio::accounting {

// The options of the balance window.
struct BalanceOptions {
    bool soloMastri = false;        // "Solo Mastri": ledger-account lines only
    bool clienti = true;            // "Stampa Conti Clienti": the customers' sub-accounts (ledger "01")
    bool fornitori = true;          // "Stampa Conti Fornitori": suppliers' and translators' ("12", "14")
    bool situazioniFinali = true;   // "Stampa Situazioni Finali": the period's result and the balancing totals
};

// True when the options print the sub-account lines of ledger account `conto`.
bool printsSubAccounts(const BalanceOptions &options, const QString &conto);

struct BalanceLine {
    bool ledger = false; // the line of a ledger account, after its sub-accounts
    QString conto;
    QString sottoconto;  // empty on ledger lines
    QString descrizione;
    Money amount;
    // Ledger lines of the assets and liabilities: by how much the account's
    // debit balances exceed its credit balances (0 when they do not).
    Money excess;
};

struct BalanceSection {
    std::vector<BalanceLine> lines;
    Money total; // the sum of the ledger lines' amounts
};

// Assets and liabilities from the ledger accounts of type "P", costs and
// revenues from those of type "E"; each sub-account sits on the side of its
// balance (a liability with a debit balance is an asset), a zero balance
// nowhere.
struct BalanceSheet {
    BalanceSection assets, liabilities, costs, revenues;
    Money patrimonialResult;   // total assets - total liabilities
    Money patrimonialBalancing; // total assets when the result is >= 0, else total liabilities
    Money economicResult;      // total revenues - total costs
    Money economicBalancing;
    Money excessTotal;         // the second column summed once per ledger account
};

// `rows` in the order of ledger account and sub-account.
BalanceSheet buildBalanceSheet(const std::vector<AccountBalance> &rows, const BalanceOptions &options);

// The trial balance: every sub-account with movements, its totals and its
// balance, a line per ledger account and the grand totals, whose debit and
// credit balances are equal when every entry balances.
struct TrialLine {
    bool ledger = false;
    QString conto, sottoconto, descrizione;
    Money dare, avere, saldoDare, saldoAvere;
};

struct TrialBalance {
    std::vector<TrialLine> lines;
    Money dare, avere, saldoDare, saldoAvere;
};

TrialBalance buildTrialBalance(const std::vector<AccountBalance> &rows, const BalanceOptions &options);

} // namespace versatio::accounting
