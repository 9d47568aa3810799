/*
 * Tests the pure turnover rules that need no database. They cover the month label and month
 * profit, the totals and their display texts, and how `separateMarks` moves overlapping bar
 * labels. Each case spells out its input figures, so the expected values can be recomputed by
 * hand.
 */
#include "statistics/turnover/TurnoverRules.h"

#include <gtest/gtest.h>

namespace versatio::statistics {
namespace {

// Reads an amount written with a decimal comma, such as "1000,50". In the cases, `std::nullopt`
// stands for a month with no credit notes or no costs.
std::optional<Money> eur(const char *text)
{
    return Money::parse(text);
}

TEST(TurnoverRulesTest, MonthLabelAndProfitCountAnEmptySumAsZero)
{
    // The figures read as month, year, turnover, credit notes and costs. The profit is turnover
    // minus notes minus costs, e.g. 1000,50 - 100,25 - 400,1234 = 500,1266, with a missing sum
    // counting as zero.
    struct Case {
        MonthFigures month;
        const char *label;
        const char *profit;
    } cases[] = {
        {{3, 2011, eur("1000,50"), eur("100,25"), eur("400,1234")}, "3/2011", "500,1266"},
        {{12, 2024, eur("1000"), std::nullopt, std::nullopt}, "12/2024", "1000"},
        {{1, 2025, eur("100"), eur("50"), eur("300")}, "1/2025", "-250"},
        // Four decimals kept: no rounding on the way.
        {{7, 2020, eur("0,0001"), std::nullopt, eur("0,0002")}, "7/2020", "-0,0001"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(meseAnno(c.month), QString::fromUtf8(c.label));
        EXPECT_EQ(utilePerdita(c.month), Money::parse(c.profit)) << c.label;
    }
}

TEST(TurnoverRulesTest, TotalsTakeCreditNotesOffAndShowCostsWithoutGrouping)
{
    // Turnover sums to 1234567,891 + 10 = 1234577,891. Its text takes off the 1000 of notes
    // (1233577,891) and rounds to two decimals with dot grouping. The profit text is 1233577,891 -
    // 1000000 = 233577,89.
    const std::vector<MonthFigures> months = {
        {3, 2011, eur("1234567,891"), eur("1000"), eur("1000000")},
        {4, 2011, eur("10"), std::nullopt, std::nullopt},
    };
    const TurnoverTotals t = totalsOf(months);
    EXPECT_EQ(t.imponibile, Money::parse("1234577,891"));
    EXPECT_EQ(t.note, Money(1000));
    EXPECT_EQ(t.costi, Money(1000000));
    const TotalsTexts texts = totalsTexts(t);
    EXPECT_EQ(texts.totImponibile, QStringLiteral("1.233.577,89"));
    EXPECT_EQ(texts.totSpese, QStringLiteral("1000000,00"));
    EXPECT_EQ(texts.utilePerdita, QStringLiteral("233.577,89"));

    // An empty list of months still gives texts, each "0,00".
    const TotalsTexts none = totalsTexts(totalsOf({}));
    EXPECT_EQ(none.totImponibile, QStringLiteral("0,00"));
    EXPECT_EQ(none.totSpese, QStringLiteral("0,00"));
    EXPECT_EQ(none.utilePerdita, QStringLiteral("0,00"));

    // 100 - 1500,5 = -1400,5, so a loss keeps its sign and its grouping.
    const TotalsTexts loss = totalsTexts(totalsOf({{5, 2011, eur("100"), std::nullopt, eur("1500,5")}}));
    EXPECT_EQ(loss.utilePerdita, QStringLiteral("-1.400,50"));
}

// Each mark is 60 by 15. A clash moves a mark up by at least 20, or, when that is not enough, to 2
// above the other mark's top. At 110: 20 up gives 90, still inside 100..115, so it goes to 100 -
// 15 - 2 = 83. A loss mark moves down the same way, e.g. 290 goes to 315 + 2 = 317.
TEST(TurnoverRulesTest, MarksThatLandOnAnotherMoveAwayFromTheirBarUntilClear)
{
    const QSizeF size(60, 15);
    const auto at = [&](double x, double y, bool below = false) { return BarMark{QRectF(QPointF(x, y), size), below}; };
    struct Case {
        const char *what;
        std::array<std::vector<BarMark>, 3> marks;
        std::array<double, 3> expectedTops;   // of the first mark of each series
    } cases[] = {
        {"apart", {{{at(0, 100)}, {at(100, 100)}, {at(200, 100)}}}, {100, 100, 100}},
        // At least 20 up...
        {"costs just under turnover", {{{at(0, 100)}, {at(30, 101)}, {at(200, 100)}}}, {100, 81, 100}},
        // ... and as far as it takes to clear the other mark.
        {"costs low on turnover", {{{at(0, 100)}, {at(30, 110)}, {at(200, 100)}}}, {100, 83, 100}},
        {"costs reaching into turnover from above", {{{at(0, 100)}, {at(30, 90)}, {at(200, 100)}}}, {100, 70, 100}},
        {"edges touching", {{{at(0, 100)}, {at(60, 115)}, {at(200, 100)}}}, {100, 83, 100}},
        // The profit mark is tested against turnover, then (moved) against costs.
        {"profit moved twice", {{{at(0, 100)}, {at(40, 70)}, {at(45, 100)}}}, {100, 70, 53}},
        // A loss hangs under its bar and moves further down.
        {"loss", {{{at(0, 300, true)}, {at(200, 100)}, {at(20, 305, true)}}}, {300, 100, 325}},
        {"loss far into the other", {{{at(0, 300, true)}, {at(200, 100)}, {at(20, 290, true)}}}, {300, 100, 317}},
    };
    // The cases are taken by non-const reference because `separateMarks` moves the marks in place.
    for (Case &c : cases) {
        separateMarks(c.marks);
        for (size_t s = 0; s < 3; ++s)
            EXPECT_DOUBLE_EQ(c.marks[s].front().rect.top(), c.expectedTops[s]) << c.what << ", series " << s;
    }
}

// Series 1's mark at (310,55) hits series 0's mark at (300,50) and goes to min(35, 50 - 17) = 33.
// Its mark at (20,110) hits the one at (0,100) and goes to 83. Series 0 stays put, and the empty
// third series is simply skipped.
TEST(TurnoverRulesTest, EveryMarkOfTheFirstSeriesIsComparedWithEveryMarkOfTheSecond)
{
    const QSizeF size(60, 15);
    std::array<std::vector<BarMark>, 3> marks = {
        std::vector<BarMark>{{QRectF(QPointF(0, 100), size)}, {QRectF(QPointF(300, 50), size)}},
        std::vector<BarMark>{{QRectF(QPointF(310, 55), size)}, {QRectF(QPointF(20, 110), size)}},
        std::vector<BarMark>{},
    };
    separateMarks(marks);
    EXPECT_DOUBLE_EQ(marks[1][0].rect.top(), 33);
    EXPECT_DOUBLE_EQ(marks[1][1].rect.top(), 83);
    EXPECT_DOUBLE_EQ(marks[0][0].rect.top(), 100);
    EXPECT_DOUBLE_EQ(marks[0][1].rect.top(), 50);
}

} // namespace
} // namespace versatio::statistics
