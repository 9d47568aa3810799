#pragma once

#include "accounting/books/VatPrintController.h"
#include "app/TTemplateForm.h"
#include "app/WidgetProgress.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace versatio::accounting {

// "Stampa Documenti IVA per periodo": the registers and the periodic settlement.
class TStampaIvaPeriodoForm : public app::TTemplateForm {
    Q_OBJECT
public:
    TStampaIvaPeriodoForm(db::Connection &connection, ui::Prompter &prompter, QWidget *parent = nullptr);

    QComboBox *TipoDocumento;
    QLineEdit *DaData, *AData;
    QPushButton *Stampa;
    QPushButton *ComunicazioneIva;   // the periodic VAT communication (XML)
    VatPrintController &controller() { return m_controller; }

private:
    void print();
    void communicate();

    ui::Prompter &m_prompter;
    app::WidgetProgress m_progress;
    VatPrintController m_controller;
};

} // namespace versatio::accounting
