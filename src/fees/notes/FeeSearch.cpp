/*
 * Builds the SQL and named parameters for the fee lines and fee documents searches. Each builder
 * either lists a whole year (listaCompleta) or feeds its criteria to a Condition, which appends "
 * and "-ended pieces and binds their parameters into the FeeQuery as it goes. completed then
 * decides the outcome: it refuses a date criterion without a start, returns the query without
 * setting sql when nothing was chosen, or binds the year range and wraps the condition. The combo
 * items below are the exact strings the condition helpers compare against, so the two must change
 * together.
 */
#include "fees/notes/FeeSearch.h"

#include "core/Dates.h"

#include <functional>

namespace versatio::fees {

QStringList lineStateItems()
{
    return {QStringLiteral("VISUALIZZA TUTTI"), QStringLiteral("COMPENSI CON DOCUMENTO GENERATO"),
            QStringLiteral("COMPENSI SENZA DOCUMENTO")};
}

QStringList paymentStateItems()
{
    return {QStringLiteral("TUTTI"), QStringLiteral("SI"), QStringLiteral("NO")};
}

namespace {

// Any other item, such as "VISUALIZZA TUTTI", matches both states, which still leaves out rows
// whose state is neither value or NULL.
QString lineStateCondition(const QString &item)
{
    if (item == QLatin1String("COMPENSI CON DOCUMENTO GENERATO"))
        return QStringLiteral("NC.STATOGENERATO = 'SI'");
    if (item == QLatin1String("COMPENSI SENZA DOCUMENTO"))
        return QStringLiteral("NC.STATOGENERATO = 'NO'");
    return QStringLiteral("(NC.STATOGENERATO = 'SI' OR NC.STATOGENERATO = 'NO')");
}

// The same rule applies to payment, with "TUTTI" as the catch-all.
QString paymentCondition(const QString &item)
{
    if (item == QLatin1String("SI"))
        return QStringLiteral("STATOPAGAMENTO = 'SI'");
    if (item == QLatin1String("NO"))
        return QStringLiteral("STATOPAGAMENTO = 'NO'");
    return QStringLiteral("(STATOPAGAMENTO = 'SI' OR STATOPAGAMENTO = 'NO')");
}

// The pieces of a condition, each ending in " and ", with their parameters.
class Condition {
public:
    explicit Condition(FeeQuery &query) : m_query(query) {}

    void equals(const std::optional<std::int64_t> &id, const QString &column, const QString &param)
    {
        // An empty id adds no piece and no parameter.
        if (!id)
            return;
        m_text += column + QStringLiteral(" = :") + param + QStringLiteral(" and ");
        m_query.params.insert(param, *id);
    }
    // "start <= column <= end", or "column = start" without an end.
    void interval(const std::optional<DateInterval> &d, const QString &column, const QString &param)
    {
        // No interval means no criterion. An interval without a valid start adds nothing and marks
        // the search as missing a date, which completed then refuses.
        if (!d)
            return;
        if (!d->start.isValid()) {
            m_missingDate = true;
            return;
        }
        m_text += piece(*d, column, param) + QStringLiteral(" and ");
    }
    // The same inside a piece of SQL written by the caller ("%1" stands for the interval).
    void intervalIn(const std::optional<DateInterval> &d, const QString &pattern, const QString &column,
                    const QString &param)
    {
        if (!d)
            return;
        if (!d->start.isValid()) {
            m_missingDate = true;
            return;
        }
        // The pattern's %1 receives the date piece, so the bounds can be tested inside a subquery.
        m_text += pattern.arg(piece(*d, column, param)) + QStringLiteral(" and ");
    }

    bool missingDate() const { return m_missingDate; }
    bool isEmpty() const { return m_text.isEmpty(); }
    // The condition without its last " and ".
    QString text() const { return m_text.left(m_text.size() - 5); }

private:
    QString piece(const DateInterval &d, const QString &column, const QString &param)
    {
        // With param "DATA", a start alone gives "col = :DATADAL"; with an end it gives "col >=
        // :DATADAL and col <= :DATAAL". Both bounds are inclusive.
        m_query.params.insert(param + QStringLiteral("DAL"), d.start);
        if (!d.end.isValid())
            return column + QStringLiteral(" = :") + param + QStringLiteral("DAL");
        m_query.params.insert(param + QStringLiteral("AL"), d.end);
        return column + QStringLiteral(" >= :") + param + QStringLiteral("DAL and ") + column + QStringLiteral(" <= :")
               + param + QStringLiteral("AL");
    }

