/*
 * Turns a document's header amounts and line groups into planned journal and VAT rows, with no
 * database access. row() builds each journal row, moving a negative amount to the other side and
 * rounding it to cents. salesPosting folds absorbed groups and the header rounding into "23"/"01"
 * before laying out the rows. selfInvoicePosting builds a fixed four-row entry and matching sales
 * and purchase VAT rows.
 */
#include "accounting/posting/PostingRules.h"

#include <algorithm>

namespace versatio::accounting {

namespace {

// A negative amount (a rounding larger than its revenue row, a document of
// negative quantities) goes on the other side as a positive one.
PlannedJournalRow row(const QString &conto, const QString &sottoconto, Money amount, bool debit)
{
    if (amount.isNegative()) {
        amount = -amount;
        debit = !debit;
    }
    PlannedJournalRow r{conto, sottoconto, std::nullopt, std::nullopt};
    (debit ? r.dare : r.avere) = amount.roundedToCents();
    return r;
}

// Compares the account first and the sub-account only when the accounts are equal, as plain
// strings. This is the order upper_bound expects the groups to be in.
bool codeOrder(const LineGroup &a, const LineGroup &b)
{
    return a.conto != b.conto ? a.conto < b.conto : a.sottoconto < b.sottoconto;
}

} // namespace

bool isAbsorbedGroup(const LineGroup &group)
{
    return group.conto == QLatin1String("00") || group.sottoconto == QLatin1String("00");
}

SalesPosting salesPosting(bool creditNote, const DocumentAmounts &amounts, const QString &customerSubAccount,
                          std::vector<LineGroup> groups)
{
    // Every absorbed group counts (not only the last one), and the header
    // rounding with them: otherwise the entry would not balance.
    Money absorbed = -amounts.totSconto;
    for (const LineGroup &g : groups)
        if (isAbsorbedGroup(g))
            absorbed += g.amount;
    // Removed only after their amounts have been summed.
    groups.erase(std::remove_if(groups.begin(), groups.end(), isAbsorbedGroup), groups.end());
    if (!absorbed.isZero()) {
        auto translation = std::find_if(groups.begin(), groups.end(), [](const LineGroup &g) {
            return g.conto == kRevenueAccount && g.sottoconto == kTranslationRevenue;
        });
        if (translation != groups.end()) {
            translation->amount += absorbed;
        } else {
            const LineGroup made{kRevenueAccount, kTranslationRevenue, absorbed};
            // With no "23"/"01" group present, a new one is inserted after any equal codes, so the
            // rows stay in code order.
            groups.insert(std::upper_bound(groups.begin(), groups.end(), made, codeOrder), made);
        }
    }

    // An invoice: the customer owes (DARE), revenues and VAT are credited;
    // a credit note the other way round.
    const bool customerDebit = !creditNote;
    SalesPosting p;
    // Invoice example: TOTALE 122 on DARE, a 100 group on AVERE, IVA 22 on AVERE.
    p.journal.push_back(row(kCustomerAccount, customerSubAccount, amounts.totale, customerDebit));
    for (const LineGroup &g : groups) {
        p.journal.push_back(row(g.conto, g.sottoconto, g.amount, !customerDebit));
        // The VAT row keeps the group's sign, negated for a credit note, while row() may flip a
        // negative amount to the other side.
        const Money taxable = g.amount.roundedToCents();
        p.vat.push_back({g.conto, g.sottoconto, creditNote ? -taxable : taxable});
    }
    if (!amounts.spese.isZero()) {
        p.journal.push_back(row(kRevenueAccount, kExpensesRecharged, amounts.spese, !customerDebit));
        const Money taxable = amounts.spese.roundedToCents();
        p.vat.push_back({kRevenueAccount, kExpensesRecharged, creditNote ? -taxable : taxable});
    }
    // The VAT account row is always appended last.
    p.journal.push_back(row(kVatAccount, kSalesVat, amounts.totIva, !customerDebit));
    return p;
}

SelfInvoicePosting selfInvoicePosting(const DocumentAmounts &amounts, const QString &agencySubAccount,
                                      const QString &conto, const QString &sottoconto,
                                      const std::vector<LineGroup> &groups)
{
    SelfInvoicePosting p;
    // The two customer rows carry the same TOTALE on opposite sides. What remains is the
    // document's account on DARE for TOTIVA against "47"/"IVAVAF" on AVERE.
    p.journal = {row(kCustomerAccount, agencySubAccount, amounts.totale, true),
                 row(conto, sottoconto, amounts.totIva, true),
                 row(kCustomerAccount, agencySubAccount, amounts.totale, false),
                 row(kVatAccount, kSelfInvoiceVat, amounts.totIva, false)};
    for (const LineGroup &g : groups) {
        const Money taxable = g.amount.roundedToCents();
        // The sales side has no accounts; the registration leaves these rows as the VAT-code
        // lookup set them.
        p.salesVat.push_back({QString(), QString(), taxable});
        p.purchaseVat.push_back({g.conto, g.sottoconto, taxable});
    }
    // Applied only when there is at least one group: a 50.00 group with TOTSCONTO 0.01 becomes
    // 49.99 on both sides. With no groups the rounding is not applied at all, because this check
    // runs before the expenses row is added.
    if (!amounts.totSconto.isZero() && !p.salesVat.empty()) {
        const Money rounding = amounts.totSconto.roundedToCents();
        p.salesVat.front().imponibile -= rounding;
        p.purchaseVat.front().imponibile -= rounding;
    }
    if (!amounts.spese.isZero()) {
        const Money taxable = amounts.spese.roundedToCents();
        p.salesVat.push_back({QString(), QString(), taxable});
        // The expenses go on "23"/"21" on the purchase side only.
        p.purchaseVat.push_back({kRevenueAccount, kExpensesRecharged, taxable});
    }
    return p;
}

} // namespace versatio::accounting
