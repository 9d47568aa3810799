/*
 * A dialog that stacks a list page and a card page and serves as the PartyView of a
 * PersonRegisterController, whose Kind decides whether it handles translators or graphic
 * designers. Only the two subclasses can build it, because the constructor is protected and takes
 * the kind. The public accessors reach buttons, field widgets, the search panel and the two labels
 * by name or directly. The private overrides implement PartyView: page switching, field focus, the
 * status line, committing pending input and showing the full list.
 */
#pragma once

#include "masterdata/parties/PersonRegisterController.h"
#include "masterdata/parties/PartyFormKit.h"
#include "masterdata/parties/PartyView.h"

#include <QDialog>
#include <QHash>

class QComboBox;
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

// The list and card window of translators and graphic designers: the two
// windows differ in their criteria and in the parts of the card they show.
class TPersonForm : public QDialog, private PartyView {
    Q_OBJECT
public:
    PersonRegisterController &controller() { return *m_controller; }
    QPushButton *button(const QString &objectName) const { return m_buttons.find(objectName); }
    // QHash::value gives nullptr for a field name that was never registered in m_fields.
    QWidget *fieldWidget(const QString &field) const { return m_fields.value(field); }
    SearchPanel *searchPanel() const { return m_search; }
    QLabel *counter() const { return m_counter; }
    QLabel *statusLine() const { return m_status; }
    int currentPage() const;
    void reject() override;

protected:
    // Protected, so only TTraduttoriForm and TGraficiForm construct it, each with its own kind.
    TPersonForm(PersonRegisterController::Kind kind, app::TData &data, ui::Prompter &prompter, QWidget *parent);

private:
    void showPage(Page page) override;
    void focusField(const QString &field) override;
    void showStatus(const QString &text) override;
    bool commitPendingInput() override;
    void showFullList() override;

    QWidget *buildListPage();
    QWidget *buildCardPage();
    QWidget *detailGroup(const QString &title, QTableView *grid, const char *addName, const QString &addText,
                         const char *deleteName, const QString &deleteText, std::function<void()> add,
                         std::function<void()> remove);
    void runSearch();
    void updateState();
    void updateCounter();
    void print();
    // True only for Kind::Translators; every other kind counts as graphic designers.
    bool translators() const { return m_controller->kind() == PersonRegisterController::Kind::Translators; }

    app::TData &m_data;
    ui::Prompter &m_prompter;
    // Dereferenced without a check by controller() and translators(), so it must be set before
    // either is called.
    PersonRegisterController *m_controller;
    ui::FieldBinder *m_binder = nullptr;
    QStackedWidget *m_pages = nullptr;
    SearchPanel *m_search = nullptr;
    QLineEdit *m_surname = nullptr, *m_specialisation = nullptr, *m_city = nullptr, *m_software = nullptr;
    ui::LookupComboBox *m_source = nullptr, *m_target = nullptr, *m_sector = nullptr;
    QComboBox *m_state = nullptr;
    QLabel *m_counter = nullptr;
    QLabel *m_status = nullptr;
    QWidget *m_ratesGroup = nullptr;
    QTableView *m_pairsGrid = nullptr;
    // Field name to editor widget, read by fieldWidget().
    QHash<QString, QWidget *> m_fields;
    // Looked up by object name through button().
    NamedButtons m_buttons;
};

// "Anagrafica Traduttori".
class TTraduttoriForm : public TPersonForm {
    Q_OBJECT
public:
    TTraduttoriForm(app::TData &data, ui::Prompter &prompter, QWidget *parent = nullptr);
};

// "Anagrafica Grafici".
class TGraficiForm : public TPersonForm {
    Q_OBJECT
public:
    TGraficiForm(app::TData &data, ui::Prompter &prompter, QWidget *parent = nullptr);
};

} // namespace versatio::masterdata
