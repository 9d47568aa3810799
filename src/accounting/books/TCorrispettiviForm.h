#pragma once

#include "accounting/books/VatPrintController.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace versatio::accounting {

// "CORRISPETTIVI E IVA PERIODO PRECEDENTE": the period's receipts and the
// previous period's credit or debt, asked before the settlement.
class TCorrispettiviForm : public QDialog {
    Q_OBJECT
public:
    TCorrispettiviForm(ui::Prompter &prompter, const Receipts &previous, QWidget *parent = nullptr);

    QLineEdit *Imponibile, *IVA, *Aliquota, *Valore;
    QRadioButton *Credito, *Debito;
    QPushButton *OK;
    // The values confirmed with "OK".
    const std::optional<Receipts> &receipts() const { return m_receipts; }

    ReceiptsFields fields() const;
    // Leaving "Imponibile:" or "Aliquota IVA:": the VAT is computed; false when a field was refused.
    bool computeVat();
    bool checkValue();
    void confirm();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool refuse(const ReceiptsProblem &problem);

    ui::Prompter &m_prompter;
    std::optional<Receipts> m_receipts;
};

} // namespace versatio::accounting
