/*
 * Implements Money's checked fixed-point arithmetic on a raw count of ten-thousandths. Each
 * operation widens the raw values to 128 bits, computes there, and passes the result through
 * narrow, which throws MoneyOverflow instead of wrapping. parse turns typed text into that raw
 * count, deciding whether a dot is a thousands separator or a decimal point, and tryParse turns
 * its MoneyParseError into an empty optional. The rounding helpers derive a unit of 10^(4 -
 * decimals) raw steps and adjust the truncated quotient.
 */
#include "core/Money.h"

#include <limits>

namespace versatio {

namespace {

// __extension__: 128-bit integers are a GCC/Clang extension, used deliberately.
__extension__ typedef __int128 Wide;

// The int64 limits that narrow and parse check wide results against.
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// Every result goes through here: a value outside int64 is an error, never wrapped.
std::int64_t narrow(Wide value, const char *operation)
{
    if (value < kMin || value > kMax)
        throw MoneyOverflow(std::string("Importo fuori dall'intervallo consentito (") + operation + ")");
    return static_cast<std::int64_t>(value);
}

// 10^exponent in 128 bits; exponent up to 38 fits.
Wide powerOfTen(int exponent)
{
    // Callers here pass exponents from 0 to 19 only, because fromScaled and toScaled cap scale - 4
    // at 19 and the rest use 4 - decimals, so the loop stays within Wide.
    Wide result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= 10;
    return result;
}

void checkDecimals(int decimals)
{
    // Keeping decimals in 0..4 keeps the unit 10^(4 - decimals) between 1 and 10000, so it fits an
    // int64 and is never zero.
    if (decimals < 0 || decimals > 4)
        throw std::invalid_argument("Numero di decimali non valido: " + std::to_string(decimals));
}

[[noreturn]] void parseFailure(std::string_view text)
{
    throw MoneyParseError("Valore non valido: " + std::string(text));
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool allDigits(std::string_view s)
{
    for (char c : s)
        if (!isDigit(c))
            return false;
    return true;
}

// Integer part written with dots as thousands separators: a leading group of
// one to three digits, then groups of exactly three.
bool validGrouping(std::string_view s)
{
    // "1.234.567" splits into 1, 234 and 567 and passes; "1234.567" fails on a first group of
    // four, and "1..234" or a trailing dot fails on an empty group.
    std::size_t start = 0;
    bool first = true;
    while (true) {
        const std::size_t dot = s.find('.', start);
        const std::string_view group = s.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (!allDigits(group) || group.empty())
            return false;
        if (first ? group.size() > 3 : group.size() != 3)
            return false;
        first = false;
        if (dot == std::string_view::npos)
            return true;
        start = dot + 1;
    }
}

std::string_view trimmed(std::string_view s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

} // namespace

Money Money::fromParts(std::int64_t units, std::int64_t tenThousandths)
{
    // Each part must carry the sign: fromParts(-3, -2000) gives -30000 - 2000 = -32000 raw, while
    // fromParts(-3, 2000) would give -2.80.
    return fromRaw(narrow(Wide{units} * kScale + tenThousandths, "fromParts"));
}

Money Money::fromScaled(std::int64_t value, int scale)
{
    if (scale < 0)
        throw std::invalid_argument("Scala negativa: " + std::to_string(scale));
    // Fewer decimals scale up exactly: fromScaled(12345, 2) is 12345 × 100 = 1234500 raw, which is
    // 123.45.
    if (scale <= 4)
        return fromRaw(narrow(Wide{value} * powerOfTen(4 - scale), "fromScaled"));
    // Beyond 10^19 every int64 truncates to zero; keep pow10 within 128 bits.
    if (scale - 4 > 19)
        return Money();
    // More decimals divide down, truncating toward zero: fromScaled(1234567, 6) is 1234567 / 100 =
    // 12345 raw, which is 1.2345. Dividing only shrinks the magnitude, so no narrow is needed.
    return fromRaw(static_cast<std::int64_t>(Wide{value} / powerOfTen(scale - 4)));
}

std::int64_t Money::toScaled(int scale) const
{
    if (scale < 0)
        throw std::invalid_argument("Scala negativa: " + std::to_string(scale));
    if (scale <= 4)
        return static_cast<std::int64_t>(Wide{m_raw} / powerOfTen(4 - scale));
    // A multiplier above 10^19 overflows int64 for any nonzero amount, so only zero gets through.
    if (scale - 4 > 19) {
        if (m_raw == 0)
            return 0;
        throw MoneyOverflow("Importo fuori dall'intervallo consentito (toScaled)");
    }
    return narrow(Wide{m_raw} * powerOfTen(scale - 4), "toScaled");
}

Money Money::parse(std::string_view text)
{
    std::string_view s = trimmed(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty())
        parseFailure(text);

    std::string_view integerPart;
    std::string_view fractionPart;
    bool grouped = false;
    // A comma settles the question: it is the decimal point, and any dot before it must be a
    // thousands separator.
    const std::size_t comma = s.find(',');
    if (comma != std::string_view::npos) {
        integerPart = s.substr(0, comma);
        fractionPart = s.substr(comma + 1);
        if (fractionPart.empty())
            parseFailure(text);
        grouped = integerPart.find('.') != std::string_view::npos;
    } else {
        const std::size_t dot = s.find('.');
        const bool oneDot = dot != std::string_view::npos && s.find('.', dot + 1) == std::string_view::npos;
        // Without a comma, a single dot is the decimal point unless exactly three digits follow
        // it. "12.50" and "0.0825" take this branch and "1.234" does not; several dots always fall
        // through as grouping.
        if (oneDot && s.size() - dot - 1 != 3) {
            integerPart = s.substr(0, dot);
            fractionPart = s.substr(dot + 1);
            if (fractionPart.empty())
                parseFailure(text);
        } else {
            integerPart = s;
            grouped = dot != std::string_view::npos;
        }
    }

    // Grouped text is checked group by group, and ungrouped text must be pure digits. This also
    // rejects a dot after the comma ("1,2.3") and stray characters such as a currency sign.
    if (grouped ? !validGrouping(integerPart) : !allDigits(integerPart))
        parseFailure(text);
    if (!allDigits(fractionPart) || fractionPart.size() > 4)
        parseFailure(text);
    if (integerPart.empty() && fractionPart.empty())
        parseFailure(text);

    // Accumulate the magnitude in 128 bits so that the int64 minimum still parses.
    Wide magnitude = 0;
    for (char c : integerPart) {
        if (c == '.')
            continue;
        magnitude = magnitude * 10 + (c - '0');
        // Stopping at kMax + 1 bounds the loop, so the later × 10000 cannot leave 128 bits; the
        // exact range check waits until the sign is applied.
        if (magnitude > Wide{kMax} + 1)
            parseFailure(text);
    }
    magnitude *= kScale;
    Wide fraction = 0;
    for (char c : fractionPart)
        fraction = fraction * 10 + (c - '0');
    // Short fractions are padded to four places: "12,5" gives a fraction of 5 × 10^3 = 5000, so
    // 125000 raw.
    magnitude += fraction * powerOfTen(4 - static_cast<int>(fractionPart.size()));

    const Wide value = negative ? -magnitude : magnitude;
    // Only here is the int64 minimum told apart from an overflow: its magnitude exceeds kMax by
    // one and fits only once negated.
    if (value < kMin || value > kMax)
        parseFailure(text);
    return fromRaw(static_cast<std::int64_t>(value));
}

std::optional<Money> Money::tryParse(std::string_view text)
{
    try {
        return parse(text);
    } catch (const MoneyParseError &) {
        return std::nullopt;
    }
}

Money Money::operator+(Money other) const
{
    return fromRaw(narrow(Wide{m_raw} + other.m_raw, "somma"));
}

Money Money::operator-(Money other) const
{
    return fromRaw(narrow(Wide{m_raw} - other.m_raw, "differenza"));
}

Money Money::operator-() const
{
    return fromRaw(narrow(-Wide{m_raw}, "cambio di segno"));
}

Money Money::operator*(Money other) const
{
    // C++ integer division truncates toward zero, which is the rule for products.
    return fromRaw(narrow(Wide{m_raw} * other.m_raw / kScale, "prodotto"));
}

Money Money::operator*(std::int64_t factor) const
{
    return fromRaw(narrow(Wide{m_raw} * factor, "prodotto"));
}

Money Money::operator/(Money other) const
{
    if (other.m_raw == 0)
        throw MoneyDivisionByZero("Divisione per zero");
    // 1 / 3 is 10000 × 10000 / 30000 = 3333 raw, which is 0.3333; the rest is truncated.
    return fromRaw(narrow(Wide{m_raw} * kScale / other.m_raw, "quoziente"));
}

Money Money::operator/(std::int64_t divisor) const
{
    if (divisor == 0)
        throw MoneyDivisionByZero("Divisione per zero");
    // int64 minimum / -1 does not fit: computed wide and checked.
    return fromRaw(narrow(Wide{m_raw} / divisor, "quoziente"));
}

Money Money::rounded(int decimals) const
{
    checkDecimals(decimals);
    // With decimals 2 the unit is 100 raw. 0.125 is 1250: the quotient is 12 and the remainder 50,
    // and twice the remainder (100) reaches the unit, so the result is 13 × 100 = 1300, which is
    // 0.13. For -1250 the remainder is -50 and the step goes to -13.
    const std::int64_t unit = static_cast<std::int64_t>(powerOfTen(4 - decimals));
    Wide quotient = m_raw / unit;
    const std::int64_t remainder = m_raw % unit;
    // Doubling the remainder avoids a fractional half, and the absolute value makes the test the
    // same for both signs.
    const std::int64_t twice = 2 * (remainder < 0 ? -remainder : remainder);
    if (twice >= unit)
        quotient += m_raw < 0 ? -1 : 1;
    return fromRaw(narrow(quotient * unit, "arrotondamento"));
}

Money Money::roundedToCents() const
{
    return rounded(2);
}

Money Money::truncated(int decimals) const
{
    checkDecimals(decimals);
    const std::int64_t unit = static_cast<std::int64_t>(powerOfTen(4 - decimals));
    // Truncation only shrinks the magnitude, so the result always fits and skips narrow.
    return fromRaw(m_raw / unit * unit);
}

Money Money::floorUnits() const
{
    // Division truncates toward zero, so a negative remainder means one more step down: -3.20 is
    // -32000, the quotient is -3 and the remainder -2000, giving -4.
    Wide quotient = m_raw / kScale;
    if (m_raw % kScale < 0)
        --quotient;
    return fromRaw(narrow(quotient * kScale, "parte intera"));
}

std::string Money::toPlainString() const
{
    // Magnitude as unsigned so that the int64 minimum prints correctly.
    const std::uint64_t magnitude = m_raw < 0 ? 0 - static_cast<std::uint64_t>(m_raw) : static_cast<std::uint64_t>(m_raw);
    std::string fraction = std::to_string(magnitude % kScale);
    // The fraction is left-padded to four digits, so raw 5 prints as 0.0005, not 0.5.
    fraction.insert(0, 4 - fraction.size(), '0');
    return (m_raw < 0 ? "-" : "") + std::to_string(magnitude / kScale) + "." + fraction;
}

Money percentOf(Money amount, Percent percent)
{
    // 200 at 10 %: multiplying the two Money values gives raw 2000000 × 100000 / 10000 = 2000, and
    // / 100 gives 20.00.
    return amount * percent / 100;
}

} // namespace versatio
