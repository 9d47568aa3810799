#pragma once

#include <QDialog>

namespace versatio::db {
class Connection;
}
namespace versatio::ui {
class Prompter;
}

namespace versatio::accounting {

class BalancePanel;

// "Bilancio": the trial balance and the balance sheet of a period (modal).
class TBilancioForm : public QDialog {
    Q_OBJECT
public:
    TBilancioForm(db::Connection &connection, ui::Prompter &prompter, QWidget *parent = nullptr);
    BalancePanel *panel() const { return m_panel; }

private:
    BalancePanel *m_panel;
};

} // namespace versatio::accounting
