#pragma once

#include "db/Value.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace versatio::db {

class Transaction;

// Description of one result column.
struct Column {
    QString name;       // alias as the select names it, upper case
    QString relation;   // table the column comes from, empty for expressions
    QString field;      // column name in that table, empty for expressions
    Value::Kind kind = Value::Kind::Null;
    int scale = 0;      // decimals of a scaled numeric
    int length = 0;     // characters of a text column
    bool nullable = true;
};

// A prepared SQL statement with named parameters (":idcliente"). A name may
// appear several times; every value goes to the engine as a parameter, never
// into the SQL text. A select is read row by row with next().
class Statement {
public:
    Statement(Transaction &transaction, const QString &sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    const QString &sql() const { return m_sql; }
    Transaction &transaction() const { return m_transaction; }

    // Parameter names in order of first appearance, upper case.
    QStringList parameterNames() const;
    bool hasParameter(const QString &name) const;
    // Sets every occurrence of :name; throws std::invalid_argument for an unknown name.
    Statement &bind(const QString &name, const Value &value);
    // Every parameter of a built query at once.
    Statement &bind(const QHash<QString, Value> &params);
    void clearBindings();

    // Runs the statement. A select opens its cursor: read rows with next().
    void execute();
    // Next row of an open cursor; false at the end (the cursor is then closed).
    bool next();
    void closeCursor();
    bool isCursorOpen() const;
    bool isSelect() const;

    // Rows changed by the last insert/update/delete.
    int affectedRows() const;
    // The engine's access plan, e.g. "PLAN (CLIENTI INDEX (IX_CLIENTI_RAGIONE_AI))".
    QString plan() const;

    const std::vector<Column> &columns() const;
    int columnIndex(const QString &name) const;   // -1 when absent
    const Value &value(int column) const;
    const Value &value(const QString &name) const;
    // The current row as values in column order.
    const std::vector<Value> &row() const;

    // Convenience: execute and return the first column of the first row (NULL if none).
    Value scalar();

private:
    struct Impl;
    QString m_sql;
    Transaction &m_transaction;
    std::unique_ptr<Impl> d;
};

// Told of every statement that wrote (insert, update, delete, lock rows)
// once the engine has run it, with the time it took: tools that follow a run
// from outside the windows (the load tool's lock waits and fault points) use
// it. One per process; an empty function ends it.
using ExecutionObserver = std::function<void(const QString &sql, qint64 elapsedMs)>;
void setExecutionObserver(ExecutionObserver observer);

// The next value of a generator (increment 1), e.g. nextGeneratorValue(tr, "CLIENTI_GEN").
std::int64_t nextGeneratorValue(Transaction &transaction, const QString &generator);

// "select max(column) from table" plus one; 1 on an empty table. Call it inside
// an AllocationLock so that two workstations never get the same key.
std::int64_t maxPlusOne(Transaction &transaction, const QString &table, const QString &column);

// True when `name` is a plain SQL identifier (letters, digits, _ and $); used
// to refuse anything else wherever a name must go into SQL text.
bool isSqlIdentifier(const QString &name);

} // namespace versatio::db
