#pragma once

#include <QObject>
#include <QString>

namespace Firebird {
class ITransaction;
}

namespace versatio::db {

class Connection;

// The transaction parameter sets the program uses.
enum class Isolation {
    ReadCommitted,   // read_committed, rec_version, nowait: almost everything
    Snapshot,        // concurrency, nowait: number checks that need a stable view
    LockTables,      // write, consistency, wait: the allocation and journal locks
    ServerDefault,   // no parameters: snapshot, wait (the users' transaction)
};

enum class EndAction { Rollback, Commit };

// A named transaction, started implicitly by the first statement that needs it.
// Commits and rollbacks come in hard and retaining forms; a hard end closes the
// cursors of the statements and datasets opened on it (they emit `ended`).
class Transaction : public QObject {
    Q_OBJECT
public:
    Transaction(Connection &connection, QString name, Isolation isolation,
                EndAction endAction = EndAction::Rollback, QObject *parent = nullptr);
    ~Transaction() override;

    const QString &name() const { return m_name; }
    Connection &connection() const { return m_connection; }
    Isolation isolation() const { return m_isolation; }

    void start();
    bool isActive() const { return m_handle != nullptr; }
    // True once a statement that writes ran since the last commit or rollback.
    bool holdsUncommittedWork() const { return m_dirty; }
    void markDirty() { m_dirty = true; }

    void commit();
    void rollback();
    void commitRetaining();
    void rollbackRetaining();
    // Ends with the end action (used at disconnect).
    void end();

    // The engine handle, starting the transaction if needed.
    Firebird::ITransaction *handle();

signals:
    // Emitted before a hard commit or rollback, while cursors are still valid.
    void aboutToEnd();
    // Emitted after a commit or rollback, hard or retaining.
    void committed();
    void rolledBack();

private:
    Connection &m_connection;
    QString m_name;
    Isolation m_isolation;
    EndAction m_endAction;
    Firebird::ITransaction *m_handle = nullptr;
    bool m_dirty = false;
};

} // namespace versatio::db
