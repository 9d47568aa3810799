/*
 * Builds the window that prints the account cards of a range of ledger accounts, within a date
 * range and an accounting year, and passes the fields to an AccountCardController. The year list
 * is computed by the controller from the current year. When the button is clicked, print copies
 * every field into a CardFields value and asks the controller to fill a preview.
 */
#include "accounting/books/TStampaSchedeContabiliForm.h"

#include "accounting/books/BooksFormKit.h"
#include "accounting/books/PrintOutput.h"
#include "ui/DateField.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace versatio::accounting {

using namespace BooksFormKit;

TStampaSchedeContabiliForm::TStampaSchedeContabiliForm(db::Connection &connection, ui::Prompter &prompter,
                                                       QWidget *parent)
    : TTemplateForm(QStringLiteral(" STAMPA SCHEDE CONTABILI"), parent), m_progress(this),
      m_controller(connection, prompter, m_progress, focusChildNamed(this))
{
    setObjectName(QStringLiteral("TStampaSchedeContabiliForm"));
    auto *box = new QWidget(this);
    auto *grid = new QGridLayout(box);
    // The objects are named "DaData" and "AData", as in the other book forms, so the controller's
    // focus callback finds them by these names even though the members are called differently.
    DataIniziale = ui::dateField(box, QStringLiteral("DaData"));
    DataFinale = ui::dateField(box, QStringLiteral("AData"));
    AnnoContabile = new QComboBox(box);
    // Each item stores its year as data, and the current year is selected by that data; if
    // yearChoices leaves it out, findData gives -1, no item is selected and print sends year 0.
    const int year = QDate::currentDate().year();
    for (int y : AccountCardController::yearChoices(year))
        AnnoContabile->addItem(QString::number(y), y);
    AnnoContabile->setCurrentIndex(AnnoContabile->findData(year));
    DaMastro = shortEdit(box, QStringLiteral("DaMastro"), 50);
    AMastro = shortEdit(box, QStringLiteral("AMastro"), 50);
    SoloDareAvere = checkBox(box, QStringLiteral("Solo DARE o AVERE"));
    addRow(grid, 0, QStringLiteral("Data Iniziale:"), DataIniziale);
    addRow(grid, 1, QStringLiteral("Data Finale:"), DataFinale);
    addRow(grid, 2, QStringLiteral("ANNO CONTABILE"), AnnoContabile);
    addRow(grid, 3, QStringLiteral("Da Mastro:"), DaMastro);
    addRow(grid, 4, QStringLiteral("A Mastro:"), AMastro);
    grid->addWidget(SoloDareAvere, 5, 1);
    Stampa = new QPushButton(QStringLiteral("Stampa"), box);
    grid->addWidget(Stampa, 6, 1, Qt::AlignLeft);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(7, 1);
    body()->addWidget(box);
    connect(Stampa, &QPushButton::clicked, this, &TStampaSchedeContabiliForm::print);
    enterMovesToNextField(this);
    QTimer::singleShot(0, DataIniziale, qOverload<>(&QWidget::setFocus));
}

void TStampaSchedeContabiliForm::print()
{
    CardFields f;
    f.dataIniziale = DataIniziale->text();
    f.dataFinale = DataFinale->text();
    // Read from the item data, not from the displayed text.
    f.anno = AnnoContabile->currentData().toInt();
    f.daMastro = DaMastro->text();
    f.aMastro = AMastro->text();
    f.soloDareAvere = SoloDareAvere->isChecked();
    PreviewOutput output(this);
    m_controller.printRange(f, output);
}

} // namespace versatio::accounting
