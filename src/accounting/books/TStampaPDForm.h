#pragma once

#include "accounting/books/JournalPrintController.h"
#include "app/TTemplateForm.h"
#include "app/WidgetProgress.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace versatio::accounting {

// "Stampa Movimenti di Contabilità": a control copy of the journal, by type
// and insertion mode; numbers nothing.
class TStampaPDForm : public app::TTemplateForm {
    Q_OBJECT
public:
    TStampaPDForm(db::Connection &connection, ui::Prompter &prompter, QWidget *parent = nullptr);

    QLineEdit *DaData, *AData;
    QCheckBox *FattureVendita, *FattureAcquisto, *Contabilita, *Automatica, *Manuale;
    QPushButton *Stampa;
    JournalPrintController &controller() { return m_controller; }

private:
    void print();

    app::WidgetProgress m_progress;
    JournalPrintController m_controller;
};

} // namespace versatio::accounting
