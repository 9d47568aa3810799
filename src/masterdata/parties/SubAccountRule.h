#pragma once

#include "core/PartyCodes.h"

#include <QString>

namespace versatio::masterdata {

// The ledger sub-account code of a new party (see core/PartyCodes.h), e.g.
// ("Alfa Beta S.r.l.", 7) -> "AlfaBet007"; keys of 4 or more digits shorten
// the name part so that codes keep their 10 characters.
using versatio::subAccountCode;

// The ledger accounts new parties' sub-accounts are opened under.
inline constexpr const char *customersAccount = "01";
inline constexpr const char *suppliersAccount = "12";
inline constexpr const char *translatorsAccount = "14";

} // namespace versatio::masterdata
