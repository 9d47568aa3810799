#pragma once

#include "accounting/closing/YearClosingController.h"
#include "app/TTemplateForm.h"
#include "app/WidgetProgress.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace versatio::accounting {

class BalancePanel;

// "Chiusura e Apertura Bilancio": the year closing and opening, and the
// balance of a period as the balance window prints it.
class TChiusuraContabilitaForm : public app::TTemplateForm {
    Q_OBJECT
public:
    TChiusuraContabilitaForm(db::Connection &connection, ui::Prompter &prompter, QWidget *parent = nullptr);

    QComboBox *Anno;
    QLineEdit *DataApertura;
    QLineEdit *PatrimonialiConto, *PatrimonialiSottoconto, *EconomiciConto, *EconomiciSottoconto, *AperturaConto,
        *AperturaSottoconto;
    QPushButton *Esegui;
    BalancePanel *Bilancio;

    ClosingFields fields() const;
    YearClosingController &controller() { return m_controller; }

private:
    app::WidgetProgress m_progress;
    YearClosingController m_controller;
};

} // namespace versatio::accounting
