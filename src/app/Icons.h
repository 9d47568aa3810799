#pragma once

#include <QIcon>
#include <QString>

namespace versatio::app {

// The program's own toolbar icons: one consistent set drawn at run time, so
// nothing depends on the desktop's icon theme.
QIcon toolbarIcon(const QString &command);

} // namespace versatio::app
