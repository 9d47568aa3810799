/*
 * Creates field bindings on one dataset and keeps them in a list, so they can be configured, named
 * and committed as a group. Each bind method builds a binding and passes it through adopt, which
 * hands it the shared prompter and begin-edit hook. setBeginEdit later pushes a new hook into
 * every binding already made. commit names the fields by their labels once, then commits the
 * bindings in creation order and stops at the first refusal.
 */
#include "ui/FieldBinder.h"

#include "db/Dataset.h"
#include "db/FieldCaptions.h"

#include <QCheckBox>
#include <QLabel>

namespace versatio::ui {

FieldBinder::FieldBinder(db::Dataset &dataset, Prompter *prompter, QObject *parent)
    : QObject(parent), m_dataset(&dataset), m_prompter(prompter)
{
}

void FieldBinder::setBeginEdit(FieldBinding::BeginEdit hook)
{
    // The hook is kept for bindings created later and pushed into those already in the list; null
    // entries are skipped.
    m_beginEdit = std::move(hook);
    for (const auto &b : m_bindings)
        if (b)
            b->setBeginEdit(m_beginEdit);
}

// A template, so that each bind method returns its concrete binding type.
template <class B> B *FieldBinder::adopt(B *binding)
{
    binding->setPrompter(m_prompter);
    binding->setBeginEdit(m_beginEdit);
    m_bindings << binding;
    return binding;
}

LineEditBinding *FieldBinder::bindText(QLineEdit *edit, const QString &field, FieldFormat format, int maxLength)
{
    return adopt(new LineEditBinding(*m_dataset, field, edit, std::move(format), maxLength));
}

LineEditBinding *FieldBinder::bindMoney(QLineEdit *edit, const QString &field, FieldFormat format)
{
    return adopt(new LineEditBinding(*m_dataset, field, edit, std::move(format)));
}

MemoBinding *FieldBinder::bindMemo(QPlainTextEdit *edit, const QString &field)
{
    return adopt(new MemoBinding(*m_dataset, field, edit));
}

CheckBoxBinding *FieldBinder::bindCheck(QCheckBox *box, const QString &field, db::Value checkedValue,
                                        db::Value uncheckedValue)
{
    return adopt(new CheckBoxBinding(*m_dataset, field, box, std::move(checkedValue), std::move(uncheckedValue)));
}

OptionGroupBinding *FieldBinder::bindOptions(QWidget *container, const QString &field,
                                             std::vector<OptionGroupBinding::Choice> choices)
{
    return adopt(new OptionGroupBinding(*m_dataset, field, container, std::move(choices)));
}

LookupComboBinding *FieldBinder::bindLookup(LookupComboBox *combo, const QString &field)
{
    return adopt(new LookupComboBinding(*m_dataset, field, combo));
}

SearchPickerBinding *FieldBinder::bindPicker(SearchPicker *picker, const QString &field)
{
    return adopt(new SearchPickerBinding(*m_dataset, field, picker));
}

DateEditBinding *FieldBinder::bindDate(QLineEdit *edit, const QString &field)
{
    return adopt(new DateEditBinding(*m_dataset, field, edit));
}

void FieldBinder::nameFieldsByTheirLabels()
{
    // The flag is set before the table check, so a dataset without an update table is not tried
    // again at each commit.
    m_fieldsNamed = true;
    const QString table = m_dataset ? m_dataset->updateTable() : QString();
    if (table.isEmpty())
        return;
    for (const auto &b : m_bindings) {
        QWidget *w = b ? b->widget() : nullptr;
        if (!w)
            continue;
        QString caption;
        // A check box's own text is the caption unless a label in the same window has the widget
        // as its buddy; when several labels do, the last one found wins.
        if (auto *box = qobject_cast<QCheckBox *>(w))
            caption = box->text();
        for (const QLabel *label : w->window()->findChildren<QLabel *>())
            if (label->buddy() == w)
                caption = label->text();
        // Ampersands are removed, and a blank caption leaves the field's caption unchanged.
        caption.remove(QLatin1Char('&'));
        if (!caption.trimmed().isEmpty())
            db::FieldCaptions::set(table, b->field(), caption);
    }
}

bool FieldBinder::commit()
{
    // Naming happens once, at the first commit unless it was called earlier, so bindings added
    // afterwards are not named.
    if (!m_fieldsNamed)
        nameFieldsByTheirLabels();
    for (const auto &b : m_bindings)
        if (b && !b->commit())
            return false;
    return true;
}

QList<QWidget *> FieldBinder::widgets() const
{
    QList<QWidget *> list;
    // Bindings without a widget are left out, so the list can be shorter than the number of
    // bindings.
    for (const auto &b : m_bindings)
        if (b && b->widget())
            list << b->widget();
    return list;
}

} // namespace versatio::ui
