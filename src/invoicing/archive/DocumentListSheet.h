#pragma once

#include "reports/Spreadsheet.h"

namespace versatio::db {
class Dataset;
}

namespace versatio::invoicing {

// "LISTA FATTURE": one row per listed document (the rows `list` has read),
// with NUMERO, DATAFAT, TIPOCALC, RAGIONE, ESTERA, IMPONIBILE, TOTIVA,
// TOTALE (two decimals) and PAGATO.
reports::SheetTable documentListSheet(const db::Dataset &list);

} // namespace versatio::invoicing
