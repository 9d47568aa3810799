/*
 * Reopens the shared numbering query with this year's bounds and the customer, reads the first
 * column of its first row, then closes the query again. An empty result and a NULL maximum both
 * give nothing.
 */
#include "sales/YearNumbering.h"

#include "core/Dates.h"
#include "db/Dataset.h"
#include "db/Transaction.h"

namespace versatio::sales {

std::optional<std::int64_t> highestProgressiveOfYear(db::Dataset &next, QDate date, const db::Value &idCliente)
{
    const YearRange year = yearRange(date.year());
    next.close();
    next.setParam(QStringLiteral("primo"), year.first);
    next.setParam(QStringLiteral("prossimo"), year.next);
    next.setParam(QStringLiteral("idcliente"), idCliente);
    next.open();
    const db::Value highest = next.isEmpty() ? db::Value() : next.value(0, 0);
    next.close();
    next.transaction().rollback();
    if (highest.isNull())
        return std::nullopt;
    return highest.toInt();
}

} // namespace versatio::sales
