#pragma once

#include "db/Value.h"
#include "statistics/turnover/TurnoverRules.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace versatio::db {
class Transaction;
}

namespace versatio::statistics {

// The criteria of a search; an unset one is not ticked. A start date without
// an end date selects that one day.
struct StatisticsCriteria {
    std::optional<QDate> dal;
    std::optional<QDate> al;
    std::optional<std::int64_t> idCliente;

    bool any() const { return dal.has_value() || idCliente.has_value(); }
};

struct StatisticsQuery {
    QString sql;
    QHash<QString, db::Value> params;
};

// One statement for the whole result: the invoices and credit notes
// (FATTURE) and the invoiced job cards (SCHEDE, by delivery date) within the
// criteria, summed per calendar month; a month is listed only when it holds
// an invoice. Dates and the customer go in as parameters. Needs any().
StatisticsQuery statisticsQuery(const StatisticsCriteria &criteria);

// Runs the query: one row per month, by year and then month.
std::vector<MonthFigures> readStatistics(db::Transaction &transaction, const StatisticsCriteria &criteria);

} // namespace versatio::statistics
