/*
 * Builds a complete sample electronic invoice for the tests. validVatNumber completes a ten-digit
 * stem with its check digit, and sampleLine fills one line with a fixed code and unit.
 * computeTotals runs the lines through the same line and totals rules the document windows use.
 * sampleInvoice sets the parties, lines and rate before calling computeTotals, and only then adds
 * an installment for the computed total, so that step must come after the totals.
 */
#pragma once

// Hand-made documents for the electronic invoice tests: a valid invoice of an
// Italian company with two lines at 22 %, and the totals computed by the
// document rules the windows use.
#include "core/PartyCodes.h"
#include "invoicing/documents/DocumentRules.h"
#include "invoicing/einvoice/EInvoiceDocument.h"

namespace versatio::test {

inline QString validVatNumber(const QString &firstTen)
{
    // The digit comes from vatNumberCheckDigit on the same ten characters, so the eleven-character
    // result agrees with its own check digit; both parties in sampleInvoice use it.
    return firstTen + QString::number(vatNumberCheckDigit(firstTen));
}

// Code and unit are fixed, so lines differ only in text, quantity, price and discount; prezzoNetto
// is left for computeTotals to fill.
inline invoicing::EInvoiceLine sampleLine(const QString &text, Money qti, Money prezzo, Percent sconto = Percent())
{
    invoicing::EInvoiceLine l;
    l.codice = QStringLiteral("0042-1");
    l.descrizione = text;
    l.um = QStringLiteral("PAROLA");
    l.qti = qti;
    l.prezzo = prezzo;
    l.percSconto = sconto;
    return l;
}

// Line nets and document totals as the document rules compute them, for a
// document whose lines all carry the document's rate.
inline void computeTotals(invoicing::EInvoiceDocument &d)
{
    invoicing::TotalsAccumulator sum;
    for (invoicing::EInvoiceLine &l : d.lines) {
        // Each line's net price is written back before the sum, so the lines and the totals come
        // from the same figures; the second sample line, for instance, enters with quantity 2 and
        // price 75.
        const invoicing::LineAmounts a = invoicing::lineAmounts(l.prezzo, l.qti, l.percSconto);
        l.prezzoNetto = a.prezzoNetto;
        sum.add({a.prezzoXQti, a.sconto, a.prezzoNetto});
    }
    // Expenses, document discount, rate and taxable flag are read from d, so they must be set
    // before the call, as sampleInvoice does with 22 % and "S".
    const invoicing::DocumentTotals t = sum.totals({d.spese, d.totSconto, d.aliquota, d.isImponibile});
    d.imponibile = t.imponibile;
    d.totIva = t.totIva;
    d.totale = t.totale;
}

inline invoicing::EInvoiceDocument sampleInvoice()
{
    invoicing::EInvoiceDocument d;
    d.tipo = QStringLiteral("I");
    d.tipoDocumento = QStringLiteral("TD01");
    d.numero = 12;
    d.data = QDate(2025, 3, 14);
    invoicing::EInvoiceParty &a = d.company.party;
    a.ragione = QStringLiteral("Versatio Traduzioni S.r.l.");
    a.partitaIva = validVatNumber(QStringLiteral("0123456789"));
    // The tax code repeats the VAT number, as it does for the customer.
    a.codiceFiscale = a.partitaIva;
    a.indirizzo = QStringLiteral("Via dei Traduttori, 12");
    a.cap = QStringLiteral("40121");
    a.citta = QStringLiteral("Bologna");
    a.provincia = QStringLiteral("BO");
    d.company.telefono = QStringLiteral("051 1234567");
    d.company.email = QStringLiteral("info@versatio-demo.it");
    d.company.iban = QStringLiteral("IT60X0542811101000000123456");
    d.company.banca = QStringLiteral("Banca di Bologna");
    invoicing::EInvoiceParty &c = d.customer;
    c.ragione = QStringLiteral("Officine Rossi S.p.A.");
    c.partitaIva = validVatNumber(QStringLiteral("0987654321"));
    c.codiceFiscale = c.partitaIva;
    c.nazione = QStringLiteral("ITALIA");
    c.indirizzo = QStringLiteral("Corso Italia, 3");
    c.cap = QStringLiteral("20122");
    c.citta = QStringLiteral("Milano");
    c.provincia = QStringLiteral("MI");
    d.codiceDestinatario = QStringLiteral("M5UXCR1");
    d.lines = {sampleLine(QStringLiteral("Traduzione manuale tecnico IT>DE"), Money(1250), Money::fromRaw(825)),
               sampleLine(QStringLiteral("Revisione"), Money(2), Money(75))};
    d.aliquota = Percent(22);
    d.isImponibile = QStringLiteral("S");
    d.codiceIva = QStringLiteral("22");
    d.modalitaPagamento = QStringLiteral("MP05");
    computeTotals(d);
    // One installment due for the whole total, read after computeTotals has set it.
    d.installments = {{QDate(2025, 4, 30), d.totale}};
    return d;
}

} // namespace versatio::test
