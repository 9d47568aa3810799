/*
 * Gives a model a style function that colours rows by parity and by whether they are current, and
 * gives its view the same highlight colours.
 */
#include "ui/RowColours.h"

#include <QAbstractItemView>

namespace versatio::ui::RowColours {

CellStyle style(int row, bool current)
{
    if (current)
        return {kCurrentRow, QColor(Qt::black), true};
    // Record numbers count from 1: rows 0, 2, 4... have odd numbers.
    return {row % 2 == 0 ? kOddRow : kEvenRow, std::nullopt, false};
}

void apply(DatasetModel *model, QAbstractItemView *view)
{
    model->setStyleFunction([](int row, int, bool current) { return style(row, current); });
    QPalette p = view->palette();
    // Active and Inactive alike, so the current row keeps its colour when the view loses focus.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Highlight, kCurrentRow);
        p.setColor(group, QPalette::HighlightedText, Qt::black);
    }
    view->setPalette(p);
}

} // namespace versatio::ui::RowColours
