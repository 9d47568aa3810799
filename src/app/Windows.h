#pragma once

namespace versatio::ui {
class Prompter;
}

namespace versatio::app {

class TData;
class TMainForm;

// Gives the main window every window that exists, each with its opening rule.
void registerWindows(TMainForm &main, TData &data, ui::Prompter &prompter);

// Each subsystem above the shell adds its windows with one of these, called
// from the program's main() before start-up (the shell cannot see them).
using WindowRegistration = void (*)(TMainForm &, TData &, ui::Prompter &);
void addWindowRegistration(WindowRegistration registration);

} // namespace versatio::app
