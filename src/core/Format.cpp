/*
 * Turns Money values into Italian display text. formatMoney picks a formatter by the shape of the
 * pattern: the empty pattern gives the shortest form, a pattern with a % conversion goes to the
 * printf formatter, and anything else is read as FormatFloat sections. Every path first takes the
 * rounded magnitude of the value as an unsigned 128-bit count of ten-thousandths, builds the
 * digits from it and adds the sign last, so negative values round exactly like positive ones.
 */
#include "core/Format.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace versatio {

namespace {

// __extension__: 128-bit integers are a GCC/Clang extension, used deliberately.
__extension__ typedef unsigned __int128 UWide;

constexpr char kDecimalSeparator = ',';
constexpr char kThousandsSeparator = '.';

// Magnitude of an amount rounded half away from zero to `decimals` (0..4),
// as a count of ten-thousandths; 128 bits so that rounding at the int64 edge
// cannot overflow.
UWide roundedMagnitude(Money value, int decimals)
{
    const std::int64_t raw = value.raw();
    // Negating through uint64 keeps even the most negative int64 representable, where negating the
    // int64 itself would overflow.
    const UWide magnitude = raw < 0 ? UWide{0 - static_cast<std::uint64_t>(raw)} : UWide{static_cast<std::uint64_t>(raw)};
    UWide unit = 1;
    // unit is one step at the wanted decimals: 1000 for one decimal, and 1 for four or more, where
    // nothing is rounded.
    for (int i = decimals; i < 4; ++i)
        unit *= 10;
    UWide quotient = magnitude / unit;
    // Halves round up in magnitude, which is away from zero for either sign. Raw 123456 (12,3456)
    // at two decimals has unit 100, quotient 1234 and remainder 56; 112 >= 100 makes it 1235,
    // returned as 123500.
    if ((magnitude % unit) * 2 >= unit)
        ++quotient;
    return quotient * unit;
}

std::string toDecimalString(UWide n)
{
    if (n == 0)
        return "0";
    std::string digits;
    while (n != 0) {
        // The conversion is written out here because the standard library offers none for 128-bit
        // integers; digits come out lowest first and are inserted at the front.
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(n % 10)));
        n /= 10;
    }
    return digits;
}

std::string grouped(const std::string &digits)
{
    std::string out;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A separator goes before every digit that has a multiple of three digits after it, so
        // "1234567" becomes "1.234.567".
        if (i != 0 && (n - i) % 3 == 0)
            out += kThousandsSeparator;
        out += digits[i];
    }
    return out;
}

// The four decimals of a rounded magnitude, padded or cut to `count` digits.
std::string fractionDigits(UWide magnitude, int count)
{
    std::string four = toDecimalString(magnitude % Money::kScale);
    // Restores leading zeros lost in the conversion: a remainder of 500 becomes "0500", so two
    // decimals read "05" and not "50".
    four.insert(0, 4 - four.size(), '0');
    // Cutting is exact because the magnitude was already rounded to that many decimals; past four,
    // zeros are appended, giving "050000" for six.
    if (count <= 4)
        return four.substr(0, static_cast<std::size_t>(count));
    return four + std::string(static_cast<std::size_t>(count - 4), '0');
}

std::string shortest(Money value)
{
    const UWide magnitude = roundedMagnitude(value, 4);
    std::string text = toDecimalString(magnitude / Money::kScale);
    std::string fraction = fractionDigits(magnitude, 4);
    // Every trailing zero goes, and the comma with them when none is left, so 3,0000 becomes "3".
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    if (!fraction.empty())
        text += kDecimalSeparator + fraction;
    // At four decimals nothing is rounded, so a negative value always has a nonzero magnitude and
    // never prints as "-0".
    return (value.isNegative() ? "-" : "") + text;
}

// ---- printf-style ----------------------------------------------------------

bool isPrintfPattern(std::string_view pattern)
{
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%')
            continue;
        std::size_t j = i + 1;
        // "%%" alone is enough to count as printf, while "0.00 %", with no letter after its %,
        // stays a FormatFloat pattern.
        if (j < pattern.size() && pattern[j] == '%')
            return true;
        while (j < pattern.size() && (pattern[j] == '-' || pattern[j] == '.' || (pattern[j] >= '0' && pattern[j] <= '9')))
            ++j;
        // Any conversion letter marks a printf pattern; only %f is then accepted.
        if (j < pattern.size() && ((pattern[j] >= 'a' && pattern[j] <= 'z') || (pattern[j] >= 'A' && pattern[j] <= 'Z')))
            return true;
    }
    return false;
}

