#pragma once

#include <QDate>
#include <QString>

#include <optional>
#include <string_view>

namespace versatio {

// "dd/mm/yyyy"; an invalid (null) date gives an empty text.
QString formatDate(QDate date);

// FormatDateTime-style date pattern with Italian names: d, dd, ddd ("lun"),
// dddd ("lunedì"), m, mm, mmm ("gen"), mmmm ("gennaio"), yy, yyyy; text in
// quotes and any other character are copied. Used for "dd/mm/yy",
// "dd mmm yyyy" and the 'mm/dd/yyyy' form written into search conditions.
QString formatDate(QDate date, std::string_view pattern);

// Two-digit years of the masked date fields ("!99/99/00"): 00..79 are
// 2000..2079, 80..99 are 1980..1999.
int expandTwoDigitYear(int twoDigitYear);

// Reads a date typed as "dd/mm/yy" or "dd/mm/yyyy" (day and month may have one
// digit; blanks and the mask's '_' around the parts are ignored). An untouched
// mask ("  /  /  "), a partly filled one and an impossible date (31/02/26)
// give no date.
std::optional<QDate> parseItalianDate(const QString &text);

// True for a masked date field nobody typed in ("  /  /  "): no digit at all.
bool isUntypedDate(const QString &masked);

// The days of one calendar year as a half-open range, so that a year filter
// is "col >= :first AND col < :next", which an index on the date serves
// (EXTRACT(YEAR FROM col) = :anno cannot use one).
struct YearRange {
    QDate first; // 1 January of the year
    QDate next;  // 1 January of the following year
};
YearRange yearRange(int year);

} // namespace versatio
