/*
 * Tests Money, a fixed-point amount held as a signed 64-bit count of ten-thousandths, so raw
 * 125000 is 12,50 and the range matches NUMERIC(18,4). It covers parsing typed text with comma or
 * dot decimals, conversion to and from scaled integers and signed parts, exact sums, products and
 * quotients cut toward zero, rounding halves away from zero, and worked invoice, percentage and
 * installment examples. Failures throw distinct exceptions: MoneyParseError, MoneyOverflow,
 * MoneyDivisionByZero, or std::invalid_argument for a bad scale or digit count.
 */
#include "core/Money.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace versatio;

namespace {

// The raw limits correspond to 922337203685477,5807 and -922337203685477,5808.
constexpr std::int64_t kMaxRaw = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMinRaw = std::numeric_limits<std::int64_t>::min();

Money m(std::string_view text)
{
    return Money::parse(text);
}

} // namespace

TEST(MoneyParse, AcceptsWhatUsersType)
{
    struct Case {
        const char *text;
        std::int64_t raw;
    };
    // A comma is always the decimal mark. A dot is a decimal mark when one to four digits follow
    // it alone (12.50, 0.0825), but reads as thousands before groups of exactly three with no
    // comma (1.234 is 1234). Outer blanks and tabs are trimmed, one sign is allowed, and -0 is
    // zero.
    const std::vector<Case> cases{
        {"12,50", 125000},
        {"1.234,56", 12345600},
        {"1.234.567,8", 12345678000},
        {"12.50", 125000},
        {"12.5", 125000},
        {"0.0825", 825},
        {"0,0825", 825},
        {"1.234", 12340000},          // dot + three digits, no comma: thousands
        {"1.234.567", 12345670000},
        {"-3", -30000},
        {"+5", 50000},
        {"1234", 12340000},
        {" 12,50 ", 125000},
        {"\t-1.234,5\t", -12345000},
        {",5", 5000},
        {"-0,0001", -1},
        {"-0", 0},
        {"922337203685477,5807", kMaxRaw},
        {"-922.337.203.685.477,5808", kMinRaw},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Money::parse(c.text).raw(), c.raw);
        ASSERT_TRUE(Money::tryParse(c.text).has_value());
        EXPECT_EQ(Money::tryParse(c.text)->raw(), c.raw);
    }
}

TEST(MoneyParse, RefusesAnythingElseWithAnItalianMessage)
{
    // Refused: blanks or a sign alone, a trailing or leading separator, more than four decimals,
    // misplaced groups, inner blanks, currency signs, exponents, hex, doubled signs, and values
    // one past either limit.
    const std::vector<const char *> bad{
        "", "   ", "-", "+", "12,5x", "1,2,3", "1.23.4", "1.2345,6", "12,", "12.", ".", ",",
        "12,34567", "0.12345", "1.23,4", "12.34,5", ".123", "1 234", "€ 1.000", "1e3", "--1",
        "+-1", "0x10", "922337203685477,5808", "-922337203685477,5809", "99999999999999999999",
    };
    // Both entry points must refuse alike: tryParse returns empty and parse throws with "Valore
    // non valido: " followed by the input.
    for (const char *text : bad) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Money::tryParse(text).has_value());
        try {
            Money::parse(text);
            ADD_FAILURE() << "accepted";
        } catch (const MoneyParseError &e) {
            EXPECT_EQ(std::string(e.what()), std::string("Valore non valido: ") + text);
        }
    }
}

TEST(MoneyConversion, ScaledValuesRoundTripExactly)
{
    struct Case {
        std::int64_t value;
        int scale;
        std::int64_t raw;
    };
    // The value is read as having scale decimals: 1234 at scale 2 is 12,34, raw 123400, and at
    // scale 4 it is the raw itself.
    const std::vector<Case> cases{
        {1234, 0, 12340000}, {1234, 1, 1234000}, {1234, 2, 123400}, {1234, 3, 12340},
        {1234, 4, 1234},     {-5, 2, -500},      {kMaxRaw, 4, kMaxRaw}, {-1, 4, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " scale " << c.scale);
        const Money money = Money::fromScaled(c.value, c.scale);
        EXPECT_EQ(money.raw(), c.raw);
        EXPECT_EQ(money.toScaled(c.scale), c.value);
    }
}

