#pragma once

#include "accounting/books/JournalPrintController.h"
#include "app/TTemplateForm.h"
#include "app/WidgetProgress.h"

class QLineEdit;
class QPushButton;

namespace versatio::accounting {

// "Stampa Libro Giornale": the final journal of a period, numbered for good.
class TStampaGiornaleForm : public app::TTemplateForm {
    Q_OBJECT
public:
    TStampaGiornaleForm(db::Connection &connection, ui::Prompter &prompter, QWidget *parent = nullptr);

    QLineEdit *DaData, *AData, *Numerazione, *PrimaPagina;
    QPushButton *Stampa;
    JournalPrintController &controller() { return m_controller; }

private:
    void print();

    app::WidgetProgress m_progress;
    JournalPrintController m_controller;
};

} // namespace versatio::accounting