    // A reference, so a Condition must not outlive the query it fills.
    FeeQuery &m_query;
    QString m_text;
    bool m_missingDate = false;
};

void bindYear(FeeQuery &q, int year)
{
    // The queries test ">= :PRIMO and < :SUCCESSIVO", a half-open range that covers the whole
    // year.
    const YearRange range = yearRange(year);
    q.params.insert(QStringLiteral("PRIMO"), range.first);
    q.params.insert(QStringLiteral("SUCCESSIVO"), range.next);
}

// The search once its criteria are read: refused when a date criterion has
// no start, nothing listed without criteria, else `statement` of the condition
// within the year.
std::optional<FeeQuery> completed(FeeQuery &q, const Condition &cond, int year, QString *error,
                                  const std::function<QString(const QString &condition)> &statement)
{
    // This check comes first, so a date without a start refuses the search even when other
    // criteria are set. The error pointer may be null.
    if (cond.missingDate()) {
        if (error)
            *error = QStringLiteral("Inserire almeno una data!");
        return std::nullopt;
    }
    // With no criteria, the query comes back without SQL and without the year parameters.
    if (cond.isEmpty())
        return q;
    bindYear(q, year);
    q.sql = statement(cond.text());
    return q;
}

} // namespace

QString feeLineSelect(const QString &where, const QString &order)
{
    // The join to SCHEDE is an inner join, so lines without a card are left out. The document,
    // translator and designer joins are left joins, and their columns come back under the aliases
    // shown.
    return QStringLiteral("SELECT NC.*, S.NUMEROORDINE, C.NUMEROCOMPENSO AS NUMERODOC, C.DATACOMPENSO AS DATADOC, "
                          "T.COGNOME AS COGNOMET, T.NOME AS NOMET, G.COGNOME AS COGNOMEG, G.NOME AS NOMEG "
                          "FROM NOTECOMPENSI NC JOIN SCHEDE S ON S.IDSCHEDA = NC.IDSCHEDA "
                          "LEFT JOIN COMPENSI C ON C.IDCOMPENSO = NC.IDCOMPENSO "
                          "LEFT JOIN TRADUTTORI T ON T.IDTRADUTTORE = NC.IDTRADUTTORE "
                          "LEFT JOIN GRAFICI G ON G.IDGRAFICO = NC.IDGRAFICO WHERE ")
           + where + QStringLiteral(" ORDER BY ") + order;
}

std::optional<FeeQuery> buildFeeLineSearch(const FeeLineCriteria &c, QString *error)
{
    FeeQuery q;
    // The tail is added on both paths, so the state and year filters hold for full lists and
    // criteria searches alike.
    const QString tail = QStringLiteral(" AND ") + lineStateCondition(c.state)
                         + QStringLiteral(" AND NC.DATACOMPENSO >= :PRIMO AND NC.DATACOMPENSO < :SUCCESSIVO");
    // A full list ignores every other criterion.
    if (c.listaCompleta) {
        bindYear(q, c.year);
        // Date, card and element: the order of an index, so the first rows come at once.
        q.sql = feeLineSelect(QStringLiteral("1 = 1") + tail,
                              QStringLiteral("NC.DATACOMPENSO, NC.IDSCHEDA, NC.NUMEROELEMENTO, NC.IDNOTA"));
        return q;
    }
    Condition cond(q);
    cond.equals(c.idTraduttore, QStringLiteral("NC.IDTRADUTTORE"), QStringLiteral("IDTRADUTTORE"));
    cond.equals(c.idGrafico, QStringLiteral("NC.IDGRAFICO"), QStringLiteral("IDGRAFICO"));
    cond.interval(c.lineDates, QStringLiteral("NC.DATACOMPENSO"), QStringLiteral("DATA"));
    // The invoice date is tested on the card's customer invoice through EXISTS, so a line is
    // listed at most once whatever the invoice matches.
    cond.intervalIn(c.invoiceDates,
                    QStringLiteral("EXISTS (SELECT 1 FROM FATTURE FF WHERE FF.IDFATTURA = S.IDFATTURACLIENTE AND %1)"),
                    QStringLiteral("FF.DATAFAT"), QStringLiteral("FATTURA"));
    return completed(q, cond, c.year, error, [&tail](const QString &condition) {
        // By person, and within a person by date, card and element.
        return feeLineSelect(condition + tail, QStringLiteral("NC.IDTRADUTTORE, NC.IDGRAFICO, NC.DATACOMPENSO, "
                                                              "NC.IDSCHEDA, NC.NUMEROELEMENTO"));
    });
}

std::optional<FeeQuery> buildFeeDocumentSearch(const FeeDocumentCriteria &c, QString *error)
{
    FeeQuery q;
    // The tail ends with ORDER BY, so it must stay the last thing appended.
    const QString tail = QStringLiteral(" AND ") + paymentCondition(c.paymentState)
                         + QStringLiteral(" AND DATACOMPENSO >= :PRIMO AND DATACOMPENSO < :SUCCESSIVO "
                                          "ORDER BY DATACOMPENSO, NUMEROCOMPENSO");
    if (c.listaCompleta) {
        bindYear(q, c.year);
        q.sql = QStringLiteral("SELECT * FROM COMPENSI WHERE 1 = 1") + tail;
        return q;
    }
    Condition cond(q);
    cond.equals(c.idTraduttore, QStringLiteral("IDTRADUTTORE"), QStringLiteral("IDTRADUTTORE"));
    cond.equals(c.idGrafico, QStringLiteral("IDGRAFICO"), QStringLiteral("IDGRAFICO"));
    cond.interval(c.dates, QStringLiteral("DATACOMPENSO"), QStringLiteral("DATA"));
    // Only COMPENSI is queried, so its columns need no prefix.
    return completed(q, cond, c.year, error, [&tail](const QString &condition) {
        return QStringLiteral("SELECT * FROM COMPENSI WHERE ") + condition + tail;
    });
}

} // namespace versatio::fees
