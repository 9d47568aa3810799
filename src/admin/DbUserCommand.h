#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace versatio::admin {

// The Firebird user of the program's own, so that workstations never connect
// as the server's administrator:
//   dbuser DIR --db-user USER --db-password PASSWORD [--server HOST --server-password ADMIN_PASSWORD]
// Makes USER the owner of DIR's database (an existing database is copied
// through a backup and restored by USER, the original kept beside it) and,
// with --server, creates USER on that server with PASSWORD (or gives an
// existing USER that password), then connects as USER to prove it works.
int dbUserCommand(const QStringList &args, QTextStream &out, QTextStream &err);

// Creates or updates `user` with `password` on the server `host`, through
// the administrator's connection to `databasePath` (a path on that server).
// Throws DatabaseError or std::invalid_argument (a name that is no plain
// identifier, an empty password).
void registerServerUser(const QString &host, const QString &administratorPassword, const QString &databasePath,
                        const QString &user, const QString &password);

// The owner of the database at `settings` (MON$OWNER), trimmed, upper case.
QString databaseOwnerName(const QString &databasePath);

QString dbUserUsageText();

} // namespace versatio::admin
