#pragma once

// Lists printed as a framed table: title on the first page, the column titles
// on every page, one row per record growing with its longest text, page
// numbers at the foot. The same rows make the spreadsheet export.

#include "reports/Report.h"

namespace versatio::reports {

struct ListColumn {
    QString title = {};
    double width = 25.0; // mm
    ColumnKind kind = ColumnKind::Text;
    QString pattern = {};     // display of amounts (formatMoney); empty: "###,###,##0.00"
    QString sheetFormat = {}; // number format in the spreadsheet; empty: the kind's default
};

struct ListOptions {
    QString title = {};
    std::vector<ListColumn> columns = {};
    // When the columns are wider than a landscape page, this one gives up the
    // difference (-1: none does).
    int narrowColumn = -1;
    double margin = 10.0; // mm, all sides
    double fontSize = 8.0;
    QColor titleFill = QColor(0, 0, 128);
    QColor titleText = Qt::white;
};

// The text a value shows in a list cell: dates dd/MM/yyyy, amounts by the column's pattern.
QString listCellText(const SheetValue &value, const ListColumn &column);

// Portrait when the columns fit it, landscape otherwise.
Report listReport(const ListOptions &options, std::vector<std::vector<SheetValue>> rows);

} // namespace versatio::reports
