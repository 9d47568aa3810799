#pragma once

// "Lista Codici IVA": every column of the VAT codes, one row per code.

#include "reports/Report.h"

#include <vector>

namespace versatio::reports::templates {

struct VatCodeRow {
    QString code;               // CODICEIVA
    QString description;        // DESCRIZIONE
    QString invoiceText;        // DESCFATTURA
    Money rate;                 // VALORE
    QString deductible;         // IMPONIBILE "S"/"N"
    QString isDefault;          // PREDEFINITO "1"/"0"
    QString foreign;            // ESTERO "SI"/"NO"
    Money nonDeductiblePercent; // PERCINDETRAIBILE
    QString excludedFromLists;  // ESCLUDILISTACF "SI"/"NO"
    QString listType;           // TIPOLISTACF "I"/"NI"/"E"
};

Report vatCodeList(const std::vector<VatCodeRow> &rows);

} // namespace versatio::reports::templates
