/*
 * Writes a SheetTable into a new .xlsx workbook with libxlsxwriter, on a single worksheet. The
 * sheet holds an optional bold heading and a blank row, then a bordered, wrapped row of column
 * titles that stays frozen at the top, then one row per record. Each column gets its own cell
 * format from its kind: a number format, wrap for text, right alignment otherwise. Column widths
 * in characters come from the widest title word and the widest shown value, unless the column sets
 * its own width. A guard closes the workbook on early returns; on success the workbook is closed
 * explicitly so its error code can be reported.
 */
#include "reports/Spreadsheet.h"

#include <xlsxwriter.h>

#include <QFile>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace versatio::reports {

// An explicit format always wins. Text has no default and returns empty, so `write` sets no number
// format on text columns.
QString SheetColumn::effectiveFormat() const
{
    if (!format.isEmpty())
        return format;
    switch (kind) {
    case ColumnKind::Amount:
        return QStringLiteral("#,##0.00");
    case ColumnKind::Date:
        return QStringLiteral("dd/mm/yyyy");
    case ColumnKind::Integer:
        return QStringLiteral("0");
    case ColumnKind::Text:
        break;
    }
    return {};
}

namespace {

// Characters an amount takes once shown with thousands separators and two decimals.
int amountWidth(Money m)
{
    std::int64_t units = m.units();
    int digits = 1;
    for (units = units < 0 ? -units : units; units >= 10; units /= 10)
        ++digits;
    // The count is digits, plus a separator for every three digits after the first, plus 3 for the
    // point and two decimals, plus 1 for a minus sign. For example, 7 digits give 7 + 2 + 3 = 12,
    // or 13 when negative.
    return digits + (digits - 1) / 3 + 3 + (m.isNegative() ? 1 : 0);
}

// Strings count their widest line, because text cells wrap at newlines. Dates count 10, the length
// of dd/mm/yyyy. An empty value counts 0.
int displayWidth(const SheetValue &v)
{
    if (const auto *s = std::get_if<QString>(&v)) {
        int widest = 0;
        for (const auto &line : s->split(QLatin1Char('\n')))
            widest = std::max(widest, static_cast<int>(line.size()));
        return widest;
    }
    if (const auto *m = std::get_if<Money>(&v))
        return amountWidth(*m);
    if (std::holds_alternative<QDate>(v))
        return 10;
    if (const auto *i = std::get_if<std::int64_t>(&v))
        return static_cast<int>(std::to_string(*i).size());
    return 0;
}

// Excel keeps every number as a double. The nearest double to the exact
// decimal is what the user would get typing the amount into the sheet.
double toSheetNumber(Money m)
{
    // Goes through the plain decimal text so the double is the one parsed from that decimal, not
    // one built by arithmetic on the units.
    return std::strtod(m.toPlainString().c_str(), nullptr);
}

// Closes the workbook when `write` returns early. `write` sets `wb` to null before its own close
// so the workbook is never closed twice.
struct WorkbookCloser {
    lxw_workbook *wb;
    ~WorkbookCloser()
    {
        if (wb)
            workbook_close(wb);
    }
};

} // namespace

