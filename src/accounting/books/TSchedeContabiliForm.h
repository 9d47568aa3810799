#pragma once

#include "accounting/books/AccountCardController.h"
#include "app/TTemplateForm.h"
#include "app/WidgetProgress.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace versatio::accounting {

class AccountCardModel;

// Opens the chart's search dialog and gives the chosen ledger account and
// sub-account; nothing when cancelled. Set by the window registration once
// the chart of accounts provides it.
using AccountChooser = std::function<std::optional<std::pair<QString, QString>>(QWidget *parent)>;

// "Schede Contabili": the card of one sub-account on screen, printable.
class TSchedeContabiliForm : public app::TTemplateForm {
    Q_OBJECT
public:
    TSchedeContabiliForm(db::Connection &connection, ui::Prompter &prompter, AccountChooser chooser = {},
                         QWidget *parent = nullptr);
    ~TSchedeContabiliForm() override;

    QLineEdit *DataIniziale, *DataFinale, *Mastro, *SottoConto;
    QComboBox *AnnoContabile;
    QCheckBox *SoloDareAvere;
    QLabel *DescrizioneConto, *SaldoPrecedente, *PeriodoDare, *PeriodoAvere, *ProgressivoDare, *ProgressivoAvere,
        *SaldoAttuale;
    QPushButton *Cerca, *Esegui, *Stampa;
    QTableView *Movimenti;

    // Leaving "Sotto conto:".
    void checkAccount();
    void run();
    void print();

private:
    CardFields fields() const;

    app::WidgetProgress m_progress;
    AccountCardController m_controller;
    AccountChooser m_chooser;
    AccountCardModel *m_model;
};

} // namespace versatio::accounting
