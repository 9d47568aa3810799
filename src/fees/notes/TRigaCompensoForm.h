#pragma once

#include "fees/notes/FeesController.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLineEdit;

namespace versatio::ui {
class Prompter;
}

namespace versatio::fees {

// "Dettaglio Riga": one line of a fee document. Quantity, price and taxable
// amount must be numbers; "OK" refuses anything else with "Valore non
// valido!" and keeps the dialog open. A new quantity or price shows the new
// taxable amount at once.
class TRigaCompensoForm : public QDialog {
    Q_OBJECT
public:
    TRigaCompensoForm(const LineEdit &line, const QStringList &units, ui::Prompter &prompter,
                      QWidget *parent = nullptr);

    QLineEdit *Descrizione = nullptr;
    QComboBox *UM = nullptr;
    QLineEdit *Quantita = nullptr;
    QLineEdit *Prezzo = nullptr;
    QLineEdit *Imponibile = nullptr;

    // The values typed, once accepted.
    const LineEdit &line() const { return m_line; }

    void accept() override;

private:
    void showTaxable();

    ui::Prompter &m_prompter;
    LineEdit m_line;
};

} // namespace versatio::fees
