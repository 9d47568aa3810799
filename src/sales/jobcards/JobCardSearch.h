#pragma once

#include "db/Value.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <optional>

namespace versatio::sales {

// A date interval criterion: the start is needed; without an end the start
// date must match exactly.
struct DateInterval {
    QDate start;
    QDate end;
};

// The ticked criteria of the job-card archive (an unset member is not ticked).
struct JobCardCriteria {
    bool listaCompleta = true;
    int year = 0;
    std::optional<std::int64_t> idCliente, idTraduttore, idGrafico;
    std::optional<DateInterval> orderDates;
    std::optional<QString> stato;          // "APERTO" / "CHIUSO"
    std::optional<QString> feeState;       // one of feeStateItems()
    std::optional<QString> fatturato;      // "TUTTI" / "SI" / "NO"
    std::optional<DateInterval> translatorDelivery, designerDelivery;
};

// The items of the fee-note state list, the two empty ones included.
QStringList feeStateItems();

// The statement of a search: its text and the values bound to it. Typed
// values and dates never enter the text.
struct JobCardQuery {
    QString sql;
    QHash<QString, db::Value> params;
    bool hasCondition = false;
};

// Builds the search; nothing (and the message to show in `error`) when a
// ticked date criterion has no start date.
std::optional<JobCardQuery> buildJobCardSearch(const JobCardCriteria &criteria, QString *error = nullptr);

} // namespace versatio::sales
