#pragma once

namespace versatio::ui {
class Prompter;
}

namespace versatio::app {

class TData;
class TMainForm;

// Gives the main window every window that exists, each with its opening rule.
void registerWindows(TMainForm &main, TData &data, ui::Prompter &prompter);

} // namespace versatio::app
