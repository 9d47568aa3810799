#pragma once

#include "accounting/entry/EntryPage.h"

class QLabel;
class QStackedWidget;
class QTableView;

namespace versatio::ui {
class FieldBinder;
}

namespace versatio::accounting {

class EntryController;

// The journal entry page: the entry's header, the row being typed, the rows
// of the entry and the buttons of each. The checks run as fields are left.
class JournalEntryPage : public EntryPage {
    Q_OBJECT
public:
    JournalEntryPage(EntryController &entry, QWidget *parent = nullptr);

    QTableView *grid() const { return m_grid; }
    QLabel *accountDescription() const { return m_accountDescription; }
    // Writes input still held by a field; false when it is refused.
    bool commitInput();

signals:
    // "?" of "Causale" and of "Sotto Conto": the window opens the search dialog.
    void searchCausal();
    void searchAccount();

private:
    void buildHeader(QWidget *box);
    void buildRow(QWidget *box);
    void typeKeys(QLineEdit *type);
    void updateState();
    void updateAccountDescription();

    EntryController &m_entry;
    ui::FieldBinder *m_binder = nullptr;
    QTableView *m_grid = nullptr;
    QLabel *m_accountDescription = nullptr;
    QLabel *m_internalNumber = nullptr;
    QStackedWidget *m_panel = nullptr;
};

} // namespace versatio::accounting
