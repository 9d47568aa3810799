/*
 * Edits a copy of one fee document line in a modal dialog. The fields start from the line given,
 * with the price shown to four decimals and the taxable amount to two. Editing the quantity or
 * price recomputes the taxable amount through computeLine whenever both fields parse. accept
 * checks all three numbers first, and only then copies the typed values into the copy that callers
 * read through line().
 */
#include "fees/notes/TRigaCompensoForm.h"

#include "core/Format.h"
#include "ui/Prompter.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace versatio::fees {

namespace {

// An empty optional marks text that is not a number. Both the live total and the OK check rely on
// this.
std::optional<Money> amountIn(const QLineEdit *edit)
{
    return Money::tryParse(edit->text().toStdString());
}

QLineEdit *numberEdit(QWidget *parent, const char *name, const QString &text)
{
    auto *e = new QLineEdit(text, parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setAlignment(Qt::AlignRight);
    return e;
}

} // namespace

TRigaCompensoForm::TRigaCompensoForm(const LineEdit &line, const QStringList &units, ui::Prompter &prompter,
                                     QWidget *parent)
    : QDialog(parent), m_prompter(prompter), m_line(line)
{
    setObjectName(QStringLiteral("TRigaCompensoForm"));
    setWindowTitle(QStringLiteral("Dettaglio Riga"));
    Descrizione = new QLineEdit(line.description, this);
    Descrizione->setObjectName(QStringLiteral("Descrizione"));
    Descrizione->setMaxLength(250);
    UM = new QComboBox(this);
    UM->setObjectName(QStringLiteral("UM"));
    UM->setEditable(true);
    UM->addItems(units);
    UM->setCurrentText(line.unit);
    UM->lineEdit()->setMaxLength(20);
    Quantita = numberEdit(this, "Quantita", formatShortest(line.quantity));
    Prezzo = numberEdit(this, "Prezzo", formatMoney(line.price, "0.0000"));
    Imponibile = numberEdit(this, "Imponibile", formatMoney(line.taxable, "0.00"));
    // textEdited fires only when the user types, not on setText. The values filled in above
    // therefore never trigger a recompute, and the stored taxable amount shows as given until the
    // quantity or price is edited.
    connect(Quantita, &QLineEdit::textEdited, this, [this] { showTaxable(); });
    connect(Prezzo, &QLineEdit::textEdited, this, [this] { showTaxable(); });

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Descrizione:"), Descrizione);
    form->addRow(QStringLiteral("UM:"), UM);
    form->addRow(QStringLiteral("Quantità:"), Quantita);
    form->addRow(QStringLiteral("Prezzo Unit.:"), Prezzo);
    form->addRow(QStringLiteral("Imponibile:"), Imponibile);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Annulla"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &TRigaCompensoForm::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setMinimumWidth(460);
}

void TRigaCompensoForm::showTaxable()
{
    const auto quantity = amountIn(Quantita);
    const auto price = amountIn(Prezzo);
    // While either field fails to parse, the taxable field keeps its last text rather than being
    // cleared or showing a partial result.
    if (quantity && price)
        Imponibile->setText(formatMoney(computeLine(*quantity, *price), "0.00"));
}

void TRigaCompensoForm::accept()
{
    // Fields are checked in screen order, so the first bad one gets focus with its text selected.
    // Returning before QDialog::accept keeps the dialog open.
    for (QLineEdit *edit : {Quantita, Prezzo, Imponibile}) {
        if (!amountIn(edit)) {
            m_prompter.message(QStringLiteral("Valore non valido!"));
            edit->setFocus();
            edit->selectAll();
            return;
        }
    }
    m_line.description = Descrizione->text();
    // The unit is trimmed but the description is kept exactly as typed.
    m_line.unit = UM->currentText().trimmed();
    m_line.quantity = *amountIn(Quantita);
    m_line.price = *amountIn(Prezzo);
    // The taxable amount is taken as shown, so an amount typed by hand after the last quantity or
    // price edit overrides the computed one.
    m_line.taxable = *amountIn(Imponibile);
    QDialog::accept();
}

} // namespace versatio::fees
