// The card made from an approved quote ("Crea Scheda" in the quotes window).
#include "sales/jobcards/JobCardsController.h"

#include "app/TData.h"
#include "db/Dataset.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "sales/jobcards/JobCardRules.h"
#include "ui/Prompter.h"

namespace versatio::sales {

using db::Dataset;
using db::Value;

// Refuses while the window is editing. Otherwise it reads the quote, fills a new card from the
// quote's header, links the quote to the card and saves. It then adds, posts and prices one
// element per planned element, and finally saves the card's totals. It returns true only when
// every step succeeds.
bool JobCardsController::createFromQuote(int idPreventivo)
{
    if (isEditing())
        return false;
    db::Transaction &tr = cards().transaction();

    // 1. The quote's lines grouped by language pair and rate column.
    std::vector<QuoteLineGroup> groups;
    QHash<QString, Value> quote;
    try {
        // Lines of type Z and ZZ are left out. The other lines have their QUANTITA summed per
        // description, rate type, rate and element, ordered by description and then rate type.
        db::Statement lines(tr, QStringLiteral(
            "SELECT DESCTARIFFA, TIPOTARIFFA, TARIFFA, ELEMENTOTARIFFA, SUM(QUANTITA) AS QUANTITA FROM PREVPROD "
            "WHERE IDPREVENTIVO = :IDPREVENTIVO AND TIPO <> 'Z' AND TIPO <> 'ZZ' GROUP BY DESCTARIFFA, TIPOTARIFFA, "
            "TARIFFA, ELEMENTOTARIFFA ORDER BY DESCTARIFFA, TIPOTARIFFA"));
        lines.bind(QStringLiteral("IDPREVENTIVO"), idPreventivo).execute();
        while (lines.next())
            groups.push_back({lines.value(0).toString(), lines.value(1).toString(), lines.value(2).toMoney(),
                              lines.value(3).toString(), lines.value(4).toMoney()});

        db::Statement header(tr, QStringLiteral("SELECT * FROM PREVENTIVI WHERE IDPREVENTIVO = :IDPREVENTIVO"));
        header.bind(QStringLiteral("IDPREVENTIVO"), idPreventivo).execute();
        if (!header.next()) {
            m_prompter.error(QStringLiteral("Preventivo non trovato!"), QStringLiteral("ATTENZIONE"));
            return false;
        }
        // Every header column goes into a name-to-value map. A name that is absent later reads as
        // a default-constructed Value.
        for (int i = 0; i < static_cast<int>(header.columns().size()); ++i)
            quote.insert(header.columns()[static_cast<size_t>(i)].name, header.value(i));
        header.closeCursor();
    } catch (const std::exception &e) {
        reportError(e);
        return false;
    }

    // 2. The card takes the quote's header and its customer.
    newCard();
    Dataset &c = cards();
    try {
        c.setValue(QStringLiteral("IDPREVENTIVO"), idPreventivo);
        c.setValue(QStringLiteral("IDCLIENTE"), quote.value(QStringLiteral("IDCLIENTE"))); // copies the customer
        c.setValue(QStringLiteral("CODICECLIENTE"), quote.value(QStringLiteral("CODICECLIENTE")));
        // A NULL quote type falls back to 1.
        c.setValue(QStringLiteral("TIPOOPERAZIONE"), quote.value(QStringLiteral("TIPOPREVENTIVO")).isNull()
                                                         ? Value(1)
                                                         : Value(quote.value(QStringLiteral("TIPOPREVENTIVO")).toInt()));
        c.setValue(QStringLiteral("DESCRIZIONE"), quote.value(QStringLiteral("OGGETTO")));
        // IDREFERENTE is set after IDCLIENTE, so the contact's mail replaces the customer's
        // address copied into REFERENTE.
        for (const char *f : {"TIPODOC", "IDREFERENTE", "PUASSEVERAZIONE", "QTAASSEVERAZIONE", "TOTALESPEDIZIONE"})
            c.setValue(QString::fromLatin1(f), quote.value(QString::fromLatin1(f)));
        // Cut down to whole euros as the quote was.
        c.setValue(QStringLiteral("ARROTONDAMENTO"), -quote.value(QStringLiteral("ARROTONDAMENTO")).toMoney());

        // 3. The quote points at its card. When the quotes window shows the
        // quote, it is written through its rows, so that a later save there
        // does not put back the old, empty link.
        bool linked = false;
        if (m_data.hasDataset(QStringLiteral("Preventivi"))) {
            Dataset &quotes = m_data.dataset(QStringLiteral("Preventivi"));
            // Only a quote row that is open, not being edited and found by locate is used. If its
            // post fails, the edit is cancelled and the direct UPDATE below runs instead.
            if (quotes.isOpen() && !quotes.isEditing() && quotes.locate(QStringLiteral("IDPREVENTIVO"), idPreventivo)) {
                quotes.edit();
                quotes.setValue(QStringLiteral("IDSCHEDA"), c.value(QStringLiteral("IDSCHEDA")));
                try {
                    quotes.post();
                    linked = true;
                } catch (...) {
                    quotes.cancel();
                }
            }
        }
        if (!linked) {
            db::Statement link(tr, QStringLiteral("UPDATE PREVENTIVI SET IDSCHEDA = :IDSCHEDA WHERE IDPREVENTIVO = "
                                                  ":IDPREVENTIVO"));
            link.bind(QStringLiteral("IDSCHEDA"), c.value(QStringLiteral("IDSCHEDA")))
                .bind(QStringLiteral("IDPREVENTIVO"), idPreventivo)
                .execute();
        }
    } catch (const std::exception &e) {
        reportError(e);
        return false;
    }

    // 4. Numbering and the first write.
    if (!save())
        return false;

    // 5. One element per language pair, priced.
    QuoteDiscounts discounts;
    // These discount and urgency values go to planElementsFromQuote together with the grouped
    // lines.
    discounts.totaleImpaginazione = quote.value(QStringLiteral("TOTALEIMPAGINAZIONE")).toMoney();
    discounts.scontoLavori = quote.value(QStringLiteral("SCONTOLAVORI")).toMoney();
    discounts.scontoTotale = quote.value(QStringLiteral("SCONTOTOTALE")).toMoney();
    discounts.percentualeUrgenza = quote.value(QStringLiteral("PERCENTUALEURGENZA")).toMoney();
    Dataset &e = elements();
    // Each planned element is added, given its languages, the client rate element and its amount
    // columns, posted, and then priced.
    for (const PlannedElement &planned : planElementsFromQuote(groups, discounts)) {
        if (!addElement())
            return false;
        try {
            e.edit();
            e.setValue(QStringLiteral("LINGUASOURCE"), planned.linguaSource);
            e.setValue(QStringLiteral("LINGUATARGET"), planned.linguaTarget);
            e.setValue(QStringLiteral("ELEMENTOTARCLIENTE"), planned.elementoTarCliente);
            for (const auto &[column, value] : planned.amounts)
                e.setValue(column, value);
            e.post();
        } catch (const std::exception &ex) {
            // A failed write cancels the element's edit and stops here; the card and the elements
            // already posted stay saved.
            e.cancel();
            reportError(ex);
            return false;
        }
        priceElement();
    }
    // "Modify" and "Save": the card's totals over its new elements.
    if (!groups.empty()) {
        modify();
        if (!save())
            return false;
    }
    show(Page::Card);
    return true;
}

} // namespace versatio::sales
