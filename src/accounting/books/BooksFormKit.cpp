/*
 * Builds the shared widgets of the books' print windows and two behaviours: Enter moving through
 * the fields, and focusing a field by its object name. The names given to shortEdit are the ones
 * focusChildNamed looks up later, so a controller's refusal can point at the field it refused.
 */
#include "accounting/books/BooksFormKit.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace versatio::accounting::BooksFormKit {

namespace {

class EnterMovesFocus : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only plain Return or Enter is taken; with Shift, Ctrl or another modifier the key goes
        // on to the field.
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
                if (auto *w = qobject_cast<QWidget *>(watched)) {
                    // Walks the focus chain from the watched field and skips widgets that take no
                    // tab focus or are hidden or disabled. The loop stops if it comes back round
                    // to the field itself.
                    for (QWidget *next = w->nextInFocusChain(); next && next != w; next = next->nextInFocusChain())
                        if ((next->focusPolicy() & Qt::TabFocus) && next->isVisible() && next->isEnabled()) {
                            next->setFocus(Qt::TabFocusReason);
                            break;
                        }
                    // The key is consumed even when no next field is found, so the line edit never
                    // receives Enter.
                    return true;
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

QLineEdit *shortEdit(QWidget *parent, const QString &objectName, int width)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(objectName);
    e->setFixedWidth(width);
    return e;
}

QCheckBox *checkBox(QWidget *parent, const QString &caption, bool checked)
{
    auto *c = new QCheckBox(caption, parent);
    c->setChecked(checked);
    return c;
}

void addRow(QGridLayout *grid, int row, const QString &caption, QWidget *field)
{
    grid->addWidget(new QLabel(caption), row, 0, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(field, row, 1, Qt::AlignLeft | Qt::AlignVCenter);
}

void enterMovesToNextField(QWidget *window)
{
    // One filter, owned by the window, serves every field. Only line edits that already exist get
    // it, so call this after the form is built.
    auto *filter = new EnterMovesFocus(window);
    for (QLineEdit *e : window->findChildren<QLineEdit *>())
        e->installEventFilter(filter);
}

std::function<void(const QString &field)> focusChildNamed(QWidget *window)
{
    return [window](const QString &field) {
        // Nothing happens when no child has that name.
        if (auto *w = window->findChild<QWidget *>(field))
            w->setFocus();
    };
}

} // namespace versatio::accounting::BooksFormKit
