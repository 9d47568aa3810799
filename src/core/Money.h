#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace versatio {

// Raised when an amount does not fit the fixed-point range: never wrap silently.
class MoneyOverflow : public std::overflow_error {
public:
    using std::overflow_error::overflow_error;
};

// Raised on a division by zero amount or integer.
class MoneyDivisionByZero : public std::domain_error {
public:
    using std::domain_error::domain_error;
};

// Raised when typed text is not an amount ("12,5x"); never read as 0.
class MoneyParseError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Signed fixed-point amount with four decimals, stored as a count of
// ten-thousandths (the database's NUMERIC(18,4)). Percentages (NUMERIC(9,2))
// enter arithmetic as Money values too: 10 % is Money(10).
class Money {
public:
    static constexpr std::int64_t kScale = 10000;

    constexpr Money() = default;
    // Whole units: Money(12) is 12.0000.
    constexpr explicit Money(int units) : m_raw(std::int64_t{units} * kScale) {}

    static constexpr Money fromRaw(std::int64_t raw)
    {
        Money m;
        m.m_raw = raw;
        return m;
    }
    // Units and ten-thousandths, e.g. fromParts(12, 5000) == 12.50; the sign of
    // a negative amount goes on both parts: fromParts(-3, -2000) == -3.20.
    static Money fromParts(std::int64_t units, std::int64_t tenThousandths);
    // A value with `scale` decimals (a database NUMERIC with scale -s), converted
    // exactly; more than four decimals are truncated toward zero.
    static Money fromScaled(std::int64_t value, int scale);
    // Parses what users type in an Italian office: "12,50", "1.234,56",
    // "12.50", "-3", "+5", " 1.234 "; "€ 1.000" is not accepted. Throws
    // MoneyParseError with an Italian message. Rules, after trimming blanks and
    // an optional sign:
    //  - with a comma: the comma is the decimal point (1 to 4 decimals) and
    //    dots are thousands separators in groups of three ("1.234,56");
    //  - no comma, several dots: all thousands separators ("1.234.567");
    //  - no comma, one dot followed by exactly three digits: thousands
    //    separator ("1.234" is 1234);
    //  - no comma, one dot followed by 1, 2 or 4 digits: decimal point
    //    ("12.50", "0.0825").
    // More than four decimals are refused rather than silently cut.
    static Money parse(std::string_view text);
    static std::optional<Money> tryParse(std::string_view text);

    constexpr std::int64_t raw() const { return m_raw; }
    // The value with `scale` decimals (for a database NUMERIC(p, scale)),
    // truncating toward zero when scale < 4; throws on overflow.
    std::int64_t toScaled(int scale) const;

    constexpr bool isZero() const { return m_raw == 0; }
    constexpr bool isNegative() const { return m_raw < 0; }

    // Exact; throw MoneyOverflow when the result leaves the int64 range.
    Money operator+(Money other) const;
    Money operator-(Money other) const;
    Money operator-() const;
    Money &operator+=(Money other) { return *this = *this + other; }
    Money &operator-=(Money other) { return *this = *this - other; }

    // (a * b) / 10000 truncated toward zero, computed in 128 bits.
    Money operator*(Money other) const;
    Money operator*(std::int64_t factor) const;
    // (a * 10000) / b truncated toward zero, computed in 128 bits.
    Money operator/(Money other) const;
    // Quotient by an integer, truncated toward zero (1.10 / 4 == 0.2750).
    Money operator/(std::int64_t divisor) const;

    // Rounded to cents, halves away from zero: 0.125 -> 0.13, -0.125 -> -0.13.
    Money roundedToCents() const;
    // Rounded to `decimals` (0..4) decimals, halves away from zero.
    Money rounded(int decimals) const;
    // Truncated toward zero to `decimals` decimals.
    Money truncated(int decimals) const;
    // Whole units as the floor: 1234.56 -> 1234, -3.20 -> -4.
    Money floorUnits() const;
    Money abs() const { return m_raw < 0 ? -*this : *this; }

    // Whole-units part and ten-thousandths part (both carry the sign).
    constexpr std::int64_t units() const { return m_raw / kScale; }
    constexpr std::int64_t fraction() const { return m_raw % kScale; }

    // Plain text with a dot and exactly four decimals: "-1234.5600". For SQL
    // logs and storage in text form, never for display.
    std::string toPlainString() const;

    // Spelled out rather than <=>: Qt's moc cannot parse <compare> in headers it reads.
    constexpr bool operator==(const Money &o) const { return m_raw == o.m_raw; }
    constexpr bool operator!=(const Money &o) const { return m_raw != o.m_raw; }
    constexpr bool operator<(const Money &o) const { return m_raw < o.m_raw; }
    constexpr bool operator<=(const Money &o) const { return m_raw <= o.m_raw; }
    constexpr bool operator>(const Money &o) const { return m_raw > o.m_raw; }
    constexpr bool operator>=(const Money &o) const { return m_raw >= o.m_raw; }

private:
    std::int64_t m_raw = 0;
};

// Percentages (NUMERIC(9,2)) are plain Money values: 10 % is Money(10).
using Percent = Money;

// amount × percent / 100, both steps truncated toward zero to four decimals.
Money percentOf(Money amount, Percent percent);

inline constexpr Money operator""_eur(unsigned long long units)
{
    return Money::fromRaw(static_cast<std::int64_t>(units) * Money::kScale);
}

} // namespace versatio
