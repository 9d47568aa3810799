#pragma once

#include <QString>
#include <functional>

class QSettings;

namespace versatio::app {

// True when `folder` holds Database/RidoDE.GDB.
bool holdsDatabase(const QString &folder);

// The folder the program works in (its embedded database below it, and the
// folder of exported documents). Started from a folder that holds a database
// (a shell, scripts/run), the program works there; started from elsewhere
// (the desktop menu starts it in the home folder) it works in the folder
// chosen the first time, remembered in `settings`. `ask` asks the user for a
// folder (empty when cancelled); it is asked again while the answer holds no
// database, and always when `askAgain` is set. Returns the folder to work in,
// or `current` when the user gave none (the connection then says what is
// missing).
QString chooseWorkingFolder(const QString &current, QSettings &settings, bool askAgain,
                            const std::function<QString(const QString &problem)> &ask);

// The key under which the chosen folder is remembered.
inline constexpr const char *workingFolderSetting = "cartellaDiLavoro";

} // namespace versatio::app
