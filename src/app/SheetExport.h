#pragma once

#include "reports/Spreadsheet.h"

#include <QString>
#include <functional>

namespace versatio::ui {
class Prompter;
}

namespace versatio::app {

// The "Esporta" of a list: builds the table, writes it at `path` and tells the
// user "Operazione eseguita!", or why not under `errorCaption` (a database
// error while building the table included). `busy`, when given, is told
// when the building and writing start and end, before the user is told.
// True when written.
bool writeSheetAndTell(ui::Prompter &prompter, const std::function<reports::SheetTable()> &table, const QString &path,
                       const QString &errorCaption, const std::function<void(bool busy)> &busy = {});

} // namespace versatio::app