bool SpreadsheetExport::write(const SheetTable &table, const QString &path, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    // An existing file is removed first. If it cannot be removed, `write` fails before creating
    // anything.
    if (QFile::exists(path) && !QFile::remove(path))
        return fail(QStringLiteral("Impossibile sovrascrivere il file %1").arg(path));

    const QByteArray fileName = QFile::encodeName(path);
    WorkbookCloser guard{workbook_new(fileName.constData())};
    lxw_workbook *wb = guard.wb;
    if (!wb)
        return fail(QStringLiteral("Impossibile creare il file %1").arg(path));
    lxw_worksheet *ws = workbook_add_worksheet(wb, "Foglio1");

    lxw_format *headingFormat = workbook_add_format(wb);
    format_set_bold(headingFormat);
    format_set_font_size(headingFormat, 14);
    lxw_format *titleFormat = workbook_add_format(wb);
    format_set_bold(titleFormat);
    format_set_bottom(titleFormat, LXW_BORDER_THIN);
    format_set_text_wrap(titleFormat);

    const auto columnCount = static_cast<lxw_col_t>(table.columns.size());
    // One format per column, pushed in column order, so `cellFormats[c]` belongs to column c.
    std::vector<lxw_format *> cellFormats;
    for (const auto &c : table.columns) {
        lxw_format *f = workbook_add_format(wb);
        const QString fmt = c.effectiveFormat();
        if (!fmt.isEmpty())
            format_set_num_format(f, fmt.toUtf8().constData()); // copied by the library
        if (c.kind == ColumnKind::Text)
            format_set_text_wrap(f);
        else
            format_set_align(f, LXW_ALIGN_RIGHT);
        cellFormats.push_back(f);
    }

    lxw_row_t row = 0;
    if (!table.title.isEmpty()) {
        worksheet_write_string(ws, row, 0, table.title.toUtf8().constData(), headingFormat);
        // Skipping two rows leaves an empty row between the heading and the titles.
        row += 2;
    }
    const lxw_row_t titleRow = row;
    for (lxw_col_t c = 0; c < columnCount; ++c)
        worksheet_write_string(ws, row, c, table.columns[c].title.toUtf8().constData(), titleFormat);
    ++row;

    // Titles wrap, so a title only needs room for its longest word: "Importo totale" starts at 7.
    std::vector<int> widths;
    for (const auto &c : table.columns) {
        int widest = 0;
        for (const auto &word : c.title.split(QLatin1Char(' ')))
            widest = std::max(widest, static_cast<int>(word.size()));
        widths.push_back(widest);
    }

    for (const auto &values : table.rows) {
        // A row with fewer values than columns leaves the rest blank, and extra values are
        // ignored.
        for (lxw_col_t c = 0; c < columnCount && c < values.size(); ++c) {
            const SheetValue &v = values[c];
            lxw_format *f = cellFormats[c];
            widths[c] = std::max(widths[c], displayWidth(v));
            if (const auto *s = std::get_if<QString>(&v)) {
                worksheet_write_string(ws, row, c, s->toUtf8().constData(), f);
            } else if (const auto *m = std::get_if<Money>(&v)) {
                worksheet_write_number(ws, row, c, toSheetNumber(*m), f);
            } else if (const auto *d = std::get_if<QDate>(&v)) {
                // Invalid dates and empty values write no cell at all.
                if (d->isValid()) {
                    lxw_datetime dt{d->year(), d->month(), d->day(), 0, 0, 0.0};
                    worksheet_write_datetime(ws, row, c, &dt, f);
                }
            } else if (const auto *i = std::get_if<std::int64_t>(&v)) {
                worksheet_write_number(ws, row, c, static_cast<double>(*i), f);
            }
        }
        ++row;
    }

    for (lxw_col_t c = 0; c < columnCount; ++c) {
        // With no set width, the column gets the widest content plus 2, kept within 6..80. For
        // example, 12 gives 14 and 2 gives 6.
        const double w = table.columns[c].width > 0 ? table.columns[c].width
                                                     : std::clamp(widths[c] + 2, 6, 80);
        worksheet_set_column(ws, c, c, w, nullptr);
    }
    // Freezes every row down to and including the column titles.
    worksheet_freeze_panes(ws, titleRow + 1, 0);

    // Disarms the guard so the close result can be checked here.
    guard.wb = nullptr;
    const lxw_error rc = workbook_close(wb);
    if (rc != LXW_NO_ERROR)
        return fail(QStringLiteral("Errore nella scrittura del file %1: %2")
                        .arg(path, QString::fromUtf8(lxw_strerror(rc))));
    return true;
}

} // namespace versatio::reports
