#pragma once

#include "ui/FieldText.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace versatio::db {
class Dataset;
}

namespace versatio::ui {

// A drop-down over another dataset: shows `listField`, writes its `keyField`
// (the list field itself when empty) into the column's field.
struct ColumnLookup {
    db::Dataset *dataset = nullptr;
    QString listField;
    QString keyField;
};

enum class ColumnAlign { Auto, Left, Center, Right };

// One column of a grid or list over a dataset, described in one expression:
//   GridColumn("PREZZO").formatted("###,###,##0.0000", "0.0000")
//   GridColumn("TIPO").picking({"C", "G", "T"})
//   GridColumn("CODICEIVA", "COD. IVA").lookingUp(&codiciIva, "CODICEIVA")
//   GridColumn("UM", "Codice").centred()
struct GridColumn {
    GridColumn(QString fieldName, QString columnTitle = {})
        : field(std::move(fieldName)), title(std::move(columnTitle))
    {
    }

    GridColumn &formatted(QString display, QString edit = {})
    {
        format.display = std::move(display);
        format.edit = std::move(edit);
        return *this;
    }
    GridColumn &upperCase()
    {
        format.upperCase = true;
        return *this;
    }
    GridColumn &aligned(ColumnAlign a)
    {
        align = a;
        return *this;
    }
    GridColumn &centred() { return aligned(ColumnAlign::Center); }
    GridColumn &picking(QStringList values)
    {
        pickList = std::move(values);
        return *this;
    }
    // Shows each stored code by its caption ("Z" as "Impaginazione").
    GridColumn &showing(std::vector<std::pair<QString, QString>> codeCaptions)
    {
        captions = std::move(codeCaptions);
        return *this;
    }
    GridColumn &lookingUp(db::Dataset *dataset, QString listField, QString keyField = {})
    {
        lookup = {dataset, std::move(listField), std::move(keyField)};
        return *this;
    }
    GridColumn &notEditable()
    {
        readOnly = true;
        return *this;
    }
    GridColumn &sized(int pixels)
    {
        width = pixels;
        return *this;
    }

    bool hasLookup() const { return lookup.dataset != nullptr; }
    QString header() const { return title.isEmpty() ? field : title; }

    QString field;
    QString title;             // the field name when empty
    FieldFormat format;        // display/edit patterns and upper-case typing
    ColumnAlign align = ColumnAlign::Auto;  // Auto: numbers right, the rest left
    QStringList pickList;      // fixed values offered in a drop-down
    std::vector<std::pair<QString, QString>> captions;   // stored code -> text shown
    ColumnLookup lookup;         // a drop-down over another dataset
    bool readOnly = false;
    int width = 0;             // pixels; 0 lets the view choose
};

} // namespace versatio::ui
