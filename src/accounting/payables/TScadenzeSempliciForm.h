/*
 * A window over suppliers' and translators' payables: it owns its PayablesController and exposes
 * each search and edit widget through an accessor. The check boxes pick which criteria apply (all
 * rows, a date range, a party), criterionToggled and updateButtons keep the widgets and buttons in
 * step, and criteria() gathers the current values for the controller. mayClose lets the form
 * decline to close.
 */
#pragma once

#include "app/TTemplateForm.h"

#include <QHash>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableView;

namespace versatio::app {
class TData;
}
namespace versatio::ui {
class Prompter;
}

namespace versatio::accounting {

class PayablesController;
struct PayablesCriteria;

// " GESTIONE SCADENZE PASSIVE": the payables owed to suppliers and
// translators, searched by paid state, document dates and party, edited in
// the grid and marked paid.
class TScadenzeSempliciForm : public app::TTemplateForm {
    Q_OBJECT
public:
    TScadenzeSempliciForm(app::TData &data, ui::Prompter &prompter, QWidget *parent = nullptr);
    // Defined out of line because PayablesController is only forward-declared here, and the
    // unique_ptr needs the complete type to delete it.
    ~TScadenzeSempliciForm() override;

    PayablesController &controller() const { return *m_controller; }
    // Buttons are looked up by their Qt object name; an unknown name yields nullptr, the default
    // value of QHash::value.
    QPushButton *button(const QString &objectName) const { return m_buttons.value(objectName); }
    QTableView *grid() const { return m_grid; }
    QCheckBox *allRows() const { return m_all; }
    QCheckBox *byDates() const { return m_byDates; }
    QCheckBox *byParty() const { return m_byParty; }
    QLineEdit *firstDate() const { return m_first; }
    QLineEdit *secondDate() const { return m_second; }
    QLineEdit *party() const { return m_party; }
    QComboBox *state() const { return m_state; }
    QDateEdit *paymentDate() const { return m_paidOn; }

    bool mayClose() override;
    PayablesCriteria criteria() const;

private:
    void criterionToggled();
    void updateButtons();

    // The form owns the controller and it lives as long as the form; controller() hands it out by
    // reference.
    std::unique_ptr<PayablesController> m_controller;
    // Keyed by each button's object name, the key that button() looks up.
    QHash<QString, QPushButton *> m_buttons;
    // The widget pointers start null and are filled in by the constructor.
    QTableView *m_grid = nullptr;
    QCheckBox *m_all = nullptr;
    QCheckBox *m_byDates = nullptr;
    QCheckBox *m_byParty = nullptr;
    QLineEdit *m_first = nullptr;
    QLineEdit *m_second = nullptr;
    QLineEdit *m_party = nullptr;
    QComboBox *m_state = nullptr;
    QDateEdit *m_paidOn = nullptr;
};

} // namespace versatio::accounting