TEST(MoneyConversion, ExcessDecimalsTruncateTowardZeroAndOverflowThrows)
{
    // Digits beyond the fourth decimal are dropped toward zero: 123456 at scale 5 is 1,23456, raw
    // 12345, and scale 30 leaves zero. toScaled cuts when asked for fewer decimals and pads with
    // zeros when asked for more.
    EXPECT_EQ(Money::fromScaled(123456, 5).raw(), 12345);
    EXPECT_EQ(Money::fromScaled(-123456, 5).raw(), -12345);
    EXPECT_EQ(Money::fromScaled(kMaxRaw, 30).raw(), 0);
    EXPECT_EQ(m("1,2399").toScaled(2), 123);
    EXPECT_EQ(m("-1,2399").toScaled(2), -123);
    EXPECT_EQ(m("1,5").toScaled(6), 1500000);

    // Raising the scale multiplies the raw value, so kMaxRaw at scale 3 and one unit past the
    // largest whole value overflow; a negative scale is invalid_argument.
    EXPECT_THROW(Money::fromScaled(kMaxRaw, 3), MoneyOverflow);
    EXPECT_THROW(Money::fromScaled(kMaxRaw / 10000 + 1, 0), MoneyOverflow);
    EXPECT_THROW(Money::fromRaw(kMaxRaw).toScaled(5), MoneyOverflow);
    EXPECT_THROW(Money::fromScaled(1, -1), std::invalid_argument);
}

TEST(MoneyConversion, ExtremesOfNumeric18_4RoundTripThroughTextAndScale)
{
    // toPlainString uses a dot and always four decimals, so even -0.0001 and 0.0000 read back
    // identically.
    for (const char *text : {"922337203685477.5807", "-922337203685477.5808", "-0.0001", "0.0000", "-1234.5600"}) {
        SCOPED_TRACE(text);
        const Money money = Money::parse(text);
        EXPECT_EQ(money.toPlainString(), text);
        EXPECT_EQ(Money::fromScaled(money.toScaled(4), 4), money);
    }
    EXPECT_EQ(m("922337203685477.5807").raw(), kMaxRaw);
    EXPECT_EQ(m("-0.0001").raw(), -1);
}

TEST(MoneyConversion, PartsCarryTheSign)
{
    // Units and fraction carry the same sign: -3 and -2000 make -3,20. A full 10000 fraction on
    // the largest units overflows.
    EXPECT_EQ(Money::fromParts(12, 5000), m("12,50"));
    EXPECT_EQ(Money::fromParts(-3, -2000), m("-3,20"));
    EXPECT_EQ(m("-3,20").units(), -3);
    EXPECT_EQ(m("-3,20").fraction(), -2000);
    EXPECT_THROW(Money::fromParts(kMaxRaw / 10000, 10000), MoneyOverflow);
}

TEST(MoneyArithmetic, SumsAreExactAndOverflowIsReported)
{
    // Sums are exact in ten-thousandths, so 0,1 + 0,2 is exactly 0,3, and ten times 0,0001 is
    // 0,001.
    EXPECT_EQ(m("0,1") + m("0,2"), m("0,3"));
    EXPECT_EQ(m("1,10") - m("1,11"), m("-0,01"));
    Money total;
    for (int i = 0; i < 10; ++i)
        total += m("0,0001");
    EXPECT_EQ(total, m("0,001"));

    const Money max = Money::fromRaw(kMaxRaw);
    const Money min = Money::fromRaw(kMinRaw);
    // Negating or taking abs of the minimum overflows because its magnitude is one more than
    // kMaxRaw; negating the maximum fits.
    EXPECT_THROW(max + m("0,0001"), MoneyOverflow);
    EXPECT_THROW(min - m("0,0001"), MoneyOverflow);
    EXPECT_THROW(-min, MoneyOverflow);
    EXPECT_EQ(-max + max, Money());
    EXPECT_THROW(min.abs(), MoneyOverflow);
}

