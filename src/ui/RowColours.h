#pragma once

#include "ui/DatasetModel.h"

class QAbstractItemView;

namespace versatio::ui {

// The list colours of the form registers: odd record numbers on
// RGB(228,228,241), the others on white, the current row bold black on
// RGB(198,198,255).
namespace RowColours {
inline const QColor kOddRow{228, 228, 241};
inline const QColor kEvenRow{255, 255, 255};
inline const QColor kCurrentRow{198, 198, 255};
// The focused edit field's background.
inline const QColor kFocusedField{217, 217, 236};

CellStyle style(int row, bool current);
// Gives `model` these colours and `view` the same selection colours.
void apply(DatasetModel *model, QAbstractItemView *view);
} // namespace RowColours

} // namespace versatio::ui
