#pragma once

namespace versatio::ui {
class Prompter;
}
namespace versatio::app {
class TData;
class TMainForm;
} // namespace versatio::app

namespace versatio::invoicing {

// Gives the main window "Archivio Documenti": the archive, whose "Modifica"
// opens a document through the main window's OpenDocument.
void registerArchiveWindow(app::TMainForm &main, app::TData &data, ui::Prompter &prompter);

} // namespace versatio::invoicing
