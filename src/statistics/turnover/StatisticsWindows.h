#pragma once

namespace versatio::ui {
class Prompter;
}
namespace versatio::app {
class TData;
class TMainForm;
}

namespace versatio::statistics {

// Gives the main window the statistics window ("Statistiche").
void registerStatisticsWindows(app::TMainForm &main, app::TData &data, ui::Prompter &prompter);

} // namespace versatio::statistics
