/*
 * A dialog that asks for one money amount. It is captioned as a rounding when the mode is "A" and
 * as a discount otherwise. accept() closes the dialog only when the text parses as Money and
 * stores the value for amount(). Otherwise it calls showInvalid and keeps the dialog open with
 * focus on the field.
 */
#include "app/TArrotondamentoForm.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace versatio::app {

TArrotondamentoForm::TArrotondamentoForm(const QString &mode, QWidget *parent) : QDialog(parent)
{
    // The match is exact: "a" or "A " picks the discount captions.
    const bool rounding = mode == QLatin1String("A");
    setObjectName(QStringLiteral("TArrotondamentoForm"));
    setWindowTitle(rounding ? QStringLiteral("Inserisci Arrotondamento") : QStringLiteral("Inserisci Sconto"));
    Etichetta = new QLabel(rounding ? QStringLiteral("Arrotondamento:") : QStringLiteral("Sconto:"), this);
    ArrotondamentoE = new QLineEdit(this);
    ArrotondamentoE->setObjectName(QStringLiteral("ArrotondamentoE"));
    ArrotondamentoE->setAlignment(Qt::AlignRight);
    auto *form = new QFormLayout;
    form->addRow(Etichetta, ArrotondamentoE);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Annulla"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject); // also Esc
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // This is the default warning. Being a std::function, it can be replaced by a call that does
    // not block.
    showInvalid = [this] { QMessageBox::warning(this, QString(), QStringLiteral("Valore non valido!")); };
}

void TArrotondamentoForm::accept()
{
    // When the text cannot be read, tryParse gives an empty result. The text stays in the field so
    // the user can correct it.
    const auto value = Money::tryParse(ArrotondamentoE->text().toStdString());
    if (!value) {
        showInvalid();
        ArrotondamentoE->setFocus();
        return;
    }
    // m_amount is written only on success, so after Annulla amount() still returns its initial
    // value.
    m_amount = *value;
    QDialog::accept();
}

} // namespace versatio::app
