/*
 * Declares the contact-person dialog, which acts as the RegisterView of its own RegisterController
 * and exposes that controller, with reject overridden so that closing depends on the controller.
 */
#pragma once

#include "ui/RegisterController.h"

#include <QDialog>

class QLineEdit;

namespace versatio::app {
class TData;
}
namespace versatio::ui {
class FieldBinder;
}

namespace versatio::masterdata {

// "Gestione Referenti": the contact persons of the current customer.
class TReferentiForm : public QDialog, private ui::RegisterView {
    Q_OBJECT
public:
    TReferentiForm(app::TData &data, ui::Prompter &prompter, QWidget *parent = nullptr);

    ui::RegisterController &controller() { return *m_controller; }
    void reject() override;

private:
    void focusFirstField() override;
    bool commitPendingInput() override;

    ui::RegisterController *m_controller;
    ui::FieldBinder *m_binder;
    QLineEdit *m_name;
};

} // namespace versatio::masterdata
