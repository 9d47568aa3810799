#pragma once

#include "db/ConnectionSettings.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <optional>

namespace versatio::admin {

// Exit codes shared by the tool's commands.
constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

// Tells `problem` and the command's usage on `err`; returns kUsage.
int wrongUsage(QTextStream &err, const QString &problem, const QString &usage);

// One command's words after its name: positional words and its own
// "--name value" / "--name=value" options.
struct CommandArguments {
    QStringList positional;
    QHash<QString, QString> options;

    bool has(const QString &name) const { return options.contains(name); }
    QString option(const QString &name) const { return options.value(name); }
};

// Reads args[1..]. `valued` names the command's options (with their "--"); the
// connection's own options (--db-password, --db-user) are left to the
// connection settings. An unknown option or a missing value fills `problem`.
std::optional<CommandArguments> readCommandArguments(const QStringList &args, const QStringList &valued,
                                                     QString &problem);

// A four-digit year from 1900 to 2999.
std::optional<int> yearArgument(const QString &text);

// A day written DD/MM/YYYY that exists.
std::optional<QDate> dayArgument(const QString &text);

// True when files can be created in `folder` (made when missing); false
// after saying so on `err`.
bool outputFolder(const QString &folder, QTextStream &err);

// The database file of a work folder, or nothing after saying so on `err`.
std::optional<QString> workDatabase(const QString &folder, QTextStream &err);

// Embedded access to a work folder's database with the administrator's password.
db::ConnectionSettings embeddedSettings(const QString &databasePath);

} // namespace versatio::admin
