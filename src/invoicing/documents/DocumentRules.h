#pragma once

#include "core/Money.h"

#include <QString>
#include <vector>

namespace versatio::invoicing {

// The arithmetic of a document (invoice, credit note, self-invoice) over plain
// values: the amounts of a line, the totals with VAT, the VAT code copied into
// the header and the kind label of the lists. No database, no widgets.

// The amounts of one line. An empty price, quantity or discount counts as 0.
struct LineAmounts {
    Money prezzoXQti;   // price × quantity, rounded to cents
    Money sconto;       // the discount, rounded to cents
    Money prezzoNetto;  // prezzoXQti − sconto
};
LineAmounts lineAmounts(Money prezzo, Money qti, Percent percSconto);

// The values of one line as the user types them ("&Nuovo", the fields,
// "Salva"); the amounts follow from price, quantity and discount.
struct LineValues {
    QString codiceP;
    QString nomeP;
    QString um;
    Money qti;
    Money prezzo;
    Percent percSconto;
    QString numeroConto = QStringLiteral("23");
    QString numeroSottoconto = QStringLiteral("37");
};

// The one-line preview of a description shown in the lines grid.
QString linePreview(const QString &nomep);

// The stored amounts of a line, which the totals add up.
struct StoredLineAmounts {
    Money prezzoXQti;
    Money sconto;
    Money prezzoNetto;
};

// The header values the totals depend on.
struct TotalsInput {
    Money spese;        // expenses added to the taxable amount
    Money totSconto;    // the rounding typed by the user, subtracted
    Percent aliquotaIva;
    QString isImponibile;   // VAT is charged only when this is exactly "S"
};

struct DocumentTotals {
    Money totProd;
    Money totScontoElementi;
    Money netto;
    Money imponibile;
    Money totIva;
    Money totale;
};

// Sums the lines one by one (cost linear in the lines); `totals()` finishes
// with the taxable amount and the VAT.
class TotalsAccumulator {
public:
    void add(const StoredLineAmounts &line);
    DocumentTotals totals(const TotalsInput &header) const;

private:
    Money m_totProd, m_totSconto, m_netto;
};

DocumentTotals recomputeTotals(const std::vector<StoredLineAmounts> &lines, const TotalsInput &header);

// A VAT code (CODICIIVA row) and what choosing it writes into the header.
struct VatCode {
    QString codiceIva;
    Percent valore;
    QString descFattura;
    QString imponibile;
};
struct HeaderVat {
    QString codiceIva;      // CODICEIVA
    Percent aliquotaIva;    // ALIQUOTAIVA
    QString descCodiceIva;  // DESCCODICEIVA
    QString isImponibile;   // ISIMPONIBILE
};
HeaderVat vatOfCode(const VatCode &code);

// The kind label of the document lists: "Fat. Immediata" for an invoice,
// "Nota di Accredito" for a credit note, "Autofattura" for every other kind.
QString documentKindLabel(const QString &tipo);

} // namespace versatio::invoicing
