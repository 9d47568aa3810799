#pragma once

namespace versatio::ui {
class Prompter;
}
namespace versatio::app {
class TData;
class TMainForm;
}

namespace versatio::masterdata {

// Gives the main window this area's windows.
void registerCodeTableWindows(app::TMainForm &main, app::TData &data, ui::Prompter &prompter);

} // namespace versatio::masterdata
