/*
 * Builds the dialog that asks for the period's receipts and the previous period's VAT balance,
 * prefilled from the values passed in. Leaving Imponibile or Aliquota recomputes the VAT through
 * receiptsVatOnLeave, and leaving Valore checks that it parses as money. OK validates everything
 * through receiptsOnOk. Any problem is shown as a warning, and focus moves to the field it names.
 */
#include "accounting/books/TCorrispettiviForm.h"

#include "accounting/books/BooksFormKit.h"
#include "core/Format.h"
#include "ui/Prompter.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace versatio::accounting {

using namespace BooksFormKit;

TCorrispettiviForm::TCorrispettiviForm(ui::Prompter &prompter, const Receipts &previous, QWidget *parent)
    : QDialog(parent), m_prompter(prompter)
{
    setObjectName(QStringLiteral("TCorrispettiviForm"));
    setWindowTitle(QStringLiteral("CORRISPETTIVI E IVA PERIODO PRECEDENTE"));
    auto *layout = new QVBoxLayout(this);
    auto *receipts = new QGroupBox(QStringLiteral("CORRISPETTIVI"), this);
    auto *rg = new QGridLayout(receipts);
    Imponibile = shortEdit(receipts, QStringLiteral("Imponibile"), 120);
    IVA = shortEdit(receipts, QStringLiteral("IVA"), 120);
    Aliquota = shortEdit(receipts, QStringLiteral("Aliquota"), 60);
    addRow(rg, 0, QStringLiteral("Imponibile:"), Imponibile);
    addRow(rg, 1, QStringLiteral("IVA:"), IVA);
    addRow(rg, 2, QStringLiteral("Aliquota IVA:"), Aliquota);
    auto *before = new QGroupBox(QStringLiteral("IVA PERIODO PRECEDENTE"), this);
    auto *bg = new QGridLayout(before);
    Valore = shortEdit(before, QStringLiteral("Valore"), 120);
    addRow(bg, 0, QStringLiteral("Valore:"), Valore);
    Credito = new QRadioButton(QStringLiteral("Credito"), before);
    Debito = new QRadioButton(QStringLiteral("Debito"), before);
    bg->addWidget(Credito, 1, 1);
    bg->addWidget(Debito, 2, 1);
    OK = new QPushButton(QStringLiteral("OK"), this);
    OK->setObjectName(QStringLiteral("OK"));
    layout->addWidget(receipts);
    layout->addWidget(before);
    layout->addWidget(OK, 0, Qt::AlignRight);

    // Receipts are prefilled only when the previous amount or VAT is non-zero, so an all-zero
    // record leaves the three fields empty.
    if (!previous.imponibile.isZero() || !previous.iva.isZero()) {
        Imponibile->setText(formatShortest(previous.imponibile));
        IVA->setText(formatShortest(previous.iva));
        Aliquota->setText(previous.aliquota);
    }
    // With no previous side, Valore stays empty and neither radio button is checked.
    if (previous.previousSide != VatSide::None) {
        Valore->setText(formatShortest(previous.previous));
        (previous.previousSide == VatSide::Credit ? Credito : Debito)->setChecked(true);
    }
    // IVA gets no filter, so leaving it triggers no check.
    for (QLineEdit *e : {Imponibile, Aliquota, Valore})
        e->installEventFilter(this);
    connect(OK, &QPushButton::clicked, this, &TCorrispettiviForm::confirm);
    enterMovesToNextField(this);
}

ReceiptsFields TCorrispettiviForm::fields() const
{
    // Credito checked gives Credit, else Debito checked gives Debit, else None when the user
    // picked neither.
    return {Imponibile->text(), IVA->text(), Aliquota->text(), Valore->text(),
            Credito->isChecked() ? VatSide::Credit : Debito->isChecked() ? VatSide::Debit : VatSide::None};
}

bool TCorrispettiviForm::refuse(const ReceiptsProblem &problem)
{
    m_prompter.message(problem.message, QStringLiteral("Attenzione"), ui::MessageIcon::Warning);
    // The problem names its field by object name. If no child has that name, the warning still
    // shows but focus stays where it is.
    if (auto *w = findChild<QWidget *>(problem.field))
        w->setFocus();
    return false;
}

bool TCorrispettiviForm::computeVat()
{
    std::optional<ReceiptsProblem> problem;
    const std::optional<Money> vat = receiptsVatOnLeave(fields(), problem);
    if (problem)
        return refuse(*problem);
    // A call without problems may still yield no VAT; then IVA keeps its current text.
    if (vat)
        IVA->setText(formatShortest(*vat));
    return true;
}

bool TCorrispettiviForm::checkValue()
{
    // A blank Valore is accepted; otherwise its trimmed text must parse as money.
    if (!Valore->text().trimmed().isEmpty() && !Money::tryParse(Valore->text().trimmed().toStdString()))
        return refuse({QStringLiteral("Valore IVA periodo precedente errato!"), QStringLiteral("Valore")});
    return true;
}

void TCorrispettiviForm::confirm()
{
    std::optional<ReceiptsProblem> problem;
    m_receipts = receiptsOnOk(fields(), problem);
    // On a problem the dialog stays open so the user can correct the field.
    if (problem) {
        refuse(*problem);
        return;
    }
    accept();
}

bool TCorrispettiviForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        // Leaving Valore checks it; leaving any other watched field recomputes the VAT. The result
        // of the check is not used here, and the event goes on to QDialog on every path.
        if (watched == Valore)
            checkValue();
        else
            computeVat();
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace versatio::accounting
