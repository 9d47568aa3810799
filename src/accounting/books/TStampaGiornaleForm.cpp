/*
 * Builds the final journal print window, with the period dates, the first entry number, the first
 * page number and a Stampa button. Printing passes the four texts unchecked to
 * JournalPrintController::printFinal with a preview output, so every validation, warning and focus
 * change happens in the controller.
 */
#include "accounting/books/TStampaGiornaleForm.h"

#include "accounting/books/BooksFormKit.h"
#include "accounting/books/PrintOutput.h"
#include "ui/DateField.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace versatio::accounting {

using namespace BooksFormKit;

// The controller gets this form's progress and a focus callback. The date fields carry the names
// DaData and AData, which are the names readPeriod passes to that callback when it refuses a date.
TStampaGiornaleForm::TStampaGiornaleForm(db::Connection &connection, ui::Prompter &prompter, QWidget *parent)
    : TTemplateForm(QStringLiteral(" STAMPA LIBRO GIORNALE"), parent), m_progress(this),
      m_controller(connection, prompter, m_progress, focusChildNamed(this))
{
    setObjectName(QStringLiteral("TStampaGiornaleForm"));
    auto *box = new QWidget(this);
    auto *grid = new QGridLayout(box);
    DaData = ui::dateField(box, QStringLiteral("DaData"));
    AData = ui::dateField(box, QStringLiteral("AData"));
    Numerazione = shortEdit(box, QStringLiteral("Numerazione"));
    PrimaPagina = shortEdit(box, QStringLiteral("PrimaPagina"));
    addRow(grid, 0, QStringLiteral("Da Data:"), DaData);
    addRow(grid, 1, QStringLiteral("A Data:"), AData);
    addRow(grid, 2, QStringLiteral("Numerazione Iniziale:"), Numerazione);
    addRow(grid, 3, QStringLiteral("Numero Prima Pagina:"), PrimaPagina);
    Stampa = new QPushButton(QStringLiteral("Stampa"), box);
    Stampa->setObjectName(QStringLiteral("Stampa"));
    grid->addWidget(Stampa, 4, 1, Qt::AlignLeft);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(5, 1);
    body()->addWidget(box);
    connect(Stampa, &QPushButton::clicked, this, &TStampaGiornaleForm::print);
    enterMovesToNextField(this);
    // Focus is deferred until the event loop runs, after the window has been shown.
    QTimer::singleShot(0, DaData, qOverload<>(&QWidget::setFocus));
}

void TStampaGiornaleForm::print()
{
    PreviewOutput output(this);
    m_controller.printFinal({DaData->text(), AData->text(), Numerazione->text(), PrimaPagina->text()}, output);
}

} // namespace versatio::accounting
