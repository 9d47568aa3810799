/*
 * Binds a QLineEdit and a QPlainTextEdit to a dataset field through FieldBinding: load() puts the
 * field's value into the widget, and edits are written back only while the dataset is editing. The
 * line edit parses its text by the field's kind, writes only valid values, and keeps an invalid
 * flag that commit() and leaving the field turn into a refusal. It also switches between edit and
 * display format as the focus comes and goes. The memo writes every change, with an empty text as
 * NULL.
 */
#include "ui/TextBindings.h"

#include "db/Dataset.h"
#include "ui/UpperCase.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>

namespace versatio::ui {

using db::Value;

LineEditBinding::LineEditBinding(db::Dataset &dataset, const QString &field, QLineEdit *edit, FieldFormat format,
                                 int maxLength)
    : FieldBinding(dataset, field, edit), m_edit(edit), m_format(std::move(format)), m_maxLength(maxLength)
{
    if (m_format.upperCase)
        forceUpperCase(edit);
    connect(edit, &QLineEdit::textEdited, this, [this] { edited(); });
    start();
}

void LineEditBinding::load(const Value &value)
{
    int length = m_maxLength;
    // A zero or negative maxLength falls back to the column's length, and only for text columns;
    // with neither, the widget's own limit stays.
    if (length <= 0)
        if (const db::Column *c = dataset().column(field()); c && c->kind == Value::Kind::Text)
            length = c->length;
    if (length > 0)
        m_edit->setMaxLength(length);
    // Edit format only while the user is in the field during an edit; otherwise the display
    // format.
    const bool inEdit = editing() && m_edit->hasFocus();
    const QString text = inEdit ? editText(value, m_format) : displayText(value, m_format);
    if (text != m_edit->text()) {
        m_edit->setText(text);
        // A text longer than the field shows its beginning, not its end.
        if (!m_edit->hasFocus())
            m_edit->setCursorPosition(0);
    }
    m_invalid = false;
    markInvalid(m_edit, false);
}

void LineEditBinding::applyReadOnly(bool readOnly)
{
    m_edit->setReadOnly(readOnly);
}

void LineEditBinding::edited()
{
    if (!editing())
        return;
    // The widget's text, not the signal's: capitals may have replaced it meanwhile.
    const auto value = parseFieldText(m_edit->text(), fieldKind(), m_format.upperCase);
    // Invalid text is not written, so the dataset keeps the last valid value until commit() or
    // focus-out reports it.
    m_invalid = !value;
    if (value) {
        markInvalid(m_edit, false);
        write(*value);
    }
}

QString LineEditBinding::refusal() const
{
    QString why;
    parseFieldText(m_edit->text(), fieldKind(), false, &why);
    return why;
}

bool LineEditBinding::commit()
{
    if (!m_invalid || !editing())
        return true;
    markInvalid(m_edit, true);
    refuse(refusal());
    return false;
}

bool LineEditBinding::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && editing()) {
        // An invalid text is left as typed so the user can correct it.
        if (event->type() == QEvent::FocusIn && !m_invalid) {
            // Edit format while the field has the focus.
            m_edit->setText(editText(dataset().value(field()), m_format));
        } else if (event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            // Switching windows or opening a popup does not count as leaving the field, so no
            // refusal appears then.
            if (m_invalid && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                markInvalid(m_edit, true);
                refuse(refusal());
            } else if (!m_invalid) {
                m_edit->setText(displayText(dataset().value(field()), m_format));
            }
        }
    }
    return FieldBinding::eventFilter(watched, event);
}

MemoBinding::MemoBinding(db::Dataset &dataset, const QString &field, QPlainTextEdit *edit)
    : FieldBinding(dataset, field, edit), m_edit(edit)
{
    connect(edit, &QPlainTextEdit::textChanged, this, [this] {
        if (m_loading || !editing())
            return;
        const QString text = m_edit->toPlainText();
        write(text.isEmpty() ? Value() : Value(text));
    });
    start();
}

void MemoBinding::load(const Value &value)
{
    const QString text = value.toString();
    if (text == m_edit->toPlainText())
        return;
    // m_loading makes the textChanged handler skip the write that setPlainText would otherwise
    // trigger.
    const QScopedValueRollback guard(m_loading, true);
    m_edit->setPlainText(text);
}

void MemoBinding::applyReadOnly(bool readOnly)
{
    m_edit->setReadOnly(readOnly);
}

} // namespace versatio::ui
