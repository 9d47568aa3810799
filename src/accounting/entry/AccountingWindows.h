#pragma once

namespace versatio::ui {
class Prompter;
}
namespace versatio::app {
class TData;
class TMainForm;
}

namespace versatio::accounting {

// Gives the main window the "Contabilità" commands of the chart, the causals,
// the journal and VAT entry, and the payables window.
void registerAccountingEntryWindows(app::TMainForm &main, app::TData &data, ui::Prompter &prompter);

} // namespace versatio::accounting
