/*
 * Resolves how the program connects. User and password come from the remembered command-line
 * options, then environment variables, then built-in defaults. fromEnvironment chooses embedded or
 * server mode by whether VERSATIO_DB_SERVER is set.
 */
#include "db/ConnectionSettings.h"

#include <QDir>

namespace versatio::db {

namespace {
// The Firebird administrator default, used when no other password is configured.
constexpr auto kFirebirdDefaultPassword = "masterkey";
// These stay empty until setAdministratorPasswordFromArguments finds the option, and empty means
// not given.
QString g_passwordFromArguments;
QString g_userFromArguments;

// "--name value" or "--name=value" of `arguments`; empty when absent.
QString optionValue(const QStringList &arguments, const QString &name)
{
    QString value;
    // The loop does not stop at a match, so the last occurrence wins; a bare option name as the
    // last argument has no value and is ignored.
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        if (a == name && i + 1 < arguments.size())
            value = arguments.at(i + 1);
        else if (a.startsWith(name + QLatin1Char('=')))
            value = a.mid(name.size() + 1);
    }
    return value;
}

// The command line's value, else the environment's, else the built-in one.
QString firstGiven(const QString &fromArguments, const char *environmentVariable, const QString &fallback)
{
    if (!fromArguments.isEmpty())
        return fromArguments;
    const QString env = qEnvironmentVariable(environmentVariable);
    return env.isEmpty() ? fallback : env;
}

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
    // Server mode puts the host before the same working-directory path, so that path is the one
    // the server opens.
    if (host.isEmpty()) {
        s.database = defaultDatabasePath();
        s.embedded = true;
    } else {
        s.database = host + QLatin1Char(':') + defaultDatabasePath();
        s.embedded = false;
    }
    return s;
}

QString databaseUser()
{
    return firstGiven(g_userFromArguments, "VERSATIO_DB_USER", QStringLiteral("SYSDBA"));
}

QString administratorPassword()
{
    return firstGiven(g_passwordFromArguments, "VERSATIO_DB_PASSWORD", QString::fromLatin1(kFirebirdDefaultPassword));
}

void setAdministratorPasswordFromArguments(const QStringList &arguments)
{
    // An empty option value leaves what was remembered, so a later call without the options
    // changes nothing.
    if (const QString password = optionValue(arguments, QStringLiteral("--db-password")); !password.isEmpty())
        g_passwordFromArguments = password;
    if (const QString user = optionValue(arguments, QStringLiteral("--db-user")); !user.isEmpty())
        g_userFromArguments = user;
}

} // namespace versatio::db
