#pragma once

#include "db/Statement.h"
#include "db/Transaction.h"
#include "db/Value.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <memory>

namespace versatio::db {
class Connection;
}

namespace versatio::admin {

class BulkLoader;

// One prepared INSERT with a fixed column list; each row binds the values in
// column order and executes. Columns left out stay NULL.
class TableInserter {
public:
    TableInserter(BulkLoader &loader, const QString &table, const QStringList &columns);

    void insert(std::initializer_list<db::Value> values);

    const QString &table() const { return m_table; }
    qint64 rowsWritten() const { return m_rows; }

private:
    BulkLoader &m_loader;
    QString m_table;
    QStringList m_parameters;
    std::unique_ptr<db::Statement> m_statement;
    qint64 m_rows = 0;
};

// Bulk writing for the demo data: one transaction that commits every
// `batchRows` rows, so that a large load neither piles up an endless
// transaction nor pays a commit per row.
class BulkLoader {
public:
    BulkLoader(db::Connection &connection, int batchRows = 10000);
    ~BulkLoader();

    db::Transaction &transaction() { return *m_transaction; }
    // Called after every commit (progress reporting).
    void setAfterCommit(std::function<void()> callback) { m_afterCommit = std::move(callback); }

    void rowWritten();
    void commit();
    qint64 totalRows() const { return m_total; }

private:
    std::unique_ptr<db::Transaction> m_transaction;
    int m_batchRows;
    int m_pending = 0;
    qint64 m_total = 0;
    std::function<void()> m_afterCommit;
};

} // namespace versatio::admin
