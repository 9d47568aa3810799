#pragma once

// What the database itself says about its layout, read from the system tables.

#include "db/Connection.h"
#include "db/Value.h"

#include <QString>
#include <QStringList>
#include <map>
#include <vector>

namespace versatio::schema::test {

struct ColumnInfo {
    QString name;
    QString type;   // rendered as in TableDefinitions: VARCHAR(20), NUMERIC(18,4), ...
    bool required = false;
    bool operator==(const ColumnInfo &) const = default;
};

struct ConstraintInfo {
    QString type;                  // PRIMARY KEY, UNIQUE, FOREIGN KEY
    QStringList columns;
    QString parentTable;           // foreign keys only
    QStringList parentColumns;
    QString deleteRule;            // CASCADE, RESTRICT, ...
    QString updateRule;
};

struct IndexInfo {
    QStringList columns;
    QString expression;            // source of an expression index
    bool unique = false;
};

struct LayoutSnapshot {
    std::map<QString, std::vector<ColumnInfo>> columns;   // by table
    std::map<QString, ConstraintInfo> constraints;         // by constraint name
    std::map<QString, IndexInfo> indexes;                  // plain indexes by name
    std::map<QString, qint64> generators;                  // name -> current value
    QStringList triggers;
    bool operator==(const LayoutSnapshot &) const;
};

QStringList userTables(db::Connection &connection);
std::vector<ColumnInfo> columnsOf(db::Connection &connection, const QString &table);
LayoutSnapshot snapshot(db::Connection &connection);

// First column of the first row of a select, run in its own transaction.
db::Value queryValue(db::Connection &connection, const QString &sql);

// Runs statements one after another in one read-committed transaction and commits.
void execute(db::Connection &connection, const QStringList &statements);

} // namespace versatio::schema::test
