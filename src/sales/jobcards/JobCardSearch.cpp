#include "sales/jobcards/JobCardSearch.h"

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
    q.params.insert(QStringLiteral("ANNO"), c.year);
    if (c.listaCompleta) {
        q.sql = QStringLiteral("SELECT * FROM SCHEDE WHERE EXTRACT(YEAR FROM DATAINIZIO) = :ANNO "
                               "ORDER BY CODICECLIENTE, CODICENUMERICO, TIPOOPERAZIONE, PROGRESSIVO");
        return q;
    }

    QString cond;
    bool missingDate = false;
    // "start <= column <= end", or "column = start" without an end.
    auto interval = [&](const std::optional<DateInterval> &d, const QString &startColumn, const QString &endColumn,
                        const QString &param) {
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
        cond += QStringLiteral("S.IDCLIENTE = :IDCLIENTE and ");
        q.params.insert(QStringLiteral("IDCLIENTE"), *c.idCliente);
    }
    if (c.idTraduttore) {
        cond += QStringLiteral("ES.IDTRADUTTORE = :IDTRADUTTORE and ");
        q.params.insert(QStringLiteral("IDTRADUTTORE"), *c.idTraduttore);
    }
    if (c.idGrafico) {
        cond += QStringLiteral("ES.IDGRAFICO = :IDGRAFICO and ");
        q.params.insert(QStringLiteral("IDGRAFICO"), *c.idGrafico);
    }
    interval(c.orderDates, QStringLiteral("S.DATAINIZIO"), QStringLiteral("S.DATACONSEGNA"), QStringLiteral("ORDINE"));
    if (c.stato) {
        cond += QStringLiteral("S.STATO = :STATO and ");
        q.params.insert(QStringLiteral("STATO"), *c.stato);
    }
    if (c.feeState)
        cond += feeCondition(*c.feeState);
    if (c.fatturato)
        cond += invoicedCondition(*c.fatturato);
    interval(c.translatorDelivery, QStringLiteral("ES.FINETRADUTTORE"), QStringLiteral("ES.FINETRADUTTORE"),
             QStringLiteral("TRAD"));
    interval(c.designerDelivery, QStringLiteral("ES.FINEGRAFICO"), QStringLiteral("ES.FINEGRAFICO"),
             QStringLiteral("GRAF"));

    if (missingDate) {
        if (error)
            *error = QStringLiteral("Inserire almeno una data!");
        return std::nullopt;
    }
    if (cond.isEmpty()) {
        // Nothing ticked: no list (the window leaves the result closed).
        q.sql.clear();
        return q;
    }
    cond.chop(5);
    q.hasCondition = true;
    q.sql = QStringLiteral("SELECT DISTINCT S.* FROM SCHEDE S LEFT JOIN ELEMENTISCHEDA ES ON S.IDSCHEDA = ES.IDSCHEDA "
                           "WHERE ")
            + cond
            + QStringLiteral(" AND EXTRACT(YEAR FROM S.DATAINIZIO) = :ANNO ORDER BY S.CODICECLIENTE, "
                             "S.CODICENUMERICO, S.TIPOOPERAZIONE, S.PROGRESSIVO");
    return q;
}

} // namespace versatio::sales
