#pragma once

// Lists exported to .xlsx: a heading, column titles, then one row per record.
// Amounts and dates go in as numbers with a number format, so the sheet can
// sum and sort them.

#include "core/Money.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <variant>
#include <vector>

namespace versatio::reports {

enum class ColumnKind { Text, Amount, Date, Integer };

struct SheetColumn {
    QString title = {};
    ColumnKind kind = ColumnKind::Text;
    QString format = {}; // Excel number format; empty: the kind's default
    double width = 0.0; // in characters; 0: fitted to the content

    // The format used: "#,##0.00" for amounts, "dd/mm/yyyy" for dates, "0" for integers.
    QString effectiveFormat() const;
};

using SheetValue = std::variant<std::monostate, QString, Money, QDate, std::int64_t>;

struct SheetTable {
    QString title; // heading above the column titles; empty: none
    std::vector<SheetColumn> columns;
    std::vector<std::vector<SheetValue>> rows;
};

class SpreadsheetExport {
public:
    // What the save dialogs offer.
    static QString fileFilter() { return QStringLiteral("File Excel (*.xlsx)"); }
    // The name typed in a save dialog with ".xlsx" added when it has no such
    // ending ("schede" -> "schede.xlsx"), so the file opens in a spreadsheet.
    static QString withExtension(const QString &path)
    {
        return path.isEmpty() || path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive) ? path
                                                                                              : path + QStringLiteral(".xlsx");
    }

    // Writes the table as the only sheet of a new workbook at `path`
    // (replacing any file there). On failure returns false and sets *error.
    static bool write(const SheetTable &table, const QString &path, QString *error = nullptr);
};

} // namespace versatio::reports
