#pragma once

#include <QDialog>

#include <memory>

class QLineEdit;
class QPushButton;
class QTableView;

namespace versatio::db {
class Connection;
class Dataset;
class Transaction;
}

namespace versatio::accounting {

// The search dialog of every "?" button of the entry window: with the kind
// "Causali" the accounting causals, with any other kind ("Conti") the ledger
// accounts and the sub-accounts of the chosen one, which can be narrowed by
// code or name as one types. "Conferma" accepts the current row.
class TCercaCausaliContiForm : public QDialog {
    Q_OBJECT
public:
    TCercaCausaliContiForm(db::Connection &connection, const QString &kind, QWidget *parent = nullptr);
    ~TCercaCausaliContiForm() override;

    bool choosesCausal() const { return m_causals != nullptr; }
    // The choice after "Conferma".
    QString causal() const;
    QString account() const;
    QString subAccount() const;

    db::Dataset *causals() const { return m_causals.get(); }
    db::Dataset *accounts() const { return m_accounts.get(); }
    db::Dataset *subAccounts() const { return m_subAccounts.get(); }
    QLineEdit *searchField() const { return m_search; }
    QPushButton *confirmButton() const { return m_confirm; }

private:
    void filterSubAccounts(const QString &text);

    std::unique_ptr<db::Transaction> m_transaction;
    std::unique_ptr<db::Dataset> m_causals;
    std::unique_ptr<db::Dataset> m_accounts;
    std::unique_ptr<db::Dataset> m_subAccounts;
    QLineEdit *m_search = nullptr;
    QPushButton *m_confirm = nullptr;
};

} // namespace versatio::accounting