TEST(MoneyArithmetic, ProductsAndQuotientsTruncateTowardZero)
{
    struct Case {
        const char *a;
        const char *b;
        const char *product;
        const char *quotient;
    };
    // Products and quotients keep four decimals cut toward zero: 1 / 3 is 0,3333, and -2 / 3 is
    // -0,6666 rather than -0,6667.
    const std::vector<Case> cases{
        {"0,0825", "1250", "103,125", "0,0000"},
        {"10,313", "0,5", "5,1565", "20,626"},
        {"0,0003", "0,5", "0,0001", "0,0006"},   // 0.00015 cut
        {"-0,0003", "0,5", "-0,0001", "-0,0006"},
        {"1", "3", "3", "0,3333"},
        {"-2", "3", "-6", "-0,6666"},
        {"2", "-3", "-6", "-0,6666"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " and " << c.b);
        EXPECT_EQ(m(c.a) * m(c.b), m(c.product));
        EXPECT_EQ(m(c.a) / m(c.b), m(c.quotient));
    }
    // Integer operands: 1,10 / 4 is exactly 0,275, and 12,3456 × 3 is 37,0368.
    EXPECT_EQ(m("1,10") / 4, m("0,2750"));
    EXPECT_EQ(m("-1") / 3, m("-0,3333"));
    EXPECT_EQ(m("12,3456") * std::int64_t{3}, m("37,0368"));
    // Intermediate beyond 64 bits, result within range.
    EXPECT_EQ(m("900000000000") * m("0,0001"), m("90000000"));
    // A raw of 9×10^15 scaled by 10^4 would be 9×10^19, beyond int64's about 9,22×10^18, yet the
    // quotient 1 fits.
    EXPECT_EQ(m("900000000000") / m("900000000000"), m("1"));
}

TEST(MoneyArithmetic, OverflowAndDivisionByZeroThrow)
{
    // 10^9 × 10^9 is 10^18 units, far past the largest 922337203685477, and 10^12 / 0,0001 is
    // 10^16 units.
    EXPECT_THROW(m("1000000000") * m("1000000000"), MoneyOverflow);
    EXPECT_THROW(m("-1000000000") * m("1000000000"), MoneyOverflow);
    EXPECT_THROW(Money::fromRaw(kMaxRaw) * std::int64_t{2}, MoneyOverflow);
    EXPECT_THROW(m("1000000000000") / m("0,0001"), MoneyOverflow);
    EXPECT_THROW(Money::fromRaw(kMinRaw) / std::int64_t{-1}, MoneyOverflow);
    EXPECT_THROW(m("1") / Money(), MoneyDivisionByZero);
    EXPECT_THROW(m("1") / std::int64_t{0}, MoneyDivisionByZero);
}

