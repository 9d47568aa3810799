#pragma once

#include "accounting/books/BalanceController.h"
#include "app/WidgetProgress.h"

#include <QGroupBox>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace versatio::accounting {

// The period, the options and the "Anteprima" / "Stampa Bilancio" buttons of
// the balance: in the balance window and again in the closing window.
class BalancePanel : public QGroupBox {
    Q_OBJECT
public:
    BalancePanel(db::Connection &connection, ui::Prompter &prompter, QWidget *parent = nullptr);

    QLineEdit *DaData, *AData;
    QCheckBox *SoloMastri, *ContiClienti, *ContiFornitori, *SituazioniFinali;
    QPushButton *Anteprima, *StampaBilancio;

    BalanceOptions options() const;
    BalanceController &controller() { return m_controller; }

private:
    app::WidgetProgress m_progress;
    BalanceController m_controller;
};

} // namespace versatio::accounting
