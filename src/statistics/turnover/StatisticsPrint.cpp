/*
 * Builds the turnover report from one StatisticsPrintData that every band callback shares. A page
 * header carries the title, the company, the criteria and the page count, and a footer carries the
 * print date. The detail band has one row more than the months: row 0 draws the chart page and
 * breaks the page, so row i from 1 on shows month i − 1 as a framed table line.
 */
#include "statistics/turnover/StatisticsPrint.h"

#include "core/Dates.h"
#include "core/Format.h"

#include <QDate>
#include <memory>

namespace versatio::statistics {

namespace {

using reports::Band;
using reports::Column;
using reports::Columns;
using reports::TextStyle;

QString amount(const std::optional<Money> &sum)
{
    // A missing sum prints as an empty cell, not as zero.
    return sum ? formatMoney(*sum, "#,##0.00") : QString();
}

} // namespace

reports::Report statisticsReport(StatisticsPrintData input)
{
    // The shared pointer lets each stored callback capture the same data cheaply and keeps it
    // alive as long as the report.
    const auto data = std::make_shared<const StatisticsPrintData>(std::move(input));
    reports::Report r(reports::PageSetup::a4Landscape().withMargins(10), QStringLiteral("Statistiche fatturato"));
    const TextStyle base = TextStyle{}.size(9);
    const Columns columns({{QStringLiteral("Mese"), 30}, {QStringLiteral("Fatturato"), 45, Qt::AlignRight},
                           {QStringLiteral("Note di accredito"), 45, Qt::AlignRight},
                           {QStringLiteral("Costi Schede"), 45, Qt::AlignRight},
                           {QStringLiteral("Utile / Perdita"), 45, Qt::AlignRight}});

    r.pageHeader([data, base](Band &b) {
        b.text(0, 0, 180, 7, QStringLiteral("STATISTICHE FATTURATO"), base.bold().size(13));
        b.text(180, 0, b.width() - 180, 7, data->company, base.right());
        b.text(0, 8, b.width() - 40, 5, data->criteria, base);
        b.text(b.width() - 40, 8, 40, 5, QStringLiteral("Pag. %1 / %2").arg(b.ctx().number).arg(b.ctx().pages),
               base.right());
        b.hline(14);
    }, 16);
    // The first page is the chart with the totals; the months follow as a table.
    const auto chartPage = [data, base](Band &b) {
        const double chartHeight = 140;
        if (!data->chart.isNull())
            b.image(QRectF(0, 0, b.width(), chartHeight), data->chart);
        const double y = chartHeight + 3;
        // Three equal slots each hold a 40-wide caption and a framed value ending 5 short of the
        // slot; a 277-wide band gives slots of about 92.3 and values about 47.3 wide.
        const double w = b.width() / 3;
        const std::pair<QString, QString> totals[] = {{QStringLiteral("TOT. IMPONIBILE"), data->totals.totImponibile},
                                                      {QStringLiteral("TOT. SPESE"), data->totals.totSpese},
                                                      {QStringLiteral("UTILE / PERDITA"), data->totals.utilePerdita}};
        for (int i = 0; i < 3; ++i) {
            b.text(i * w, y, 40, 6, totals[i].first, base.bold().middle());
            b.text(i * w + 40, y, w - 45, 6, totals[i].second, base.bold().right().middle().framed());
        }
        b.breakAfter();
    };
    r.columnHeader([columns, base](Band &b) {
        // Page 1 holds only the chart and totals, so the column titles start on page 2.
        if (b.ctx().page > 1)
            b.titles(columns, 0, 6, base.bold().filled(QColor(220, 230, 240)).framed());
    });
    r.detail(static_cast<int>(data->months.size()) + 1, [data, columns, base, chartPage](Band &b, int i) {
        if (i == 0) {
            chartPage(b);
            return;
        }
        // Row i shows month i − 1, because row 0 is the chart page.
        const MonthFigures &m = data->months[static_cast<size_t>(i - 1)];
        // Unlike the three sums, the result column is never blank: utilePerdita always yields an
        // amount to format.
        b.row(columns, 0, 5,
              {meseAnno(m), amount(m.sommaImponibile), amount(m.sommaNote), amount(m.sommaCosti),
               formatMoney(utilePerdita(m), "#,##0.00")},
              base.framed(reports::Side::Bottom));
    });
    r.pageFooter([base](Band &b) {
        b.text(0, 0, b.width(), 5, QStringLiteral("Stampato il ") + formatDate(QDate::currentDate()),
               base.size(7).right());
    }, 5);
    return r;
}

} // namespace versatio::statistics
