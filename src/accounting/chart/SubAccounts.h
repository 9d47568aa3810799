#pragma once

#include "core/Money.h"

#include <QString>
#include <optional>

namespace versatio::db {
class Transaction;
}

namespace versatio::accounting {

// One sub-account as the entry window reads it.
struct SubAccount {
    QString descrizione;
    Percent percIndeducibilita;
};

// The sub-account `sottoconto` of ledger account `conto`, read by its key.
std::optional<SubAccount> findSubAccount(db::Transaction &transaction, const QString &conto, const QString &sottoconto);

// Ledger accounts "01" (customers) and "12" (suppliers) and their
// sub-accounts belong to the parties' registers: the chart never deletes them.
bool isProtectedLedgerAccount(const QString &conto);

} // namespace versatio::accounting
