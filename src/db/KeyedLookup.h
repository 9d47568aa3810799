#pragma once

#include "db/Value.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace versatio::db {

class Statement;
class Transaction;

// A few columns of single rows of one table, read by key and kept for the
// keys asked again: the rows on screen, never the whole table. Keys are read
// in batches (one statement for up to `batchSize` keys); the rows kept are
// forgotten all at once when they grow past `capacity`, so memory stays flat
// whatever the size of the table.
//
//   KeyedLookup invoices(tr, "FATTURE", "IDFATTURA", {"NUMERO", "DATAFAT"});
//   invoices.value(idFattura, "NUMERO");
class KeyedLookup {
public:
    static constexpr int batchSize = 50;

    // Throws std::invalid_argument when a name is not a plain SQL identifier.
    KeyedLookup(Transaction &transaction, QString table, QString keyColumn, QStringList columns,
                int capacity = 2000);
    ~KeyedLookup();

    const QStringList &columns() const { return m_columns; }

    // True when the row of `key` (or its absence) has been read.
    bool isKnown(const Value &key) const;
    // Reads the keys not read yet, a batch per statement.
    void load(const std::vector<Value> &keys);
    // The columns of the row with `key`, read now if needed; nothing for a
    // NULL key or a key no row has.
    std::optional<std::vector<Value>> row(const Value &key);
    // One column of that row; NULL when there is no row.
    Value value(const Value &key, const QString &column);

    // Forgets every row read, so that changes by other users show.
    void forget() { m_rows.clear(); }
    int rowsKept() const { return static_cast<int>(m_rows.size()); }

private:
    static QString keyText(const Value &key);

    Transaction &m_transaction;
    QString m_table, m_key;
    QStringList m_columns;
    int m_capacity;
    std::unique_ptr<Statement> m_batch;
    QHash<QString, std::optional<std::vector<Value>>> m_rows;
};

} // namespace versatio::db
