/*
 * A row of five push buttons that call the controller's operations. "Nuovo", "Modifica" and
 * "Elimina" show while browsing, "Salva" and "Annulla" while a row is inserted or edited.
 * Visibility follows the dataset's stateChanged signal.
 */
#include "ui/RegisterButtons.h"

#include "db/Dataset.h"
#include "ui/RegisterController.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace versatio::ui {

RegisterButtons::RegisterButtons(RegisterController &controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The texts are in the order of Action, so button i is the button of action i.
    const char *const texts[] = {"Nuovo", "Modifica", "Elimina", "Salva", "Annulla"};
    for (int i = 0; i < 5; ++i) {
        m_buttons[i] = new QPushButton(QString::fromUtf8(texts[i]), this);
        m_buttons[i]->setMinimumWidth(90);
        layout->addWidget(m_buttons[i]);
    }
    layout->addStretch();
    // The controller is the context, so the connections end when it is destroyed.
    connect(m_buttons[New], &QPushButton::clicked, &controller, [this] { m_controller.newRow(); });
    connect(m_buttons[Modify], &QPushButton::clicked, &controller, [this] { m_controller.modify(); });
    connect(m_buttons[Delete], &QPushButton::clicked, &controller, [this] { m_controller.remove(); });
    connect(m_buttons[Save], &QPushButton::clicked, &controller, [this] { m_controller.save(); });
    connect(m_buttons[Cancel], &QPushButton::clicked, &controller, [this] { m_controller.cancel(); });
    connect(&controller.dataset(), &db::Dataset::stateChanged, this, &RegisterButtons::updateGroups);
    // Sets the groups for the state at construction, since stateChanged reports only later
    // changes.
    updateGroups();
}

void RegisterButtons::updateGroups()
{
    // Inserting and editing both count, so both show "Salva" and "Annulla".
    const bool editing = m_controller.dataset().isEditing();
    for (Action a : {New, Modify, Delete})
        m_buttons[a]->setVisible(!editing);
    for (Action a : {Save, Cancel})
        m_buttons[a]->setVisible(editing);
}

} // namespace versatio::ui
