#pragma once

#include "accounting/books/PeriodFields.h"
#include "accounting/closing/ClosingRules.h"

#include <QList>

namespace versatio::db {
class Connection;
}
namespace versatio::ui {
class Progress;
class Prompter;
}

namespace versatio::accounting {

// The fields of "Chiusura e Apertura Bilancio".
struct ClosingFields {
    int year = 0;              // "Anno contabile da chiudere:"
    QString dataApertura;      // "Data di apertura scritture:", as typed
    ClosingAccounts accounts;
};

// Closes the cost, revenue, asset and liability sub-accounts of a year into
// the closing accounts and reopens the assets and liabilities in the next
// year. The whole run is one transaction under the journal lock: it ends with
// every entry written, or with none (the previous run's entries are then
// still there). Running it again replaces the previous run's entries.
class YearClosingController {
public:
    YearClosingController(db::Connection &connection, ui::Prompter &prompter, ui::Progress &progress,
                          FocusField focus = {});

    // Every year the journal holds, up to the one before `currentYear`
    // (that one at least), oldest first.
    QList<int> yearChoices(int currentYear);

    // "Esegui Chiusura e Apertura". False when a field was refused, the user
    // cancelled or the database failed; then nothing was written.
    bool run(const ClosingFields &fields);
    // Entries written by the last successful run.
    int entriesWritten() const { return m_written; }

private:
    bool refuse(const QString &text, const QString &field);

    db::Connection &m_connection;
    ui::Prompter &m_prompter;
    ui::Progress &m_progress;
    FocusField m_focus;
    int m_written = 0;
};

} // namespace versatio::accounting
