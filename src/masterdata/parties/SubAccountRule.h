#pragma once

#include <QString>

namespace versatio::masterdata {

// The ledger sub-account code of a new party, made from its name (company
// name or surname) and its key:
//   the name without blanks, at most 7 characters; "0"s until name and key
//   together fill 10 characters; the key; every apostrophe becomes "-".
//   ("Alfa Beta S.r.l.", 7) -> "AlfaBet007", ("Xy", 12) -> "Xy00000012",
//   ("D'Amico", 5) -> "D-Amico005"
// A key of 4 or more digits would push the code past the 10 characters of
// the code columns, so the name part gives up the room instead: it keeps
// 10 - digits characters ("Alfa Beta", 12345 -> "AlfaB12345"). Codes therefore
// always have 10 characters (keys up to 10 digits) and end with the whole
// key; two parties of one kind differ by their keys, so their codes differ
// unless a name itself ends in digits, and then the ledger's own key refuses
// the second code and the save reports it.
QString subAccountCode(const QString &name, qint64 key);

// The ledger accounts new parties' sub-accounts are opened under.
inline constexpr const char *customersAccount = "01";
inline constexpr const char *suppliersAccount = "12";
inline constexpr const char *translatorsAccount = "14";

} // namespace versatio::masterdata
