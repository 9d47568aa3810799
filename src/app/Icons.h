#pragma once

#include <QIcon>
#include <QString>

namespace versatio::app {

// The program's own toolbar icons: one consistent set drawn at run time, so
// nothing depends on the desktop's icon theme.
QIcon toolbarIcon(const QString &command);

// The program's own icon (windows, the desktop menu): a white "V" on navy
// with an amber corner, drawn at `size` pixels.
QPixmap programIconPixmap(int size);
QIcon programIcon();

} // namespace versatio::app
