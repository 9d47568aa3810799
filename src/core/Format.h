#pragma once

#include "core/Money.h"

#include <QString>

#include <string_view>

namespace versatio {

// Display of amounts with Italian separators (thousands ".", decimal ",").
//
// `pattern` (UTF-8) is one of the display patterns used by windows and prints:
//  - a FormatFloat-style pattern: "###,###,##0.00", "###,##0.0000", "#,##0.00",
//    "0.00", "0.0", "0.00 %", "###,##0.00 €". '0' is a digit always shown, '#'
//    a digit shown when significant, a ',' in the integer part turns on
//    thousands grouping, '.' marks the decimals. Text before and after the
//    digits (and anything in quotes) is copied as written; no percent scaling.
//    Up to three sections "positive;negative;zero" as in the original patterns;
//  - a printf-style pattern with %f conversions, "%2.2f %%" -> "10,00 %"
//    (width, '-' and '0' flags, precision; no grouping);
//  - the empty pattern: the shortest decimal form, 12.5000 -> "12,5", 3 -> "3".
// The value is rounded half away from zero to the pattern's decimals. A minus
// sign leads the text unless the value rounds to zero ("0,00", never "-0,00").
// Throws std::invalid_argument for a pattern outside this set.
QString formatMoney(Money value, std::string_view pattern);

// "###,###,##0.00": 1234567.891 -> "1.234.567,89", 0 -> "0,00".
QString formatAmount(Money value);

// A rate (a price per word, line, hour...) with its own decimals: at least
// two, up to four, trailing zeros dropped, with grouping: 0.1080 -> "0,108",
// 0.0825 -> "0,0825", 25 -> "25,00", 1234.5 -> "1.234,50".
inline constexpr const char *kRatePattern = "###,###,##0.00##";
QString formatRate(Money value);

// Shortest decimal form without grouping: "12,5", "3", "-0,0825".
QString formatShortest(Money value);

} // namespace versatio
