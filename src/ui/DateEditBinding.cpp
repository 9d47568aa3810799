/*
 * Binds a masked date QLineEdit to a dataset field and writes each keystroke through to the field
 * as soon as the text forms a date. edited stores NULL for an untouched mask and the parsed date
 * for a complete one; for anything else it only sets m_invalid. While the dataset is being edited,
 * commit and the focus-out filter refuse the text for as long as m_invalid holds. load clears the
 * flag each time the field is reloaded.
 */
#include "ui/DateEditBinding.h"

#include "core/Dates.h"
#include "db/Dataset.h"

#include <QFocusEvent>
#include <QLineEdit>

namespace versatio::ui {

namespace {

const QString kRefusal = QStringLiteral("Data non valida: \"%1\" (scrivere gg/mm/aa)");

} // namespace

DateEditBinding::DateEditBinding(db::Dataset &dataset, const QString &field, QLineEdit *edit)
    : FieldBinding(dataset, field, edit), m_edit(edit)
{
    // The mask uses '_' as its blank, which is why maskedText turns underscores into spaces before
    // parsing.
    edit->setInputMask(QStringLiteral("99/99/99;_"));
    // The binding listens to textEdited, not textChanged, so the setText and clear calls in load
    // do not write back to the dataset.
    connect(edit, &QLineEdit::textEdited, this, [this] { edited(); });
    start();
}

QString DateEditBinding::maskedText(const QLineEdit *edit)
{
    QString text = edit->displayText();
    text.replace(QLatin1Char('_'), QLatin1Char(' '));
    return text;
}

void DateEditBinding::load(const db::Value &value)
{
    const QDate date = value.toDate();
    if (date.isValid())
        m_edit->setText(formatDate(date, "dd/mm/yy"));
    else
        m_edit->clear();
    m_invalid = false;
    markInvalid(m_edit, false);
}

void DateEditBinding::applyReadOnly(bool readOnly)
{
    m_edit->setReadOnly(readOnly);
}

void DateEditBinding::edited()
{
    if (!editing())
        return;
    const QString text = maskedText(m_edit);
    if (isUntypedDate(text)) {
        m_invalid = false;
        markInvalid(m_edit, false);
        write(db::Value());
        return;
    }
    const auto date = parseItalianDate(text);
    // Partial or impossible text only sets the flag and writes nothing, so the field keeps its
    // last valid date.
    m_invalid = !date;
    if (date) {
        markInvalid(m_edit, false);
        write(db::Value(*date));
    }
}

bool DateEditBinding::commit()
{
    // Nothing is refused when the text is valid or the dataset is not being edited. A false result
    // makes FieldBinder::commit stop at this binding.
    if (!m_invalid || !editing())
        return true;
    markInvalid(m_edit, true);
    refuse(kRefusal.arg(maskedText(m_edit)));
    return false;
}

bool DateEditBinding::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && event->type() == QEvent::FocusOut && m_invalid && editing()) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Focus lost to another window or to a popup, such as the message box that refuse shows,
        // is not the user leaving the field, so nothing is refused.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            markInvalid(m_edit, true);
            refuse(kRefusal.arg(maskedText(m_edit)));
        }
    }
    // The event is always passed on, so the focus still leaves the field; only the invalid mark
    // and the message remain.
    return FieldBinding::eventFilter(watched, event);
}

} // namespace versatio::ui
