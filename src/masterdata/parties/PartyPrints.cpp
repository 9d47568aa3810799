/*
 * Builds the parties' lists both as printed reports and as spreadsheet tables. The customer list
 * takes its title and column set from one ListOptions: listReport prints it, and customerListTable
 * reuses its column titles, so print and sheet agree. The translator list flattens each translator
 * into a name line, one line per language pair and one per rate. It then draws those lines as
 * detail bands under a paged header and attaches the same rows as a four-column spreadsheet.
 */
#include "masterdata/parties/PartyPrints.h"

#include "core/Format.h"
#include "reports/ListPrint.h"

namespace versatio::masterdata {

using namespace versatio::reports;

namespace {

// The four widths follow the order of the values in customerValues: code, number, name, address.
ListOptions customerListOptions()
{
    ListOptions o;
    o.title = QStringLiteral("LISTA CLIENTI");
    o.columns = {
        {QStringLiteral("Cod. Cliente"), 30},
        {QStringLiteral("Numero"), 16},
        {QStringLiteral("Ragione"), 72},
        {QStringLiteral("Indirizzo"), 72},
    };
    o.narrowColumn = 3;
    o.margin = 10.0;
    return o;
}

// One row per customer in column order; an empty input gives an empty list.
std::vector<std::vector<SheetValue>> customerValues(const std::vector<CustomerListRow> &rows)
{
    std::vector<std::vector<SheetValue>> values;
    values.reserve(rows.size());
    for (const auto &r : rows)
        values.push_back({r.code, r.number, r.name, r.address});
    return values;
}

} // namespace

SheetTable customerListTable(const std::vector<CustomerListRow> &rows)
{
    SheetTable t;
    t.title = QStringLiteral("LISTA CLIENTI");
    // Each sheet column is plain text, the numeric code included.
    for (const auto &c : customerListOptions().columns)
        t.columns.push_back({c.title, ColumnKind::Text});
    t.rows = customerValues(rows);
    return t;
}

Report customerListReport(const std::vector<CustomerListRow> &rows)
{
    return listReport(customerListOptions(), customerValues(rows));
}

// A translator with two pairs and one rate gives four print lines and four sheet rows: the name,
// both pairs, then the rate.
Report translatorListReport(const std::vector<TranslatorPrintRow> &rows)
{
    // One print line per name, pair and rate, so long lists break between lines.
    struct Line {
        enum Kind { Name, Pair, Rate } kind;
        QString a, b;
        Money price;
    };
    std::vector<Line> lines;
    SheetTable table;
    table.title = QStringLiteral("LISTA TRADUTTORI");
    table.columns = {{QStringLiteral("Traduttore")}, {QStringLiteral("Lingua Source / Tariffa")},
                     {QStringLiteral("Lingua Target / Elemento")},
                     {QStringLiteral("Prezzo"), ColumnKind::Amount, QStringLiteral("#,##0.00##")}};
    for (const auto &t : rows) {
        lines.push_back({Line::Name, t.name, {}, {}});
        // std::monostate leaves the other cells empty, so the name sits alone in the first column.
        table.rows.push_back({t.name, std::monostate{}, std::monostate{}, std::monostate{}});
        for (const auto &[source, target] : t.pairs) {
            lines.push_back({Line::Pair, source, target, {}});
            table.rows.push_back({std::monostate{}, source, target, std::monostate{}});
        }
        for (const auto &r : t.rates) {
            lines.push_back({Line::Rate, r.rate, r.element, r.price});
            table.rows.push_back({std::monostate{}, r.rate, r.element, r.price});
        }
    }

    Report report(PageSetup::a4().withMargins(7.9), QStringLiteral("Lista Traduttori"));
    // The header band is 10 high: the title takes the width less 40, "Pag. n / m" is right-aligned
    // in the last 40, and a rule sits at 8.
    report.pageHeader([](Band &b) {
        b.text(0, 0, b.width() - 40, 7, QStringLiteral("LISTA TRADUTTORI"), TextStyle{}.bold().size(12));
        b.text(b.width() - 40, 0, 40, 7, QStringLiteral("Pag. %1 / %2").arg(b.ctx().number).arg(b.ctx().pages),
               TextStyle{}.right());
        b.hline(8);
    }, 10);
    // `lines` is captured by value because the report draws later, after this function's locals
    // are gone.
    report.detail(static_cast<int>(lines.size()), [lines](Band &b, int i) {
        const Line &l = lines[static_cast<size_t>(i)];
        switch (l.kind) {
        case Line::Name:
            // The blank line before each translator.
            b.text(0, 5, b.width(), 5, l.a, TextStyle{}.bold().size(10));
            break;
        case Line::Pair:
            b.text(8, 0, 60, 4.5, l.a, TextStyle{}.size(9));
            b.text(70, 0, 60, 4.5, l.b, TextStyle{}.size(9));
            break;
        case Line::Rate:
            b.text(8, 0, 60, 4.5, l.a, TextStyle{}.size(9).italic());
            b.text(70, 0, 60, 4.5, l.b, TextStyle{}.size(9).italic());
            // The price is drawn with formatRate, right-aligned in a 40-wide cell from 130.
            b.text(130, 0, 40, 4.5, formatRate(l.price),
                   TextStyle{}.size(9).italic().right());
            break;
        }
    });
    // The spreadsheet gets the same rows as the print, built alongside in the loop above.
    report.spreadsheet(std::move(table));
    return report;
}

} // namespace versatio::masterdata
