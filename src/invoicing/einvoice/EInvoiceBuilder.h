#pragma once

#include "invoicing/einvoice/EInvoiceDocument.h"

#include <QByteArray>
#include <QStringList>

namespace versatio::invoicing {

// What is missing or wrong in a document's data for an electronic invoice,
// one Italian sentence per datum ("Manca la partita IVA o il codice fiscale
// del cliente"); empty when the XML can be built.
QStringList eInvoiceDataProblems(const EInvoiceDocument &doc);

// The FatturaPA XML of the document ("FPR12", or "FPA12" for a public body's
// six-character recipient code), written with `progressivo` as the sending's
// progressive. Call it only on a document without data problems.
//
// Every document line is a DettaglioLinee (a heading line with no amount is a
// descriptive line at 0.00, a discount a ScontoMaggiorazione); the expenses
// and the rounding typed on the header are lines of their own, so that the
// lines add up to the taxable amount; one DatiRiepilogo per rate and nature
// with the VAT wording as RiferimentoNormativo; DatiPagamento from the
// installments.
QByteArray fatturaPaXml(const EInvoiceDocument &doc, const QString &progressivo);

// The five-character progressive of the n-th file ("00042"); empty beyond 99999.
QString eInvoiceProgressive(qint64 n);

// "IT" + the agency's VAT number + "_" + progressive + ".xml".
QString eInvoiceFileName(const QString &companyVatNumber, const QString &progressivo);

// Text as the formats accept it: Latin-1 only (typographic quotes and dashes
// become plain ones, "€" becomes "EUR", anything else outside Latin-1 "?"),
// line breaks and runs of blanks as one blank, at most `max` characters.
QString latinText(const QString &text, int max);

} // namespace versatio::invoicing
