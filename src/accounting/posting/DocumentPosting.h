#pragma once

#include <QString>

namespace versatio::app {
class TData;
}

namespace versatio::accounting {

// How a posting ended: posted, or nothing written and why (the message of
// the check or of the database that stopped it).
struct PostingOutcome {
    bool posted = false;
    QString reason;
};

// The postings of saved documents into the books. Each drives the entry
// window's controller without a window, exactly as a user would (rows, row
// checks, balance, registrations, subject and VAT-code lookups), inside one
// unit: the journal entry and every VAT registration of the document are
// committed together, or nothing is written.

// An invoice or a credit note (FATTURE.TIPO "N"): the entry of causal "100"
// ("012" for a credit note) and its registration in the sales register
// "NORMALE". `conto` / `sottoconto` are the document's own accounts (not used).
PostingOutcome postSalesDocument(app::TData &data, int idFattura, const QString &conto = {},
                                 const QString &sottoconto = {});

// A self-invoice: the entry of causal "030" and its two registrations in the
// register "AUTOFATTURE" (sales and purchase side, one IDMOVIVA). The VAT of
// the document is charged to `conto` / `sottoconto` (the document's own).
PostingOutcome postSelfInvoice(app::TData &data, int idFattura, const QString &conto, const QString &sottoconto);

} // namespace versatio::accounting
