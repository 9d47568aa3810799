#pragma once

#include "accounting/books/JournalPrint.h"
#include "accounting/books/PeriodFields.h"

#include <QString>

namespace versatio::db {
class Connection;
}
namespace versatio::ui {
class Progress;
class Prompter;
}

namespace versatio::accounting {

class PrintOutput;

// The fields of "Stampa Libro Giornale", as typed.
struct FinalJournalFields {
    QString daData, aData;
    QString numerazioneIniziale; // the first entry number of the period
    QString primaPagina;         // the number of its first page
};

// The fields of "Stampa Movimenti di Contabilità".
struct ControlJournalFields {
    QString daData, aData;
    JournalFilter filter;
};

// The two journal prints. The final print numbers every entry of the period
// for good (NUMEROREGISTRO) under the journal lock and keeps the lock until
// the print has been handed over (the preview closed); the control print
// reads only.
class JournalPrintController {
public:
    JournalPrintController(db::Connection &connection, ui::Prompter &prompter, ui::Progress &progress,
                           FocusField focus = {});

    // "Stampa" of the final journal. False when a field was refused, the
    // period is empty, the user cancelled or the database failed; then
    // nothing was written.
    bool printFinal(const FinalJournalFields &fields, PrintOutput &output);
    bool printControl(const ControlJournalFields &fields, PrintOutput &output);

private:
    bool refuse(const QString &text, const QString &field);

    db::Connection &m_connection;
    ui::Prompter &m_prompter;
    ui::Progress &m_progress;
    FocusField m_focus;
};

} // namespace versatio::accounting