TEST(MoneyRounding, HalvesAwayFromZeroAndTruncation)
{
    struct Case {
        const char *value;
        const char *cents;
        const char *truncatedCents;
        const char *units;
    };
    // roundedToCents must equal rounded(2). Halves go away from zero (0,125 becomes 0,13, -2,5
    // becomes -3), truncation goes toward zero, and -0,0049 rounds to plain zero.
    const std::vector<Case> cases{
        {"0,125", "0,13", "0,12", "0"},
        {"-0,125", "-0,13", "-0,12", "0"},
        {"0,1249", "0,12", "0,12", "0"},
        {"-0,1249", "-0,12", "-0,12", "0"},
        {"103,125", "103,13", "103,12", "103"},
        {"2,5", "2,50", "2,50", "3"},
        {"-2,5", "-2,50", "-2,50", "-3"},
        {"0,0050", "0,01", "0,00", "0"},
        {"-0,0049", "0,00", "0,00", "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(m(c.value).roundedToCents(), m(c.cents));
        EXPECT_EQ(m(c.value).rounded(2), m(c.cents));
        EXPECT_EQ(m(c.value).truncated(2), m(c.truncatedCents));
        EXPECT_EQ(m(c.value).rounded(0), m(c.units));
    }
    EXPECT_EQ(m("1,2345").rounded(4), m("1,2345"));
    EXPECT_EQ(m("1,2345").rounded(3), m("1,235"));
    EXPECT_EQ(m("-1,2345").truncated(3), m("-1,234"));
    // More than four digits cannot be asked for.
    EXPECT_THROW(m("1").rounded(5), std::invalid_argument);
}

TEST(MoneyRounding, FloorUnitsLeavesANonNegativeRemainder)
{
    struct Case {
        const char *value;
        const char *floor;
        const char *remainder;
    };
    // floorUnits rounds toward minus infinity, so the remainder is always between 0 and 0,9999:
    // -3,20 gives -4 with 0,80 left, and -0,0001 gives -1 with 0,9999 left.
    const std::vector<Case> cases{
        {"1234,56", "1234", "0,56"},
        {"-3,20", "-4", "0,80"},
        {"-3", "-3", "0"},
        {"0,9999", "0", "0,9999"},
        {"-0,0001", "-1", "0,9999"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        const Money value = m(c.value);
        EXPECT_EQ(value.floorUnits(), m(c.floor));
        EXPECT_EQ(value - value.floorUnits(), m(c.remainder));
    }
    // The floor of the minimum would be -922337203685478 and the rounded maximum 922337203685478,
    // both out of range.
    EXPECT_THROW(Money::fromRaw(kMinRaw).floorUnits(), MoneyOverflow);
    EXPECT_THROW(Money::fromRaw(kMaxRaw).rounded(0), MoneyOverflow);
}

TEST(MoneyWorkedExamples, InvoiceLineWithDiscount)
{
    // Price × quantity rounded to cents, then the discount computed on that
    // rounded amount and rounded itself before it is taken off.
    const Money gross = (m("0,0825") * Money(1250)).roundedToCents();
    EXPECT_EQ(gross, m("103,13"));
    const Money discount = percentOf(gross, Percent(10));
    EXPECT_EQ(discount, m("10,313"));
    EXPECT_EQ(gross - discount.roundedToCents(), m("92,82"));
}

TEST(MoneyWorkedExamples, PercentOfTruncatesBothSteps)
{
    // 250 × 22 / 100 is exactly 55; the negative case is cut toward zero to -0,0110, not -0,0111.
    EXPECT_EQ(percentOf(m("250"), m("22")), m("55"));
    EXPECT_EQ(percentOf(m("0,0333"), m("33,33")), m("0,0110"));  // 0.01109889 cut
    EXPECT_EQ(percentOf(m("-0,0333"), m("33,33")), m("-0,0110"));
}

TEST(MoneyWorkedExamples, InstallmentsSplitWithCentCorrections)
{
    // The installment steps: q = T / n rounded to cents, the last one corrected
    // by +0.01 and then −0.02 while the sum misses the total.
    struct Case {
        const char *total;
        int count;
        const char *each;
        const char *last;
    };
    // Traced: for 100,00 in 3, q is 33,33 and the sum is 99,99, so +0,01 reaches 100,00 and the
    // last is 33,34. For 1,10 in 4, q is 0,28 and the sum is 1,12; +0,01 makes it 1,13, still off,
    // so −0,02 leaves the last at 0,27.
    const std::vector<Case> cases{
        {"1,10", 4, "0,28", "0,27"},
        {"100,00", 3, "33,33", "33,34"},
        {"200,00", 3, "66,67", "66,66"},
        {"100,02", 5, "20,00", "19,99"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.total << " in " << c.count);
        const Money total = m(c.total);
        const Money q = (total / c.count).roundedToCents();
        EXPECT_EQ(q, m(c.each));
        Money last = q;
        // Captures last by reference, so each call sees the latest correction.
        const auto sum = [&] { return q * std::int64_t{c.count - 1} + last; };
        if (sum() != total)
            last += m("0,01");
        if (sum() != total)
            last -= m("0,02");
        EXPECT_EQ(last, m(c.last));
    }
}
