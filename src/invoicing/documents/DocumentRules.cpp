/*
 * Works out a document's arithmetic in two stages. A line's amounts are rounded to cents one step
 * at a time and then stored. The totals add up those stored amounts, then apply the header's
 * rounding, expenses and a VAT computed once over the taxable amount.
 */
#include "invoicing/documents/DocumentRules.h"

namespace versatio::invoicing {

LineAmounts lineAmounts(Money prezzo, Money qti, Percent percSconto)
{
    LineAmounts a;
    // The discount is taken on the rounded gross. For example, price 1.3333 × quantity 3 is
    // 3.9999, which rounds to 4.00; a 10% discount is 0.40 and the net is 3.60.
    a.prezzoXQti = (prezzo * qti).roundedToCents();
    a.sconto = percentOf(a.prezzoXQti, percSconto).roundedToCents();
    // Both operands are already in cents, so the net needs no further rounding.
    a.prezzoNetto = a.prezzoXQti - a.sconto;
    return a;
}

QString linePreview(const QString &nomep)
{
    return nomep.left(200);
}

void TotalsAccumulator::add(const StoredLineAmounts &line)
{
    m_totProd += line.prezzoXQti;
    m_totSconto += line.sconto;
    m_netto += line.prezzoNetto;
}

DocumentTotals TotalsAccumulator::totals(const TotalsInput &header) const
{
    DocumentTotals t;
    t.totProd = m_totProd;
    t.totScontoElementi = m_totSconto;
    t.netto = m_netto;
    // For example, lines netting 100.00, a rounding of 0.50 and expenses of 5.00 give a taxable
    // amount of 104.50.
    t.imponibile = m_netto - header.totSconto + header.spese;
    // Only exactly "S" charges VAT. Any other value, such as "s" or an empty string, leaves a
    // default Money. Example: 104.50 at 22% gives 22.99.
    t.totIva = header.isImponibile == QLatin1String("S") ? percentOf(t.imponibile, header.aliquotaIva).roundedToCents()
                                                         : Money();
    t.totale = t.imponibile + t.totIva;
    return t;
}

DocumentTotals recomputeTotals(const std::vector<StoredLineAmounts> &lines, const TotalsInput &header)
{
    TotalsAccumulator sum;
    for (const StoredLineAmounts &l : lines)
        sum.add(l);
    return sum.totals(header);
}

HeaderVat vatOfCode(const VatCode &code)
{
    return {code.codiceIva, code.valore, code.descFattura, code.imponibile};
}

QString documentKindLabel(const QString &tipo)
{
    if (tipo == QLatin1String("I"))
        return QStringLiteral("Fat. Immediata");
    // A credit note is named as such: the archive lists credit notes on their own.
    if (tipo == QLatin1String("N"))
        return QStringLiteral("Nota di Accredito");
    // Any TIPO other than "I" or "N", an empty one included, gets this label.
    return QStringLiteral("Autofattura");
}

} // namespace versatio::invoicing
