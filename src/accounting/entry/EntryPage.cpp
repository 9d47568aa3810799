/*
 * Builds the widgets of an entry page, each bound to one dataset column and remembered under that
 * column's name, so focusField can find it by name. Buttons are kept in their own table, which
 * focusField searches when no field has the name. Shown fields and drop-downs reload themselves
 * from the dataset's signals, while typed fields go through the FieldBinder.
 */
#include "accounting/entry/EntryPage.h"

#include "accounting/chart/AccountingWidgets.h"
#include "db/Dataset.h"
#include "ui/FieldBinder.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace versatio::accounting {

bool EntryPage::focusField(const QString &name)
{
    QWidget *w = field(name);
    if (!w)
        w = button(name);
    if (!w)
        return false;
    // Focus is set from a zero timer so the current event finishes first; with the widget as
    // context, the call is dropped if the widget is destroyed before it runs.
    QTimer::singleShot(0, w, [w] { w->setFocus(Qt::OtherFocusReason); });
    return true;
}

QLineEdit *EntryPage::text(ui::FieldBinder &binder, const QString &f, ui::FieldFormat format, int width)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(f);
    binder.bindText(e, f, std::move(format));
    if (width > 0)
        e->setMaximumWidth(width);
    moveOnWithEnter(e);
    remember(f, e);
    return e;
}

QLineEdit *EntryPage::amount(ui::FieldBinder &binder, const QString &f, int width, const QString &display)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(f);
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(width);
    binder.bindMoney(e, f, ui::FieldFormat(display));  // edited in full, all four decimals
    acceptAmountKeys(e);
    moveOnWithEnter(e);
    remember(f, e);
    return e;
}

QLineEdit *EntryPage::date(ui::FieldBinder &binder, const QString &f)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(f);
    e->setMaximumWidth(90);
    binder.bindDate(e, f);
    moveOnWithEnter(e);
    remember(f, e);
    return e;
}

QLineEdit *EntryPage::shown(db::Dataset &dataset, const QString &f, int width)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(f);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setStyleSheet(QStringLiteral("background-color: rgb(240, 240, 240);"));
    if (width > 0)
        e->setMaximumWidth(width);
    // Empty while the dataset is closed or has no current row (currentRow() below zero); the three
    // signals below keep it in step with moves, reloads and edits.
    auto load = [e, &dataset, f] {
        e->setText(dataset.isOpen() && dataset.currentRow() >= 0 ? ui::displayText(dataset.value(f)) : QString());
    };
    connect(&dataset, &db::Dataset::currentChanged, e, load);
    connect(&dataset, &db::Dataset::rowsReset, e, load);
    connect(&dataset, &db::Dataset::rowChanged, e, load);
    remember(f, e);
    load();
    return e;
}

QPushButton *EntryPage::addButton(const QString &caption, const QString &name, std::function<void()> clicked)
{
    auto *b = new QPushButton(caption, this);
    b->setObjectName(name);
    // Not auto-default, so a focused button never becomes the default that Enter would click while
    // Enter moves between fields.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, std::move(clicked));
    m_buttons.insert(name, b);
    return b;
}

QStackedWidget *EntryPage::panels(const QList<QPushButton *> &browse, const QList<QPushButton *> &edit)
{
    auto *stack = new QStackedWidget(this);
    // Each call adds one page to the stack: index 0 holds the browse buttons, index 1 the edit
    // buttons; the layout is returned so a button can still be appended.
    const auto row = [stack](const QList<QPushButton *> &buttons) {
        auto *w = new QWidget(stack);
        auto *h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        for (QPushButton *b : buttons)
            h->addWidget(b);
        h->addStretch();
        stack->addWidget(w);
        return h;
    };
    // Added after the stretch, "Chiudi" sits at the right end of the browse row.
    row(browse)->addWidget(addButton(QStringLiteral("Chiudi"), QStringLiteral("Chiudi"), [this] { window()->close(); }));
    row(edit);
    // Capped at the size hint so the stack does not grow into the page's free space.
    stack->setMaximumHeight(stack->sizeHint().height());
    return stack;
}

QComboBox *EntryPage::textChoice(db::Dataset &dataset, const QString &f, const QStringList &items,
                                 std::function<bool()> beginEdit)
{
    auto *combo = new QComboBox(this);
    combo->setObjectName(f);
    combo->setEditable(true);
    combo->addItems(items);
    // Typed text is written to the column only and is never added to the list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    auto load = [combo, &dataset, f] {
        // Blocked so that loading from the dataset does not fire editTextChanged and write the
        // value back.
        const QSignalBlocker block(combo);
        combo->setEditText(dataset.isOpen() && dataset.currentRow() >= 0 ? dataset.value(f).toString() : QString());
    };
    connect(&dataset, &db::Dataset::currentChanged, combo, load);
    connect(&dataset, &db::Dataset::rowsReset, combo, load);
    connect(&dataset, &db::Dataset::fieldChanged, combo, [load, f](const QString &changed) {
        if (changed == f)
            load();
    });
    connect(combo, &QComboBox::editTextChanged, combo, [&dataset, f, beginEdit](const QString &t) {
        // beginEdit is asked only when the dataset is not already editing; without it, or when it
        // returns false, the typed text is ignored.
        if (!dataset.isEditing() && !(beginEdit && beginEdit()))
            return;
        // Only a different value is written: empty text stores a null value, anything else is
        // stored upper-cased, so "abc" is stored as "ABC".
        if (dataset.value(f).toString() != t)
            dataset.setValue(f, t.isEmpty() ? db::Value() : db::Value(t.toUpper()));
    });
    moveOnWithEnter(combo);
    remember(f, combo);
    load();
    return combo;
}

} // namespace versatio::accounting
