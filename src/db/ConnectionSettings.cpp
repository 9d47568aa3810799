#include "db/ConnectionSettings.h"

#include <QDir>

namespace versatio::db {

namespace {
// The Firebird administrator default, used when no other password is configured.
constexpr auto kFirebirdDefaultPassword = "masterkey";
QString g_passwordFromArguments;
} // namespace

QString ConnectionSettings::defaultDatabasePath()
{
    return QDir::current().filePath(QStringLiteral("Database/RidoDE.GDB"));
}

ConnectionSettings ConnectionSettings::fromEnvironment()
{
    ConnectionSettings s;
    s.password = administratorPassword();
    const QString host = qEnvironmentVariable("VERSATIO_DB_SERVER");
    if (host.isEmpty()) {
        s.database = defaultDatabasePath();
        s.embedded = true;
    } else {
        s.database = host + QLatin1Char(':') + defaultDatabasePath();
        s.embedded = false;
    }
    return s;
}

QString administratorPassword()
{
    if (!g_passwordFromArguments.isEmpty())
        return g_passwordFromArguments;
    const QString env = qEnvironmentVariable("VERSATIO_DB_PASSWORD");
    if (!env.isEmpty())
        return env;
    return QString::fromLatin1(kFirebirdDefaultPassword);
}

void setAdministratorPasswordFromArguments(const QStringList &arguments)
{
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        if (a == QLatin1String("--db-password") && i + 1 < arguments.size())
            g_passwordFromArguments = arguments.at(i + 1);
        else if (a.startsWith(QLatin1String("--db-password=")))
            g_passwordFromArguments = a.mid(14);
    }
}

} // namespace versatio::db
