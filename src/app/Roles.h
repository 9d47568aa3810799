#pragma once

#include <QString>

namespace versatio::app {

// The commands a user type may see after login ("Exit" is always visible).
struct RoleCommands {
    bool anagrafiche = false;
    bool preventivi = false;
    bool schede = false;
    bool documenti = false;
    bool compensi = false;
    bool statistiche = false;
    bool utenti = false;       // the "Utenti" item of the "Anagrafiche" menu
    bool contabilita = false;  // the "Contabilità" menu of the menu bar

    bool operator==(const RoleCommands &) const = default;
};

// The role table; the type is compared exactly ("CONTABILITA'" with its apostrophe).
RoleCommands commandsForType(const QString &type);

} // namespace versatio::app