std::string formatPrintf(Money value, std::string_view pattern)
{
    std::string out;
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i++];
        if (c != '%') {
            out += c;
            continue;
        }
        if (i < pattern.size() && pattern[i] == '%') {
            out += '%';
            ++i;
            continue;
        }
        bool leftAlign = false;
        bool zeroPad = false;
        // Flags may repeat and come in any order; when both are present, the left-align branch
        // below is taken before zero padding.
        while (i < pattern.size() && (pattern[i] == '-' || pattern[i] == '0')) {
            (pattern[i] == '-' ? leftAlign : zeroPad) = true;
            ++i;
        }
        std::size_t width = 0;
        while (i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9')
            width = width * 10 + static_cast<std::size_t>(pattern[i++] - '0');
        // With no precision there are six decimals, as in C printf; a '.' with no digits means
        // none, and the comma is dropped too.
        int precision = 6;
        if (i < pattern.size() && pattern[i] == '.') {
            ++i;
            precision = 0;
            while (i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9')
                precision = precision * 10 + (pattern[i++] - '0');
        }
        // Any conversion other than f, including one cut off at the end of the pattern, throws
        // with the whole pattern in the message.
        if (i >= pattern.size() || pattern[i] != 'f')
            throw std::invalid_argument("Formato non supportato: " + std::string(pattern));
        ++i;

        // Each conversion formats the same value; rounding stops at four decimals and
        // fractionDigits zero-fills the rest.
        const UWide magnitude = roundedMagnitude(value, precision < 4 ? precision : 4);
        std::string digits = toDecimalString(magnitude / Money::kScale);
        if (precision > 0)
            digits += kDecimalSeparator + fractionDigits(magnitude, precision);
        // The sign is judged on the rounded magnitude, so -0,004 with "%.2f" prints "0,00".
        const std::string sign = value.isNegative() && magnitude != 0 ? "-" : "";
        std::string field;
        // The width counts sign and digits: with "%08.2f", -3,5 gives "-0003,50", the zeros
        // following the sign; '-' pads on the right, and otherwise spaces pad on the left.
        if (sign.size() + digits.size() >= width)
            field = sign + digits;
        else if (leftAlign)
            field = sign + digits + std::string(width - sign.size() - digits.size(), ' ');
        else if (zeroPad)
            field = sign + std::string(width - sign.size() - digits.size(), '0') + digits;
        else
            field = std::string(width - sign.size() - digits.size(), ' ') + sign + digits;
        out += field;
    }
    return out;
}

// ---- FormatFloat-style ------------------------------------------------------

struct Section {
    std::string prefix;
    // Once the suffix starts, any later 0, #, ',' or '.' is copied as text.
    std::string suffix;
    // The count of '0' before the point: integer digits that are always shown.
    int minIntegerDigits = 0;
    bool thousands = false;
    // The position of the last '0' after the point, i.e. the decimals always shown; "0.00##" gives
    // 2 here and 4 in maxDecimals.
    int minDecimals = 0;
    int maxDecimals = 0;
};

