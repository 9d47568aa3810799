#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <optional>

namespace versatio::db {
class Connection;
class Dataset;
class Transaction;
}

namespace versatio::masterdata {

// The ledger sub-account a new party of one kind gets.
struct PartyLedger {
    QString account;    // "01", "14", "12"
    QString codeField;  // where the code is stored in the party's row
    QString nameField;  // the name the code is made from
    std::function<QString(const db::Dataset &)> description;
};

// How a party's row gets its key and sub-account on its first save.
struct PartyKind {
    QString table;
    QString keyField;
    // Transaction of the maximum-plus-one key query (rolled back after it);
    // null when the key came from a generator when the row was started.
    db::Transaction *keyTransaction = nullptr;
    std::optional<PartyLedger> ledger;  // none for graphic designers
};

// Saves the party's row being inserted or edited, inside the allocation lock.
// A new row gets its key (maximum plus one where the table has no generator)
// and, with a ledger, its code and SOTTOCONTI row, which are committed
// together with the row; an edited row is only posted. Throws on failure,
// leaving the row in editing and nothing of it written.
void savePartyUnderLock(db::Connection &connection, db::Dataset &party, const PartyKind &kind);

} // namespace versatio::masterdata
