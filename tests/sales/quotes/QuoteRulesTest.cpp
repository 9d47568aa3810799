/*
 * Checks the pure pricing and text rules of quotes: totals with discounts, urgency and whole-euro
 * rounding, the quote code, the RTF cost description of a line, layout and numbering of lines, and
 * loading a picked rate into a line. Small builders turn comma-decimal strings into Money, lines
 * and header inputs, so each scenario is one table row. Most tests call static QuoteRules
 * functions directly. Only the numbering test keeps a QuoteRules object, whose state carries from
 * one newLine or afterLineSaved call to the next until startNewQuote. The last test covers the
 * Windows-1252 and RTF helpers that the descriptions depend on.
 */
#include "sales/quotes/QuoteRules.h"
#include "sales/quotes/RtfText.h"

#include <gtest/gtest.h>

namespace versatio::sales {
namespace {

// Amounts are written with a comma for decimals, as in "15,555"; expected values go through the
// same parser, so every comparison is Money against Money.
Money m(const char *text)
{
    return Money::parse(text);
}

// Builds a line with only what the totals read: quantity times rate gives its works amount, and
// its layout total is zero unless given.
QuoteLine work(const char *qty, const char *rate, const char *layout = "0")
{
    QuoteLine l;
    l.quantita = m(qty);
    l.tariffa = m(rate);
    l.totaleImpaginazione = m(layout);
    return l;
}

// One totals scenario: the lines and header going in, and six QuoteTotals fields expected out,
// kept as text and parsed when compared.
struct TotalCase {
    const char *name;
    std::vector<QuoteLine> lines;
    QuoteTotalsInput in;
    const char *totale;
    const char *arrotondamento;
    const char *scontoLavori;       // after the rule
    const char *totaleScontoLavori;
    const char *totaleScontoTotale;
    const char *valoreUrgenza;
};

// Discounts and the urgency percentage are percentages, not amounts: 10 on works of 1000 takes off
// 100. valoreUrgenza is a stored value, which the urgency-off row checks is not added.
QuoteTotalsInput header(const char *scontoLavori, const char *scontoTotale, bool urgenza = false,
                        const char *percUrgenza = "0", const char *valoreUrgenza = "0")
{
    QuoteTotalsInput h;
    h.scontoLavori = m(scontoLavori);
    h.scontoTotale = m(scontoTotale);
    h.urgenza = urgenza;
    h.percentualeUrgenza = m(percUrgenza);
    h.valoreUrgenza = m(valoreUrgenza);
    return h;
}

// Tracing the first two rows, each with one line of 1000 × 1 and 200 of layout. A works discount
// of 10 takes 100 from the works only, so 900 + 200 = 1100. With a total discount of 5 as well,
// the works discount is reset to 0 and 5 % of 1200, which is 60, comes off instead, giving 1140.
TEST(QuoteRules, QuoteTotalByCase)
{
    // Extras are header fields, not lines. With 10 × 10 = 100 of works the row expects 100 + 31.11
    // + 10.45 = 141.56, which gives a total of 141 and a rounding of 0.56.
    QuoteTotalsInput withExtras = header("0", "0");
    withExtras.qtaAsseverazione = m("2");
    withExtras.puAsseverazione = m("15,555");   // 31.11 once rounded to cents
    withExtras.totaleSpedizione = m("10,45");

    // Rounding rows: the total goes down to the whole euro and the remainder goes to
    // arrotondamento, so -3.20 becomes -4 with 0.80. For 3 × 0.3333 = 0.9999, a 15 % discount of
    // 0.149985 is rounded to 0.15, leaving 0.8499, all of it rounding. Two lines of 0.5 × 0.0003
    // each truncate 0.00015 to 0.0001, so their sum is 0.0002, not 0.0003.
    const std::vector<TotalCase> cases = {
        {"discount on works only", {work("1000", "1", "200")}, header("10", "0"), "1100", "0", "10", "100", "0", "0"},
        {"both discounts: works plus layout wins", {work("1000", "1", "200")}, header("10", "5"), "1140", "0", "0", "0",
         "60", "0"},
        {"gross 1234.56 is cut to whole euros", {work("1", "1234,56")}, header("0", "0"), "1234", "0,56", "0", "0", "0",
         "0"},
        {"negative gross goes down to the euro below", {work("1", "-3,20")}, header("0", "0"), "-4", "0,8", "0", "0",
         "0", "0"},
        {"urgency 20 % on 500", {work("500", "1")}, header("0", "0", true, "20"), "600", "0", "0", "0", "0", "100"},
        {"urgency off keeps the stored value out of the total", {work("500", "1")}, header("0", "0", false, "20", "100"),
         "500", "0", "0", "0", "0", "100"},
        {"urgency applies after the discount", {work("1000", "1")}, header("10", "0", true, "10"), "990", "0", "10",
         "100", "0", "90"},
        {"discounts round to cents", {work("3", "0,3333")}, header("15", "0"), "0", "0,8499", "15", "0,15", "0", "0"},
        {"each product truncates to four decimals", {work("0,5", "0,0003"), work("0,5", "0,0003")}, header("0", "0"),
         "0", "0,0002", "0", "0", "0", "0"},
        {"certifications and shipping are added", {work("10", "10")}, withExtras, "141", "0,56", "0", "0", "0", "0"},
        {"no lines", {}, header("0", "0"), "0", "0", "0", "0", "0", "0"},
    };
    // Urgency rows: 20 % of 500 adds 100, for 600. Switched off, the stored 100 comes back in
    // valoreUrgenza but is not added, leaving 500. After a 10 % discount on 1000, the urgency is
    // 10 % of 900, which is 90, for 990. SCOPED_TRACE puts the case name on any failure.
    for (const TotalCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QuoteTotals t = QuoteRules::recalculateQuote(c.in, c.lines);
        EXPECT_EQ(t.totale, m(c.totale));
        EXPECT_EQ(t.arrotondamento, m(c.arrotondamento));
        EXPECT_EQ(t.scontoLavori, m(c.scontoLavori));
        EXPECT_EQ(t.totaleScontoLavori, m(c.totaleScontoLavori));
        EXPECT_EQ(t.totaleScontoTotale, m(c.totaleScontoTotale));
        EXPECT_EQ(t.valoreUrgenza, m(c.valoreUrgenza));
        // Holds in every row: the works-plus-layout total is the sum of its two parts.
        EXPECT_EQ(t.totaleLavoriDtp, t.totaleLavori + t.totaleImpaginazione);
    }
}

// 3 × 0.3333 = 0.9999 becomes 1 here, while line products keep four decimals, so the certification
// total is rounded to cents on its own.
TEST(QuoteRules, CertificationTotalRoundsToCents)
{
    QuoteTotalsInput h = header("0", "0");
    h.qtaAsseverazione = m("3");
    h.puAsseverazione = m("0,3333");
    EXPECT_EQ(QuoteRules::recalculateQuote(h, {}).totaleAsseverazione, m("1"));
}

// The code is the sigla, "_CL", the customer id padded to six digits, the customer's numeric code,
// "_1_" and the progressivo padded to four digits: 42 and "05" give 00004205. Longer numbers such
// as 1234567 or 12345 are written in full. A missing id or progressivo leaves its place empty.
TEST(QuoteRules, QuoteCode)
{
    struct Case {
        const char *sigla;
        std::optional<qint64> cliente;
        const char *numerico;
        std::optional<qint64> progressivo;
        const char *code;
    };
    const Case cases[] = {
        {"AB", 42, "05", 7, "AB_CL00004205_1_0007"},
        {"AB", 42, "05", 123, "AB_CL00004205_1_0123"},
        {"MR", 1234567, "10", 12345, "MR_CL123456710_1_12345"},
        {"AB", 42, "05", std::nullopt, "AB_CL00004205_1_"},
        {"", std::nullopt, "", std::nullopt, "_CL_1_"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QuoteRules::quoteCode(QString::fromUtf8(c.sigla), c.cliente, QString::fromUtf8(c.numerico),
                                        c.progressivo),
                  QString::fromUtf8(c.code));
}

// The fixed RTF header that every cost description starts with; descriptions are compared byte for
// byte against it.
const char *kPrefix = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\\viewkind4\\uc1"
                      "\\pard\\lang1040\\sl-280\\f0\\fs20";

// Traced: the caption "Tariffa Piena" prints as "Tariffa No-match", the rate 1234.5 as 1.234,50
// and the quantity 12,50 as 12,5. The cost 1234.5 × 12.5 = 15431.25 prints as 15.431,25 in bold.
// The euro sign and à are single bytes, the ones the round-trip test pairs with them, because the
// RTF declares code page 1252.
TEST(QuoteRules, CostDescriptionIsWindows1252Rtf)
{
    QuoteLine full;
    full.descTariffa = QStringLiteral("INGLESE>ITALIANO");
    full.tipoTariffa = QStringLiteral("TARIFFA");
    full.descTipoTariffa = QStringLiteral("Tariffa Piena");
    full.tariffa = m("1234,5");
    full.quantita = m("12,50");
    full.elementoTariffa = QStringLiteral("PAROLA");
    const QByteArray expected = QByteArray(kPrefix) + " \\b INGLESE>ITALIANO\\b0 \\par Tariffa No-match: \x80  1.234,50"
                                " a parola \\par Quantit\xE0: \\b 12,5\\b0    Costo: \x80  \\b 15.431,25\\b0  }";
    EXPECT_EQ(QuoteRules::describeLineCost(full), expected);

    // The label follows descTipoTariffa even though tipoTariffa stays TARIFFA: "Trados 100" is
    // renamed, while "Trados < 75%" is printed as it is.
    QuoteLine trados = full;
    trados.descTipoTariffa = QStringLiteral("Trados 100");
    EXPECT_TRUE(QuoteRules::describeLineCost(trados).contains(" Tariffa 100%: \x80  "));
    trados.descTipoTariffa = QStringLiteral("Trados < 75%");
    EXPECT_TRUE(QuoteRules::describeLineCost(trados).contains("\\par Trados < 75%: \x80  "));

    // A minimum-fee line shows only its caption and its bold amount, with no per-unit rate,
    // quantity or cost.
    QuoteLine minimum;
    minimum.descTariffa = QStringLiteral("FRANCESE>ITALIANO");
    minimum.tipoTariffa = QStringLiteral("COMPETENZAMINIMA");
    minimum.descTipoTariffa = QStringLiteral("Comp. Minima");
    minimum.tariffa = m("50");
    minimum.quantita = m("1");
    EXPECT_EQ(QuoteRules::describeLineCost(minimum),
              QByteArray(kPrefix) + " \\b FRANCESE>ITALIANO\\b0 \\par Comp. Minima: \x80  \\b 50,00\\b0  }");
}

TEST(QuoteRules, CostDescriptionShowsTheRateWithItsOwnDecimalsAndTheCostInCents)
{
    const struct {
        const char *rate, *quantity, *text;
    } cases[] = {
        {"0,1080", "10000", "Tariffa No-match: \u20AC  0,108 a parola\nQuantit\u00E0: 10000   Costo: \u20AC  1.080,00"},
        {"0,0825", "1000", "Tariffa No-match: \u20AC  0,0825 a parola\nQuantit\u00E0: 1000   Costo: \u20AC  82,50"},
        {"25", "3", "Tariffa No-match: \u20AC  25,00 a parola\nQuantit\u00E0: 3   Costo: \u20AC  75,00"},
    };
    for (const auto &c : cases) {
        QuoteLine l;
        l.descTariffa = QStringLiteral("INGLESE>ITALIANO");
        l.tipoTariffa = QStringLiteral("TARIFFA");
        l.descTipoTariffa = QStringLiteral("Tariffa Piena");
        l.tariffa = m(c.rate);
        l.quantita = m(c.quantity);
        l.elementoTariffa = QStringLiteral("PAROLA");
        // Read back as plain text, each paragraph break becomes a newline and the code-page bytes
        // become Unicode, so the expectation can be written as a QString.
        EXPECT_EQ(rtfToPlainText(QuoteRules::describeLineCost(l)),
                  QStringLiteral("INGLESE>ITALIANO\n") + QString::fromUtf8(c.text));
    }
}

// A TARIFFA100 line with the caption "Trados 100": 0.05 × 1000 gives a cost of 50,00.
TEST(QuoteRules, CostDescriptionReadsBackAsRichText)
{
    QuoteLine l;
    l.descTariffa = QStringLiteral("INGLESE>ITALIANO");
    l.tipoTariffa = QStringLiteral("TARIFFA100");
    l.descTipoTariffa = QStringLiteral("Trados 100");
    l.tariffa = m("0,05");
    l.quantita = m("1000");
    l.elementoTariffa = QStringLiteral("PAROLA");
    const QByteArray rtf = QuoteRules::describeLineCost(l);
    EXPECT_EQ(rtfToPlainText(rtf), QStringLiteral("INGLESE>ITALIANO\nTariffa 100%: \u20AC  0,05 a parola\n"
                                                  "Quantit\u00E0: 1000   Costo: \u20AC  50,00"));
    // As HTML, the heading keeps its bold, its > is escaped and the paragraph break becomes <br>.
    EXPECT_TRUE(rtfToHtml(rtf).startsWith(QStringLiteral("<b>INGLESE&gt;ITALIANO</b><br>")));
    EXPECT_TRUE(rtfToHtml(rtf).contains(QStringLiteral("<b>50,00</b>")));
    // The print drops the language-pair heading.
    EXPECT_EQ(rtfToPlainText(withoutLanguagePairHeading(rtf)),
              QStringLiteral("Tariffa 100%: \u20AC  0,05 a parola\nQuantit\u00E0: 1000   Costo: \u20AC  50,00"));
}

// Only tipo "ZZ" passes its layout phrase, description, cost and quantity on; "Traduzione", "Z"
// and an empty tipo give empty strings and zero amounts.
TEST(QuoteRules, SingleLayoutFollowsTheLastSavedLine)
{
    QuoteLine single;
    single.tipo = QStringLiteral("ZZ");
    single.fraseImpaginazione = QStringLiteral("Impaginazione del manuale");
    single.descImpaginazione = QStringLiteral("MANUALE");
    single.costoImpaginazione = m("300");
    single.quantitaImpaginazione = m("2");
    const SingleLayout s = QuoteRules::beforeLineSaved(single);
    EXPECT_EQ(s.fraseImpaginazione, single.fraseImpaginazione);
    EXPECT_EQ(s.descImpaginazione, QStringLiteral("MANUALE"));
    EXPECT_EQ(s.costoImpaginazione, m("300"));
    EXPECT_EQ(s.quantitaImpaginazione, m("2"));

    for (const char *tipo : {"Traduzione", "Z", ""}) {
        QuoteLine other = single;
        other.tipo = QString::fromUtf8(tipo);
        const SingleLayout e = QuoteRules::beforeLineSaved(other);
        EXPECT_TRUE(e.fraseImpaginazione.isEmpty() && e.descImpaginazione.isEmpty());
        EXPECT_FALSE(e.costoImpaginazione || e.quantitaImpaginazione);
    }
    // The layout amount keeps four decimals: 3 × 12.3333 = 36.9999.
    EXPECT_EQ(QuoteRules::computeLineLayout(m("3"), m("12,3333")), m("36,9999"));
}

// A new line takes the highest riga of the given lines plus one, so 9 + 1 = 10. It starts as
// "Traduzione" and has no document reference yet.
TEST(QuoteRules, NewLinesNumberAboveEverythingSeenAndInheritTheReference)
{
    QuoteRules rules;
    QuoteLine a, b;
    a.riga = 4;
    b.riga = 9;
    QuoteLine first = rules.newLine({a, b});
    EXPECT_EQ(first.riga, 10);
    EXPECT_EQ(first.tipo, QStringLiteral("Traduzione"));
    EXPECT_TRUE(first.riferimentoDoc.isEmpty());

    first.riferimentoDoc = QStringLiteral("Manuale.docx");
    // afterLineSaved stores the reference, which the next new line copies. The number 11 follows
    // on from the 10 already reached, not from the line of riga 2.
    rules.afterLineSaved(first);
    // Another quote with lower numbers: the count never goes back.
    QuoteLine low;
    low.riga = 2;
    const QuoteLine second = rules.newLine({low});
    EXPECT_EQ(second.riga, 11);
    EXPECT_EQ(second.riferimentoDoc, QStringLiteral("Manuale.docx"));

    // startNewQuote forgets the remembered reference.
    rules.startNewQuote();
    EXPECT_TRUE(rules.newLine({}).riferimentoDoc.isEmpty());
}

// The pick holds column, caption, unit, the two languages and the value, as the assertions read
// them back. Loading it joins the languages with ">" and leaves the typed quantity of 500 alone.
TEST(QuoteRules, LoadingARate)
{
    QuoteRatePick full{QStringLiteral("TARIFFA7599"), QStringLiteral("Trados 75% - 99%"), QStringLiteral("PAROLA"),
                    QStringLiteral("INGLESE"), QStringLiteral("ITALIANO"), m("0,08")};
    QuoteLine line;
    line.quantita = m("500");
    ASSERT_TRUE(QuoteRules::loadRateIntoLine(full, line));
    EXPECT_EQ(line.descTariffa, QStringLiteral("INGLESE>ITALIANO"));
    EXPECT_EQ(line.tipoTariffa, QStringLiteral("TARIFFA7599"));
    EXPECT_EQ(line.descTipoTariffa, QStringLiteral("Trados 75% - 99%"));
    EXPECT_EQ(line.elementoTariffa, QStringLiteral("PAROLA"));
    EXPECT_EQ(line.tariffa, m("0,08"));
    EXPECT_EQ(line.quantita, m("500"));

    // The minimum-fee column clears the unit and forces the quantity to 1.
    QuoteRatePick minimum = full;
    minimum.column = QStringLiteral("COMPETENZAMINIMA");
    minimum.caption = QStringLiteral("Comp. Minima");
    minimum.value = m("40");
    ASSERT_TRUE(QuoteRules::loadRateIntoLine(minimum, line));
    EXPECT_TRUE(line.elementoTariffa.isEmpty());
    EXPECT_EQ(line.quantita, m("1"));
    EXPECT_EQ(line.tariffa, m("40"));

    // A text column is no rate: the line keeps its price.
    QuoteRatePick text = full;
    text.column = QStringLiteral("LINGUASOURCE");
    text.value.reset();
    // Returns false, and tipoTariffa is still the minimum-fee column from the previous load, so
    // nothing was written.
    EXPECT_FALSE(QuoteRules::loadRateIntoLine(text, line));
    EXPECT_EQ(line.tipoTariffa, QStringLiteral("COMPETENZAMINIMA"));
    EXPECT_EQ(line.tariffa, m("40"));

    // An empty cell of a rate column: filled as far as it got, the rate untouched.
    QuoteRatePick empty = full;
    empty.value.reset();
    EXPECT_FALSE(QuoteRules::loadRateIntoLine(empty, line));
    // tipoTariffa takes the new column, while tariffa keeps the 40 from the minimum-fee load.
    EXPECT_EQ(line.tipoTariffa, QStringLiteral("TARIFFA7599"));
    EXPECT_EQ(line.tariffa, m("40"));
}

// Curly quotes, the ellipsis, the euro sign and accented vowels each map to one byte and back. A
// character with no byte in the code page becomes "?".
TEST(RtfText, Windows1252RoundTrip)
{
    const QString text = QStringLiteral("\u20AC \u00E0\u00E8\u00F9 \u201Cvirgolette\u201D \u2026");
    const QByteArray bytes = toWindows1252(text);
    EXPECT_EQ(bytes, QByteArray("\x80 \xE0\xE8\xF9 \x93virgolette\x94 \x85"));
    EXPECT_EQ(fromWindows1252(bytes), text);
    EXPECT_EQ(toWindows1252(QStringLiteral("\u4E2D")), QByteArray("?"));
    // Hex escapes and unicode escapes written by word processors.
    EXPECT_EQ(rtfToPlainText("{\\rtf1{\\colortbl;\\red0;}\\'80 5\\par \\u8364?1}"), QStringLiteral("\u20AC 5\n\u20AC1"));
}

} // namespace
} // namespace versatio::sales
