#pragma once

#include "core/Money.h"

#include <QString>
#include <optional>
#include <vector>

namespace versatio::accounting {

// The lines of a document summed by their ledger account and sub-account, in
// code order (FATPROD.NUMEROCONTO, NUMEROSOTTOCONTO, SUM(PREZZONETTO)).
struct LineGroup {
    QString conto;
    QString sottoconto;
    Money amount;
};

// The header amounts a posting reads (FATTURE).
struct DocumentAmounts {
    Money totale;     // TOTALE
    Money totIva;     // TOTIVA
    Money spese;      // SPESE
    Money totSconto;  // TOTSCONTO, the header rounding ("Arrotondamento")
};

// One journal row of a posting: exactly one side carries an amount.
struct PlannedJournalRow {
    QString conto;
    QString sottoconto;
    std::optional<Money> dare;
    std::optional<Money> avere;
};

// One VAT row of a posting (the document's VAT code goes on every row).
struct PlannedVatRow {
    QString conto;      // empty: no account on the row
    QString sottoconto;
    Money imponibile;
};

// What a sales document (invoice or credit note) writes into the books.
struct SalesPosting {
    std::vector<PlannedJournalRow> journal;   // customer row first, VAT row last
    std::vector<PlannedVatRow> vat;
};

// What a self-invoice writes: one entry and two registrations sharing it.
struct SelfInvoicePosting {
    std::vector<PlannedJournalRow> journal;
    std::vector<PlannedVatRow> salesVat;      // no accounts on the rows
    std::vector<PlannedVatRow> purchaseVat;   // the groups' accounts, "23"/"21" for the expenses
};

// Ledger codes of the postings.
inline const QString kCustomerAccount = QStringLiteral("01");
inline const QString kRevenueAccount = QStringLiteral("23");
inline const QString kTranslationRevenue = QStringLiteral("01");   // "23"/"01"
inline const QString kExpensesRecharged = QStringLiteral("21");    // "23"/"21"
inline const QString kVatAccount = QStringLiteral("47");
inline const QString kSalesVat = QStringLiteral("IVAV");
inline const QString kSelfInvoiceVat = QStringLiteral("IVAVAF");

// A group posted to "00" (as account or sub-account) has no row of its own:
// rounding lines of invoices built from job cards are such lines.
bool isAbsorbedGroup(const LineGroup &group);

// Invoice (creditNote false) or credit note (its mirror image):
//   customer "01"/sub-account: TOTALE (DARE; AVERE for a credit note);
//   one row per group that is not absorbed, on the other side, the absorbed
//   groups and minus the header rounding added to "23"/"01" (made when the
//   document has no such group), so that the entry balances;
//   "23"/"21" with SPESE when not zero; "47"/"IVAV" with TOTIVA.
// VAT rows: the same groups and the expenses, negative for a credit note.
// Every amount rounded to cents.
SalesPosting salesPosting(bool creditNote, const DocumentAmounts &amounts, const QString &customerSubAccount,
                          std::vector<LineGroup> groups);

// Self-invoice: "01"/agency DARE TOTALE, the document's own account DARE
// TOTIVA, "01"/agency AVERE TOTALE, "47"/"IVAVAF" AVERE TOTIVA. VAT rows: one
// per group (absorbed ones included) and the expenses; the header rounding
// lowers the first row, so that the taxable amounts add up to the document's.
SelfInvoicePosting selfInvoicePosting(const DocumentAmounts &amounts, const QString &agencySubAccount,
                                      const QString &conto, const QString &sottoconto,
                                      const std::vector<LineGroup> &groups);

} // namespace versatio::accounting
