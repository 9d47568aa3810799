#pragma once

#include <functional>
#include <memory>

namespace versatio::db {

class Connection;
class Transaction;

// A lock held by inserting a row into a lock table in a write + consistency +
// wait transaction: a second workstation taking the same lock waits until the
// first releases it. The row is never committed: the destructor rolls back.
class TableLock {
public:
    ~TableLock();
    TableLock(const TableLock &) = delete;
    TableLock &operator=(const TableLock &) = delete;
    void release();

protected:
    TableLock(Connection &connection, const char *transactionName, const char *insertSql);

private:
    std::unique_ptr<Transaction> m_transaction;
};

// Serialises key allocation and new ledger sub-accounts (table LOCK1).
class AllocationLock : public TableLock {
public:
    explicit AllocationLock(Connection &connection);
};

// Serialises journal numbering: entries, VAT registrations, journal print,
// year closing (table LOCKGIORNALE).
class JournalLock : public TableLock {
public:
    explicit JournalLock(Connection &connection);
};

} // namespace versatio::db
