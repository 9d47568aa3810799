/*
 * Reads one sub-account's description and indeductibility percentage by its two-part key, and
 * tells which ledger accounts the chart must not delete.
 */
#include "accounting/chart/SubAccounts.h"

#include "db/Statement.h"

namespace versatio::accounting {

std::optional<SubAccount> findSubAccount(db::Transaction &transaction, const QString &conto, const QString &sottoconto)
{
    // If either part of the key is empty, the function returns nothing without querying.
    if (conto.isEmpty() || sottoconto.isEmpty())
        return std::nullopt;
    db::Statement q(transaction, QStringLiteral("select DESCRIZIONE, PERCINDEDUCIBILITA from SOTTOCONTI "
                                                "where NUMEROCONTO = :conto and NUMEROSOTTOCONTO = :sottoconto"));
    q.bind(QStringLiteral("conto"), conto).bind(QStringLiteral("sottoconto"), sottoconto);
    q.execute();
    if (!q.next())
        return std::nullopt;
    SubAccount s{q.value(0).toString(), q.value(1).toMoney()};
    q.closeCursor();
    return s;
}

bool isProtectedLedgerAccount(const QString &conto)
{
    // This is an exact text match: "01" is protected, but "1" or "01 " is not.
    return conto == QLatin1String("01") || conto == QLatin1String("12");
}

} // namespace versatio::accounting
