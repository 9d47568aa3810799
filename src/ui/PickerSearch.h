#pragma once

#include "db/Value.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace versatio::db {
class KeyedLookup;
class Statement;
class Transaction;
} // namespace versatio::db

namespace versatio::ui {

// What a search-as-you-type picker reads: the rows of one table whose
// searched columns start with the typed text, whatever its case and accents.
// Only the key and the shown columns are read, never the whole table.
//
//   PickerSource customers;
//   customers.table = "CLIENTI";
//   customers.key = "IDCLIENTE";
//   customers.shown = {"CODICECLIENTE", "RAGIONE"};
//   customers.searched = {"RAGIONE", "CODICECLIENTE"};
//
// Each searched column needs an index COMPUTED BY (COL COLLATE UNICODE_CI_AI)
// (db::anyCase); the first one also gives the order of the list.
struct PickerSource {
    QString table;
    QString key;              // the value handed to the bound field
    QStringList shown;        // the columns shown, in order
    QStringList searched;     // the columns the typed text is a prefix of
    QString condition;        // a fixed condition of the program ("ATTIVO = 'SI'"), never typed text
    int limit = 200;          // rows offered at most
    QString separator = QStringLiteral(" - ");   // between the shown columns in the field
};

struct PickerRow {
    db::Value key;
    QStringList texts;   // the shown columns, in order
};

// Runs the picker's reads: the rows matching a typed prefix, and single rows
// by key (cached, so that a list scrolled row by row reads each key once).
class PickerSearch {
public:
    // Throws std::invalid_argument when a table or column name is not a plain
    // SQL identifier: names go into the SQL text, typed text never does.
    PickerSearch(db::Transaction &transaction, PickerSource source);
    ~PickerSearch();

    const PickerSource &source() const { return m_source; }

    // The rows whose searched columns start with `typed` (all rows when it is
    // blank), ordered by the first searched column, at most `limit`; `more`
    // tells whether further rows were left out.
    std::vector<PickerRow> find(const QString &typed, bool *more = nullptr);

    // The engine's plan for find(typed): how the rows are reached.
    QString plan(const QString &typed);

    // The row with `key`; nothing for NULL or a key no row has.
    std::optional<PickerRow> row(const db::Value &key);

    // Forgets the rows read by key, so that changes by other users show.
    void forget();

    // The shown columns of a row in one line: "ACME - Acme Traduzioni Srl".
    QString displayText(const PickerRow &row) const;

private:
    db::Statement &statement(std::unique_ptr<db::Statement> &slot, const QString &sql);
    // The prepared search for `text` (trimmed), with its parameter bound.
    db::Statement &prepared(const QString &text);
    PickerRow rowOf(const db::Value &key, const std::vector<db::Value> &shown) const;

    db::Transaction &m_transaction;
    PickerSource m_source;
    QString m_columns;   // "KEY, SHOWN1, SHOWN2"
    std::unique_ptr<db::Statement> m_all, m_prefix;
    std::unique_ptr<db::KeyedLookup> m_byKey;
};

} // namespace versatio::ui
