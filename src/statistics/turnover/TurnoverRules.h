#pragma once

#include "core/Money.h"

#include <QRectF>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace versatio::statistics {

// One month of the statistics: the taxable amounts of its invoices and credit
// notes and the costs of the invoiced job cards delivered in it. A sum over no
// rows is empty; an empty sum counts as 0 in every calculation.
struct MonthFigures {
    int mese = 0;
    int anno = 0;
    std::optional<Money> sommaImponibile;
    std::optional<Money> sommaNote;
    std::optional<Money> sommaCosti;
};

// "3/2011": month and year without leading zeros, the chart's axis label.
QString meseAnno(const MonthFigures &month);

// Invoices less credit notes less job-card costs.
Money utilePerdita(const MonthFigures &month);

struct TurnoverTotals {
    Money imponibile;   // ΣI
    Money note;         // ΣN
    Money costi;        // ΣC
};
TurnoverTotals totalsOf(const std::vector<MonthFigures> &months);

// The three result fields as the window shows them.
struct TotalsTexts {
    QString totImponibile;   // ΣI − ΣN, "###,###,##0.00"
    QString totSpese;        // ΣC, "0.00": no thousands separators
    QString utilePerdita;    // ΣI − ΣN − ΣC, "###,###,##0.00"
};
TotalsTexts totalsTexts(const TurnoverTotals &totals);

// The value mark of one bar, in screen coordinates (y grows downwards).
// `below` marks the bar of a negative value, whose mark hangs under it.
struct BarMark {
    QRectF rect;
    bool below = false;
};

// A mark that lands on another moves away from its bar by at least
// kMarkShift, and far enough to clear the other mark by kMarkGap.
inline constexpr double kMarkShift = 20.0;
inline constexpr double kMarkGap = 2.0;

// Moves the marks that would hide each other. For the series pairs
// (0, 1), (0, 2), (1, 2) in this order, a mark B of the second series that
// overlaps a mark A of the first is moved away from its bar until it clears A;
// marks of a pair's first series never move, so a mark of the third series may
// move twice, the second test using its moved place. Series: "Fatturato",
// "Costi Schede", "Utile / Perdita".
void separateMarks(std::array<std::vector<BarMark>, 3> &series);

} // namespace versatio::statistics
