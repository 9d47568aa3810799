#pragma once

#include "core/Installments.h"
#include "invoicing/documents/DocumentRules.h"
#include "invoicing/fromjobcards/InvoiceFromJobCards.h"

#include <QDate>
#include <vector>

namespace versatio::admin {

// A demo invoice as the program makes it from a job card: the lines of the
// invoice build, each line's amounts as the line save stores them, the totals
// of the document rules with the VAT code applied, and the installments of
// the payment terms.
struct DemoInvoice {
    std::vector<invoicing::LineValues> lines;
    std::vector<invoicing::LineAmounts> amounts;   // one per line
    invoicing::HeaderVat vat;
    invoicing::DocumentTotals totals;
    std::vector<Installment> installments;
};

DemoInvoice buildDemoInvoice(const invoicing::JobCardCharges &card, const invoicing::VatCode &vatCode,
                             const PaymentTerms &terms, QDate date);

} // namespace versatio::admin
