#pragma once

#include <QStringList>
#include <QTextStream>

namespace versatio::admin {

// Runs the admin tool with its arguments (without the program name):
//   create DIR [--demo small|medium|large] [--admin-user CODE] [--admin-password PASSWORD] [--db-password P]
//   books DIR --year YYYY OUTDIR [--db-password P]
// Messages go to `out` (results, the demo users' passwords) and `err`
// (refusals, progress). Returns the process exit code: 0 done, 1 refused or
// failed, 2 wrong usage.
int runAdminCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);

QString usageText();

} // namespace versatio::admin
