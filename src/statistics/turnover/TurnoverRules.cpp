/*
 * Plain calculations on monthly figures: the axis label, the profit or loss of a month, the totals
 * and their display texts, and the moving apart of chart value marks. Wherever amounts are
 * combined, orZero reads an empty sum as zero.
 */
#include "statistics/turnover/TurnoverRules.h"

#include "core/Format.h"

#include <algorithm>

namespace versatio::statistics {

namespace {

Money orZero(const std::optional<Money> &sum)
{
    return sum.value_or(Money());
}

// Overlapping, edges touching included.
bool overlap(const QRectF &a, const QRectF &b)
{
    // Inclusive test: a rectangle ending at x 50 and one starting at 50 count as overlapping.
    return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() && b.top() <= a.bottom();
}

} // namespace

QString meseAnno(const MonthFigures &month)
{
    return QStringLiteral("%1/%2").arg(month.mese).arg(month.anno);
}

Money utilePerdita(const MonthFigures &month)
{
    // Example: imponibile 1000, note empty, costi 300 gives 700.
    return orZero(month.sommaImponibile) - orZero(month.sommaNote) - orZero(month.sommaCosti);
}

TurnoverTotals totalsOf(const std::vector<MonthFigures> &months)
{
    TurnoverTotals t;
    for (const MonthFigures &m : months) {
        t.imponibile += orZero(m.sommaImponibile);
        t.note += orZero(m.sommaNote);
        t.costi += orZero(m.sommaCosti);
    }
    return t;
}

TotalsTexts totalsTexts(const TurnoverTotals &t)
{
    // Example: ΣI 5000, ΣN 200, ΣC 1500 gives the texts for 4800, 1500 and 3300.
    return {formatMoney(t.imponibile - t.note, "###,###,##0.00"), formatMoney(t.costi, "0.00"),
            formatMoney(t.imponibile - t.note - t.costi, "###,###,##0.00")};
}

void separateMarks(std::array<std::vector<BarMark>, 3> &series)
{
    static constexpr std::pair<int, int> pairs[] = {{0, 1}, {0, 2}, {1, 2}};
    for (const auto &[first, second] : pairs) {
        for (const BarMark &a : series[static_cast<size_t>(first)]) {
            for (BarMark &b : series[static_cast<size_t>(second)]) {
                if (!overlap(a.rect, b.rect))
                    continue;
                // Example, below: b top 110, a bottom 120 → max(130, 122) = 130. Above: b bottom
                // 110, a top 100 → min(90, 98) = 90.
                if (b.below)
                    b.rect.moveTop(std::max(b.rect.top() + kMarkShift, a.rect.bottom() + kMarkGap));
                else
                    b.rect.moveBottom(std::min(b.rect.bottom() - kMarkShift, a.rect.top() - kMarkGap));
            }
        }
    }
}

} // namespace versatio::statistics
