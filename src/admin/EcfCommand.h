#pragma once

#include <QStringList>
#include <QTextStream>

namespace versatio::admin {

// versatio-admin ecf DIR --year YYYY FILE
// Writes the customer and supplier list file of the year from the database of
// DIR/Database/RidoDE.GDB into FILE, the same file the window writes. Returns
// 0 done, 1 failed (nothing written), 2 wrong usage.
int ecfCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);

QString ecfUsageText();

} // namespace versatio::admin
