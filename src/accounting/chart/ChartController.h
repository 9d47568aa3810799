#pragma once

#include "reports/Report.h"

#include <QObject>

#include <functional>

#include <memory>

namespace versatio::app {
class TData;
}
namespace versatio::db {
class Dataset;
class Transaction;
}
namespace versatio::ui {
class Prompter;
}

namespace versatio::accounting {

// The chart of accounts window without its widgets: ledger accounts and the
// sub-accounts of the current one, in a transaction of the window's own
// (every save commits; a cancel rolls back), and the chart's print.
class ChartController : public QObject {
    Q_OBJECT
public:
    struct View {
        std::function<void(const QString &field)> focusField;  // "NUMEROCONTO", "NUMEROSOTTOCONTO"
    };

    ChartController(app::TData &data, ui::Prompter &prompter, QObject *parent = nullptr);
    ~ChartController() override;

    void setView(View view) { m_view = std::move(view); }
    db::Dataset &accounts() const { return *m_accounts; }
    db::Dataset &subAccounts() const { return *m_subAccounts; }

    // Ledger accounts. A save that fails is reported as a duplicate code and
    // leaves the row in edit.
    bool newAccount();
    bool editAccount();
    bool saveAccount();
    void cancelAccount();
    // Accounts "01" and "12" are never deleted (nothing is asked).
    bool removeAccount();

    // Sub-accounts of the current ledger account; a new one enters the
    // balance sheet and is fully deductible.
    bool newSubAccount();
    bool editSubAccount();
    bool saveSubAccount();
    void cancelSubAccount();
    bool removeSubAccount();

    // "PIANO DEI CONTI": each account with its sub-accounts.
    reports::Report chartPrint() const;

private:
    bool save(db::Dataset &dataset, const QString &keyField, const QString &duplicateMessage);
    void cancel(db::Dataset &dataset);
    bool remove(db::Dataset &dataset, const QString &question);
    void focus(const QString &field);

    ui::Prompter &m_prompter;
    View m_view;
    std::unique_ptr<db::Transaction> m_transaction;
    std::unique_ptr<db::Dataset> m_accounts;
    std::unique_ptr<db::Dataset> m_subAccounts;
};

} // namespace versatio::accounting
