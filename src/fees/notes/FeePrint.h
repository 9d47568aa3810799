#pragma once

#include "core/Money.h"
#include "reports/Report.h"
#include "sales/jobcards/JobCardPrints.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace versatio::app {
class TData;
}

namespace versatio::fees {

// The company block of the fee document: the job-order block with the
// company's VAT number and tax code.
struct FeeCompany {
    sales::CompanyBlock block;
    QString vatNumber, taxCode;
};
FeeCompany loadFeeCompany(app::TData &data);

struct FeePrintLine {
    QString numeroOrdine, descrizione, unit;
    Money quantity, price, taxable;
};

// One fee document as its print shows it.
struct FeePrintData {
    QDate date;
    std::optional<std::int64_t> number;
    QString surname, name, address, cap, city, province, country, taxCode, vatNumber;
    std::vector<FeePrintLine> lines;
    Money totaleLavori, rivalsa, imponibile, aliquotaIva, iva, inps, totale;
    QString vatWording;
};

// The document: company, date, number and page boxes, the person as
// "FORNITORE", "COMPENSO", one row per line, then the totals and the VAT wording.
reports::Report feeDocumentReport(const FeeCompany &company, const FeePrintData &document);

// One row of the documents list.
struct FeeListRow {
    QString supplierInvoice;
    QDate supplierInvoiceDate, date;
    QString person;
    std::optional<std::int64_t> number;
    QString personKind;
    Money totaleLavori, rivalsa, imponibile, iva, inps, totale;
    QString compensationKind, paid;
    QDate paidOn;
};
// The documents list as a spreadsheet, headed "LISTA COMPENSI".
reports::SheetTable feeListSheet(const std::vector<FeeListRow> &rows);

} // namespace versatio::fees
