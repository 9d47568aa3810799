#include "accounting/closing/ClosingRules.h"

namespace versatio::accounting {

std::vector<ClosingEntry> closingEntries(const std::vector<AccountBalance> &economic,
                                         const std::vector<AccountBalance> &patrimonial,
                                         const ClosingAccounts &accounts, int year, QDate openingDate)
{
    const QDate closingDate(year, 12, 31);
    std::vector<ClosingEntry> out;
    // Closing: the closing account takes the balance on its own side, the
    // sub-account the opposite, so the sub-account ends at zero.
    const auto close = [&](const std::vector<AccountBalance> &balances, const AccountCode &against) {
        for (const AccountBalance &b : balances) {
            const AccountCode own{b.conto, b.sottoconto};
            if (b.saldoDare() > Money())
                out.push_back({false, closingDate, {{against, b.saldoDare(), {}}, {own, {}, b.saldoDare()}}});
            else if (b.saldoAvere() > Money())
                out.push_back({false, closingDate, {{against, {}, b.saldoAvere()}, {own, b.saldoAvere(), {}}}});
        }
    };
    close(economic, accounts.economici);
    close(patrimonial, accounts.patrimoniali);
    for (const AccountBalance &b : patrimonial) {
        const AccountCode own{b.conto, b.sottoconto};
        if (b.saldoDare() > Money())
            out.push_back({true, openingDate, {{accounts.apertura, {}, b.saldoDare()}, {own, b.saldoDare(), {}}}});
        else if (b.saldoAvere() > Money())
            out.push_back({true, openingDate, {{accounts.apertura, b.saldoAvere(), {}}, {own, {}, b.saldoAvere()}}});
    }
    return out;
}

std::optional<QString> closingFieldsProblem(int year, const std::optional<QDate> &openingDate, bool openingTyped)
{
    if (!openingTyped)
        return QStringLiteral("Manca la data di apertura delle scritture!");
    if (!openingDate)
        return QStringLiteral("Data di apertura delle scritture errata!");
    if (*openingDate <= QDate(year, 12, 31))
        return QStringLiteral("La data di apertura deve essere successiva alla data di chiusura (31/12/%1)!").arg(year);
    // The opening entries are numbered in the next year and found there again
    // when the closing is repeated: they must be dated in that year.
    if (openingDate->year() != year + 1)
        return QStringLiteral("La data di apertura deve cadere nell'anno %1!").arg(year + 1);
    return std::nullopt;
}

} // namespace versatio::accounting
