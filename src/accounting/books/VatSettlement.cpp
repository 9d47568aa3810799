/*
 * Turns the period's VAT sums into the settlement: sales against purchases gives the balance, and
 * the previous period's credit or debt is then carried into it; vatSideText gives the side as the
 * printout writes it.
 */
#include "accounting/books/VatSettlement.h"

namespace versatio::accounting {

QString vatSideText(VatSide side)
{
    switch (side) {
    case VatSide::Credit:
        return QStringLiteral(" A CREDITO");
    case VatSide::Debit:
        return QStringLiteral(" A DEBITO");
    case VatSide::None:
        break;
    }
    return {};
}

Money receiptsVat(Money taxable, Percent rate)
{
    return percentOf(taxable, rate);
}

// Example: sales 1000 and purchases 300 give a balance of 700, debit; a previous credit of 900
// makes −200, so the final side is credit with finalAmount 200. A previous amount whose side is
// None is added to the balance's own side. A zero balance counts as debit.
Settlement settle(const SettlementSums &s)
{
    Settlement r;
    r.sales = s.salesVat + s.receiptsVat + s.deferredPaid;
    r.purchases = s.purchaseVat;
    r.balance = r.sales - r.purchases;
    r.balanceSide = r.balance >= Money() ? VatSide::Debit : VatSide::Credit;
    r.balanceAmount = r.balance.abs();

    Money amount;
    if (r.balance >= Money()) {
        if (s.previousSide == VatSide::Credit) {
            amount = r.balance - s.previousAmount;
            r.finalSide = amount < Money() ? VatSide::Credit : VatSide::Debit;
        } else {
            amount = r.balance + s.previousAmount;
            r.finalSide = VatSide::Debit;
        }
    } else {
        if (s.previousSide == VatSide::Debit) {
            amount = -r.balance - s.previousAmount;
            r.finalSide = amount < Money() ? VatSide::Debit : VatSide::Credit;
        } else {
            amount = -r.balance + s.previousAmount;
            r.finalSide = VatSide::Credit;
        }
    }
    r.finalAmount = amount.abs();
    return r;
}

} // namespace versatio::accounting
