#pragma once

namespace versatio::ui {
class Prompter;
}

namespace versatio::app {

class TData;

// Connects the data module; on failure shows the database's text, then
// "Errore nella connessione al Database!", and returns false.
bool connectOrReport(TData &data, ui::Prompter &prompter);

// The whole start-up: splash, data module, main window, message loop.
int runProgram(int argc, char **argv);

} // namespace versatio::app
