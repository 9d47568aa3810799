/*
 * Tests the date helpers: formatDate with patterns built from d, m and y letters and quoted
 * literal text, with Italian day and month names; expandTwoDigitYear's window; parseItalianDate
 * over typed text; and that a formatted date parses back to itself.
 */
#include "core/Dates.h"

#include <gtest/gtest.h>

#include <vector>

using namespace versatio;

TEST(Dates, FormatsWithPatterns)
{
    // Day 5 and month 3 differ, so a swapped pattern such as mm/dd shows up as 03/05.
    const QDate date(2026, 3, 5); // a Thursday
    struct Case {
        const char *pattern;
        const char *expected;
    };
    // Lowercase m is the month here; uppercase MM and YYYY read like their lowercase forms, and
    // quoted text is copied as is.
    const std::vector<Case> cases{
        {"dd/mm/yyyy", "05/03/2026"},
        {"dd/mm/yy", "05/03/26"},
        {"d/m/yyyy", "5/3/2026"},
        {"dd mmm yyyy", "05 mar 2026"},
        {"dddd d mmmm yyyy", "giovedì 5 marzo 2026"},
        {"ddd", "gio"},
        {"mm/dd/yyyy", "03/05/2026"},
        {"'Roma, 'dd/MM/YYYY", "Roma, 05/03/2026"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(formatDate(date, c.pattern), QString::fromUtf8(c.expected));
    }
    // With no pattern the output is dd/mm/yyyy.
    EXPECT_EQ(formatDate(date), QStringLiteral("05/03/2026"));
    EXPECT_EQ(formatDate(QDate(2026, 12, 31), "dd mmm yyyy"), QStringLiteral("31 dic 2026"));
    EXPECT_EQ(formatDate(QDate(2027, 1, 3), "dddd"), QStringLiteral("domenica"));
    // An invalid QDate formats as an empty string.
    EXPECT_TRUE(formatDate(QDate()).isEmpty());
}

// Years 0 to 79 go to the 2000s and 80 to 99 to the 1900s, so 79 gives 2079 and 80 gives 1980.
TEST(Dates, TwoDigitYearsPivotAtEighty)
{
    EXPECT_EQ(expandTwoDigitYear(0), 2000);
    EXPECT_EQ(expandTwoDigitYear(26), 2026);
    EXPECT_EQ(expandTwoDigitYear(79), 2079);
    EXPECT_EQ(expandTwoDigitYear(80), 1980);
    EXPECT_EQ(expandTwoDigitYear(99), 1999);
}

TEST(Dates, ParsesTypedDates)
{
    struct Case {
        const char *text;
        QDate expected;
    };
    // Two- or four-digit years, one- or two-digit day and month, a blank or underscore padding a
    // field, and outer blanks are all accepted; 29/02/24 is valid because 2024 is a leap year.
    const std::vector<Case> cases{
        {"31/12/26", QDate(2026, 12, 31)},
        {"01/01/00", QDate(2000, 1, 1)},
        {"15/06/85", QDate(1985, 6, 15)},
        {"29/02/24", QDate(2024, 2, 29)},
        {"31/12/2026", QDate(2026, 12, 31)},
        {"15/06/1985", QDate(1985, 6, 15)},
        {"1/2/26", QDate(2026, 2, 1)},
        {" 1/ 2/26", QDate(2026, 2, 1)},
        {"1_/2_/26", QDate(2026, 2, 1)},
        {"  05/03/26  ", QDate(2026, 3, 5)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<QDate> parsed = parseItalianDate(QString::fromUtf8(c.text));
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(*parsed, c.expected);
    }
}

TEST(Dates, RefusesBlankPartialAndImpossibleDates)
{
    // Refused: blank fields, impossible days such as 29/02/25, months 0 and 13, years of 1, 3 or 5
    // digits, separators other than slash, missing or extra parts, letters, inner blanks and
    // signs.
    for (const char *text : {"", "  /  /  ", "__/__/__", "31/12/  ", "  /12/26", "31/02/26", "29/02/25",
                             "32/01/26", "00/01/26", "12/13/26", "12/00/26", "31/12/2", "31/12/202",
                             "31/12/20266", "123/1/26", "31-12-26", "31/12", "31/12/26/1", "3a/12/26",
                             "1 2/12/26", "+1/12/26"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parseItalianDate(QString::fromUtf8(text)).has_value());
    }
}

TEST(Dates, FormatAndParseRoundTrip)
{
    // 1980 and 2079 are the ends of the two-digit window, so the dd/mm/yy round trip holds only
    // inside it; 2000-02-29 checks the leap day.
    for (const QDate &date : {QDate(1980, 1, 1), QDate(2000, 2, 29), QDate(2079, 12, 31)}) {
        SCOPED_TRACE(date.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(parseItalianDate(formatDate(date, "dd/mm/yy")), date);
        EXPECT_EQ(parseItalianDate(formatDate(date)), date);
    }
}
