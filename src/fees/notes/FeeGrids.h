#pragma once

#include "ui/DatasetModel.h"

#include <vector>

class QTableView;

namespace versatio::fees {

// The columns of the fee grids.
std::vector<ui::GridColumn> feeLineColumns();         // the lines page
std::vector<ui::GridColumn> documentLineColumns();    // the document's lines: the same plus DESCRIZIONE
std::vector<ui::GridColumn> feeDocumentColumns();     // the documents page
std::vector<ui::GridColumn> cardFeeLineColumns();     // the job card's summary page

// Read-only rows, whole-row selection kept in step with the dataset, column
// widths, and the state cell ("Doc." or "Pagato") light green for "SI" and
// red with white text for "NO".
void setupFeeGrid(QTableView *view, ui::DatasetModel *model, const QString &stateField = {});

} // namespace versatio::fees
