#pragma once

#include <QWidget>

class QPushButton;

namespace versatio::ui {

class RegisterController;

// "Nuovo", "Modifica", "Elimina" while browsing; "Salva", "Annulla" while a
// row is inserted or edited. The two groups replace each other as the
// controller's dataset changes state.
class RegisterButtons : public QWidget {
    Q_OBJECT
public:
    enum Action { New, Modify, Delete, Save, Cancel };

    RegisterButtons(RegisterController &controller, QWidget *parent = nullptr);

    QPushButton *button(Action action) const { return m_buttons[action]; }

private:
    void updateGroups();

    RegisterController &m_controller;
    QPushButton *m_buttons[5];
};

} // namespace versatio::ui
