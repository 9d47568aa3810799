#include "ui/UpperCase.h"

#include "ui/FieldText.h"

#include <QLineEdit>

namespace versatio::ui {

void forceUpperCase(QLineEdit *edit)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        const QString upper = upperAscii(text);
        if (upper == text)
            return;
        const int cursor = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(cursor);
        // Listeners of textEdited see the text as it will be stored.
        emit edit->textEdited(upper);
    });
}

} // namespace versatio::ui
