#pragma once

namespace versatio::ui {
class Prompter;
}
namespace versatio::app {
class TData;
class TMainForm;
} // namespace versatio::app

namespace versatio::fees {

// Gives the main window the fees window (both "Compensi" commands) and the
// job cards window its fee commands.
void registerFeeWindows(app::TMainForm &main, app::TData &data, ui::Prompter &prompter);

} // namespace versatio::fees
