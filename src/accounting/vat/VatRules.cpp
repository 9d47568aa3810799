/*
 * Computes a registration row's VAT and its two shares, sums rows into the registration total,
 * numbers new rows and answers small yes/no rules about subjects, movement kinds and register
 * types.
 */
#include "accounting/vat/VatRules.h"

namespace versatio::accounting {

VatAmounts computeVatAmounts(Money taxable, Percent rate, Percent nonDeductiblePercent)
{
    VatAmounts a;
    a.vat = percentOf(taxable, rate);
    a.nonDeductible = percentOf(a.vat, nonDeductiblePercent).roundedToCents();
    // Each share is rounded to cents on its own while the VAT keeps four decimals, so the shares
    // need not add up to the VAT: with VAT 0.0150 at 50%, both shares are 0.0075, which rounds to
    // 0.01, giving 0.02.
    a.deductible = percentOf(a.vat, Money(100) - nonDeductiblePercent).roundedToCents();
    return a;
}

Money registrationTotal(const std::vector<VatRowAmounts> &rows)
{
    Money total;
    for (const VatRowAmounts &r : rows)
        total += r.taxable + r.deductible + r.nonDeductible;
    return total;
}

int nextVatRowNumber(std::optional<int> highestRow)
{
    // With no rows yet the first row is 0; with rows up to 3 the next is 4.
    return highestRow ? *highestRow + 1 : 0;
}

bool subjectAllowsRows(const QString &nominativo, const QString &tipoMovimento)
{
    // Checked first, so a subject that was not found blocks rows even for a cost without VAT.
    if (nominativo == kSubjectNotFound)
        return false;
    return !nominativo.isEmpty() || tipoMovimento == kCostsWithoutVat;
}

bool isIntraCommunityPurchase(const QString &tipoMovimento, const QString &tipoRegistro)
{
    return tipoRegistro == QLatin1String("A")
           && (tipoMovimento == QLatin1String("FAT.P.INTRACEE") || tipoMovimento == QLatin1String("NOTE INTRACEE"));
}

bool isRegisterType(const QString &tipoRegistro)
{
    return tipoRegistro == QLatin1String("V") || tipoRegistro == QLatin1String("A");
}

} // namespace versatio::accounting
