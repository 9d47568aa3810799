#pragma once

#include <QString>
#include <QStringList>

namespace versatio::db {

// Where and how to connect. Embedded mode opens a file through the in-process
// engine; server mode opens "host:path" through the Firebird server.
struct ConnectionSettings {
    QString database;   // file path (embedded) or host:path (server)
    bool embedded = true;
    QString user = QStringLiteral("SYSDBA");
    QString password;   // the administrator password; see administratorPassword()

    // <working directory>/Database/RidoDE.GDB, built at the moment of the call.
    static QString defaultDatabasePath();
    // The settings the program connects with: the embedded file under the current
    // working directory unless VERSATIO_DB_SERVER (host) is set.
    static ConnectionSettings fromEnvironment();
};

// The Firebird administrator password: the command-line option --db-password,
// else the environment variable VERSATIO_DB_PASSWORD, else the Firebird default.
QString administratorPassword();
// Remembers the --db-password option of the command line (call once from main).
void setAdministratorPasswordFromArguments(const QStringList &arguments);

} // namespace versatio::db