std::vector<std::string_view> splitSections(std::string_view pattern)
{
    std::vector<std::string_view> sections;
    char quote = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // A ';' inside quotes is text and not a separator; a quote that is never closed keeps the
        // rest of the pattern in the last section.
        if (quote != 0) {
            if (c == quote)
                quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            sections.push_back(pattern.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(pattern.substr(start));
    // Empty sections are kept, so that formatFloat can tell that "0.00;;'zero'" has no negative
    // section but does have a zero one.
    if (sections.size() > 3)
        throw std::invalid_argument("Formato non supportato: " + std::string(pattern));
    return sections;
}

Section parseSection(std::string_view text)
{
    Section section;
    enum class Where { Prefix, Digits, Suffix } where = Where::Prefix;
    bool inFraction = false;
    char quote = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        std::string &literal = where == Where::Prefix ? section.prefix : section.suffix;
        if (quote != 0) {
            if (c == quote)
                quote = 0;
            else
                literal += c;
            continue;
        }
        const bool formatChar = c == '0' || c == '#' || c == '.' || c == ',';
        // Format characters count only until the suffix starts, so in "0.00 €" the blank begins
        // the suffix.
        if (formatChar && where != Where::Suffix) {
            where = Where::Digits;
            if (c == '.') {
                inFraction = true;
            } else if (c == ',') {
                // Any comma before the point turns grouping on, wherever it stands; a comma after
                // the point is ignored.
                if (!inFraction)
                    section.thousands = true;
            } else if (inFraction) {
                ++section.maxDecimals;
                if (c == '0')
                    section.minDecimals = section.maxDecimals;
            } else if (c == '0') {
                ++section.minIntegerDigits;
            }
            continue;
        }
        // The first ordinary character after the digits switches to the suffix; a quote there
        // opens quoted suffix text.
        if (where == Where::Digits)
            where = Where::Suffix;
        std::string &target = where == Where::Prefix ? section.prefix : section.suffix;
        if (c == '\'' || c == '"')
            quote = c;
        else
            target += c;
    }
    return section;
}

std::string formatSection(const Section &section, UWide magnitude, bool minus)
{
    std::string integer;
    const UWide units = magnitude / Money::kScale;
    // With no '0' in the integer part, a zero integer is left out, so "#.##" shows 0,5 as ",5";
    // padding zeros are added before grouping and are grouped too.
    if (units != 0 || section.minIntegerDigits > 0) {
        integer = units != 0 ? toDecimalString(units) : std::string();
        if (integer.size() < static_cast<std::size_t>(section.minIntegerDigits))
            integer.insert(0, static_cast<std::size_t>(section.minIntegerDigits) - integer.size(), '0');
        if (section.thousands)
            integer = grouped(integer);
    }
    std::string fraction = fractionDigits(magnitude, section.maxDecimals);
    // Trailing zeros go only down to minDecimals: with kRatePattern, 0,1080 gives "1080", trimmed
    // to "108".
    while (fraction.size() > static_cast<std::size_t>(section.minDecimals) && fraction.back() == '0')
        fraction.pop_back();
    // The minus comes before even the prefix, so -5 with "€ 0.00" gives "-€ 5,00".
    std::string out = minus ? "-" : "";
    out += section.prefix;
    out += integer;
    if (!fraction.empty())
        out += kDecimalSeparator + fraction;
    out += section.suffix;
    return out;
}

std::string formatFloat(Money value, std::string_view pattern)
{
    const std::vector<std::string_view> sections = splitSections(pattern);
    // The negative section is used only when it is present and not empty; any minus sign in it is
    // its own literal text.
    const bool negativeSection = value.isNegative() && sections.size() >= 2 && !sections[1].empty();
    Section section = parseSection(negativeSection ? sections[1] : sections[0]);
    UWide magnitude = roundedMagnitude(value, section.maxDecimals < 4 ? section.maxDecimals : 4);
    // The zero section applies when the value rounds to zero under the section first chosen, so
    // 0,004 with "0.00;;'zero'" shows "zero"; the zero section's own decimals play no part in the
    // rounding.
    if (magnitude == 0 && sections.size() == 3 && !sections[2].empty()) {
        section = parseSection(sections[2]);
        magnitude = 0;
    }
    // The negative section carries its own sign; a value that rounds to zero has none.
    const bool minus = value.isNegative() && !negativeSection && magnitude != 0;
    return formatSection(section, magnitude, minus);
}

} // namespace

QString formatMoney(Money value, std::string_view pattern)
{
    if (pattern.empty())
        return QString::fromStdString(shortest(value));
    if (isPrintfPattern(pattern))
        return QString::fromStdString(formatPrintf(value, pattern));
    return QString::fromStdString(formatFloat(value, pattern));
}

QString formatAmount(Money value)
{
    return formatMoney(value, "###,###,##0.00");
}

QString formatRate(Money value)
{
    return formatMoney(value, kRatePattern);
}

QString formatShortest(Money value)
{
    // Gives the same result as formatMoney with an empty pattern.
    return QString::fromStdString(shortest(value));
}

} // namespace versatio
