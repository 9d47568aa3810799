#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

namespace versatio::app {

// "Numero Documento?": the user confirms or types a document number.
class TChiediNumeroForm : public QDialog {
    Q_OBJECT
public:
    explicit TChiediNumeroForm(QWidget *parent = nullptr);

    QLabel *Titolo;
    QLineEdit *Numero; // digits only
};

} // namespace versatio::app
