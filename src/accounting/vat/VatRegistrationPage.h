#pragma once

#include "accounting/entry/EntryPage.h"

class QComboBox;
class QStackedWidget;
class QTableView;

namespace versatio::ui {
class FieldBinder;
}

namespace versatio::accounting {

class EntryController;

// The VAT registration page: the registration's header, the row being typed
// ("Valori") with its VAT amounts, the rows of the registration and the
// buttons of each.
class VatRegistrationPage : public EntryPage {
    Q_OBJECT
public:
    VatRegistrationPage(EntryController &entry, QWidget *parent = nullptr);

    QTableView *grid() const { return m_grid; }
    QComboBox *vatCodes() const { return m_vatCodes; }
    bool commitInput();

signals:
    // "?" of "Codice Soggetto": the window opens the search dialog.
    void searchSubject();

private:
    void buildHeader(QWidget *box);
    void buildRow(QWidget *box);
    void updateState();

    EntryController &m_entry;
    ui::FieldBinder *m_header = nullptr;
    ui::FieldBinder *m_row = nullptr;
    QTableView *m_grid = nullptr;
    QComboBox *m_vatCodes = nullptr;
    QStackedWidget *m_panel = nullptr;
};

} // namespace versatio::accounting
