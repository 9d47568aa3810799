#pragma once

#include <QString>

class QLineEdit;
class QWidget;

namespace versatio::ui {

// A date typed through the mask "99/99/99" ("99/99/9999" with a four-digit
// year), as wide as the date it holds.
QLineEdit *dateField(QWidget *parent, const QString &objectName, bool fourDigitYear = false);

} // namespace versatio::ui
