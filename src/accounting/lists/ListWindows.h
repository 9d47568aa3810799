#pragma once

namespace versatio::ui {
class Prompter;
}
namespace versatio::app {
class TData;
class TMainForm;
}

namespace versatio::accounting {

// Gives the main window the customer and supplier list ("Elenchi Clienti - Fornitori").
void registerListWindows(app::TMainForm &main, app::TData &data, ui::Prompter &prompter);

} // namespace versatio::accounting
