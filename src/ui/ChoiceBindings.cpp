/*
 * Ties check boxes and radio-button groups to a dataset field through FieldBinding. A click writes
 * the matching stored code; load shows a stored code by ticking the matching control. Codes are
 * compared with sameCode, so padding and numeric form do not matter. When write fails, the binding
 * calls refresh instead of keeping the clicked state.
 */
#include "ui/ChoiceBindings.h"

#include "db/Dataset.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QRadioButton>

namespace versatio::ui {

bool sameCode(const db::Value &a, const db::Value &b)
{
    // A null matches only another null.
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    // Falls back to trimmed text, so "S " equals "S".
    return a == b || a.toString().trimmed() == b.toString().trimmed();
}

CheckBoxBinding::CheckBoxBinding(db::Dataset &dataset, const QString &field, QCheckBox *box,
                                 db::Value checkedValue, db::Value uncheckedValue)
    : FieldBinding(dataset, field, box), m_box(box), m_on(std::move(checkedValue)),
      m_off(std::move(uncheckedValue))
{
    // Only two states; a third value simply shows unticked.
    box->setTristate(false);
    connect(box, &QCheckBox::clicked, this, [this](bool checked) {
        if (!write(checked ? m_on : m_off))
            refresh();
    });
    start();
}

void CheckBoxBinding::load(const db::Value &value)
{
    // The box's signals are blocked, so loading a stored value does not act like a user click.
    const QSignalBlocker block(m_box);
    m_box->setChecked(sameCode(value, m_on));
}

OptionGroupBinding::OptionGroupBinding(db::Dataset &dataset, const QString &field, QWidget *container,
                                       std::vector<Choice> choices)
    : FieldBinding(dataset, field, container), m_group(new QButtonGroup(this)), m_choices(std::move(choices))
{
    for (size_t i = 0; i < m_choices.size(); ++i) {
        // The button id is the choice's index, which the idClicked handler uses to pick its code.
        m_group->addButton(m_choices[i].first, static_cast<int>(i));
        watch(m_choices[i].first);
    }
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) {
        const db::Value code = m_choices[static_cast<size_t>(id)].second;
        if (!write(code)) {
            refresh();
            return;
        }
        // clicked is emitted only after a successful write.
        emit clicked(code);
    });
    start();
}

QRadioButton *OptionGroupBinding::checkedButton() const
{
    return qobject_cast<QRadioButton *>(m_group->checkedButton());
}

void OptionGroupBinding::load(const db::Value &value)
{
    QAbstractButton *found = nullptr;
    // With duplicate codes, the first matching choice is ticked.
    for (const Choice &c : m_choices)
        if (!found && sameCode(c.second, value))
            found = c.first;
    if (found) {
        found->setChecked(true);
        return;
    }
    // No choice stands for the stored value: none is ticked.
    m_group->setExclusive(false);
    for (const Choice &c : m_choices)
        c.first->setChecked(false);
    m_group->setExclusive(true);
}

} // namespace versatio::ui
