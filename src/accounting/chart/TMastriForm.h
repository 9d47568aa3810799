#pragma once

#include <QDialog>
#include <QHash>

#include <memory>

class QGroupBox;
class QPushButton;
class QTableView;
class QWidget;

namespace versatio::app {
class TData;
}
namespace versatio::ui {
class FieldBinder;
class Prompter;
}

namespace versatio::accounting {

class ChartController;

// "Mastri e SottoConti": the ledger accounts and, beside them, the
// sub-accounts of the chosen one, each with its fields and buttons. While
// one side is edited the other is out of reach.
class TMastriForm : public QDialog {
    Q_OBJECT
public:
    TMastriForm(app::TData &data, ui::Prompter &prompter, QWidget *parent = nullptr);
    ~TMastriForm() override;

    ChartController &controller() const { return *m_controller; }
    QPushButton *button(const QString &objectName) const { return m_buttons.value(objectName); }
    QWidget *field(const QString &name) const { return m_fields.value(name); }

private:
    QGroupBox *buildAccounts();
    QGroupBox *buildSubAccounts();
    QPushButton *addButton(QWidget *parent, const QString &caption, const QString &objectName);
    void updateState();
    void print();

    std::unique_ptr<ChartController> m_controller;
    QHash<QString, QPushButton *> m_buttons;
    QHash<QString, QWidget *> m_fields;
    QGroupBox *m_accountsBox = nullptr;
    QGroupBox *m_subAccountsBox = nullptr;
    QTableView *m_accountList = nullptr;
    QTableView *m_subAccountList = nullptr;
    ui::FieldBinder *m_accountFields = nullptr;
    ui::FieldBinder *m_subAccountFields = nullptr;
};

} // namespace versatio::accounting
