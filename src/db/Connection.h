#pragma once

#include "db/ConnectionSettings.h"

#include <QString>
#include <memory>
#include <vector>

namespace Firebird {
class IAttachment;
}

namespace versatio::db {

class Transaction;

// One attachment to the database (UTF8, SQL dialect 3). Owns nothing but the
// attachment; transactions register themselves so that a disconnect ends them
// with their end action (rollback, or commit for the users' transaction).
class Connection {
public:
    explicit Connection(ConnectionSettings settings);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Attaches; throws DatabaseError with the engine's text on failure.
    void open();
    // Ends every registered transaction with its end action, then detaches.
    void close();
    bool isOpen() const { return m_attachment != nullptr; }

    // Creates a new database file (page size 8192, UTF8) and leaves it attached.
    void create();
    // Runs one statement in its own transaction and commits (DDL, upgrades).
    void executeImmediate(const QString &sql);

    const ConnectionSettings &settings() const { return m_settings; }
    Firebird::IAttachment *attachment() const;

private:
    friend class Transaction;
    void attach(bool create);
    void registerTransaction(Transaction *t);
    void unregisterTransaction(Transaction *t);

    ConnectionSettings m_settings;
    Firebird::IAttachment *m_attachment = nullptr;
    std::vector<Transaction *> m_transactions;
};

} // namespace versatio::db
