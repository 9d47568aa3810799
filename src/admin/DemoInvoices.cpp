/*
 * Builds an unsaved demo invoice from a job card: its lines, each line's price times quantity,
 * discount and net, the totals under the VAT code, and the payment installments from the invoice
 * date and terms.
 */
#include "admin/DemoInvoices.h"

namespace versatio::admin {

DemoInvoice buildDemoInvoice(const invoicing::JobCardCharges &card, const invoicing::VatCode &vatCode,
                             const PaymentTerms &terms, QDate date)
{
    DemoInvoice invoice;
    invoice.lines = invoicing::invoiceLinesForJobCard(card);
    invoice.amounts.reserve(invoice.lines.size());
    invoicing::TotalsAccumulator sum;
    for (const invoicing::LineValues &l : invoice.lines) {
        const invoicing::LineAmounts a = invoicing::lineAmounts(l.prezzo, l.qti, l.percSconto);
        invoice.amounts.push_back(a);
        sum.add({a.prezzoXQti, a.sconto, a.prezzoNetto});
    }
    invoice.vat = invoicing::vatOfCode(vatCode);
    // A new invoice: no expenses and no rounding typed.
    invoice.totals = sum.totals({Money(), Money(), invoice.vat.aliquotaIva, invoice.vat.isImponibile});
    // Installments come from the final total, so they already include the VAT and the zero
    // expenses and rounding above.
    invoice.installments = computeInstallments(invoice.totals.totale, date, terms);
    return invoice;
}

} // namespace versatio::admin
