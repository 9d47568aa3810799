#pragma once

namespace versatio::ui {
class Prompter;
}
namespace versatio::app {
class TData;
class TMainForm;
}

namespace versatio::accounting {

// Gives the main window the "Contabilità" commands of the books: the journal
// and VAT prints, the balance, the account cards and the year closing.
void registerBooksWindows(app::TMainForm &main, app::TData &data, ui::Prompter &prompter);

} // namespace versatio::accounting
