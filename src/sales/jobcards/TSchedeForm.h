#pragma once

#include "app/TTemplateForm.h"
#include "sales/jobcards/JobCardsController.h"

#include <QHash>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTableView;
class QWidget;

namespace versatio::app {
class TData;
}
namespace versatio::ui {
class FieldBinder;
class Prompter;
class SearchPicker;
} // namespace versatio::ui

namespace versatio::sales {

// "Gestione Schede": the archive of job cards with its search, the card with
// its elements and cost rows, and the summary of revenue, costs and margins.
// Lays out and binds the widgets; every operation is the controller's.
class TSchedeForm : public app::TTemplateForm {
    Q_OBJECT
public:
    TSchedeForm(app::TData &data, ui::Prompter &prompter, QWidget *parent = nullptr);
    ~TSchedeForm() override;

    JobCardsController &controller() const { return *m_controller; }
    // The card made from a quote (the main window calls it on a new window).
    Q_INVOKABLE void CreateFromQuote(int idPreventivo);

    bool mayClose() override;

    // "Fattura la ricerca": invoices the cards of the last search. The button
    // stays disabled until this is set, and acts on a closed current card only.
    void setInvoiceSearch(std::function<void()> invoiceSearch);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

public:

    QStackedWidget *Pages = nullptr;
    // A button or bound field of the window (building the card pages when
    // it is one of theirs).
    QPushButton *button(const QString &objectName);
    QWidget *field(const QString &name);

private:
    QWidget *buildArchivePage();
    void ensureCardPages();
    QWidget *buildCardPage();
    QWidget *buildSummaryPage();
    QWidget *buildElementPages();
    QPushButton *addButton(QWidget *parent, const QString &caption, const QString &objectName);
    QLineEdit *text(ui::FieldBinder &binder, const QString &field, bool readOnly = false);
    QLineEdit *amount(ui::FieldBinder &binder, const QString &field, const char *display = "###,###,##0.00");
    QLineEdit *date(ui::FieldBinder &binder, const QString &field);
    JobCardCriteria criteria() const;
    void updateState();
    void showPage(JobCardsController::Page page);
    void print();
    void carica(CostKind kind);
    void caricaListino();
    void previewOrderForm(CostKind kind);
    void sendOrderForm(CostKind kind);

    app::TData &m_data;
    ui::Prompter &m_prompter;
    std::unique_ptr<JobCardsController> m_controller;
    ui::FieldBinder *m_cardBinder = nullptr;
    ui::FieldBinder *m_elementBinder = nullptr;
    QHash<QString, QWidget *> m_fields;
    QHash<QString, QPushButton *> m_buttons;

    // Archive criteria.
    QComboBox *m_year = nullptr;
    QCheckBox *m_listaCompleta = nullptr;
    QHash<QString, QCheckBox *> m_checks;
    ui::SearchPicker *m_customer = nullptr, *m_translator = nullptr, *m_designer = nullptr;
    QDateEdit *m_orderStart = nullptr, *m_orderEnd = nullptr, *m_tradStart = nullptr, *m_tradEnd = nullptr,
              *m_grafStart = nullptr, *m_grafEnd = nullptr;
    QCheckBox *m_orderEndOn = nullptr, *m_tradEndOn = nullptr, *m_grafEndOn = nullptr;
    QComboBox *m_stato = nullptr, *m_feeState = nullptr, *m_fatturato = nullptr;

    QTableView *m_grid = nullptr;
    QTableView *m_elements = nullptr;
    QTableView *m_tte = nullptr;
    QTableView *m_tge = nullptr;
    QTabWidget *m_elementTabs = nullptr;
    QLabel *m_summaryTitle = nullptr;

    std::function<void()> m_invoiceSearch;
    bool m_cardPagesBuilt = false;

    // The contacts of the card's customer, for its drop-down.
    std::unique_ptr<db::Dataset> m_contacts;
};

} // namespace versatio::sales
