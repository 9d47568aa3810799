#pragma once

#include "app/TTemplateForm.h"
#include "invoicing/receivables/ReceivablesController.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QPushButton;
class QTableView;

namespace versatio::app {
class TData;
}
namespace versatio::db {
class Dataset;
}
namespace versatio::ui {
class LookupComboBox;
class Prompter;
class SearchPicker;
} // namespace versatio::ui

namespace versatio::invoicing {

// "Gestione Scadenze Clienti": the installments of customer documents by
// state, customer and payment terms (or one of two presets), their payment
// and its cancellation, and the printed list.
class TScadenzeForm : public app::TTemplateForm {
    Q_OBJECT
public:
    TScadenzeForm(app::TData &dataModule, ui::Prompter &prompter, QWidget *parent = nullptr);
    ~TScadenzeForm() override;

    ReceivablesController &controller() const { return *m_controller; }
    QPushButton *button(const QString &name) const;
    QTableView *grid() const { return m_grid; }
    // The criteria as the window shows them.
    ReceivablesFilter filter() const;

    QComboBox *stateList() const { return m_state; }
    QDateEdit *paymentDate() const { return m_paymentDate; }
    QCheckBox *byCustomer() const { return m_byCustomer; }
    QCheckBox *byTerms() const { return m_byTerms; }
    ui::SearchPicker *customerList() const { return m_customer; }
    ui::LookupComboBox *termsList() const { return m_terms; }

private:
    void criteriaChanged();
    void print();

    std::unique_ptr<ReceivablesController> m_controller;
    std::unique_ptr<db::Dataset> m_termsList;
    QComboBox *m_state = nullptr;
    QDateEdit *m_paymentDate = nullptr;
    QCheckBox *m_byCustomer = nullptr, *m_byTerms = nullptr;
    ui::SearchPicker *m_customer = nullptr;
    ui::LookupComboBox *m_terms = nullptr;
    QPushButton *m_ribaPreset = nullptr, *m_otherPreset = nullptr;
    QTableView *m_grid = nullptr;
};

} // namespace versatio::invoicing
