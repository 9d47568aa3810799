#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace versatio::db {
class Dataset;
}

namespace versatio::accounting {

class PayablesDialogController;

// The payables dialog: the document's total and number, the payment terms,
// "Calcola Rate" and the installments computed; "Salva" keeps them for the
// entry window to write, "Annulla" drops them.
class TCreaScadenzePassiveForm : public QDialog {
    Q_OBJECT
public:
    // `paymentTerms`: the shared list of payment terms (PAGAMENTI).
    TCreaScadenzePassiveForm(PayablesDialogController &controller, db::Dataset &paymentTerms, QWidget *parent = nullptr);

    QComboBox *paymentTerms() const { return m_terms; }
    QLineEdit *documentNumber() const { return m_number; }
    QPushButton *computeButton() const { return m_compute; }
    QTableView *installments() const { return m_list; }

private:
    PayablesDialogController &m_controller;
    QComboBox *m_terms;
    QLineEdit *m_number;
    QPushButton *m_compute;
    QTableView *m_list;
};

} // namespace versatio::accounting
