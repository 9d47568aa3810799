/*
 * Turns list options and rows into a Report. listCellText formats each SheetValue according to
 * which alternative it holds. listReport builds the column geometry, picks the orientation,
 * defines the title, header, detail and footer bands, and attaches the same rows as a spreadsheet
 * table. The rows are copied once into that table and then moved into shared storage that the band
 * lambdas read.
 */
#include "reports/ListPrint.h"

#include "core/Format.h"

#include <memory>

namespace versatio::reports {

QString listCellText(const SheetValue &value, const ListColumn &column)
{
    if (const auto *s = std::get_if<QString>(&value))
        return *s;
    if (const auto *m = std::get_if<Money>(&value))
        return formatMoney(*m, column.pattern.isEmpty() ? "###,###,##0.00" : column.pattern.toStdString());
    if (const auto *d = std::get_if<QDate>(&value))
        return d->isValid() ? d->toString(QStringLiteral("dd/MM/yyyy")) : QString();
    if (const auto *i = std::get_if<std::int64_t>(&value))
        return QString::number(*i);
    // Any other alternative gives empty text.
    return {};
}

Report listReport(const ListOptions &options, std::vector<std::vector<SheetValue>> rows)
{
    std::vector<Column> cols;
    // Text columns are left-aligned and every other kind is right-aligned.
    for (const auto &c : options.columns)
        cols.push_back({c.title, c.width, c.kind == ColumnKind::Text ? Qt::AlignLeft : Qt::AlignRight});
    Columns columns(std::move(cols));

    PageSetup setup = PageSetup::a4().withMargins(options.margin);
    // Example: with 10 mm margins, A4 portrait leaves 190 mm, so columns totalling 200 mm switch
    // to landscape, which leaves 277 mm. The 1e-6 tolerance keeps columns that only match 190 mm
    // through rounding on portrait.
    if (columns.totalWidth() > setup.printable().width() + 1e-6)
        setup.landscape = true;
    const double available = setup.printable().width();
    // Runs only when even the chosen orientation is too narrow and narrowColumn names a real
    // column. Example: 300 mm of columns in 277 mm makes that column give up 23 mm.
    if (columns.totalWidth() > available && options.narrowColumn >= 0 && options.narrowColumn < columns.count())
        columns.fitTo(available, options.narrowColumn);

    SheetTable table;
    table.title = options.title;
    for (const auto &c : options.columns)
        table.columns.push_back({c.title, c.kind, c.sheetFormat});
    table.rows = rows;

    // The report outlives this call (the preview keeps it): it owns its rows.
    const auto data = std::make_shared<const std::vector<std::vector<SheetValue>>>(std::move(rows));
    // Shared so that each band lambda captures a pointer, and the options outlive the reference
    // this call received.
    const auto opts = std::make_shared<const ListOptions>(options);
    const TextStyle body = TextStyle{}.size(options.fontSize).framed().stretched();

    Report r(setup, options.title);
    r.titleBand([opts](Band &b) {
        b.text(0, 0, b.width(), 8, opts->title, TextStyle{}.bold().size(13));
    }, 10);
    r.columnHeader([columns, opts](Band &b) {
        b.titles(columns, 0, 6,
                 TextStyle{}.size(opts->fontSize).bold().framed().stretched().filled(opts->titleFill).colored(opts->titleText));
    });
    r.detail(static_cast<int>(data->size()), [columns, data, opts, body](Band &b, int i) {
        const auto &row = (*data)[static_cast<size_t>(i)];
        QStringList texts;
        for (int c = 0; c < columns.count(); ++c)
            texts << (static_cast<size_t>(c) < row.size() ? listCellText(row[static_cast<size_t>(c)], opts->columns[static_cast<size_t>(c)]) : QString());
        b.row(columns, 0, 5, texts, body);
    });
    r.pageFooter([opts](Band &b) {
        // The page number and the page count come from the band context at paint time.
        b.text(0, 2, b.width(), 5, QStringLiteral("Pagina %1 di %2").arg(b.ctx().page).arg(b.ctx().pages),
               TextStyle{}.size(opts->fontSize).right());
    });
    r.spreadsheet(std::move(table));
    return r;
}

} // namespace versatio::reports
