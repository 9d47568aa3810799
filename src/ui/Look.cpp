/*
 * Builds the program's palette by replacing a few colours of the style's own palette, and sizes
 * table columns to their titles and values. fitColumns widens the columns once, then connects to
 * the model's reset and row insertion signals so that rows read later widen their columns too.
 * Widening only ever grows a column, so repeated passes never undo a width set earlier.
 */
#include "ui/Look.h"

#include <QHeaderView>
#include <QPointer>
#include <QTableView>

#include <algorithm>

namespace versatio::ui {

QPalette programPalette(const QPalette &style)
{
    QPalette p = style;
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(70, 70, 70));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(90, 90, 90));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(100, 100, 100));
    p.setColor(QPalette::Disabled, QPalette::Base, QColor(238, 238, 238));
    // Both groups get the same colours, so a selection looks alike with or without the focus.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Highlight, QColor(198, 198, 255));
        p.setColor(group, QPalette::HighlightedText, Qt::black);
    }
    return p;
}

namespace {

void widen(QTableView *view, int maxWidth)
{
    QHeaderView *header = view->horizontalHeader();
    const int count = view->model() ? view->model()->columnCount() : 0;
    // The last column stretches over the rest of the view already.
    for (int i = 0; i < count; ++i) {
        if (view->isColumnHidden(i) || (header->stretchLastSection() && i == count - 1))
            continue;
        const int title = header->sectionSizeHint(i) + 8;
        // Public through the base class (QTableView hides it).
        const int values = static_cast<const QAbstractItemView *>(view)->sizeHintForColumn(i);
        // Example: header hint 60 (68 with slack), values 500, maxWidth 420 gives 420; a column
        // already 450 wide is left alone.
        const int wanted = std::min(std::max(title, values), maxWidth);
        if (wanted > view->columnWidth(i))
            view->setColumnWidth(i, wanted);
    }
}

} // namespace

void fitColumns(QTableView *view, int maxWidth)
{
    widen(view, maxWidth);
    if (!view->model())
        return;
    // The lambda checks that the view still exists before widening it again.
    QPointer<QTableView> guarded(view);
    auto again = [guarded, maxWidth] {
        if (guarded)
            widen(guarded, maxWidth);
    };
    // Each call adds its own connections, and they follow the model set at this moment, not one
    // set later.
    QObject::connect(view->model(), &QAbstractItemModel::modelReset, view, again);
    QObject::connect(view->model(), &QAbstractItemModel::rowsInserted, view, again);
}

} // namespace versatio::ui
