#pragma once

#include "accounting/entry/SearchQuery.h"

#include <optional>

namespace versatio::accounting {

// The search fields of the VAT archive, as typed. Dates are masked texts
// ("  /  /  " when untouched); "Data Registrazione" takes an optional end,
// so that a month can be listed.
struct VatArchiveCriteria {
    QString registro = QStringLiteral("NORMALE");
    QString codiceCliente;
    QString codiceFornitore;
    QString dataRegistrazione;
    QString dataRegistrazioneFine;
    std::optional<int> numeroDocumento;
    QString dataDocumento;
    std::optional<int> numProtocollo;
};

// Newest registrations first; refused when a date is not a date.
SearchOutcome vatArchiveQuery(const VatArchiveCriteria &criteria);

} // namespace versatio::accounting
