/*
 * Tests the amount rules with no database. Line amounts come from price, quantity and discount
 * percentage. Totals come from stored line amounts plus expenses, rounding and VAT rate. VAT
 * fields are copied from a code, and kinds get labels. Amounts are written with a decimal comma,
 * and each table case runs under SCOPED_TRACE so a failure names its case.
 */
#include "invoicing/documents/DocumentRules.h"

#include <gtest/gtest.h>

namespace versatio::invoicing {
namespace {

Money m(const char *text)
{
    return Money::parse(text);
}

TEST(DocumentRules, LineAmounts)
{
    struct Case {
        const char *name, *prezzo, *qti, *sconto;
        const char *prezzoXQti, *scontoCalc, *netto;
    };
    const Case cases[] = {
        // 103.125 -> 103.13; 10.313 -> 10.31
        {"four-decimal rate, 10 % off", "0,0825", "1250", "10", "103,13", "10,31", "92,82"},
        {"no discount", "150", "1", "0", "150", "0", "150"},
        {"a whole discount", "37,50", "2", "100", "75", "75", "0"},
        {"half a cent below zero rounds away from zero", "-0,125", "1", "0", "-0,13", "0", "-0,13"},
        {"negative quantity", "12,345", "-2", "0", "-24,69", "0", "-24,69"},
        {"a heading line: quantity 0", "0", "0", "0", "0", "0", "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Product and discount are each rounded to cents, half away from zero. For example, 12.345
        // × -2 = -24.69 exactly, and -0.125 becomes -0.13.
        const LineAmounts a = lineAmounts(m(c.prezzo), m(c.qti), m(c.sconto));
        EXPECT_EQ(a.prezzoXQti, m(c.prezzoXQti));
        EXPECT_EQ(a.sconto, m(c.scontoCalc));
        EXPECT_EQ(a.prezzoNetto, m(c.netto));
    }
}

TEST(DocumentRules, Totals)
{
    struct Case {
        const char *name;
        std::vector<const char *> nets;   // lines without discount: net = price × quantity
        const char *spese, *arrotondamento, *aliquota;
        const char *isImponibile;
        const char *imponibile, *iva, *totale;
    };
    // Rounding is subtracted: 92.82 + 150 + 10 - 2.82 = 250, then VAT 55 and total 305. Only "S"
    // exactly gives VAT. The negative line gives -40.98 × 22 % = -9.0156, rounded to -9.02, for a
    // total of -50.
    const Case cases[] = {
        {"two lines, rounding and expenses at 22 %", {"92,82", "150"}, "10", "2,82", "22", "S", "250", "55", "305"},
        {"no lines, expenses only", {}, "100", "0", "22", "S", "100", "22", "122"},
        {"VAT rounded once on the taxable amount", {"0,05", "0,05", "0,05"}, "0", "0", "22", "S", "0,15", "0,03",
         "0,18"},
        {"not taxable: \"N\"", {"100"}, "0", "0", "22", "N", "100", "0", "100"},
        {"not taxable: empty", {"100"}, "0", "0", "22", "", "100", "0", "100"},
        {"not taxable: \"SI\" is not \"S\"", {"100"}, "0", "0", "22", "SI", "100", "0", "100"},
        {"a credit of a negative line", {"-40,98"}, "0", "0", "22", "S", "-40,98", "-9,02", "-50"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<StoredLineAmounts> lines;
        Money netto;
        for (const char *n : c.nets) {
            // With no discount, the price × quantity and net slots hold the same value.
            lines.push_back({m(n), Money(), m(n)});
            netto += m(n);
        }
        const DocumentTotals t =
            recomputeTotals(lines, {m(c.spese), m(c.arrotondamento), m(c.aliquota), QString::fromLatin1(c.isImponibile)});
        EXPECT_EQ(t.netto, netto);
        EXPECT_EQ(t.totProd, netto);
        EXPECT_EQ(t.imponibile, m(c.imponibile));
        EXPECT_EQ(t.totIva, m(c.iva));
        EXPECT_EQ(t.totale, m(c.totale));
    }
}

TEST(DocumentRules, NetIsTheExactSumOfTheRoundedLineNets)
{
    // Each line is rounded on its own; the sums are never rounded again.
    std::vector<StoredLineAmounts> lines;
    for (int i = 0; i < 3; ++i) {
        const LineAmounts a = lineAmounts(m("0,0825"), m("1250"), m("10"));
        lines.push_back({a.prezzoXQti, a.sconto, a.prezzoNetto});
    }
    const DocumentTotals t = recomputeTotals(lines, {Money(), Money(), m("22"), QStringLiteral("S")});
    // 3 × 103.13 = 309.39 and 3 × 10.31 = 30.93, so the net is 278.46. VAT is 278.46 × 22 % =
    // 61.2612, rounded once.
    EXPECT_EQ(t.totProd, m("309,39"));
    EXPECT_EQ(t.totScontoElementi, m("30,93"));
    EXPECT_EQ(t.netto, m("278,46"));
    EXPECT_EQ(t.totIva, m("61,26"));   // 61.2612
}

TEST(DocumentRules, VatCodeAndKindLabel)
{
    // Each field of the code is copied through unchanged.
    const HeaderVat v = vatOfCode({QStringLiteral("10"), m("10"), QStringLiteral("IVA 10%"), QStringLiteral("S")});
    EXPECT_EQ(v.codiceIva, "10");
    EXPECT_EQ(v.aliquotaIva, m("10"));
    EXPECT_EQ(v.descCodiceIva, "IVA 10%");
    EXPECT_EQ(v.isImponibile, "S");

    EXPECT_EQ(documentKindLabel("I"), "Fat. Immediata");
    EXPECT_EQ(documentKindLabel("N"), "Nota di Accredito");
    // Every kind other than "I" and "N", the empty one included, gets the self-invoice label.
    for (const char *other : {"U", "D", ""})
        EXPECT_EQ(documentKindLabel(QString::fromLatin1(other)), "Autofattura") << other;
    // A 250-character text is cut to a 200-character preview.
    EXPECT_EQ(linePreview(QString(250, QLatin1Char('x'))).size(), 200);
}

} // namespace
} // namespace versatio::invoicing
