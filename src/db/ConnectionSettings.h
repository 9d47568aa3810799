#pragma once

#include <QString>
#include <QStringList>

namespace versatio::db {

QString databaseUser();

// Where and how to connect. Embedded mode opens a file through the in-process
// engine; server mode opens "host:path" through the Firebird server.
struct ConnectionSettings {
    QString database;   // file path (embedded) or host:path (server)
    bool embedded = true;
    QString user = databaseUser();   // see databaseUser()
    QString password;   // see administratorPassword()

    // <working directory>/Database/RidoDE.GDB, built at the moment of the call.
    static QString defaultDatabasePath();
    // The settings the program connects with: the embedded file under the current
    // working directory unless VERSATIO_DB_SERVER (host) is set.
    static ConnectionSettings fromEnvironment();
};

// The Firebird user the program connects as: the command-line option
// --db-user, else the environment variable VERSATIO_DB_USER, else SYSDBA (the
// administrator, as databases made before the program had a user of its own).
QString databaseUser();
// The password of that user: the command-line option --db-password, else the
// environment variable VERSATIO_DB_PASSWORD, else the Firebird default.
QString administratorPassword();
// Remembers the --db-user and --db-password options of the command line
// (call once from main).
void setAdministratorPasswordFromArguments(const QStringList &arguments);

} // namespace versatio::db
