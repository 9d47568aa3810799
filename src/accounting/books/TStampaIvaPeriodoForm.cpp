/*
 * Builds the window that prints a VAT register or the periodic settlement over a date range, and
 * that writes the periodic VAT communication, handing the typed text to a VatPrintController. The
 * controller gets a callback that focuses child widgets by object name and a callback that opens
 * the receipts dialog, so it can return the cursor to a bad field and ask for receipts without
 * knowing the widgets. Both buttons read the fields only when clicked.
 */
#include "accounting/books/TStampaIvaPeriodoForm.h"

#include "accounting/books/BooksFormKit.h"
#include "accounting/books/PrintOutput.h"
#include "accounting/books/TCorrispettiviForm.h"
#include "ui/DateField.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace versatio::accounting {

using namespace BooksFormKit;

TStampaIvaPeriodoForm::TStampaIvaPeriodoForm(db::Connection &connection, ui::Prompter &prompter, QWidget *parent)
    : TTemplateForm(QStringLiteral(" STAMPA DOCUMENTI IVA PER PERIODO"), parent), m_prompter(prompter), m_progress(this),
      m_controller(connection, prompter, m_progress, focusChildNamed(this))
{
    setObjectName(QStringLiteral("TStampaIvaPeriodoForm"));
    auto *box = new QWidget(this);
    auto *grid = new QGridLayout(box);
    TipoDocumento = new QComboBox(box);
    TipoDocumento->setObjectName(QStringLiteral("TipoDocumento"));
    TipoDocumento->addItems(vatPrintChoices());
    // The controller passes "DaData" to the focus callback after a bad period, so renaming these
    // objects would stop it from moving the cursor back to the date.
    DaData = ui::dateField(box, QStringLiteral("DaData"));
    AData = ui::dateField(box, QStringLiteral("AData"));
    addRow(grid, 0, QStringLiteral("Tipo Documento:"), TipoDocumento);
    addRow(grid, 1, QStringLiteral("Da Data:"), DaData);
    addRow(grid, 2, QStringLiteral("A Data:"), AData);
    Stampa = new QPushButton(QStringLiteral("Stampa"), box);
    Stampa->setObjectName(QStringLiteral("Stampa"));
    ComunicazioneIva = new QPushButton(QStringLiteral("Comunicazione IVA"), box);
    ComunicazioneIva->setObjectName(QStringLiteral("ComunicazioneIva"));
    ComunicazioneIva->setToolTip(QStringLiteral("Comunicazione della liquidazione periodica IVA (file XML) del mese o "
                                                "del trimestre, con gli stessi importi della dichiarazione stampata"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Stampa);
    buttons->addWidget(ComunicazioneIva);
    buttons->addStretch(1);
    grid->addLayout(buttons, 3, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(4, 1);
    body()->addWidget(box);
    // Opens the dialog modally, seeded with the receipts last accepted; on cancel it returns
    // nothing, so the controller keeps its previous receipts.
    m_controller.setReceiptsDialog([this](const Receipts &previous) -> std::optional<Receipts> {
        TCorrispettiviForm dialog(m_prompter, previous, this);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.receipts();
    });
    connect(Stampa, &QPushButton::clicked, this, &TStampaIvaPeriodoForm::print);
    connect(ComunicazioneIva, &QPushButton::clicked, this, &TStampaIvaPeriodoForm::communicate);
    enterMovesToNextField(this);
    // Deferred through the event loop so the focus lands after the form is shown.
    QTimer::singleShot(0, DaData, qOverload<>(&QWidget::setFocus));
}

void TStampaIvaPeriodoForm::print()
{
    PreviewOutput output(this);
    // The combo index is cast straight to the enum, so vatPrintChoices() must list its items in
    // VatPrintChoice order.
    m_controller.print(static_cast<VatPrintChoice>(TipoDocumento->currentIndex()), DaData->text(), AData->text(), output);
}

void TStampaIvaPeriodoForm::communicate()
{
    // Offered in the start folder, where the program writes its documents.
    m_controller.communicate(DaData->text(), AData->text(), QDir::currentPath());
}

} // namespace versatio::accounting
