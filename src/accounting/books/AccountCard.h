#pragma once

#include "accounting/books/AccountBalances.h"
#include "accounting/books/BooksCompany.h"
#include "accounting/books/PeriodFields.h"
#include "reports/Report.h"

#include <QDate>
#include <optional>
#include <vector>

namespace versatio::db {
class Transaction;
}

namespace versatio::accounting {

struct CardRow {
    QDate dataRegistrazione, dataOperazione;
    int numeroRegistrazione = 0;
    QString causale, descrizioneCausale, descrizione, conto, sottoconto;
    std::optional<int> codiceOperazione;
    std::optional<Money> dare, avere;
    QString contropartita;
    bool own = false;  // a row of the card's account
    int entry = 0;     // the entry's position on the card (alternating colours)
};

// The card of one sub-account over a period of one accounting year.
struct AccountCard {
    QString conto, sottoconto, descrizione;
    Period period;
    Money previousDare, previousAvere; // from 1 January to the day before the period
    Money periodDare, periodAvere;     // the card's own rows only
    std::vector<CardRow> rows;

    Money previousBalance() const { return previousDare - previousAvere; }
    Money progressiveDare() const { return periodDare + previousDare; }
    Money progressiveAvere() const { return periodAvere + previousAvere; }
    Money currentBalance() const { return progressiveDare() - progressiveAvere(); }
    bool isEmpty() const { return previousDare.isZero() && previousAvere.isZero() && rows.empty(); }
};

// The sub-account's description, or nothing when the chart has no such account.
std::optional<QString> readAccountDescription(db::Transaction &tr, const QString &conto, const QString &sottoconto);

// Reads the card: every row of every entry that touches the account in the
// period (only the account's own rows with `ownRowsOnly`), each with its
// counterpart, and the previous and period totals.
AccountCard readAccountCard(db::Transaction &tr, const QString &conto, const QString &sottoconto,
                            const QString &descrizione, const Period &period, int year, bool ownRowsOnly);

// The sub-accounts of the ledger accounts `fromConto` to `toConto`, in code order.
struct SubAccountRef {
    QString conto, sottoconto, descrizione;
};
std::vector<SubAccountRef> readSubAccountRange(db::Transaction &tr, const QString &fromConto, const QString &toConto);

// "ESTRATTO CONTO AL ..." with the previous, period and progressive totals.
reports::Report accountCardReport(const AccountCard &card);

} // namespace versatio::accounting
