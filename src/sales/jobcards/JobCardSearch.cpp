#include "sales/jobcards/JobCardSearch.h"

#include "core/Dates.h"

#include <QStringList>

namespace versatio::sales {

QStringList feeStateItems()
{
    return {QString(),
            QStringLiteral("TRADUTTORI COMPENSI GENERATI"),
            QStringLiteral("TRADUTTORI SENZA COMPENSI"),
            QStringLiteral("GRAFICI COMPENSI GENERATI"),
            QStringLiteral("GRAFICI SENZA COMPENSI"),
            QStringLiteral("NESSUN COMPENSO"),
            QString()};
}

namespace {

QString feeCondition(const QString &item)
{
    if (item == QLatin1String("TRADUTTORI COMPENSI GENERATI"))
        return QStringLiteral("(ES.COMPENSIGENERATI = 'T' OR ES.COMPENSIGENERATI = 'TG') and ");
    if (item == QLatin1String("TRADUTTORI SENZA COMPENSI"))
        return QStringLiteral("(ES.COMPENSIGENERATI = 'G' OR ES.COMPENSIGENERATI = 'NO') and ");
    if (item == QLatin1String("GRAFICI COMPENSI GENERATI"))
        return QStringLiteral("(ES.COMPENSIGENERATI = 'G' OR ES.COMPENSIGENERATI = 'TG') and ");
    if (item == QLatin1String("GRAFICI SENZA COMPENSI"))
        return QStringLiteral("(ES.COMPENSIGENERATI = 'T' OR ES.COMPENSIGENERATI = 'NO') and ");
    if (item == QLatin1String("NESSUN COMPENSO"))
        return QStringLiteral("ES.COMPENSIGENERATI = 'NO' and ");
    return {};
}

QString invoicedCondition(const QString &item)
{
    if (item == QLatin1String("TUTTI"))
        return QStringLiteral("(S.FATTURATO = 'SI' OR S.FATTURATO = 'NO') and ");
    if (item == QLatin1String("SI"))
        return QStringLiteral("S.FATTURATO = 'SI' and ");
    if (item == QLatin1String("NO"))
        return QStringLiteral("S.FATTURATO = 'NO' and ");
    return {};
}

} // namespace

std::optional<JobCardQuery> buildJobCardSearch(const JobCardCriteria &c, QString *error)
{
    JobCardQuery q;
    // The year as a range of days, which the date index serves.
    const YearRange year = yearRange(c.year);
    q.params.insert(QStringLiteral("PRIMO"), year.first);
    q.params.insert(QStringLiteral("PROSSIMO"), year.next);
    if (c.listaCompleta) {
        q.sql = QStringLiteral("SELECT * FROM SCHEDE WHERE DATAINIZIO >= :PRIMO AND DATAINIZIO < :PROSSIMO "
                               "ORDER BY CODICECLIENTE, CODICENUMERICO, TIPOOPERAZIONE, PROGRESSIVO");
        return q;
    }

    // Conditions on the card, and on its elements: a card is listed once when
    // at least one of its elements meets every element condition.
    QString card, element;
    bool missingDate = false;
    // "start <= column <= end", or "column = start" without an end.
    auto interval = [&](QString &cond, const std::optional<DateInterval> &d, const QString &startColumn,
                        const QString &endColumn, const QString &param) {
        if (!d)
            return;
        if (!d->start.isValid()) {
            missingDate = true;
            return;
        }
        if (d->end.isValid()) {
            cond += startColumn + QStringLiteral(" >= :") + param + QStringLiteral("INIZIO and ") + endColumn
                    + QStringLiteral(" <= :") + param + QStringLiteral("FINE and ");
            q.params.insert(param + QStringLiteral("FINE"), d->end);
        } else {
            cond += startColumn + QStringLiteral(" = :") + param + QStringLiteral("INIZIO and ");
        }
        q.params.insert(param + QStringLiteral("INIZIO"), d->start);
    };

    if (c.idCliente) {
        card += QStringLiteral("S.IDCLIENTE = :IDCLIENTE and ");
        q.params.insert(QStringLiteral("IDCLIENTE"), *c.idCliente);
    }
    if (c.idTraduttore) {
        element += QStringLiteral("ES.IDTRADUTTORE = :IDTRADUTTORE and ");
        q.params.insert(QStringLiteral("IDTRADUTTORE"), *c.idTraduttore);
    }
    if (c.idGrafico) {
        element += QStringLiteral("ES.IDGRAFICO = :IDGRAFICO and ");
        q.params.insert(QStringLiteral("IDGRAFICO"), *c.idGrafico);
    }
    interval(card, c.orderDates, QStringLiteral("S.DATAINIZIO"), QStringLiteral("S.DATACONSEGNA"), QStringLiteral("ORDINE"));
    if (c.stato) {
        card += QStringLiteral("S.STATO = :STATO and ");
        q.params.insert(QStringLiteral("STATO"), *c.stato);
    }
    if (c.feeState)
        element += feeCondition(*c.feeState);
    if (c.fatturato)
        card += invoicedCondition(*c.fatturato);
    interval(element, c.translatorDelivery, QStringLiteral("ES.FINETRADUTTORE"), QStringLiteral("ES.FINETRADUTTORE"),
             QStringLiteral("TRAD"));
    interval(element, c.designerDelivery, QStringLiteral("ES.FINEGRAFICO"), QStringLiteral("ES.FINEGRAFICO"),
             QStringLiteral("GRAF"));

    if (missingDate) {
        if (error)
            *error = QStringLiteral("Inserire almeno una data!");
        return std::nullopt;
    }
    if (card.isEmpty() && element.isEmpty()) {
        // Nothing ticked: no list (the window leaves the result closed).
        q.sql.clear();
        return q;
    }
    // Each condition ends in " and ", followed by the year.
    q.hasCondition = true;
    const QString yearAndOrder = QStringLiteral("S.DATAINIZIO >= :PRIMO AND S.DATAINIZIO < :PROSSIMO ORDER BY "
                                                "S.CODICECLIENTE, S.CODICENUMERICO, S.TIPOOPERAZIONE, S.PROGRESSIVO");
    if (element.isEmpty()) {
        // The cards alone, read in the order of their index.
        q.sql = QStringLiteral("SELECT S.* FROM SCHEDE S WHERE ") + card + yearAndOrder;
    } else if (c.idTraduttore || c.idGrafico) {
        // A person's elements are few and indexed: their cards are gathered
        // from them, each once, and only those are read.
        element.chop(5);
        q.sql = QStringLiteral("SELECT S.* FROM SCHEDE S JOIN (SELECT DISTINCT ES.IDSCHEDA FROM ELEMENTISCHEDA ES "
                               "WHERE ")
                + element + QStringLiteral(") E ON E.IDSCHEDA = S.IDSCHEDA WHERE ") + card + yearAndOrder;
    } else {
        // Conditions no index serves (fee state, delivery dates): the year's
        // cards are joined to their elements, each card listed once.
        q.sql = QStringLiteral("SELECT DISTINCT S.* FROM SCHEDE S JOIN ELEMENTISCHEDA ES ON S.IDSCHEDA = ES.IDSCHEDA "
                               "WHERE ")
                + card + element + yearAndOrder;
    }
    return q;
}

} // namespace versatio::sales
