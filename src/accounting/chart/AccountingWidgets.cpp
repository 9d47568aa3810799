/*
 * Shapes the accounting screens' widgets: a read-only list over a dataset model with single-row
 * selection, a one-item context menu on it, reading an integer from a field, and event filters
 * installed on fields. Each filter is parented to the field it watches, so it lives as long as the
 * field.
 */
#include "accounting/chart/AccountingWidgets.h"

#include "accounting/entry/JournalRules.h"
#include "ui/CurrentRowSync.h"
#include "ui/DatasetModel.h"
#include "ui/RowColours.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>

namespace versatio::accounting {

namespace {

// Turns Return or Enter into a Tab key press sent to the same widget and swallows the original
// key, so the widget's own Tab handling moves focus on.
class EnterFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                if (auto *w = qobject_cast<QWidget *>(watched)) {
                    // Leaving by Enter must run the same checks as leaving by Tab.
                    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                    QCoreApplication::sendEvent(w, &tab);
                }
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

// Handles only '.' and ',' typed in its edit: amountKey gets the text with the selected text
// removed and decides which character, if any, to insert. Either key is always consumed, so the
// edit never receives it as typed.
class AmountFilter : public QObject {
public:
    explicit AmountFilter(QLineEdit *edit) : QObject(edit), m_edit(edit) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_edit && event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            const QString text = key->text();
            if (text.size() == 1 && (text.at(0) == QLatin1Char('.') || text.at(0) == QLatin1Char(','))) {
                QString before = m_edit->text();
                before.remove(m_edit->selectedText());
                if (const auto typed = amountKey(before, text.at(0)))
                    m_edit->insert(QString(*typed));
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QLineEdit *m_edit;
};

// Calls leave when its field loses focus, except when the window loses activation or a popup
// opens, so switching windows or opening a menu does not count as leaving the field.
class LeaveFilter : public QObject {
public:
    LeaveFilter(QWidget *field, std::function<void()> leave) : QObject(field), m_leave(std::move(leave)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && m_leave)
                m_leave();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_leave;
};

} // namespace

QTableView *makeList(QWidget *parent, ui::DatasetModel *model)
{
    model->setReadOnly(true);
    auto *view = new QTableView(parent);
    view->setModel(model);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    // Only columns with a positive width in the model's grid get a set width; the others keep the
    // view's default, and the last one stretches.
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->gridColumn(c).width > 0)
            view->setColumnWidth(c, model->gridColumn(c).width);
    ui::RowColours::apply(model, view);
    new ui::CurrentRowSync(view, model);
    return view;
}

// Sets a custom context-menu policy and builds a menu with the single caption on each request; the
// menu opens where the user clicked, mapped from viewport to screen coordinates, and runs command
// when chosen.
void addRowCommand(QTableView *list, const QString &caption, std::function<void()> command)
{
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(list, &QWidget::customContextMenuRequested, list, [list, caption, command](const QPoint &at) {
        QMenu menu(list);
        menu.addAction(caption, list, command);
        menu.exec(list->viewport()->mapToGlobal(at));
    });
}

// Leading and trailing spaces are ignored; empty text or anything that is not a whole int gives no
// value.
std::optional<int> typedNumber(const QLineEdit *field)
{
    bool ok = false;
    const int n = field->text().trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

void moveOnWithEnter(QWidget *field)
{
    field->installEventFilter(new EnterFilter(field));
}

void acceptAmountKeys(QLineEdit *amount)
{
    amount->installEventFilter(new AmountFilter(amount));
}

void onLeave(QWidget *field, std::function<void()> leave)
{
    field->installEventFilter(new LeaveFilter(field, std::move(leave)));
}

} // namespace versatio::accounting
