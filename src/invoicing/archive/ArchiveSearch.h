#pragma once

#include "db/Value.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <variant>

namespace versatio::invoicing {

// The kind list of the archive, in its order: "FATTURA", "AUTOFATTURA",
// "NOTA DI ACCREDITO".
QStringList archiveKindItems();
// FATTURE.TIPO of a kind item: "I", "U", "N" ("I" for anything else).
QString archiveKindTipo(const QString &item);

// What the criteria show when "Cerca" is pressed: the ticked boxes, the date
// fields as they read ("  /  /  " when untouched) and the customer chosen.
struct ArchiveCriteria {
    QString tipo = QStringLiteral("I");
    bool all = true;                 // "Visualizza tutte le fatture"
    bool byDates = false;
    QString dataIniziale;
    QString dataFinale;
    bool byCustomer = false;
    std::optional<std::int64_t> idCliente;
};

// The statement of a search: kind, dates and customer are bound values,
// never part of the text.
struct ArchiveQuery {
    QString sql;
    QHash<QString, db::Value> params;
};

// A search refused: the warning to show and the field to focus
// ("DataIniziale", "DataFinale", "Cliente").
struct ArchiveRefusal {
    QString message;
    QString field;
};

// The documents of one kind, newest first. With both dates, the days between
// them (both included); with the first only, that one day; the date range is
// a plain comparison the (TIPO, DATAFAT) index serves. With nothing ticked
// the whole kind is listed.
std::variant<ArchiveQuery, ArchiveRefusal> buildArchiveSearch(const ArchiveCriteria &criteria);

} // namespace versatio::invoicing
