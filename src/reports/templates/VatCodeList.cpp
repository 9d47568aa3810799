/*
 * Builds the VAT code list as a generic list report. It has one column per VatCodeRow field, in
 * the field order, and one row of values per code.
 */
#include "reports/templates/VatCodeList.h"

#include "reports/ListPrint.h"

namespace versatio::reports::templates {

Report vatCodeList(const std::vector<VatCodeRow> &rows)
{
    ListOptions o;
    o.title = QStringLiteral("Lista Codici IVA");
    o.columns = {
        {QStringLiteral("CODICEIVA"), 24},
        {QStringLiteral("DESCRIZIONE"), 50},
        {QStringLiteral("DESCFATTURA"), 120},
        {QStringLiteral("VALORE"), 17, ColumnKind::Amount, QStringLiteral("0.00"), QStringLiteral("0.00")},
        {QStringLiteral("IMPONIBILE"), 20},
        {QStringLiteral("PREDEFINITO"), 25},
        {QStringLiteral("ESTERO"), 15},
        {QStringLiteral("PERCINDETRAIBILE"), 33, ColumnKind::Amount, QStringLiteral("0.00"), QStringLiteral("0.00")},
        {QStringLiteral("ESCLUDILISTACF"), 30},
        {QStringLiteral("TIPOLISTACF"), 25},
    };
    // The index is zero-based, so 2 is DESCFATTURA.
    o.narrowColumn = 2; // the invoice wording is long: it wraps in whatever width is left
    o.margin = 10.0;

    std::vector<std::vector<SheetValue>> values;
    values.reserve(rows.size());
    // Values are placed by position, so this order must match o.columns: the n-th value fills the
    // n-th column.
    for (const auto &r : rows)
        values.push_back({r.code, r.description, r.invoiceText, r.rate, r.deductible, r.isDefault, r.foreign,
                          r.nonDeductiblePercent, r.excludedFromLists, r.listType});
    return listReport(o, std::move(values));
}

} // namespace versatio::reports::templates
