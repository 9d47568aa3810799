/*
 * Tests the text forms of Money: formatMoney with grouped, plain, percent, sectioned and
 * printf-style patterns, formatRate, formatShortest and formatAmount, up to the int64 limits of
 * the raw value. Output always uses a dot for thousands and a comma for decimals, whatever
 * separators the pattern writes. Inputs go through Money::parse, so they are written with Italian
 * separators too.
 */
#include "core/Format.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace versatio;

namespace {

struct Case {
    const char *value;
    const char *pattern;
    const char *expected;
};

// Parses each value and compares the formatted text; SCOPED_TRACE names the value and pattern of a
// failing case.
void expectFormats(const std::vector<Case> &cases)
{
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " with \"" << c.pattern << "\"");
        EXPECT_EQ(formatMoney(Money::parse(c.value), c.pattern).toStdString(), c.expected);
    }
}

} // namespace

TEST(FormatMoney, GroupedPatternsRoundHalfAwayFromZero)
{
    // Halves round away from zero: 1234567,895 gives ,90 on both signs, and 999,995 carries into a
    // new group as 1.000,00. -0,004 rounds to zero and loses its minus sign, while -0,005 becomes
    // -0,01. A leading currency sign follows the minus, as in -€ 5,00, and a trailing blank is
    // kept.
    expectFormats({
        {"1234567,891", "###,###,##0.00", "1.234.567,89"},
        {"1234567,895", "###,###,##0.00", "1.234.567,90"},
        {"-1234567,895", "###,###,##0.00", "-1.234.567,90"},
        {"999,995", "###,###,##0.00", "1.000,00"},
        {"0", "###,###,##0.00", "0,00"},
        {"0,5", "###,###,##0.00", "0,50"},
        {"-0,004", "###,###,##0.00", "0,00"},
        {"-0,005", "###,###,##0.00", "-0,01"},
        {"123", "###,###,##0.00", "123,00"},
        {"1000", "#,##0.00", "1.000,00"},
        {"100", "#,##0.00", "100,00"},
        {"1234,5678", "###,##0.0000", "1.234,5678"},
        {"0,0825", "###,###,##0.0000", "0,0825"},
        {"103,125", "###,##0.00 €", "103,13 €"},
        {"-5", "€ #,##0.00", "-€ 5,00"},
        {"1234,5", "###,###,###,##0.00 ", "1.234,50 "},
    });
}

TEST(FormatRate, KeepsTheRatesOwnDecimalsBetweenTwoAndFour)
{
    // formatRate keeps between two and four decimals: 0,1080 shows as 0,108, 0,1 as 0,10 and 25 as
    // 25,00, with thousands grouping.
    const std::vector<std::pair<const char *, const char *>> cases = {
        {"0,1080", "0,108"}, {"0,0825", "0,0825"}, {"0,11", "0,11"},       {"25", "25,00"},
        {"1234,5", "1.234,50"}, {"0", "0,00"},     {"-0,0325", "-0,0325"}, {"0,1", "0,10"},
    };
    for (const auto &[value, shown] : cases)
        EXPECT_EQ(formatRate(Money::parse(value)).toStdString(), shown) << value;
}

TEST(FormatMoney, PlainAndPercentPatterns)
{
    // 0 is a forced digit and # an optional one: 00.0 pads 4 to 04,0 and #.## shows 0,5 as ,5. %
    // and quoted text are copied literally, with no scaling by 100, so 10 gives 10,00 %.
    expectFormats({
        {"1234,567", "0.00", "1234,57"},
        {"-0,125", "0.00", "-0,13"},
        {"12,25", "0.0", "12,3"},
        {"12,24", "0.0", "12,2"},
        {"0,0825", "0.0000", "0,0825"},
        {"7,5", "0", "8"},
        {"10", "0.00 %", "10,00 %"},
        {"22", "0.00 %", "22,00 %"},
        {"4", "00.0", "04,0"},
        {"12,5", "0.##", "12,5"},
        {"12", "0.0#", "12,0"},
        {"0,5", "#.##", ",5"},
        {"3", "0.000000", "3,000000"},
        {"5", "0.00 'Euro'", "5,00 Euro"},
    });
}

TEST(FormatMoney, Sections)
{
    // Sections split by ; serve positive, negative and zero values; the negative one supplies its
    // own sign, zero is judged after rounding (0,001 gives zero), and an empty negative section
    // falls back to the first with a minus.
    expectFormats({
        {"5", "0.00;(0.00);zero", "5,00"},
        {"-5", "0.00;(0.00);zero", "(5,00)"},
        {"0,001", "0.00;(0.00);zero", "zero"},
        {"-5", "0.00;;zero", "-5,00"},
    });
}

TEST(FormatMoney, PrintfStylePatterns)
{
    // Width, precision, - for left alignment and 0 for zero padding after the sign follow printf;
    // %% is a literal percent, plain %f gives six decimals, and any conversion other than f throws
    // invalid_argument.
    expectFormats({
        {"10", "%2.2f %%", "10,00 %"},
        {"4", "%2.2f %%", "4,00 %"},
        {"22,005", "%2.2f %%", "22,01 %"},
        {"-4", "%2.2f %%", "-4,00 %"},
        {"4", "%6.2f|", "  4,00|"},
        {"4", "%-6.2f|", "4,00  |"},
        {"-4", "%07.2f", "-004,00"},
        {"1234,5", "%.1f", "1234,5"},
        {"1234,5", "%.0f", "1235"},
        {"1,5", "%f", "1,500000"},
    });
    EXPECT_THROW(formatMoney(Money(1), "%d"), std::invalid_argument);
}

TEST(FormatMoney, ShortestForm)
{
    // An empty pattern gives the shortest form: no grouping and no trailing zeros.
    expectFormats({
        {"12,5", "", "12,5"},
        {"3", "", "3"},
        {"0", "", "0"},
        {"-0,0825", "", "-0,0825"},
        {"1234567,1", "", "1234567,1"},
    });
    EXPECT_EQ(formatShortest(Money::parse("12,5000")), QStringLiteral("12,5"));
    EXPECT_EQ(formatShortest(Money::fromRaw(std::numeric_limits<std::int64_t>::min())),
              QStringLiteral("-922337203685477,5808"));
}

// The raw limits, read in ten-thousandths, are 922337203685477,5807 and -922337203685477,5808;
// rounding the maximum to units gives 922.337.203.685.478, whose raw form would exceed int64.
TEST(FormatMoney, AmountsAndTheInt64Edges)
{
    EXPECT_EQ(formatAmount(Money()), QStringLiteral("0,00"));
    EXPECT_EQ(formatAmount(Money::parse("-1234,5")), QStringLiteral("-1.234,50"));
    // Rounding up at the top of the range must not wrap.
    EXPECT_EQ(formatMoney(Money::fromRaw(std::numeric_limits<std::int64_t>::max()), "#,##0"),
              QStringLiteral("922.337.203.685.478"));
    EXPECT_EQ(formatAmount(Money::fromRaw(std::numeric_limits<std::int64_t>::min())),
              QStringLiteral("-922.337.203.685.477,58"));
}
