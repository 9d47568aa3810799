/*
 * Builds the window for a control print of journal movements over a date range, filtered by
 * registration type and by how each registration was entered, and passes the choice to a
 * JournalPrintController. The form keeps no state beyond its widgets. When the button is clicked,
 * print gathers the fields into one aggregate, and the controller checks the dates, reads the
 * movements and fills the preview.
 */
#include "accounting/books/TStampaPDForm.h"

#include "accounting/books/BooksFormKit.h"
#include "accounting/books/PrintOutput.h"
#include "ui/DateField.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace versatio::accounting {

using namespace BooksFormKit;

TStampaPDForm::TStampaPDForm(db::Connection &connection, ui::Prompter &prompter, QWidget *parent)
    : TTemplateForm(QStringLiteral(" STAMPA MOVIMENTI DI CONTABILITA'"), parent), m_progress(this),
      m_controller(connection, prompter, m_progress, focusChildNamed(this))
{
    setObjectName(QStringLiteral("TStampaPDForm"));
    auto *box = new QWidget(this);
    auto *grid = new QGridLayout(box);
    // The controller focuses fields by these object names when a date is wrong, so they must stay
    // as they are.
    DaData = ui::dateField(box, QStringLiteral("DaData"));
    AData = ui::dateField(box, QStringLiteral("AData"));
    addRow(grid, 0, QStringLiteral("Da Data:"), DaData);
    addRow(grid, 1, QStringLiteral("A Data:"), AData);

    // The two groups only arrange the check boxes; each box is read on its own when printing.
    auto *types = new QGroupBox(QStringLiteral("Tipo di Registrazione Contabile"), box);
    types->setObjectName(QStringLiteral("Tipo"));
    auto *typesLayout = new QVBoxLayout(types);
    FattureVendita = checkBox(types, QStringLiteral("Fatture di Vendita"));
    FattureAcquisto = checkBox(types, QStringLiteral("Fatture d'Acquisto"));
    Contabilita = checkBox(types, QStringLiteral("Contabilità"));
    for (QCheckBox *c : {FattureVendita, FattureAcquisto, Contabilita})
        typesLayout->addWidget(c);
    auto *modes = new QGroupBox(QStringLiteral("Modalità di Inserimento della Registrazione"), box);
    modes->setObjectName(QStringLiteral("Modalita"));
    auto *modesLayout = new QVBoxLayout(modes);
    Automatica = checkBox(modes, QStringLiteral("Automatica"));
    Manuale = checkBox(modes, QStringLiteral("Manuale"));
    modesLayout->addWidget(Automatica);
    modesLayout->addWidget(Manuale);
    grid->addWidget(types, 2, 0, 1, 2);
    grid->addWidget(modes, 3, 0, 1, 2);
    Stampa = new QPushButton(QStringLiteral("Stampa"), box);
    Stampa->setObjectName(QStringLiteral("Stampa"));
    grid->addWidget(Stampa, 4, 1, Qt::AlignLeft);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(5, 1);
    body()->addWidget(box);
    connect(Stampa, &QPushButton::clicked, this, &TStampaPDForm::print);
    enterMovesToNextField(this);
    // Deferred with a zero timer so the focus is set after the form is shown.
    QTimer::singleShot(0, DaData, qOverload<>(&QWidget::setFocus));
}

void TStampaPDForm::print()
{
    PreviewOutput output(this);
    // The five flags are positional: their order must follow the filter fields the controller
    // expects, that is FattureVendita, FattureAcquisto, Contabilita, then Automatica and Manuale.
    m_controller.printControl({DaData->text(), AData->text(),
                               {FattureVendita->isChecked(), FattureAcquisto->isChecked(), Contabilita->isChecked(),
                                Automatica->isChecked(), Manuale->isChecked()}},
                              output);
}

} // namespace versatio::accounting
