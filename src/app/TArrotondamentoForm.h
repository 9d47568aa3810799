#pragma once

#include "core/Money.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;

namespace versatio::app {

// The rounding ("A") or discount (any other mode) amount of a job card.
class TArrotondamentoForm : public QDialog {
    Q_OBJECT
public:
    explicit TArrotondamentoForm(const QString &mode, QWidget *parent = nullptr);

    QLabel *Etichetta;
    QLineEdit *ArrotondamentoE;

    // The amount read on OK.
    Money amount() const { return m_amount; }
    // Shows "Valore non valido!"; replaced in tests.
    std::function<void()> showInvalid;

    void accept() override;

private:
    Money m_amount;
};

} // namespace versatio::app
