/*
 * Builds and runs the statistics query in its first form, so tests can check the program's query
 * against it. originalStatisticsSql turns the criteria into one SQL text. readOriginalStatistics
 * runs that text and reads each row into a MonthFigures. sameMonths then compares those rows with
 * the program's own rows, field by field and in order.
 */
#pragma once

// The statistics query as first written: conditions pasted into the text
// and correlated sub-selects per month. Tests run it beside the program's
// query to show that both give the same months and sums. Only for tests,
// with fixed dates and keys: never for anything a user typed.

#include "db/Statement.h"
#include "statistics/turnover/TurnoverQuery.h"

#include <algorithm>
#include <vector>

namespace versatio::statistics::original {

inline QString originalStatisticsSql(const StatisticsCriteria &c)
{
    // Dates are written month first, for example 5 March 2011 becomes "03/05/2011".
    const auto date = [](QDate d) { return d.toString(QStringLiteral("MM/dd/yyyy")); };
    QString invoices, cards;
    // Both dates give a range; a start date alone matches only that day. The same condition goes
    // onto invoice dates and card delivery dates.
    if (c.dal && c.al) {
        invoices += QStringLiteral("DATAFAT >= '%1' and DATAFAT <= '%2' and ").arg(date(*c.dal), date(*c.al));
        cards += QStringLiteral("DATACONSEGNA >= '%1' and DATACONSEGNA <= '%2' and ").arg(date(*c.dal), date(*c.al));
    } else if (c.dal) {
        invoices += QStringLiteral("DATAFAT = '%1' and ").arg(date(*c.dal));
        cards += QStringLiteral("DATACONSEGNA = '%1' and ").arg(date(*c.dal));
    }
    if (c.idCliente) {
        invoices += QStringLiteral("IDCLIENTE = %1 and ").arg(*c.idCliente);
        cards += QStringLiteral("IDCLIENTE = %1 and ").arg(*c.idCliente);
    }
    // Each condition is added with a trailing " and " (five characters), which is cut off here.
    // For example, "IDCLIENTE = 1 and " becomes "IDCLIENTE = 1".
    const QString C = invoices.left(invoices.size() - 5);
    const QString K = cards.left(cards.size() - 5);
    // Only months with at least one 'I' invoice make a row. In each row, one sub-select sums the
    // 'N' rows of that month and year, and another sums the costs of the cards with FATTURATO =
    // 'SI' delivered in it. A month that has only credit notes or cards does not appear at all.
    return QStringLiteral("SELECT EXTRACT(MONTH FROM F.DATAFAT) AS MESE, EXTRACT(YEAR FROM F.DATAFAT) AS ANNO, ")
           + QStringLiteral("(") + QStringLiteral("SELECT SUM(IMPONIBILE) FROM FATTURE FF ") + QStringLiteral("WHERE TIPO = 'I' AND ") + C
           + QStringLiteral(" AND EXTRACT(MONTH FROM FF.DATAFAT) = EXTRACT(MONTH FROM F.DATAFAT) AND EXTRACT(YEAR FROM "
                            "FF.DATAFAT) = EXTRACT(YEAR FROM F.DATAFAT) ")
           + QStringLiteral(") AS SOMMAIMPONIBILE, ") + QStringLiteral("(") + QStringLiteral("SELECT SUM(IMPONIBILE) FROM FATTURE FF ")
           + QStringLiteral("WHERE TIPO = 'N' AND ") + C
           + QStringLiteral(" AND EXTRACT(MONTH FROM FF.DATAFAT) = EXTRACT(MONTH FROM F.DATAFAT) AND EXTRACT(YEAR FROM "
                            "FF.DATAFAT) = EXTRACT(YEAR FROM F.DATAFAT) ")
           + QStringLiteral(") AS SOMMANOTE, ") + QStringLiteral("(") + QStringLiteral("SELECT SUM(TOTALECOSTI) FROM SCHEDE S ")
           + QStringLiteral("WHERE ") + K
           + QStringLiteral(" AND EXTRACT(MONTH FROM S.DATACONSEGNA) = EXTRACT(MONTH FROM F.DATAFAT) AND EXTRACT(YEAR FROM "
                            "S.DATACONSEGNA) = EXTRACT(YEAR FROM F.DATAFAT) AND FATTURATO = 'SI' ")
           + QStringLiteral(") AS SOMMACOSTI ") + QStringLiteral("FROM FATTURE F ") + QStringLiteral("WHERE TIPO = 'I' AND ") + C
           + QStringLiteral(" ")
           + QStringLiteral("GROUP BY EXTRACT(MONTH FROM F.DATAFAT), EXTRACT(YEAR FROM F.DATAFAT) ORDER BY EXTRACT(YEAR FROM "
                            "F.DATAFAT), EXTRACT(MONTH FROM F.DATAFAT)");
}

inline std::vector<MonthFigures> readOriginalStatistics(db::Transaction &transaction, const StatisticsCriteria &c)
{
    db::Statement st(transaction, originalStatisticsSql(c));
    st.execute();
    // SUM over no rows comes back NULL, and it is kept as an empty optional rather than zero. A
    // month without credit notes therefore differs from one whose notes add up to 0.
    const auto sum = [](const db::Value &v) { return v.isNull() ? std::optional<Money>() : std::optional<Money>(v.toMoney()); };
    std::vector<MonthFigures> months;
    // Columns are read by position, in the order MESE, ANNO, SOMMAIMPONIBILE, SOMMANOTE,
    // SOMMACOSTI.
    while (st.next())
        months.push_back({static_cast<int>(st.value(0).toInt()), static_cast<int>(st.value(1).toInt()), sum(st.value(2)),
                          sum(st.value(3)), sum(st.value(4))});
    return months;
}

inline bool sameMonths(const std::vector<MonthFigures> &a, const std::vector<MonthFigures> &b)
{
    // The four-iterator std::equal returns false when the lengths differ. Rows are paired by
    // position, so both lists must be in year-then-month order. Two empty sums count as equal; an
    // empty sum and a value do not.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const MonthFigures &x, const MonthFigures &y) {
        return x.mese == y.mese && x.anno == y.anno && x.sommaImponibile == y.sommaImponibile
               && x.sommaNote == y.sommaNote && x.sommaCosti == y.sommaCosti;
    });
}

} // namespace versatio::statistics::original
