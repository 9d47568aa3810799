#pragma once

#include "ui/FieldBinding.h"

#include <utility>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QRadioButton;

namespace versatio::ui {

// A QCheckBox on a flag field with its two stored values ("SI"/"NO", "1"/"0").
// Any stored value other than the checked one shows the box unticked.
class CheckBoxBinding : public FieldBinding {
    Q_OBJECT
public:
    CheckBoxBinding(db::Dataset &dataset, const QString &field, QCheckBox *box,
                    db::Value checkedValue = "SI", db::Value uncheckedValue = "NO");

protected:
    void load(const db::Value &value) override;
    void applyReadOnly(bool) override {}

private:
    QCheckBox *m_box;
    db::Value m_on, m_off;
};

// Radio buttons on a field, each standing for a stored code ("S"/"N", 0..4).
// `container` holds the buttons (a QGroupBox with the group's caption).
class OptionGroupBinding : public FieldBinding {
    Q_OBJECT
public:
    using Choice = std::pair<QRadioButton *, db::Value>;
    OptionGroupBinding(db::Dataset &dataset, const QString &field, QWidget *container, std::vector<Choice> choices);

    // The button showing the stored code, or null.
    QRadioButton *checkedButton() const;

signals:
    // The user clicked one of the choices (after the field was written).
    void clicked(const versatio::db::Value &code);

protected:
    void load(const db::Value &value) override;
    void applyReadOnly(bool) override {}

private:
    QButtonGroup *m_group;
    std::vector<Choice> m_choices;
};

// True when two stored codes are the same ("S" and "S ", 1 and 1.0000).
bool sameCode(const db::Value &a, const db::Value &b);

} // namespace versatio::ui
