/*
 * Pricing and numbering rules for job cards, kept free of database and UI code so their inputs
 * arrive as plain structs. priceElement prices one element from its rates, discounts, variation
 * and minimum; totalCard derives a card's totals and margins. planElementsFromQuote turns grouped
 * quote lines into planned elements, with the column names and amounts each one gets. orderNumber
 * and nextNumber build the order code and its next sequence number.
 */
#include "sales/jobcards/JobCardRules.h"

namespace versatio::sales {

namespace {

const Money kHundred = Money(100);

// amount × percent / 100, rounded to cents.
Money percentRounded(Money amount, Percent percent)
{
    // Rounding comes after the percentage, so each discount or variation is a whole number of
    // cents.
    return percentOf(amount, percent).roundedToCents();
}

// (a / b) × 100 rounded to cents, the quotient truncated to four decimals.
Percent ratioPercent(Money numerator, Money denominator)
{
    return ((numerator / denominator) * 100).roundedToCents();
}

} // namespace

QString orderNumber(std::int64_t idCliente, const QString &codiceNumerico, std::optional<std::int64_t> progressivo)
{
    // "CL", the customer id padded with zeros to at least six digits, the code and "_1_", plus a
    // four-digit sequence when one is given: id 42, code "25" and sequence 7 give
    // "CL00004225_1_0007". Padding only sets a minimum width, so longer numbers are kept whole.
    QString n = QStringLiteral("CL") + QStringLiteral("%1").arg(idCliente, 6, 10, QLatin1Char('0')) + codiceNumerico
                + QStringLiteral("_1_");
    if (progressivo)
        n += QStringLiteral("%1").arg(*progressivo, 4, 10, QLatin1Char('0'));
    return n;
}

std::int64_t nextNumber(std::optional<std::int64_t> highest)
{
    // A missing highest number means none is in use yet, so numbering starts at 1.
    return highest ? *highest + 1 : 1;
}

QString omaggioText(const QString &omaggio)
{
    // Only the exact, case-sensitive text "SI" marks a gift.
    return omaggio == QLatin1String("SI") ? QStringLiteral("OMAGGIO") : QString();
}

ElementPrice priceElement(const ElementPriceInput &in)
{
    ElementPrice out;
    out.percScontoTariffe = in.percScontoTariffe.value_or(Money());
    out.percScontoTotale = in.percScontoTotale.value_or(Money());
    // Both discounts typed: the one on works plus layout wins.
    if (!out.percScontoTariffe.isZero() && !out.percScontoTotale.isZero())
        out.percScontoTariffe = Money();

    // Layout is priced as quantity × unit cost, rounded to cents.
    out.totaleDtp = (in.qtaDtp * in.costoUnitarioDtp).roundedToCents();

    // Each rate band is rounded to cents on its own before the bands are added.
    Money works = (in.quantitaTariffa * in.tariffa).roundedToCents()
                  + (in.quantitaTariffa100 * in.tariffa100).roundedToCents()
                  + (in.quantitaTariffa7599 * in.tariffa7599).roundedToCents()
                  + (in.quantitaTariffaLess75 * in.tariffaLess75).roundedToCents()
                  + (in.quantitaRipetizioni * in.ripetizioni).roundedToCents();
    // The works discount applies to works only; the total discount then covers works plus layout.
    works -= percentRounded(works, out.percScontoTariffe);

    Money total = works + out.totaleDtp;
    total -= percentRounded(total, out.percScontoTotale);

    // Flat fee and translation memory come after both discounts, and the variation applies to that
    // sum: works 200 less 10% is 180, plus layout 20 is 200, plus 5% variation is 210.
    out.totale = total + in.forfait + in.totMemoriaTrad;
    out.totaleVariazione = percentRounded(out.totale, in.percentualeVariazione);
    out.totale += out.totaleVariazione;

    const Money minimum = in.competenzaMinima.value_or(Money());
    // The minimum is a floor on the final total: with a minimum of 250 the 210 becomes 250 and
    // competenzaMinima is set.
    if (out.totale < minimum) {
        out.competenzaMinima = true;
        out.totale = minimum;
    }
    return out;
}

Money costRowTotal(Money quantita, Money prezzo)
{
    // Not rounded, unlike the element totals.
    return quantita * prezzo;
}

bool rateAlreadyPresent(const QStringList &rateNames, const QString &rate)
{
    return rateNames.contains(rate);
}

CardTotals totalCard(const CardTotalsInput &in)
{
    CardTotals t;
    // Missing sums count as zero.
    t.totaleTraduttori = in.sumTraduttore.value_or(Money());
    t.totaleGrafici = in.sumGrafico.value_or(Money());
    t.totaleCosti = t.totaleTraduttori + t.totaleGrafici;
    t.totale = in.sumTotale.value_or(Money());
    t.totaleScontato = t.totale - in.sconto;
    t.totaleAsseverazione = (in.puAsseverazione * in.qtaAsseverazione).roundedToCents();
    t.totaleArrotondato = t.totaleScontato + t.totaleAsseverazione + in.totaleSpedizione + in.arrotondamento;
    t.ricavo = t.totaleArrotondato - t.totaleCosti;
    t.margineRicavo = in.margineRicavo;
    t.margineCosto = in.margineCosto;
    // A margin is only recomputed when its denominator is non-zero; otherwise the value passed in
    // is kept. With a rounded total of 1000 and costs of 800, ricavo is 200, margineRicavo 20 and
    // margineCosto 25.
    if (!t.totaleArrotondato.isZero())
        t.margineRicavo = ratioPercent(t.totaleArrotondato - t.totaleCosti, t.totaleArrotondato);
    if (!t.totaleCosti.isZero())
        t.margineCosto = ratioPercent(t.totaleArrotondato - t.totaleCosti, t.totaleCosti);
    return t;
}

bool isElementRateColumn(const QString &tipoTariffa)
{
    // The rate columns that carry both a price and a matching QUANTITA-prefixed quantity.
    static const QStringList columns = {QStringLiteral("TARIFFA"), QStringLiteral("TARIFFA100"),
                                        QStringLiteral("TARIFFA7599"), QStringLiteral("TARIFFALESS75"),
                                        QStringLiteral("RIPETIZIONI")};
    return columns.contains(tipoTariffa);
}

std::vector<PlannedElement> planElementsFromQuote(const std::vector<QuoteLineGroup> &groups,
                                                  const QuoteDiscounts &quote)
{
    std::vector<PlannedElement> elements;
    QString previousPair;
    bool first = true;
    for (const QuoteLineGroup &g : groups) {
        // Consecutive groups with the same language pair fill one element; a pair that comes back
        // later starts a new one. The empty() test matters because a first group with an empty
        // pair would otherwise match the empty previousPair, and back() would run on an empty
        // vector.
        if (elements.empty() || g.descTariffa != previousPair) {
            PlannedElement e;
            const auto sep = g.descTariffa.indexOf(QLatin1Char('>'));
            // Split at the first '>' and trimmed: "IT > EN" gives IT and EN; with no '>' the whole
            // text is the source and the target is empty.
            e.linguaSource = (sep < 0 ? g.descTariffa : g.descTariffa.left(sep)).trimmed();
            e.linguaTarget = (sep < 0 ? QString() : g.descTariffa.mid(sep + 1)).trimmed();
            elements.push_back(std::move(e));
            first = elements.size() == 1;
        }
        previousPair = g.descTariffa;
        PlannedElement &e = elements.back();
        // Replaces the value of a column that is already present, so a later group for the same
        // column overwrites the earlier one.
        auto set = [&e](const QString &column, Money value) {
            for (auto &[c, v] : e.amounts)
                if (c == column) {
                    v = value;
                    return;
                }
            e.amounts.emplace_back(column, value);
        };
        // Only the first element gets the layout amount, as one unit at the quote's layout total.
        if (first) {
            set(QStringLiteral("QTADTP"), Money(1));
            set(QStringLiteral("COSTOUNITARIODTP"), quote.totaleImpaginazione);
            set(QStringLiteral("TOTALEDTP"), quote.totaleImpaginazione);
        }
        // Each group overwrites this, so the element keeps the last group's value.
        e.elementoTarCliente = g.elementoTariffa;
        set(QStringLiteral("PERCSCONTOTARIFFE"), quote.scontoLavori);
        set(QStringLiteral("PERCSCONTOTOTALE"), quote.scontoTotale);
        set(QStringLiteral("PERCENTUALEVARIAZIONE"), quote.percentualeUrgenza);
        // Other rate types only update the element rate and the percentages.
        if (g.tipoTariffa == QLatin1String("COMPETENZAMINIMA")) {
            set(QStringLiteral("COMPETENZAMINIMA"), g.tariffa);
        } else if (isElementRateColumn(g.tipoTariffa)) {
            set(g.tipoTariffa, g.tariffa);
            set(QStringLiteral("QUANTITA") + g.tipoTariffa, g.quantita);
        }
    }
    return elements;
}

} // namespace versatio::sales
