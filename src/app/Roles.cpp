/*
 * Maps a user type to the commands it may see.
 */
#include "app/Roles.h"

namespace versatio::app {

RoleCommands commandsForType(const QString &type)
{
    RoleCommands c;
    if (type == QLatin1String("SUPER")) {
        // Fields go in declaration order: anagrafiche, preventivi, schede, documenti, compensi,
        // statistiche, utenti, contabilita. So "PM" gets the first five, and any type not listed
        // here gets none.
        c = {true, true, true, true, true, true, true, true};
    } else if (type == QLatin1String("CONTABILITA'")) {
        c = {true, true, true, true, true, true, false, true};
    } else if (type == QLatin1String("PM")) {
        c = {true, true, true, true, true, false, false, false};
    } else if (type == QLatin1String("COMMERCIALE")) {
        c = {true, true, true, false, false, false, false, false};
    } else if (type == QLatin1String("SCHEDE")) {
        c = {false, true, true, false, false, false, false, false};
    } else if (type == QLatin1String("GUEST")) {
        c = {false, false, true, false, false, false, false, false};
    }
    return c;
}

} // namespace versatio::app
