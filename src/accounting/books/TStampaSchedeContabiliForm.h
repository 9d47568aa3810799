#pragma once

#include "accounting/books/AccountCardController.h"
#include "app/TTemplateForm.h"
#include "app/WidgetProgress.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace versatio::accounting {

// "Stampa Schede Contabili": the cards of every sub-account of a range of
// ledger accounts, in one print.
class TStampaSchedeContabiliForm : public app::TTemplateForm {
    Q_OBJECT
public:
    TStampaSchedeContabiliForm(db::Connection &connection, ui::Prompter &prompter, QWidget *parent = nullptr);

    QLineEdit *DataIniziale, *DataFinale, *DaMastro, *AMastro;
    QComboBox *AnnoContabile;
    QCheckBox *SoloDareAvere;
    QPushButton *Stampa;

private:
    void print();

    app::WidgetProgress m_progress;
    AccountCardController m_controller;
};

} // namespace versatio::accounting
