/*
 * Table-driven checks of the job card rules that need no database. They cover the order number
 * format and the next progressive, element pricing by brackets with discounts, surcharge, layout
 * and minimum charge, and card totals and margins. They also cover cost row totals, duplicate
 * rates, and planning elements from grouped quote lines. m parses amounts written with a decimal
 * comma.
 */
#include "sales/jobcards/JobCardRules.h"

#include <gtest/gtest.h>

using namespace versatio;
using namespace versatio::sales;

namespace {

Money m(const char *text)
{
    return Money::parse(text);
}

} // namespace

TEST(JobCardRules, OrderNumber)
{
    struct Case {
        std::int64_t id;
        const char *code;
        std::optional<std::int64_t> progressive;
        const char *expected;
    };
    // The pattern is "CL", the customer id padded to six digits, the code, "_1_", and the
    // progressive padded to four digits. For example 42, "05", 3 gives CL + 000042 + 05 + _1_ +
    // 0003. Longer ids and progressives are not cut, and without a progressive the number stops at
    // "_1_".
    const Case cases[] = {
        {42, "05", 3, "CL00004205_1_0003"},
        {42, "05", std::nullopt, "CL00004205_1_"},
        {1234567, "01", 12345, "CL123456701_1_12345"},
        {7, "", 1, "CL000007_1_0001"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(orderNumber(c.id, QString::fromLatin1(c.code), c.progressive), QString::fromLatin1(c.expected));
    // No previous progressive starts numbering at 1. Otherwise the next one is the previous plus
    // 1.
    EXPECT_EQ(nextNumber(std::nullopt), 1);
    EXPECT_EQ(nextNumber(4), 5);
    EXPECT_EQ(omaggioText("SI"), "OMAGGIO");
    EXPECT_EQ(omaggioText("NO"), "");
}

TEST(JobCardRules, ElementPrice)
{
    struct Case {
        const char *name;
        ElementPriceInput in;
        const char *totale;
        bool minimum;
        const char *scontoTariffe;
        const char *variazione;
        const char *dtp;
    };
    // Full rate 1000 × 0,10 = 100 plus the 100 % bracket 500 × 0,05 = 25, which gives 125.
    auto base = [] {
        ElementPriceInput in;
        in.quantitaTariffa = m("1000");
        in.tariffa = m("0,10");
        in.quantitaTariffa100 = m("500");
        in.tariffa100 = m("0,05");
        return in;
    };
    std::vector<Case> cases;
    cases.push_back({"two brackets, nothing else", base(), "125", false, "0", "0", "0"});
    {
        ElementPriceInput in = base();
        in.percScontoTariffe = m("10");
        // 125 less 10 % = 112,50, and the works discount comes back as typed.
        cases.push_back({"works discount", in, "112,50", false, "10", "0", "0"});
    }
    {
        // Both discounts typed: only 5 % on works plus layout (40.00) applies.
        ElementPriceInput in = base();
        in.qtaDtp = m("2");
        in.costoUnitarioDtp = m("20");
        in.percScontoTariffe = m("10");
        in.percScontoTotale = m("5");
        // (125 + 40) × 0,95 = 156,75. The works discount comes back as 0 because it was dropped.
        cases.push_back({"both discounts", in, "156,75", false, "0", "0", "40"});
    }
    {
        ElementPriceInput in;
        in.quantitaTariffa = m("800");
        in.tariffa = m("0,10");
        in.competenzaMinima = m("100");
        // 800 × 0,10 = 80 is below 100, so the total becomes 100 and the element is flagged as a
        // minimum charge.
        cases.push_back({"minimum replaces 80.00", in, "100", true, "0", "0", "0"});
        in.quantitaTariffa = m("1200");
        cases.push_back({"above the minimum again", in, "120", false, "0", "0", "0"});
        // Only a total below the minimum makes a minimum-charge element: the
        // invoice built from the card bills it as one line.
        in.quantitaTariffa = m("1000");
        cases.push_back({"exactly the minimum is not a minimum charge", in, "100", false, "0", "0", "0"});
    }
    {
        ElementPriceInput in;
        in.quantitaTariffa = m("2500");
        in.tariffa = m("0,10");
        in.percentualeVariazione = m("20");
        // 2500 × 0,10 = 250, plus 20 % = 50, gives 300.
        cases.push_back({"urgency 20 % on 250.00", in, "300", false, "0", "50", "0"});
        in.competenzaMinima = m("290");
        // The minimum is compared with 300, the total including the surcharge, so 290 does not
        // apply.
        cases.push_back({"minimum compared with the surcharge included", in, "300", false, "0", "50", "0"});
        in.competenzaMinima = m("310");
        // 310 exceeds 300 and replaces it, while the surcharge is still reported as 50.
        cases.push_back({"minimum above the surcharged total", in, "310", true, "0", "50", "0"});
    }
    {
        // Brackets are rounded one by one: 333 × 0.0333 = 11.0889 -> 11.09.
        ElementPriceInput in;
        in.quantitaTariffa = m("333");
        in.tariffa = m("0,0333");
        in.quantitaRipetizioni = m("10");
        in.ripetizioni = m("0,0125");
        in.forfait = m("5");
        in.totMemoriaTrad = m("1,5");
        // Repetitions give 10 × 0,0125 = 0,125, rounded to 0,13. Then 11,09 + 0,13 + 5 flat + 1,5
        // TM = 17,72.
        cases.push_back({"rounding per bracket, flat and TM added", in, "17,72", false, "0", "0", "0"});
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ElementPrice p = priceElement(c.in);
        EXPECT_EQ(p.totale, m(c.totale));
        EXPECT_EQ(p.competenzaMinima, c.minimum);
        EXPECT_EQ(p.percScontoTariffe, m(c.scontoTariffe));
        EXPECT_EQ(p.totaleVariazione, m(c.variazione));
        EXPECT_EQ(p.totaleDtp, m(c.dtp));
    }
}

TEST(JobCardRules, CardTotals)
{
    CardTotalsInput in;
    in.sumTotale = m("1000");
    in.sumTraduttore = m("450");
    in.sumGrafico = m("150");
    in.sconto = m("50");
    // Costs 450 + 150 = 600, discounted total 1000 - 50 = 950, revenue 950 - 600 = 350. Margins:
    // 350 / 950 = 36,84 % and 350 / 600 = 58,33 %.
    const CardTotals t = totalCard(in);
    EXPECT_EQ(t.totaleCosti, m("600"));
    EXPECT_EQ(t.totaleScontato, m("950"));
    EXPECT_EQ(t.totaleArrotondato, m("950"));
    EXPECT_EQ(t.ricavo, m("350"));
    EXPECT_EQ(t.margineRicavo, m("36,84"));
    EXPECT_EQ(t.margineCosto, m("58,33"));

    // Certifications, shipping and rounding all go into the final total.
    CardTotalsInput more = in;
    more.puAsseverazione = m("25,555");
    more.qtaAsseverazione = m("2");
    more.totaleSpedizione = m("12");
    more.arrotondamento = m("-0,11");
    const CardTotals t2 = totalCard(more);
    // 25,555 × 2 = 51,11.
    EXPECT_EQ(t2.totaleAsseverazione, m("51,11"));
    // 950 + 51,11 + 12 shipping - 0,11 rounding = 1013.
    EXPECT_EQ(t2.totaleArrotondato, m("1013"));

    // Nothing to divide by: the stored margins stay as they were.
    CardTotalsInput noCosts;
    noCosts.sumTotale = m("200");
    noCosts.margineCosto = m("12,5");
    noCosts.margineRicavo = m("7");
    // Only the cost margin is kept as stored. The revenue margin is still computed, (200 - 0) /
    // 200 = 100 %, because revenue is not zero.
    const CardTotals t3 = totalCard(noCosts);
    EXPECT_EQ(t3.margineCosto, m("12,5"));
    EXPECT_EQ(t3.margineRicavo, m("100"));
    CardTotalsInput empty;
    // Without revenue or costs, no margin is computed and none was stored, so both stay unset and
    // the total is zero.
    const CardTotals t4 = totalCard(empty);
    EXPECT_FALSE(t4.margineRicavo.has_value());
    EXPECT_FALSE(t4.margineCosto.has_value());
    EXPECT_EQ(t4.totaleArrotondato, Money());
}

TEST(JobCardRules, CostRows)
{
    // 1500 × 0,0450 = 67,5.
    EXPECT_EQ(costRowTotal(m("1500"), m("0,0450")), m("67,5"));
    // 0,5 × 0,0003 = 0,00015, cut to four decimals.
    EXPECT_EQ(costRowTotal(m("0,5"), m("0,0003")), m("0,0001")); // truncated, not rounded
    EXPECT_TRUE(rateAlreadyPresent({"REVISIONE", "TRAD. TECNICA"}, "REVISIONE"));
    EXPECT_FALSE(rateAlreadyPresent({"REVISIONE"}, "TRAD. TECNICA"));
}

TEST(JobCardRules, ElementsFromQuote)
{
    // Each group holds a language pair "SOURCE>TARGET", a rate column, a rate, a unit and a
    // quantity. Two pairs give two elements, with the groups of one pair merged into one element.
    const std::vector<QuoteLineGroup> groups = {
        {"INGLESE>ITALIANO", "TARIFFA", m("0,10"), "PAROLA", m("1000")},
        {"INGLESE>ITALIANO", "TARIFFA100", m("0,05"), "PAROLA", m("500")},
        {"INGLESE>TEDESCO", "TARIFFA", m("0,12"), "PAROLA", m("800")},
        {"INGLESE>TEDESCO", "COMPETENZAMINIMA", m("60"), "", m("1")},
    };
    QuoteDiscounts q;
    q.totaleImpaginazione = m("50");
    q.scontoLavori = m("10");
    q.scontoTotale = m("5");
    q.percentualeUrgenza = m("20");
    const auto elements = planElementsFromQuote(groups, q);
    ASSERT_EQ(elements.size(), 2u);
    auto valueOf = [](const PlannedElement &e, const char *column) -> std::optional<Money> {
        for (const auto &[c, v] : e.amounts)
            if (c == QLatin1String(column))
                return v;
        return std::nullopt;
    };
    EXPECT_EQ(elements[0].linguaSource, "INGLESE");
    EXPECT_EQ(elements[0].linguaTarget, "ITALIANO");
    // The quote's layout total of 50 goes to the first element only, as one unit at 50.
    EXPECT_EQ(valueOf(elements[0], "COSTOUNITARIODTP"), m("50"));
    EXPECT_EQ(valueOf(elements[0], "QTADTP"), m("1"));
    EXPECT_EQ(valueOf(elements[0], "QUANTITATARIFFA"), m("1000"));
    EXPECT_EQ(valueOf(elements[0], "TARIFFA100"), m("0,05"));
    EXPECT_EQ(valueOf(elements[0], "QUANTITATARIFFA100"), m("500"));
    EXPECT_EQ(elements[1].linguaTarget, "TEDESCO");
    EXPECT_FALSE(valueOf(elements[1], "COSTOUNITARIODTP").has_value());
    // The minimum charge is carried over, but no quantity is set for it.
    EXPECT_EQ(valueOf(elements[1], "COMPETENZAMINIMA"), m("60"));
    EXPECT_FALSE(valueOf(elements[1], "QUANTITACOMPETENZAMINIMA").has_value());
    // The quote's works discount, total discount and urgency are copied onto every element.
    for (const auto &e : elements) {
        EXPECT_EQ(valueOf(e, "PERCSCONTOTARIFFE"), m("10"));
        EXPECT_EQ(valueOf(e, "PERCSCONTOTOTALE"), m("5"));
        EXPECT_EQ(valueOf(e, "PERCENTUALEVARIAZIONE"), m("20"));
    }
    // No groups, no elements.
    EXPECT_TRUE(planElementsFromQuote({}, q).empty());
}
