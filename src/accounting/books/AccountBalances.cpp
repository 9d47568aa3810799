/*
 * Turns balances into the account card's text and finds, for one row of a journal entry, the
 * accounts on the other side of that entry.
 */
#include "accounting/books/AccountBalances.h"

#include "core/Format.h"

#include <QStringList>

namespace versatio::accounting {

QString balanceText(Money balance)
{
    if (balance.isZero())
        return QStringLiteral("0.00");
    // The absolute amount is printed and the sign picks the side: a positive balance reads DARE, a
    // negative one AVERE.
    return formatAmount(balance.abs()).rightJustified(10) + (balance > Money() ? QStringLiteral("   DARE")
                                                                               : QStringLiteral("   AVERE"));
}

QString counterpart(const std::vector<EntryLine> &entry, int row)
{
    if (row < 0 || row >= static_cast<int>(entry.size()))
        return {};
    const EntryLine &own = entry[static_cast<size_t>(row)];
    // With one or two rows, the other row's account is the counterpart; if both rows share an
    // account the result stays empty.
    if (entry.size() <= 2) {
        QString code;
        for (const EntryLine &l : entry)
            if (l.conto != own.conto || l.sottoconto != own.sottoconto)
                code = l.code();
        return code;
    }
    QStringList debit, credit;
    for (const EntryLine &l : entry)
        (l.isDebit() ? debit : credit) << l.code();
    // Otherwise a row lists the accounts of the opposite side, and a row with no amount in dare
    // counts as a credit.
    if (debit.size() >= 2 && credit.size() >= 2)
        return QStringLiteral("A DIVERSI");
    return (own.isDebit() ? credit : debit).join(QLatin1Char('\n'));
}

} // namespace versatio::accounting
