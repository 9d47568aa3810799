/*
 * Builds the "Numero Documento?" dialog: a title label, a digits-only line edit and Ok/Annulla
 * buttons. The caller fills Titolo and Numero and reads Numero back after exec(). The dialog
 * itself does no check when OK is pressed.
 */
#include "app/TChiediNumeroForm.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace versatio::app {

TChiediNumeroForm::TChiediNumeroForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Numero Documento?"));
    setObjectName(QStringLiteral("TChiediNumeroForm"));
    Titolo = new QLabel(this);
    Titolo->setObjectName(QStringLiteral("Titolo"));
    Numero = new QLineEdit(this);
    Numero->setObjectName(QStringLiteral("Numero"));
    // Any key other than a digit is discarded as it is typed.
    Numero->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), Numero));
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("Ok"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Annulla"), QDialogButtonBox::RejectRole);
    // As the default button, Ok accepts when Enter is pressed in the field.
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Titolo);
    layout->addWidget(Numero);
    layout->addWidget(buttons);
    setMinimumWidth(320);
}

} // namespace versatio::app
