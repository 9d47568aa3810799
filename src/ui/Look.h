#pragma once

#include <QPalette>

class QTableView;

namespace versatio::ui {

// The program's palette over the style's own: a disabled field keeps its text
// readable (dark grey, not grey on grey), and a selected row is light lavender
// with black text whether or not its list has the focus (never dark grey
// with white text).
QPalette programPalette(const QPalette &style);

// Widens each column of `view` to its title and to the values of the rows
// read so far, never narrower than the width it was given and never wider
// than `maxWidth`, so that no title ("Trados 75% - 99%") or value is cut.
// Values read later widen their columns too.
void fitColumns(QTableView *view, int maxWidth = 420);

} // namespace versatio::ui
