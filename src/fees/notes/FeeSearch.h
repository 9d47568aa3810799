#pragma once

#include "db/Value.h"
#include "sales/jobcards/JobCardSearch.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace versatio::fees {

using sales::DateInterval;

// The items of the line-state list and of the payment-state list.
QStringList lineStateItems();    // "VISUALIZZA TUTTI", "COMPENSI CON DOCUMENTO GENERATO", "COMPENSI SENZA DOCUMENTO"
QStringList paymentStateItems(); // "TUTTI", "SI", "NO"

// The ticked criteria of the lines page (an unset member is not ticked).
struct FeeLineCriteria {
    bool listaCompleta = true;
    int year = 0;
    QString state = QStringLiteral("COMPENSI SENZA DOCUMENTO");
    std::optional<std::int64_t> idTraduttore, idGrafico;
    std::optional<DateInterval> lineDates;    // the lines' own date
    std::optional<DateInterval> invoiceDates; // the date of the card's invoice
};

// The ticked criteria of the documents page.
struct FeeDocumentCriteria {
    bool listaCompleta = true;
    int year = 0;
    QString paymentState = QStringLiteral("TUTTI");
    std::optional<std::int64_t> idTraduttore, idGrafico;
    std::optional<DateInterval> dates;
};

// A search statement and the values bound to it: typed values, ids and dates
// are always parameters, never part of the text. An empty text means nothing
// is to be listed (no criterion ticked and no full list).
struct FeeQuery {
    QString sql;
    QHash<QString, db::Value> params;
};

// The select of fee lines shared by every lines list: the line, its card's
// order number, its document's number and date (NUMERODOC, DATADOC) and the
// names of its translator and graphic designer, followed by `where` and `order`.
QString feeLineSelect(const QString &where, const QString &order);

// Nothing (and the message in `error`) when a ticked date criterion has no start.
std::optional<FeeQuery> buildFeeLineSearch(const FeeLineCriteria &criteria, QString *error = nullptr);
std::optional<FeeQuery> buildFeeDocumentSearch(const FeeDocumentCriteria &criteria, QString *error = nullptr);

} // namespace versatio::fees
