#pragma once

#include "core/Money.h"

#include <QString>
#include <vector>

namespace versatio::accounting {

// The movements of one sub-account summed over a period.
struct AccountBalance {
    QString conto;       // ledger account ("mastro")
    QString sottoconto;
    QString descrizione; // of the sub-account
    QString nomeConto;   // of the ledger account
    QString tipo;        // of the ledger account: "P", "E" or "N"
    Money dare;          // SUMDARE
    Money avere;         // SUMAVERE
    bool bilancio = true; // the sub-account enters the balance sheet and the closing (BILANCIO 'S')

    Money difference() const { return dare - avere; }
    // The debit balance when debits prevail (or are equal), else zero.
    Money saldoDare() const { return difference() >= Money() ? difference() : Money(); }
    // The credit balance when credits prevail, else zero.
    Money saldoAvere() const { return difference() < Money() ? -difference() : Money(); }
};

// A balance as the account card writes it: "0.00" when zero, otherwise the
// amount right-aligned in ten characters followed by "   DARE" when debits
// prevail or "   AVERE" when credits do.
QString balanceText(Money balance);

// One row of a journal entry, as the counterpart rule sees it.
struct EntryLine {
    QString conto;
    QString sottoconto;
    Money dare;
    Money avere;

    QString code() const { return conto + sottoconto; }
    bool isDebit() const { return !dare.isZero(); }
};

// The counterpart ("CONTROPARTITA") of row `row` of `entry`: the accounts on
// the other side of the entry, one per line; "A DIVERSI" when both sides have
// several rows. In an entry of one or two rows, only rows of another account
// count (a transfer within one account has none).
QString counterpart(const std::vector<EntryLine> &entry, int row);

} // namespace versatio::accounting
