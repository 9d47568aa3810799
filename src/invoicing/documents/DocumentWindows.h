#pragma once

namespace versatio::ui {
class Prompter;
}
namespace versatio::app {
class TData;
class TMainForm;
} // namespace versatio::app

namespace versatio::invoicing {

// Gives the main window the invoicing windows: "Fatture", "Scadenze Attive"
// and "Archivio Documenti".
void registerInvoicingWindows(app::TMainForm &main, app::TData &data, ui::Prompter &prompter);

} // namespace versatio::invoicing
