/*
 * Builds the balance panel's form and wires both buttons to the same BalanceController::print
 * call. The two buttons differ only in the output they pass: a preview or the printer. The panel
 * owns the progress widget and the controller, and the controller keeps a reference to that
 * progress.
 */
#include "accounting/books/BalancePanel.h"

#include "accounting/books/BooksFormKit.h"
#include "accounting/books/PrintOutput.h"
#include "ui/DateField.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

namespace versatio::accounting {

using namespace BooksFormKit;

BalancePanel::BalancePanel(db::Connection &connection, ui::Prompter &prompter, QWidget *parent)
    : QGroupBox(QStringLiteral("Bilancio"), parent), m_progress(this),
      m_controller(connection, prompter, m_progress, focusChildNamed(this))
{
    auto *grid = new QGridLayout(this);
    DaData = ui::dateField(this, QStringLiteral("DaData"));
    AData = ui::dateField(this, QStringLiteral("AData"));
    addRow(grid, 0, QStringLiteral("Da Data:"), DaData);
    addRow(grid, 1, QStringLiteral("A Data:"), AData);
    SoloMastri = checkBox(this, QStringLiteral("Solo Mastri"));
    ContiClienti = checkBox(this, QStringLiteral("Stampa Conti Clienti"), true);
    ContiFornitori = checkBox(this, QStringLiteral("Stampa Conti Fornitori"), true);
    SituazioniFinali = checkBox(this, QStringLiteral("Stampa Situazioni Finali"), true);
    // Check boxes fill rows 2 to 5 of column 1, and the buttons go on the row after them. Column 2
    // stretches to keep the form to the left.
    int row = 2;
    for (QCheckBox *c : {SoloMastri, ContiClienti, ContiFornitori, SituazioniFinali})
        grid->addWidget(c, row++, 1);
    Anteprima = new QPushButton(QStringLiteral("Anteprima"), this);
    Anteprima->setObjectName(QStringLiteral("Anteprima"));
    StampaBilancio = new QPushButton(QStringLiteral("Stampa Bilancio"), this);
    StampaBilancio->setObjectName(QStringLiteral("StampaBilancio"));
    grid->addWidget(Anteprima, row, 0);
    grid->addWidget(StampaBilancio, row, 1, Qt::AlignLeft);
    grid->setColumnStretch(2, 1);
    connect(Anteprima, &QPushButton::clicked, this, [this] {
        // The output is a local of this click handler, so it is destroyed as soon as print
        // returns.
        PreviewOutput output(window());
        m_controller.print(DaData->text(), AData->text(), options(), output);
    });
    connect(StampaBilancio, &QPushButton::clicked, this, [this] {
        PrinterOutput output(window());
        m_controller.print(DaData->text(), AData->text(), options(), output);
    });
}

BalanceOptions BalancePanel::options() const
{
    // The initializer is positional, so the four flags must follow BalanceOptions' member order.
    return {SoloMastri->isChecked(), ContiClienti->isChecked(), ContiFornitori->isChecked(),
            SituazioniFinali->isChecked()};
}

} // namespace versatio::accounting
