#pragma once

#include "ui/FieldText.h"

#include <QString>
#include <QStringList>

namespace versatio::db {
class Dataset;
}

namespace versatio::ui {

// A drop-down over another dataset: shows `listField`, writes its `keyField`
// (the list field itself when empty) into the column's field.
struct LookupSpec {
    db::Dataset *dataset = nullptr;
    QString listField;
    QString keyField;
};

enum class ColumnAlign { Auto, Left, Center, Right };

// One column of a grid or list over a dataset.
//   {.field = "PREZZO", .format = {"###,###,##0.0000", "0.0000"}}
//   {.field = "TIPO", .pickList = {"C", "G", "T"}}
struct ColumnSpec {
    QString field;
    QString title;             // the field name when empty
    FieldFormat format;        // display/edit patterns and upper-case typing
    ColumnAlign align = ColumnAlign::Auto;  // Auto: numbers right, the rest left
    QStringList pickList;      // fixed values offered in a drop-down
    LookupSpec lookup;         // a drop-down over another dataset
    bool readOnly = false;
    int width = 0;             // pixels; 0 lets the view choose

    bool hasLookup() const { return lookup.dataset != nullptr; }
    QString header() const { return title.isEmpty() ? field : title; }
};

} // namespace versatio::ui
