/*
 * Declares the customer register dialog, which also acts as the PartyView for its
 * ClientiController. The controller calls the private overrides to switch pages, move focus, show
 * status text, write pending input to the record and show the full list. The public accessors let
 * outside callers reach the controller, named buttons, bound field widgets, search panel, list and
 * status line.
 */
#pragma once

#include "masterdata/parties/ClientiController.h"
#include "masterdata/parties/PartyFormKit.h"
#include "masterdata/parties/PartyView.h"

#include <QDialog>
#include <QHash>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableView;

namespace versatio::ui {
class FieldBinder;
class LookupComboBox;
}

namespace versatio::masterdata {

class SearchPanel;

// "Anagrafica Clienti": the list with its search, the customer's card with
// its contacts, and the customer's price list, on three pages without tabs.
class TClientiForm : public QDialog, private PartyView {
    Q_OBJECT
public:
    TClientiForm(app::TData &data, ui::Prompter &prompter, QWidget *parent = nullptr);

    ClientiController &controller() { return *m_controller; }
    QPushButton *button(const QString &objectName) const { return m_buttons.find(objectName); }
    // Gives null for a field name with no entry in m_fields, since QHash::value returns a
    // default-constructed pointer.
    QWidget *fieldWidget(const QString &field) const { return m_fields.value(field); }
    SearchPanel *searchPanel() const { return m_search; }
    QTableView *list() const { return m_list; }
    QLabel *statusLine() const { return m_status; }
    int currentPage() const;

    // Overrides QDialog::reject, which Escape and the window's close button also reach.
    void reject() override;

private:
    void showPage(Page page) override;
    void focusField(const QString &field) override;
    void showStatus(const QString &text) override;
    bool commitPendingInput() override;
    void showFullList() override;

    QWidget *buildListPage();
    QWidget *buildCardPage();
    QWidget *buildPriceListPage();
    void runSearch();
    void updateState();
    void print();
    void openContacts();

    app::TData &m_data;
    ui::Prompter &m_prompter;
    ClientiController *m_controller;
    ui::FieldBinder *m_binder = nullptr;
    QStackedWidget *m_pages = nullptr;
    SearchPanel *m_search = nullptr;
    QLineEdit *m_name = nullptr, *m_code = nullptr, *m_vat = nullptr;
    QTableView *m_list = nullptr;
    QLabel *m_status = nullptr;
    ui::LookupComboBox *m_contact = nullptr;
    // Maps dataset field names to the widget that edits each one; fieldWidget reads from it.
    QHash<QString, QWidget *> m_fields;
    NamedButtons m_buttons;
};

} // namespace versatio::masterdata
