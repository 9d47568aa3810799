#pragma once

#include "core/Money.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace versatio::sales {

// The arithmetic of job cards over plain values: numbers, the price of an
// element for the customer, its costs and the card's totals. No database and
// no widgets; the job-card controller reads the rows, calls these and writes
// the results back.

// "CL" + customer id (at least six digits) + numeric code + "_1_" + progressive
// (at least four digits; nothing while the card has no progressive yet).
QString orderNumber(std::int64_t idCliente, const QString &codiceNumerico, std::optional<std::int64_t> progressivo);

// The next progressive of a card or element from the highest existing one.
std::int64_t nextNumber(std::optional<std::int64_t> highest);

// "OMAGGIO" when the flag is "SI", else empty (cards and elements).
QString omaggioText(const QString &omaggio);

// What the customer side of an element holds. Discount percentages may be
// empty (they then count as 0); so may the minimum charge.
struct ElementPriceInput {
    Money quantitaTariffa, quantitaTariffa100, quantitaTariffa7599, quantitaTariffaLess75, quantitaRipetizioni;
    Money tariffa, tariffa100, tariffa7599, tariffaLess75, ripetizioni;
    Money forfait;
    Money qtaDtp, costoUnitarioDtp;
    Percent percentualeVariazione;
    Money totMemoriaTrad;
    std::optional<Percent> percScontoTariffe, percScontoTotale;
    std::optional<Money> competenzaMinima;
};

struct ElementPrice {
    Percent percScontoTariffe;   // 0 when the discount on works plus layout wins
    Percent percScontoTotale;
    Money totaleDtp;
    Money totaleVariazione;
    Money totale;
    bool competenzaMinima = false; // the minimum charge replaced the computed amount
};

// The element's amount for the customer: layout, the five rated quantities,
// the two discounts (works only, or works plus layout, never both), flat
// amount and translation memory, the urgency surcharge, then the minimum charge.
ElementPrice priceElement(const ElementPriceInput &in);

// Quantity × unit price of one cost row.
Money costRowTotal(Money quantita, Money prezzo);

// True when a cost row with that rate name is already on the element.
bool rateAlreadyPresent(const QStringList &rateNames, const QString &rate);

// The card's inputs to its totals: the three sums over its elements (empty
// when it has none) and the amounts typed on the card.
struct CardTotalsInput {
    std::optional<Money> sumGrafico, sumTraduttore, sumTotale;
    Money sconto;
    Money puAsseverazione, qtaAsseverazione;
    Money totaleSpedizione;
    Money arrotondamento;
    // The margins stored so far: kept when there is nothing to divide by.
    std::optional<Percent> margineRicavo, margineCosto;
};

struct CardTotals {
    Money totaleTraduttori, totaleGrafici, totaleCosti;
    Money totale, totaleScontato;
    Money totaleAsseverazione;
    Money totaleArrotondato;
    Money ricavo;
    std::optional<Percent> margineRicavo, margineCosto;
};

CardTotals totalCard(const CardTotalsInput &in);

// ---- a card made from a quote ---------------------------------------------

// One row of the quote's lines grouped by language pair and rate column.
struct QuoteLineGroup {
    QString descTariffa;   // "INGLESE>ITALIANO"
    QString tipoTariffa;   // "TARIFFA", "TARIFFA100", ..., "COMPETENZAMINIMA"
    Money tariffa;
    QString elementoTariffa;
    Money quantita;
};

// What the elements take from the quote's header.
struct QuoteDiscounts {
    Money totaleImpaginazione;
    Percent scontoLavori;
    Percent scontoTotale;
    Percent percentualeUrgenza;
};

// One element to create: its languages and the values to write into it
// before it is priced, in the order they are set.
struct PlannedElement {
    QString linguaSource, linguaTarget;
    std::vector<std::pair<QString, Money>> amounts;   // column -> value
    QString elementoTarCliente;
};

// The elements of a card made from a quote: a new element whenever the
// language pair changes; the first one carries the quote's layout total;
// every one carries the quote's discounts and urgency.
std::vector<PlannedElement> planElementsFromQuote(const std::vector<QuoteLineGroup> &groups,
                                                  const QuoteDiscounts &quote);

// The five rate columns of an element that a quote line may fill.
bool isElementRateColumn(const QString &tipoTariffa);

} // namespace versatio::sales
