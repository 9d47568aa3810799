#pragma once

#include <QString>

namespace versatio::db {

// The captions under which the windows show the columns of the tables, so that
// a message about a column names it the way the user knows it ("Lingua
// Source" rather than LINGUASOURCE). Process-wide: a column has one caption
// in the whole program.
//
// How a window supplies the captions of its fields:
//  - grid columns with a title (ui::GridColumn("LINGUASOURCE", "Lingua
//    Source")) register themselves when a DatasetModel shows them;
//  - other fields are named once, where the window is built:
//      db::FieldCaptions::set("FATTURE", "NUMERO", "Numero fattura");
//    An empty table name gives the caption to that column of every table.
// Columns nobody named keep their database name.
class FieldCaptions {
public:
    static void set(const QString &table, const QString &column, const QString &caption);
    // The caption of the column, else the column's own name.
    static QString of(const QString &table, const QString &column);
    static bool has(const QString &table, const QString &column);
};

} // namespace versatio::db
