#pragma once

#include "core/Money.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace versatio::sales {

// One quote line (PREVPROD) as the rules see it.
struct QuoteLine {
    int riga = 0;
    QString tipo;             // "Traduzione", "Z" (layout), "ZZ" (single layout)
    QString descTariffa;      // "INGLESE>ITALIANO"
    QString tipoTariffa;      // the price-list column: "TARIFFA", ..., "COMPETENZAMINIMA"
    QString descTipoTariffa;  // its caption
    Money tariffa;
    Money quantita;
    QString elementoTariffa;
    QString fraseImpaginazione;
    QString descImpaginazione;
    Money costoImpaginazione;
    Money quantitaImpaginazione;
    Money totaleImpaginazione;
    QString riferimentoDoc;
};

// The header values the quote total depends on. Empty percentages are zero.
struct QuoteTotalsInput {
    Percent scontoLavori;
    Percent scontoTotale;
    bool urgenza = false;
    Percent percentualeUrgenza;
    Money qtaAsseverazione;
    Money puAsseverazione;
    Money totaleSpedizione;
    Money valoreUrgenza;  // kept as it is when there is no urgency
};

// What the quote total writes back into the header.
struct QuoteTotals {
    Money totaleLavori;
    Money totaleImpaginazione;
    Money totaleLavoriDtp;
    Percent scontoLavori;
    Percent scontoTotale;
    Money totaleScontoLavori;
    Money totaleScontoTotale;
    Money totaleAsseverazione;
    Money valoreUrgenza;
    Money totale;          // whole euros
    Money arrotondamento;  // the fraction cut off
};

// The header's single-layout columns; all empty unless the last saved line is "ZZ".
struct SingleLayout {
    QString fraseImpaginazione;
    QString descImpaginazione;
    std::optional<Money> costoImpaginazione;
    std::optional<Money> quantitaImpaginazione;
};

// A rate picked in the price picker: one cell of one row of the customer's price list.
struct QuoteRatePick {
    QString column;    // field name of the clicked column
    QString caption;   // its caption
    QString elemento;
    QString linguaSource;
    QString linguaTarget;
    std::optional<Money> value;  // empty when the clicked cell holds no amount
};

// Rate columns a line can be priced from, with their captions.
struct RateColumn {
    const char *column;
    const char *caption;
};
const std::vector<RateColumn> &rateColumns();
// The caption of a rate column; empty for a column that holds no rate.
QString rateColumnCaption(const QString &column);

// Pricing rules of a quote and its lines. Keeps the two values that live for
// the whole run: the highest line number seen and the document reference of
// the line saved last.
class QuoteRules {
public:
    static QuoteTotals recalculateQuote(const QuoteTotalsInput &header, const std::vector<QuoteLine> &lines);

    // The line's cost description: an RTF document in the Windows-1252 code page.
    static QByteArray describeLineCost(const QuoteLine &line);

    // TOTALEIMPAGINAZIONE of a line.
    static Money computeLineLayout(Money quantitaImpaginazione, Money costoImpaginazione);

    // What the header's layout columns become when `line` is saved.
    static SingleLayout beforeLineSaved(const QuoteLine &line);

    // A new line of quote `idPreventivo` whose current lines are `existing`:
    // numbered above every line seen so far, kind "Traduzione", document
    // reference of the line saved last.
    QuoteLine newLine(const std::vector<QuoteLine> &existing);
    void afterLineSaved(const QuoteLine &line) { m_lastDocumentReference = line.riferimentoDoc; }
    // A new quote starts without a remembered document reference.
    void startNewQuote() { m_lastDocumentReference.clear(); }

    // Fills `line` from a picked rate. Returns false (the line filled as far as
    // it got) when the pick cannot price a line: no rate column, or no amount.
    static bool loadRateIntoLine(const QuoteRatePick &rate, QuoteLine &line);

    // SIGLA_CL<IDCLIENTE, 6 digits><CODICENUMERICO>_1_<PROGRESSIVO, 4 digits>.
    static QString quoteCode(const QString &siglaCreatore, std::optional<qint64> idCliente,
                             const QString &codiceNumerico, std::optional<qint64> progressivo);

    int highestLineNumber() const { return m_highestLineNumber; }
    const QString &lastDocumentReference() const { return m_lastDocumentReference; }

private:
    int m_highestLineNumber = 0;
    QString m_lastDocumentReference;
};

} // namespace versatio::sales
