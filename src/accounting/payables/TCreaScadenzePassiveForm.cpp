/*
 * Builds the modal payables dialog around a PayablesDialogController: the total as a bold label,
 * the editable document number, a payment-terms combo filled from the shared PAGAMENTI dataset,
 * the Calcola Rate button and a list of the installment rows. Calcola Rate passes the chosen code
 * and the trimmed number to the controller, which rewrites the rows the list shows. Salva and
 * Annulla only accept or reject the dialog, leaving to the caller what is done with the rows.
 */
#include "accounting/payables/TCreaScadenzePassiveForm.h"

#include "accounting/chart/AccountingWidgets.h"
#include "accounting/payables/PayablesDialogController.h"
#include "core/Format.h"
#include "db/Dataset.h"
#include "ui/DatasetModel.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace versatio::accounting {

using ui::GridColumn;

TCreaScadenzePassiveForm::TCreaScadenzePassiveForm(PayablesDialogController &controller, db::Dataset &paymentTerms,
                                                   QWidget *parent)
    : QDialog(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("TCreaScadenzePassiveForm"));
    setWindowTitle(QStringLiteral("Dialog"));
    setModal(true);

    // Formatted once when the dialog is built; the label does not follow later changes to the
    // total.
    auto *total = new QLabel(formatAmount(controller.context().total), this);
    total->setObjectName(QStringLiteral("Totale"));
    total->setStyleSheet(QStringLiteral("font-weight: bold;"));
    m_number = new QLineEdit(controller.context().documentNumber, this);
    m_number->setObjectName(QStringLiteral("NumeroDoc"));
    // The number is limited to 20 characters as typed.
    m_number->setMaxLength(20);
    m_terms = new QComboBox(this);
    m_terms->setObjectName(QStringLiteral("Pagamento"));
    // The terms as they are now: another workstation may just have added some.
    if (paymentTerms.isOpen() && !paymentTerms.isEditing())
        paymentTerms.refresh();
    // All rows are fetched first, so the loop below sees every term and not only a first batch.
    paymentTerms.fetchAll();
    for (int r = 0; r < paymentTerms.rowCount(); ++r) {
        const QString code = paymentTerms.value(r, QStringLiteral("CODICEPAGAMENTO")).toString();
        // Shows "code - description" but keeps the code alone as item data, which is what Calcola
        // Rate passes on.
        m_terms->addItem(code + QStringLiteral(" - ") + paymentTerms.value(r, QStringLiteral("DESCRIZIONE")).toString(),
                         code);
    }
    // No term is chosen at first: currentData is then an invalid QVariant, its text is empty, and
    // the controller answers "Scegliere il pagamento!".
    m_terms->setCurrentIndex(-1);
    m_compute = new QPushButton(QStringLiteral("Calcola Rate"), this);
    m_compute->setObjectName(QStringLiteral("CalcolaRate"));
    // Kept from becoming the dialog's default button, so Enter does not start a computation.
    m_compute->setAutoDefault(false);
    connect(m_compute, &QPushButton::clicked, this,
            [this] { m_controller.computeInstallments(m_terms->currentData().toString(), m_number->text().trimmed()); });

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Totale:"), total);
    form->addRow(QStringLiteral("Numero Doc:"), m_number);
    auto *termsRow = new QHBoxLayout;
    termsRow->addWidget(m_terms, 1);
    termsRow->addWidget(m_compute);
    form->addRow(QStringLiteral("Pagamento"), termsRow);

    // The list reads the controller's payables dataset, so each computation shows up here at once.
    auto *model = new ui::DatasetModel(
        controller.payables(),
        {GridColumn(QStringLiteral("NUMRATA"), QStringLiteral("N.")).centred().sized(40),
         GridColumn(QStringLiteral("DATASCADENZA"), QStringLiteral("Data")).sized(90),
         GridColumn(QStringLiteral("VALORERATA"), QStringLiteral("Euro")).formatted(QStringLiteral("###,###,##0.00")).sized(100),
         GridColumn(QStringLiteral("CODICEPAGAMENTO"), QStringLiteral("Cod. Pagamento")).sized(120),
         GridColumn(QStringLiteral("PAGATO"), QStringLiteral("Pagata")).centred()},
        this);
    m_list = makeList(this, model);
    m_list->setObjectName(QStringLiteral("Rate"));

    auto *save = new QPushButton(QStringLiteral("Salva"), this);
    save->setObjectName(QStringLiteral("Salva"));
    auto *cancel = new QPushButton(QStringLiteral("Annulla"), this);
    cancel->setObjectName(QStringLiteral("Annulla"));
    // Salva only accepts the dialog; the rows stay in the dataset as computed.
    connect(save, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    resize(560, 380);
}

} // namespace versatio::accounting
