/*
 * Keeps one widget in step with one field of the dataset's current row. The dataset's signals for
 * row moves, resets, changes to the current row and state changes all lead to refresh(), which
 * passes the field's value to the subclass's load(). Subclasses send input back through write(),
 * which sets m_writing so that the rowChanged signal caused by their own setValue does not reload
 * the widget. While the binding is read-only, an event filter on the widget and on any watched
 * widgets checks keys and clicks, and asks the begin-edit hook to start an edit. Each subclass
 * must call start() at the end of its own constructor, because the base constructor cannot
 * dispatch to load() or applyReadOnly().
 */
#include "ui/FieldBinding.h"

#include "db/Dataset.h"
#include "ui/Prompter.h"

#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QTimer>

namespace versatio::ui {

using db::Dataset;

// The field name is upper-cased, so "um" and "UM" bind the same column. The binding is a child of
// the widget and is destroyed with it.
FieldBinding::FieldBinding(Dataset &dataset, QString field, QWidget *widget)
    : QObject(widget), m_dataset(&dataset), m_field(field.toUpper()), m_widget(widget)
{
    connect(m_dataset, &Dataset::currentChanged, this, &FieldBinding::refresh);
    connect(m_dataset, &Dataset::rowsReset, this, &FieldBinding::refresh);
    // Only changes to the row being shown matter. For example, a change to row 5 while row 2 is
    // current is ignored.
    connect(m_dataset, &Dataset::rowChanged, this, [this](int row) {
        if (row == m_dataset->currentRow())
            refresh();
    });
    connect(m_dataset, &Dataset::stateChanged, this, [this] {
        updateReadOnly();
        refresh();
    });
    widget->installEventFilter(this);
}

void FieldBinding::start()
{
    updateReadOnly();
    refresh();
}

void FieldBinding::refresh()
{
    // m_writing is true only inside write(), so the echo of our own setValue does not overwrite
    // text the user is still typing.
    if (m_writing || !m_dataset || !m_widget)
        return;
    // A closed dataset, or a field that is not one of its columns, loads a null value.
    db::Value v;
    if (m_dataset->isOpen() && m_dataset->fieldIndex(m_field) >= 0)
        v = m_dataset->value(m_field);
    load(v);
}

void FieldBinding::updateReadOnly()
{
    m_readOnly = !m_dataset || !m_dataset->isEditing();
    if (m_widget)
        applyReadOnly(m_readOnly);
}

db::Value::Kind FieldBinding::fieldKind() const
{
    const db::Column *c = m_dataset ? m_dataset->column(m_field) : nullptr;
    return c ? c->kind : db::Value::Kind::Text;
}

bool FieldBinding::write(const db::Value &value)
{
    if (!m_dataset || !m_dataset->isEditing())
        return false;
    const QScopedValueRollback guard(m_writing, true);
    m_dataset->setValue(m_field, value);
    return true;
}

void FieldBinding::refuse(const QString &why)
{
    if (m_prompter)
        m_prompter->error(why, QStringLiteral("Valore non valido"));
    if (m_widget)
        QTimer::singleShot(0, m_widget, [w = m_widget] {
            if (w)
                w->setFocus(Qt::OtherFocusReason);
        });
}

bool FieldBinding::tryBeginEdit()
{
    if (m_dataset && m_dataset->isEditing())
        return true;
    if (!m_beginEdit || !m_dataset || !m_dataset->isOpen())
        return false;
    // A true result from the hook is not enough: the dataset must also be editing afterwards.
    return m_beginEdit() && m_dataset->isEditing();
}

void FieldBinding::watch(QWidget *other)
{
    other->installEventFilter(this);
}

void FieldBinding::markInvalid(QWidget *w, bool invalid)
{
    const bool marked = w->property("versatioInvalid").toBool();
    if (marked == invalid)
        return;
    w->setProperty("versatioInvalid", invalid);
    w->setStyleSheet(invalid ? QStringLiteral("color: rgb(200, 0, 0);") : QString());
}

bool FieldBinding::eventFilter(QObject *watched, QEvent *event)
{
    // Installed only on this binding's widgets.
    if (!m_readOnly)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool changes = (!key->text().isEmpty() && key->text().at(0).isPrint())
            || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete;
        const bool moves = key->key() == Qt::Key_Up || key->key() == Qt::Key_Down
            || key->key() == Qt::Key_Left || key->key() == Qt::Key_Right;
        // A key that changes text and manages to start an edit is let through, so the first
        // character typed reaches the widget.
        if (changes && tryBeginEdit())
            return false;
        // Arrows move between radio buttons and through combo items.
        return blocksInputWhenReadOnly() && (changes || moves);
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (!blocksInputWhenReadOnly())
            return false;
        // A click that starts an edit reaches the widget. Otherwise the click is swallowed.
        return !tryBeginEdit();
    case QEvent::MouseButtonRelease:
    case QEvent::Wheel:
        return blocksInputWhenReadOnly();
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace versatio::ui
