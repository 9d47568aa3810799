/*
 * Builds the quote printout from plain QuotePrintData, with no database, and checks its three
 * parts. quoteDocument must give a letter, an offer and the general terms. offerTotalText must
 * word the total for each mix of discount and urgency, and signaturePath must join a folder and a
 * file. sample() fills one quote with translation lines made by translation() plus one layout
 * line. Each translation line pairs a QuoteLine with its cost text from
 * QuoteRules::describeLineCost, and count() tells how many text items on a page equal a string
 * exactly.
 */
#include "sales/quotes/QuotePrint.h"

#include <gtest/gtest.h>

namespace versatio::sales {
namespace {

// Rates and quantities come as text with a decimal comma, such as "0,10", and are turned into
// Money by Money::parse.
QuotePrintData::Line translation(const char *doc, const char *pair, const char *tipoTariffa, const char *caption,
                                 const char *rate, const char *qty)
{
    QuoteLine l;
    l.tipo = QStringLiteral("Traduzione");
    l.riferimentoDoc = QString::fromUtf8(doc);
    l.descTariffa = QString::fromUtf8(pair);
    l.tipoTariffa = QString::fromUtf8(tipoTariffa);
    l.descTipoTariffa = QString::fromUtf8(caption);
    l.tariffa = Money::parse(rate);
    l.quantita = Money::parse(qty);
    l.elementoTariffa = QStringLiteral("PAROLA");
    return {l, QuoteRules::describeLineCost(l)};
}

QuotePrintData sample()
{
    QuotePrintData d;
    d.quote = {{QStringLiteral("CODICEPREV"), QStringLiteral("AB_CL00004205_1_0001")},
               {QStringLiteral("CREATORE"), QStringLiteral("Anna Bianchi")},
               {QStringLiteral("DATICLIENTE"), QStringLiteral("Acme Traduzioni Srl")},
               {QStringLiteral("OGGETTO"), QStringLiteral("Manuale tecnico")},
               {QStringLiteral("FRASEPRESENTAZIONE"), QStringLiteral("Come da Vostra richiesta...")},
               {QStringLiteral("URGENZA"), QStringLiteral("NO")}};
    d.amounts = {{QStringLiteral("TOTALELAVORI"), Money(200)}, {QStringLiteral("TOTALE"), Money(250)},
                 {QStringLiteral("TOTALELAVORIDTP"), Money(260)}, {QStringLiteral("TOTALEIMPAGINAZIONE"), Money(60)}};
    d.dataPrev = QDate(2026, 3, 2);
    d.company = {{QStringLiteral("RAGIONE"), QStringLiteral("Agenzia Prova Srl")},
                 {QStringLiteral("FOROCOMPETENTE"), QStringLiteral("Bologna")}};
    // Four translation lines in two documents: the manual has EN and FR pairs, the letter EN only,
    // which yields 2 document headings and 3 pair headings on the offer.
    d.lines = {translation("Manuale.docx", "INGLESE>ITALIANO", "TARIFFA", "Tariffa Piena", "0,10", "1000"),
               translation("Manuale.docx", "INGLESE>ITALIANO", "TARIFFA100", "Trados 100", "0,05", "500"),
               translation("Manuale.docx", "FRANCESE>ITALIANO", "COMPETENZAMINIMA", "Comp. Minima", "50", "1"),
               translation("Lettera.pdf", "INGLESE>ITALIANO", "TARIFFA", "Tariffa Piena", "0,10", "250")};
    // Layout line of type Z for the letter, with no cost text; its phrase and its 60,00 total
    // reappear on the offer.
    QuoteLine layout;
    layout.tipo = QStringLiteral("Z");
    layout.riferimentoDoc = QStringLiteral("Lettera.pdf");
    layout.fraseImpaginazione = QStringLiteral("Impaginazione in InDesign");
    layout.totaleImpaginazione = Money(60);
    d.lines.push_back({layout, {}});
    return d;
}

int count(const reports::Page &p, const QString &text)
{
    int n = 0;
    // An item counts when its lines joined by single spaces, or its text, equal the string
    // exactly; the bool adds 0 or 1.
    for (const auto *t : p.texts())
        n += t->lines.join(QLatin1Char(' ')) == text || t->text == text;
    return n;
}

TEST(QuotePrint, ThreePagesWithGroupsByDocumentAndLanguagePair)
{
    const reports::Document doc = quoteDocument(sample());
    ASSERT_EQ(doc.pages.size(), 3u);
    const reports::Page &letter = doc.pages[0];
    EXPECT_TRUE(letter.contains(QStringLiteral("Acme Traduzioni Srl")));
    EXPECT_TRUE(letter.contains(QStringLiteral("Cordiali saluti")));
    EXPECT_TRUE(letter.contains(QStringLiteral("1 / 3")));
    EXPECT_FALSE(letter.contains(QStringLiteral("Vs. Rif.:")));  // no reference: no label

    const reports::Page &offer = doc.pages[1];
    EXPECT_EQ(count(offer, QStringLiteral("Denominazione Documento")), 2);
    EXPECT_EQ(count(offer, QStringLiteral("Combinaz. Linguistica:")), 3);  // EN, FR in the manual; EN in the letter
    EXPECT_TRUE(offer.contains(QStringLiteral("Tariffa No-match: \u20AC  0,10 a parola")));
    EXPECT_FALSE(offer.contains(QStringLiteral("INGLESE>ITALIANO\nTariffa")));  // heading cut from the description
    EXPECT_TRUE(offer.contains(QStringLiteral("Comp. Minima: \u20AC  50,00")));
    EXPECT_TRUE(offer.contains(QStringLiteral("Impaginazione in InDesign  Totale: \u20AC  60,00")));
    // 250,00 is the TOTALE amount set in sample().
    EXPECT_TRUE(offer.contains(QStringLiteral("\u20AC  250,00")));
    EXPECT_TRUE(offer.contains(QStringLiteral("Firma per approvazione:")));

    const reports::Page &terms = doc.pages[2];
    EXPECT_TRUE(terms.contains(QStringLiteral("CONDIZIONI GENERALI DI FORNITURA")));
    EXPECT_TRUE(terms.contains(QStringLiteral("Agenzia Prova Srl")));
    EXPECT_TRUE(terms.contains(QStringLiteral("Foro di Bologna")));
}

TEST(QuotePrint, OfferTotalByCase)
{
    struct Case {
        const char *sconto;
        const char *urgenza;
        const char *expected;
    };
    // PERCENTUALEURGENZA is 20 in every case, so only SCONTOTOTALE and URGENZA choose the wording.
    // A zero discount drops the opening "260,00 - Sconto", whose 260,00 is TOTALELAVORIDTP, and
    // URGENZA NO drops the urgency part. The end is always TOTALE, 250,00.
    const Case cases[] = {
        {"0", "NO", "\u20AC  250,00"},
        {"0", "SI", "Urgenza 20,0% + Costi di asseverazione e spedizione = \u20AC  250,00"},
        {"5", "NO", "\u20AC  260,00 - Sconto 5,0 = \u20AC  250,00"},
        {"5", "SI", "\u20AC  260,00 - Sconto 5,0 + Urgenza 20,0% + Costi di asseverazione e spedizione = \u20AC  250,00"},
    };
    for (const Case &c : cases) {
        QuotePrintData d = sample();
        d.amounts.insert(QStringLiteral("SCONTOTOTALE"), Money::parse(c.sconto));
        d.amounts.insert(QStringLiteral("PERCENTUALEURGENZA"), Money(20));
        d.quote.insert(QStringLiteral("URGENZA"), QString::fromUtf8(c.urgenza));
        EXPECT_EQ(offerTotalText(d), QString::fromUtf8(c.expected));
    }
}

TEST(QuotePrint, SignaturePath)
{
    // A folder with backslashes turns into forward slashes behind a leading //; with no folder the
    // file path is kept as given, and an empty file name gives an empty path.
    EXPECT_EQ(signaturePath(QStringLiteral("fileserver\\firme"), QStringLiteral("anna.png")),
              QStringLiteral("//fileserver/firme/anna.png"));
    EXPECT_EQ(signaturePath(QString(), QStringLiteral("/srv/firme/anna.png")), QStringLiteral("/srv/firme/anna.png"));
    EXPECT_TRUE(signaturePath(QStringLiteral("server"), QString()).isEmpty());
}

} // namespace
} // namespace versatio::sales
