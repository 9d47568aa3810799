/*
 * Creates a QLineEdit with a two- or four-digit-year date mask, named and fixed in width to fit a
 * sample date in its own font.
 */
#include "ui/DateField.h"

#include <QLineEdit>

namespace versatio::ui {

QLineEdit *dateField(QWidget *parent, const QString &objectName, bool fourDigitYear)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(objectName);
    e->setInputMask(fourDigitYear ? QStringLiteral("99/99/9999;_") : QStringLiteral("99/99/99;_"));
    // The width is measured on a sample made of zeros.
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(fourDigitYear ? QStringLiteral("00/00/0000")
                                                                       : QStringLiteral("00/00/00"))
                     + 24);
    return e;
}

} // namespace versatio::ui
