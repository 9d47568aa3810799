/*
 * Builds and runs one SQL statement that sums invoices, credit notes and invoiced job-card costs
 * per calendar month. termsFor turns the criteria into WHERE terms for one table alias.
 * statisticsQuery splices these terms into a UNION of two per-month aggregates and collects the
 * matching named parameters. readStatistics binds and executes it and reads each row into a
 * MonthFigures, keeping a NULL sum empty instead of turning it into zero.
 */
#include "statistics/turnover/TurnoverQuery.h"

#include "db/Statement.h"

#include <QStringList>
#include <stdexcept>

namespace versatio::statistics {

namespace {

std::optional<Money> sumOf(const db::Value &v)
{
    // SUM over no rows, or only over the NULL branches of IIF, is NULL; staying empty lets the
    // chart tell "no sum" from zero.
    if (v.isNull())
        return std::nullopt;
    return v.toMoney();
}

// The date and customer terms of one table: `dateColumn` within the period,
// IDCLIENTE the chosen customer.
QStringList termsFor(const StatisticsCriteria &c, const QString &alias, const QString &dateColumn)
{
    QStringList terms;
    const QString date = alias + QLatin1Char('.') + dateColumn;
    // A start date alone is matched by equality, so it selects one day; an end date without a
    // start date adds no term.
    if (c.dal && c.al)
        terms << date + QStringLiteral(" >= :DAL AND ") + date + QStringLiteral(" <= :AL");
    else if (c.dal)
        terms << date + QStringLiteral(" = :DAL");
    if (c.idCliente)
        terms << alias + QStringLiteral(".IDCLIENTE = :IDCLIENTE");
    return terms;
}

} // namespace

StatisticsQuery statisticsQuery(const StatisticsCriteria &c)
{
    // Checked first: without a date or a customer termsFor gives no term, and the SQL would end in
    // "AND" with nothing after it.
    if (!c.any())
        throw std::invalid_argument("statistiche senza criteri");
    const QString invoiceTerms = termsFor(c, QStringLiteral("F"), QStringLiteral("DATAFAT")).join(QStringLiteral(" AND "));
    const QString cardTerms = termsFor(c, QStringLiteral("S"), QStringLiteral("DATACONSEGNA")).join(QStringLiteral(" AND "));
    // Each table is summed per month first, so that the outer sum meets a few
    // rows per month; FATTURE counts its invoices, since only a month with an
    // invoice is shown (credit notes and costs of other months are not).
    StatisticsQuery q;
    // The NULL casts give both UNION branches the same column types. Card rows carry 0 in FATTURE,
    // so HAVING keeps only months that have an invoice.
    q.sql = QStringLiteral(
                "SELECT ANNO, MESE, SUM(IMPONIBILE) AS SOMMAIMPONIBILE, SUM(NOTE) AS SOMMANOTE, "
                "SUM(COSTI) AS SOMMACOSTI FROM ("
                "SELECT EXTRACT(YEAR FROM F.DATAFAT) AS ANNO, EXTRACT(MONTH FROM F.DATAFAT) AS MESE, "
                "SUM(IIF(F.TIPO = 'I', F.IMPONIBILE, NULL)) AS IMPONIBILE, "
                "SUM(IIF(F.TIPO = 'N', F.IMPONIBILE, NULL)) AS NOTE, "
                "CAST(NULL AS NUMERIC(18,4)) AS COSTI, "
                "COUNT(IIF(F.TIPO = 'I', 1, NULL)) AS FATTURE "
                "FROM FATTURE F WHERE F.TIPO IN ('I', 'N') AND F.DATAFAT IS NOT NULL AND %1 "
                "GROUP BY 1, 2 "
                "UNION ALL "
                "SELECT EXTRACT(YEAR FROM S.DATACONSEGNA), EXTRACT(MONTH FROM S.DATACONSEGNA), "
                "CAST(NULL AS NUMERIC(18,4)), CAST(NULL AS NUMERIC(18,4)), SUM(S.TOTALECOSTI), 0 "
                "FROM SCHEDE S WHERE S.FATTURATO = 'SI' AND S.DATACONSEGNA IS NOT NULL AND %2 "
                "GROUP BY 1, 2"
                ") GROUP BY ANNO, MESE HAVING SUM(FATTURE) > 0 ORDER BY ANNO, MESE")
                .arg(invoiceTerms, cardTerms);
    // Parameters follow the terms exactly: AL is bound only together with DAL, matching the range
    // term.
    if (c.dal)
        q.params.insert(QStringLiteral("DAL"), *c.dal);
    if (c.dal && c.al)
        q.params.insert(QStringLiteral("AL"), *c.al);
    if (c.idCliente)
        q.params.insert(QStringLiteral("IDCLIENTE"), *c.idCliente);
    return q;
}

std::vector<MonthFigures> readStatistics(db::Transaction &transaction, const StatisticsCriteria &criteria)
{
    const StatisticsQuery q = statisticsQuery(criteria);
    db::Statement st(transaction, q.sql);
    st.bind(q.params);
    st.execute();
    std::vector<MonthFigures> months;
    while (st.next()) {
        MonthFigures m;
        // Positions follow the outer SELECT: ANNO, MESE, SOMMAIMPONIBILE, SOMMANOTE, SOMMACOSTI.
        m.anno = static_cast<int>(st.value(0).toInt());
        m.mese = static_cast<int>(st.value(1).toInt());
        m.sommaImponibile = sumOf(st.value(2));
        m.sommaNote = sumOf(st.value(3));
        m.sommaCosti = sumOf(st.value(4));
        months.push_back(m);
    }
    return months;
}

} // namespace versatio::statistics
