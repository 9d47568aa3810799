#pragma once

#include "accounting/books/BooksCompany.h"
#include "core/Money.h"
#include "reports/Report.h"

#include <QDate>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace versatio::db {
class Statement;
class Transaction;
}

namespace versatio::accounting {

struct JournalRow {
    std::int64_t idGiornale = 0;
    int numeroRegistrazione = 0;
    QDate dataRegistrazione;
    std::optional<int> numeroRegistro;
    QString causale, descrizioneCausale, descrizione;
    QString conto, sottoconto, descrizioneConto;
    QDate dataOperazione;
    std::optional<int> codiceOperazione;
    std::optional<Money> dare, avere;

    // Rows of one entry share number and date.
    bool sameEntry(const JournalRow &other) const
    {
        return numeroRegistrazione == other.numeroRegistrazione && dataRegistrazione == other.dataRegistrazione;
    }
};

// What the control print selects besides the period; at least one box of
// each group must be ticked.
struct JournalFilter {
    bool vendite = false;     // "Fatture di Vendita": TIPO 'V'
    bool acquisti = false;    // "Fatture d'Acquisto": TIPO 'A'
    bool contabilita = false; // "Contabilità": TIPO 'C'
    bool automatica = false;  // TIPOINSERIMENTO 'A'
    bool manuale = false;     // TIPOINSERIMENTO 'M'
    // Every entry whatever its type and mode (self-invoices and the year
    // closing too): the copy of the journal kept in the archive.
    bool tutto = false;
};

// The journal rows of a period in date, entry and row order, read one at a
// time from the database: a report may look at the current row and the one
// before it. `onRow` sees each row as it arrives (numbering, progress).
class JournalRows {
public:
    using RowHook = std::function<void(JournalRow &row, int index)>;

    // The whole journal of the period (the final print).
    JournalRows(db::Transaction &transaction, QDate from, QDate to);
    // The control print: the types and insertion modes of `filter`, and each
    // row's account description.
    JournalRows(db::Transaction &transaction, QDate from, QDate to, const JournalFilter &filter);
    ~JournalRows();

    void onRow(RowHook hook) { m_hook = std::move(hook); }
    // Reads row `index` (0, 1, 2... in order); false after the last.
    bool fetch(int index);
    const JournalRow &at(int index) const { return m_window[static_cast<size_t>(index) % 2]; }
    int fetched() const { return m_fetched; }

private:
    std::unique_ptr<db::Statement> m_select;
    bool m_withAccountNames = false;
    std::array<JournalRow, 2> m_window;
    int m_fetched = 0;
    bool m_done = false;
    RowHook m_hook;
};

struct JournalLayout {
    bool control = false;    // the control print: no company block, no first-page offset, account names
    BooksCompany company;
    int firstPage = 1;       // "Numero Prima Pagina:"
    int year = 0;            // printed beside the page number ("Pag. 12 / 2025")
};

// "LIBRO GIORNALE" (or "LIBRO GIORNALE - STAMPA DI CONTROLLO") over streamed
// rows: the carried totals under every page header ("RIPORTO DA PAGINA
// PRECEDENTE", zero on the first), the rest of each page ruled off, and the
// page total, which includes the carried totals.
reports::Report journalReport(const JournalLayout &layout, JournalRows &rows);

} // namespace versatio::accounting
