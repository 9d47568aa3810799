/*
 * Turns translation job cards into invoice lines and loads them into a document controller.
 * readJobCardCharges copies the rows of an already-open search dataset, plus each card's elements,
 * into plain JobCardCharges values. invoiceLinesForJobCard maps one card to LineValues, each
 * carrying its ledger account and subaccount. buildInvoiceFromJobCards feeds those lines to the
 * controller while its header and lines models are signal-blocked, recomputes the totals once,
 * announces the resets, and hands over the billed card ids. Reading must finish before building
 * starts, which the searched-cards entry point ensures by passing the read result straight in.
 */
#include "invoicing/fromjobcards/InvoiceFromJobCards.h"

#include "app/TData.h"
#include "db/Dataset.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "invoicing/documents/DocumentController.h"

#include <QSignalBlocker>

namespace versatio::invoicing {

using db::Value;

namespace {

// The three tables are indexed by the same band number, 0 to 4, and must follow the order of
// JobCardElementCharges::quantita and tariffa. Each text ends with a space because the language
// pair is appended to it.
const char *const kBandText[5] = {"TARIFFA PIENA ", "TARIFFA TRADOS 100% ", "TARIFFA TRADOS 75%-99% ",
                                  "TARIFFA TRADOS < 75% ", "TARIFFA RIPETIZIONI "};
const char *const kBandQuantity[5] = {"QUANTITATARIFFA", "QUANTITATARIFFA100", "QUANTITATARIFFA7599",
                                      "QUANTITATARIFFALESS75", "QUANTITARIPETIZIONI"};
const char *const kBandPrice[5] = {"TARIFFA", "TARIFFA100", "TARIFFA7599", "TARIFFALESS75", "RIPETIZIONI"};

// A missing value and a zero value both count as "no charge" here.
bool nonZero(const std::optional<Money> &m)
{
    return m && !m->isZero();
}

// Null becomes nullopt instead of zero. This matters for band quantities, where 0 still makes a
// line but a missing quantity does not.
std::optional<Money> optionalMoney(const Value &v)
{
    if (v.isNull())
        return std::nullopt;
    return v.toMoney();
}

LineValues line(QString code, QString description, QString unit, Money qty, Money price, const char *account,
                const char *subAccount, Percent discount = {})
{
    LineValues l;
    l.codiceP = std::move(code);
    l.nomeP = std::move(description);
    l.um = std::move(unit);
    l.qti = qty;
    l.prezzo = price;
    l.percSconto = discount;
    l.numeroConto = QString::fromLatin1(account);
    l.numeroSottoconto = QString::fromLatin1(subAccount);
    return l;
}

} // namespace

std::vector<LineValues> invoiceLinesForJobCard(const JobCardCharges &card)
{
    std::vector<LineValues> lines;
    // The heading line is added even for a card with no elements, with an empty description in
    // that case. It has no code, a default quantity and price, and account "00"/"00".
    lines.push_back(line({}, card.elements.empty() ? QString() : card.elements.front().descrizione, {}, Money(),
                         Money(), "00", "00"));
    for (const JobCardElementCharges &e : card.elements) {
        // For order "A123", element 2 gets code "A123-2", and languages "EN" and "IT" give the
        // pair "EN -> IT".
        const QString code = card.numeroOrdine + QLatin1Char('-') + QString::number(e.numeroElemento);
        const QString pair = e.linguaSource + QStringLiteral(" -> ") + e.linguaTarget;
        // Only the exact text "SI" applies. The minimum charge then replaces every other charge of
        // the element: continue skips its bands, flat amount, DTP, memory and urgency lines.
        if (e.statoCompetenzaMinima == QLatin1String("SI")) {
            lines.push_back(line(code, QStringLiteral("MINIMO FATTURABILE TRADUZIONE ") + pair, {}, Money(1),
                                 e.competenzaMinima, "23", "01"));
            continue;
        }
        // The band discount prefers a non-zero rate discount, then the total discount, then a
        // default Money. For example, a rate discount of 0 with a total discount of 10 gives 10.
        const Percent bandDiscount = nonZero(e.percScontoTariffe) ? *e.percScontoTariffe
                                                                  : e.percScontoTotale.value_or(Money());
        // A band makes a line whenever its quantity is present, even when that quantity is 0. It
        // uses the element's customer rate unit and that band's price.
        for (size_t b = 0; b < 5; ++b)
            if (e.quantita[b])
                lines.push_back(line(code, QString::fromLatin1(kBandText[b]) + pair, e.elementoTarCliente,
                                     *e.quantita[b], e.tariffa[b], "23", "01", bandDiscount));
        // The flat amount is tested for presence, not for being non-zero, so a stored 0 still
        // makes a FORFAIT line.
        if (e.forfait)
            lines.push_back(line(code, QStringLiteral("FORFAIT ") + pair, {}, Money(1), *e.forfait, "23", "01"));
        // A DTP line needs both a non-zero unit cost and a non-zero quantity. It takes only the
        // total discount, never the rate discount, and posts to subaccount "02".
        if (!e.costoUnitarioDtp.isZero() && !e.qtaDtp.isZero())
            lines.push_back(line(code, QStringLiteral("DTP ") + e.dtp, {}, e.qtaDtp, e.costoUnitarioDtp, "23", "02",
                                 nonZero(e.percScontoTotale) ? *e.percScontoTotale : Money()));
        if (nonZero(e.totMemoriaTrad))
            lines.push_back(line(code, QStringLiteral("ADDEBITO PER MANTENIMENTO VOSTRA TRADUZIONE NEI NOSTRI ARCHIVI"),
                                 QStringLiteral("NR"), Money(1), *e.totMemoriaTrad, "23", "03"));
        if (nonZero(e.totaleVariazione))
            lines.push_back(line(code, QStringLiteral("ADDEBITO SPESE URGENZA"), QStringLiteral("NR"), Money(1),
                                 *e.totaleVariazione, "23", "07"));
    }
    // The order number closes each card-level description with a line break.
    const QString order = card.numeroOrdine + QLatin1Char('\n');
    // The line is gated on the sworn translation's total, but its amount comes from quantity times
    // unit price. A missing quantity or unit price becomes a default Money.
    if (nonZero(card.totaleAsseverazione))
        lines.push_back(line({}, QStringLiteral("ASSEVERAZIONE SU ORDINE ") + order, {},
                             card.qtaAsseverazione.value_or(Money()), card.puAsseverazione.value_or(Money()), "23",
                             "05"));
    if (nonZero(card.totaleSpedizione))
        lines.push_back(line({}, QStringLiteral("SPESE DI SPEDIZIONE SU ORDINE ") + order, {}, Money(1),
                             *card.totaleSpedizione, "23", "05"));
    // Rounding posts to account "00"/"00", like the heading, rather than to a revenue account.
    if (nonZero(card.arrotondamento))
        lines.push_back(line({}, QStringLiteral("ARROTONDAMENTO SU ORDINE ") + order, {}, Money(1),
                             *card.arrotondamento, "00", "00"));
    return lines;
}

// A closed dataset gives an empty list. fetchAll comes first so that rowCount covers every row of
// the search, not just those already fetched.
std::vector<JobCardCharges> readJobCardCharges(db::Dataset &cards, db::Transaction &transaction)
{
    std::vector<JobCardCharges> result;
    if (!cards.isOpen())
        return result;
    cards.fetchAll();
    db::Statement elements(transaction,
                           QStringLiteral("SELECT NUMEROELEMENTO, DESCRIZIONE, LINGUASOURCE, LINGUATARGET, "
                                          "STATOCOMPETENZAMINIMA, COMPETENZAMINIMA, QUANTITATARIFFA, QUANTITATARIFFA100, "
                                          "QUANTITATARIFFA7599, QUANTITATARIFFALESS75, QUANTITARIPETIZIONI, TARIFFA, "
                                          "TARIFFA100, TARIFFA7599, TARIFFALESS75, RIPETIZIONI, PERCSCONTOTARIFFE, "
                                          "PERCSCONTOTOTALE, ELEMENTOTARCLIENTE, FORFAIT, COSTOUNITARIODTP, QTADTP, DTP, "
                                          "TOTMEMORIATRAD, TOTALEVARIAZIONE FROM ELEMENTISCHEDA WHERE IDSCHEDA = "
                                          ":IDSCHEDA ORDER BY NUMEROELEMENTO"));
    // The same elements statement is re-bound and re-executed for each card, so each card's
    // elements come in NUMEROELEMENTO order.
    result.reserve(static_cast<size_t>(cards.rowCount()));
    for (int r = 0; r < cards.rowCount(); ++r) {
        const auto card = [&](const char *f) { return cards.value(r, QString::fromLatin1(f)); };
        JobCardCharges c;
        c.idScheda = card("IDSCHEDA").toInt();
        c.idCliente = card("IDCLIENTE").toInt();
        c.numeroOrdine = card("NUMEROORDINE").toString();
        c.totaleAsseverazione = optionalMoney(card("TOTALEASSEVERAZIONE"));
        c.qtaAsseverazione = optionalMoney(card("QTAASSEVERAZIONE"));
        c.puAsseverazione = optionalMoney(card("PUASSEVERAZIONE"));
        c.totaleSpedizione = optionalMoney(card("TOTALESPEDIZIONE"));
        c.arrotondamento = optionalMoney(card("ARROTONDAMENTO"));
        elements.bind(QStringLiteral("IDSCHEDA"), c.idScheda);
        elements.execute();
        while (elements.next()) {
            const auto v = [&](const char *f) { return elements.value(QString::fromLatin1(f)); };
            JobCardElementCharges e;
            e.numeroElemento = static_cast<int>(v("NUMEROELEMENTO").toInt());
            e.descrizione = v("DESCRIZIONE").toString();
            e.linguaSource = v("LINGUASOURCE").toString();
            e.linguaTarget = v("LINGUATARGET").toString();
            e.statoCompetenzaMinima = v("STATOCOMPETENZAMINIMA").toString();
            // The minimum charge, band prices and DTP figures go straight through toMoney. Band
            // quantities, discounts and the optional charges go through optionalMoney, so their
            // nulls stay distinguishable from zero.
            e.competenzaMinima = v("COMPETENZAMINIMA").toMoney();
            for (size_t b = 0; b < 5; ++b) {
                e.quantita[b] = optionalMoney(v(kBandQuantity[b]));
                e.tariffa[b] = v(kBandPrice[b]).toMoney();
            }
            e.percScontoTariffe = optionalMoney(v("PERCSCONTOTARIFFE"));
            e.percScontoTotale = optionalMoney(v("PERCSCONTOTOTALE"));
            e.elementoTarCliente = v("ELEMENTOTARCLIENTE").toString();
            e.forfait = optionalMoney(v("FORFAIT"));
            e.costoUnitarioDtp = v("COSTOUNITARIODTP").toMoney();
            e.qtaDtp = v("QTADTP").toMoney();
            e.dtp = v("DTP").toString();
            e.totMemoriaTrad = optionalMoney(v("TOTMEMORIATRAD"));
            e.totaleVariazione = optionalMoney(v("TOTALEVARIAZIONE"));
            c.elements.push_back(std::move(e));
        }
        result.push_back(std::move(c));
    }
    return result;
}

void buildInvoiceFromJobCards(DocumentController &controller, const std::vector<JobCardCharges> &cards)
{
    // Card ids are kept in card order, and a card listed twice is recorded twice.
    std::vector<std::int64_t> billed;
    billed.reserve(cards.size());
    {
        // A window showing the document follows once at the end, not at
        // every field of every line (the rules do not hang on signals).
        const QSignalBlocker quietHeader(&controller.header());
        const QSignalBlocker quietLines(&controller.lines());
        for (const JobCardCharges &card : cards) {
            controller.chooseCustomer(card.idCliente);
            for (const LineValues &l : invoiceLinesForJobCard(card))
                controller.addLine(l, false);
            billed.push_back(card.idScheda);
        }
        // Once at the end: the same totals as after every line, without
        // re-adding every line each time.
        controller.recomputeTotals();
    }
    // These calls come after the signal blockers have gone out of scope, so the resets reach any
    // attached views. Made inside the block, they would have been swallowed.
    controller.header().announceRowsReset();
    controller.lines().announceRowsReset();
    controller.setBilledJobCards(std::move(billed));
}

void buildInvoiceFromSearchedJobCards(app::TData &data, DocumentController &controller)
{
    // The dataset "Schede" and transaction "SchedeTR" are looked up by name in `data`. Every card
    // is read before the first line is added.
    buildInvoiceFromJobCards(controller, readJobCardCharges(data.dataset(QStringLiteral("Schede")),
                                                            data.transaction(QStringLiteral("SchedeTR"))));
}

} // namespace versatio::invoicing
