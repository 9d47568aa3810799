/*
 * Limits a QLineEdit to decimal amounts in two layers: a key filter that decides on each typed
 * character, and a regular-expression validator that also judges pasted text. The filter runs
 * first and inserts the comma itself.
 */
#include "ui/DecimalInput.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QValidator>

namespace versatio::ui {

namespace {

class DecimalKeyFilter : public QObject {
public:
    explicit DecimalKeyFilter(QLineEdit *edit) : QObject(edit), m_edit(edit) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_edit || event->type() != QEvent::KeyPress || m_edit->isReadOnly())
            return QObject::eventFilter(watched, event);
        const auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        // Control keys (editing, moving, shortcuts) are not characters.
        if (text.isEmpty() || !text.at(0).isPrint() || (key->modifiers() & Qt::ControlModifier))
            return false;
        const QChar c = text.at(0);
        // Only ASCII digits pass; other Unicode digits are swallowed.
        if (c.isDigit() && c.unicode() < 128)
            return false;
        if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
            QString current = m_edit->text();
            // Selected text is removed from the copy first, so typing a separator over a selected
            // comma still inserts a comma.
            if (m_edit->hasSelectedText())
                current.remove(m_edit->selectionStart(), m_edit->selectedText().size());
            if (!current.contains(QLatin1Char(',')))
                m_edit->insert(QStringLiteral(","));
            return true;
        }
        // Every other printable character, the minus sign included, is swallowed.
        return true;
    }

private:
    QLineEdit *m_edit;
};

} // namespace

void restrictToDecimal(QLineEdit *edit)
{
    edit->installEventFilter(new DecimalKeyFilter(edit));
    static const QRegularExpression decimal(QStringLiteral("-?[0-9]*(,[0-9]*)?"));
    edit->setValidator(new QRegularExpressionValidator(decimal, edit));
}

} // namespace versatio::ui
