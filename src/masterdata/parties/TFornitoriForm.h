/*
 * Declares the supplier dialog as a QDialog that privately implements PartyView for
 * FornitoriController. With a single card and no status line, showPage and showStatus do nothing.
 * focusField and commitPendingInput work through the field map and the binder. Public accessors
 * expose the controller, the chooser combo and buttons by object name.
 */
#pragma once

#include "masterdata/parties/FornitoriController.h"
#include "masterdata/parties/PartyView.h"

#include <QDialog>
#include <QHash>

class QPushButton;

namespace versatio::ui {
class FieldBinder;
class LookupComboBox;
}

namespace versatio::masterdata {

// "Gestione Fornitori": a drop-down chooses the supplier, the card shows it.
class TFornitoriForm : public QDialog, private PartyView {
    Q_OBJECT
public:
    TFornitoriForm(app::TData &data, ui::Prompter &prompter, QWidget *parent = nullptr);

    FornitoriController &controller() { return *m_controller; }
    ui::LookupComboBox *chooser() const { return m_chooser; }
    // Gives null for an object name that was never inserted.
    QPushButton *button(const QString &objectName) const { return m_buttons.value(objectName); }
    void reject() override;

private:
    void showPage(Page) override {}
    void focusField(const QString &field) override;
    void showStatus(const QString &) override {}
    bool commitPendingInput() override;
    void updateState();

    FornitoriController *m_controller;
    ui::FieldBinder *m_binder;
    ui::LookupComboBox *m_chooser;
    QHash<QString, QWidget *> m_fields;
    QHash<QString, QPushButton *> m_buttons;
};

} // namespace versatio::masterdata
