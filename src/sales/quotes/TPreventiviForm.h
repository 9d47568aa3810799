#pragma once

#include "app/TTemplateForm.h"
#include "sales/quotes/QuoteRules.h"

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableView;
class QTextBrowser;
class QWidget;

namespace versatio::ui {
class FieldBinder;
class Prompter;
class SearchPicker;
} // namespace versatio::ui
namespace versatio::app {
class TData;
}

namespace versatio::sales {

class QuotesController;

// "Gestione Preventivi": the archive page with its search and the quote page
// with header, lines and rate loading. Holds no rule: clicks go to the controller.
class TPreventiviForm : public app::TTemplateForm {
    Q_OBJECT
public:
    struct Services {
        // "Crea Scheda": opens the job cards window on the quote; empty while
        // there is no job cards window.
        std::function<void(int idPreventivo)> openJobCards;
        // Picks a rate of the customer's price list; false when cancelled.
        std::function<bool(int idCliente, QWidget *parent, QuoteRatePick &pick)> pickRate;
    };

    TPreventiviForm(app::TData &dataModule, ui::Prompter &prompter, Services services, QWidget *parent = nullptr);
    ~TPreventiviForm() override;

    bool mayClose() override;
    QuotesController &controller() const { return *m_controller; }
    QStackedWidget *pages() const { return m_pages; }
    QPushButton *button(const QString &name) const;
    QComboBox *yearList() const { return m_year; }

    void Cerca();
    void CaricaTariffa();
    void Stampa();
    void Invia();
    void EsportaXls();

private:
    QWidget *buildArchivePage();
    QWidget *buildQuotePage();
    QWidget *buildLinesPanel();
    void updateState();
    void showCosts();

    app::TData &m_data;
    ui::Prompter &m_prompter;
    Services m_services;
    std::unique_ptr<QuotesController> m_controller;
    std::unique_ptr<ui::FieldBinder> m_headerBinder;
    std::unique_ptr<ui::FieldBinder> m_lineBinder;
    QStackedWidget *m_pages = nullptr;
    QCheckBox *m_listaCompleta = nullptr, *m_byCustomer = nullptr, *m_byDates = nullptr, *m_byState = nullptr;
    ui::SearchPicker *m_customer = nullptr;
    QLineEdit *m_dal = nullptr, *m_al = nullptr;
    QComboBox *m_state = nullptr, *m_year = nullptr;
    QTableView *m_grid = nullptr, *m_lineGrid = nullptr;
    QTextBrowser *m_costs = nullptr;
    QWidget *m_browseBar = nullptr, *m_editBar = nullptr, *m_lineFields = nullptr;
    QPushButton *m_rateButton = nullptr;
};

} // namespace versatio::sales
