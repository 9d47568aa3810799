#pragma once

#include "reports/Report.h"
#include "statistics/turnover/TurnoverRules.h"

#include <QImage>
#include <QString>

#include <vector>

namespace versatio::statistics {

struct StatisticsPrintData {
    QString company;                  // PRIVATO.RAGIONE
    QString criteria;                 // what the result covers
    QImage chart;
    std::vector<MonthFigures> months;
    TotalsTexts totals;
};

// A landscape page with the chart, the three totals under it, then the
// months as a table.
reports::Report statisticsReport(StatisticsPrintData data);

} // namespace versatio::statistics
