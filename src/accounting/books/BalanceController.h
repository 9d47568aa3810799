#pragma once

#include "accounting/books/BalanceSheet.h"
#include "accounting/books/PeriodFields.h"

namespace versatio::db {
class Connection;
}
namespace versatio::ui {
class Progress;
class Prompter;
}

namespace versatio::accounting {

class PrintOutput;

// "Bilancio": the trial balance and the balance sheet of a period ("Anteprima"
// and "Stampa Bilancio" differ only in the output). Reads only.
class BalanceController {
public:
    BalanceController(db::Connection &connection, ui::Prompter &prompter, ui::Progress &progress,
                      FocusField focus = {});
    bool print(const QString &daData, const QString &aData, const BalanceOptions &options, PrintOutput &output);

private:
    db::Connection &m_connection;
    ui::Prompter &m_prompter;
    ui::Progress &m_progress;
    FocusField m_focus;
};

} // namespace versatio::accounting
