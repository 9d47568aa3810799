#pragma once

#include "accounting/books/AccountBalances.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace versatio::accounting {

struct AccountCode {
    QString conto;
    QString sottoconto;
    bool operator==(const AccountCode &) const = default;
};

// The accounts the closing writes against.
struct ClosingAccounts {
    AccountCode patrimoniali{QStringLiteral("24"), QStringLiteral("151")}; // "Conto Chiusura Patrimoniali:"
    AccountCode economici{QStringLiteral("24"), QStringLiteral("150")};    // "Conto Chiusura Economici:"
    AccountCode apertura{QStringLiteral("26"), QStringLiteral("01")};      // "Conto Bilancio Apertura:"
};

struct ClosingRow {
    AccountCode account;
    Money dare;
    Money avere;
};

// One two-row entry of the closing or of the opening.
struct ClosingEntry {
    bool opening = false; // causal "010" in the next year, else "009" on 31/12
    QDate date;
    ClosingRow rows[2];
};

inline const QString kClosingCausal = QStringLiteral("009");
inline const QString kOpeningCausal = QStringLiteral("010");
inline const QString kClosingText = QStringLiteral("BILANCIO CHIUSURA");
inline const QString kOpeningText = QStringLiteral("BILANCIO APERTURA");

// The entries of closing `year` and opening the next on `openingDate`, in
// the order they are written: every cost and revenue sub-account closed
// against the economic closing account, every asset and liability
// sub-account closed against the patrimonial one, then reopened against the
// opening account. `economic` and `patrimonial` are the year's balances read
// before any of these entries; sub-accounts without a balance get no entry.
std::vector<ClosingEntry> closingEntries(const std::vector<AccountBalance> &economic,
                                         const std::vector<AccountBalance> &patrimonial,
                                         const ClosingAccounts &accounts, int year, QDate openingDate);

// The fields of the closing window checked before anything is written: the
// Italian message of the first problem, nothing when they are right.
std::optional<QString> closingFieldsProblem(int year, const std::optional<QDate> &openingDate, bool openingTyped);

} // namespace versatio::accounting
