/*
 * Formats and reads dates in the conventions of the masked date fields. formatDate walks its
 * pattern once, copying quoted text and ordinary characters, and turns each run of d, m or y
 * letters into a number or an Italian name taken from the tables. parseItalianDate splits the
 * typed text on '/', cleans each part with digitsOf and leaves it to QDate to reject impossible
 * days.
 */
#include "core/Dates.h"

#include <QStringList>

#include <array>

namespace versatio {

namespace {

constexpr int kTwoDigitYearPivot = 80;

const std::array<const char *, 12> kShortMonths{"gen", "feb", "mar", "apr", "mag", "giu",
                                                "lug", "ago", "set", "ott", "nov", "dic"};
const std::array<const char *, 12> kLongMonths{"gennaio", "febbraio", "marzo",     "aprile",
                                               "maggio",  "giugno",   "luglio",    "agosto",
                                               "settembre", "ottobre", "novembre", "dicembre"};
// Indexed by QDate::dayOfWeek() - 1 (Monday first).
const std::array<const char *, 7> kShortDays{"lun", "mar", "mer", "gio", "ven", "sab", "dom"};
const std::array<const char *, 7> kLongDays{"lunedì", "martedì", "mercoledì", "giovedì",
                                            "venerdì", "sabato", "domenica"};

QString twoDigits(int n)
{
    // Pads to at least two digits; larger numbers are kept whole.
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// The digits of one part of a typed date, without the blanks around them.
std::optional<QString> digitsOf(QString part)
{
    // Only blanks and mask underscores at the edges are dropped; one between digits, as in "1 2",
    // makes the part fail the digit test below.
    while (!part.isEmpty() && (part.front() == u' ' || part.front() == u'_'))
        part.remove(0, 1);
    while (!part.isEmpty() && (part.back() == u' ' || part.back() == u'_'))
        part.chop(1);
    if (part.isEmpty())
        return std::nullopt;
    for (QChar c : part)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    return part;
}

} // namespace

QString formatDate(QDate date)
{
    return formatDate(date, "dd/mm/yyyy");
}

QString formatDate(QDate date, std::string_view pattern)
{
    if (!date.isValid())
        return {};
    std::string out;
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        // A quote copies everything up to its match without interpreting it; a quote that is never
        // closed copies the rest of the pattern.
        if (c == '\'' || c == '"') {
            const std::size_t close = pattern.find(c, i + 1);
            const std::size_t end = close == std::string_view::npos ? pattern.size() : close;
            out.append(pattern.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        // Letters match in either case, and any other character, including the bytes of a
        // non-ASCII UTF-8 character, is copied as it is.
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != 'd' && lower != 'm' && lower != 'y') {
            out += c;
            ++i;
            continue;
        }
        // The run length picks the form: one letter gives no padding, two give zero padding, three
        // give the short name and four or more the long name. A run may mix cases, as in "Dd".
        std::size_t run = 1;
        while (i + run < pattern.size() && (pattern[i + run] == lower || pattern[i + run] == lower - 'a' + 'A'))
            ++run;
        i += run;
        QString piece;
        if (lower == 'd') {
            const int weekday = date.dayOfWeek() - 1;
            piece = run == 1   ? QString::number(date.day())
                    : run == 2 ? twoDigits(date.day())
                    : run == 3 ? QString::fromUtf8(kShortDays[static_cast<std::size_t>(weekday)])
                               : QString::fromUtf8(kLongDays[static_cast<std::size_t>(weekday)]);
        } else if (lower == 'm') {
            const auto month = static_cast<std::size_t>(date.month() - 1);
            piece = run == 1   ? QString::number(date.month())
                    : run == 2 ? twoDigits(date.month())
                    : run == 3 ? QString::fromUtf8(kShortMonths[month])
                               : QString::fromUtf8(kLongMonths[month]);
        } else {
            // One or two y give the last two digits, so 1999 gives "99"; three or more give the
            // year padded to four digits, so year 7 gives "0007".
            piece = run <= 2 ? twoDigits(date.year() % 100) : QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
        }
        // Each piece goes through UTF-8, so the accented day names survive the round trip through
        // std::string.
        out += piece.toStdString();
    }
    return QString::fromStdString(out);
}

int expandTwoDigitYear(int twoDigitYear)
{
    return twoDigitYear < kTwoDigitYearPivot ? 2000 + twoDigitYear : 1900 + twoDigitYear;
}

std::optional<QDate> parseItalianDate(const QString &text)
{
    // Exactly three parts are needed; extra text such as a time after the year is not a digit, so
    // it fails in digitsOf.
    const QStringList parts = text.trimmed().split(u'/');
    if (parts.size() != 3)
        return std::nullopt;
    const std::optional<QString> day = digitsOf(parts[0]);
    const std::optional<QString> month = digitsOf(parts[1]);
    const std::optional<QString> year = digitsOf(parts[2]);
    // A three-digit year is refused rather than read; a day or month of one digit is allowed.
    if (!day || !month || !year || day->size() > 2 || month->size() > 2 || (year->size() != 2 && year->size() != 4))
        return std::nullopt;
    const int fullYear = year->size() == 2 ? expandTwoDigitYear(year->toInt()) : year->toInt();
    // The date is built first and tested afterwards, so month 13, or day 31 in a 30-day month, is
    // rejected here.
    const QDate date(fullYear, month->toInt(), day->toInt());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

bool isUntypedDate(const QString &masked)
{
    // Any digit means someone typed; an empty text counts as untyped.
    for (const QChar c : masked)
        if (c.isDigit())
            return false;
    return true;
}

YearRange yearRange(int year)
{
    // next is exclusive, so the range reaches 31 December whatever the length of the year.
    return {QDate(year, 1, 1), QDate(year + 1, 1, 1)};
}

} // namespace versatio
