/*
 * Builds the trial balance and the balance sheet from per-sub-account totals sorted by ledger
 * account. Both walk the rows one ledger account at a time. The trial balance lists every ledger,
 * while the sheet keeps only the sub-accounts marked for it and splits each ledger, by type, into
 * assets and liabilities or into costs and revenues. printsSubAccounts decides only whether
 * sub-account lines are printed; ledger lines and totals are always summed in full.
 */
#include "accounting/books/BalanceSheet.h"

#include <functional>

namespace versatio::accounting {

bool printsSubAccounts(const BalanceOptions &o, const QString &conto)
{
    // Solo Mastri hides every sub-account line. Otherwise, ledger "01" follows the clienti flag,
    // "12" and "14" follow the fornitori flag, and any other ledger shows its sub-accounts.
    if (o.soloMastri)
        return false;
    if (conto == QLatin1String("01"))
        return o.clienti;
    if (conto == QLatin1String("12") || conto == QLatin1String("14"))
        return o.fornitori;
    return true;
}

namespace {

// Calls `fn` with each run of rows of one ledger account.
void forEachLedger(const std::vector<AccountBalance> &rows,
                   const std::function<void(const AccountBalance *first, const AccountBalance *end)> &fn)
{
    size_t i = 0;
    // Runs are made of adjacent rows only, so the rows must be sorted by conto; a ledger split
    // across the vector gives two runs. An empty vector never calls fn.
    while (i < rows.size()) {
        size_t j = i;
        while (j < rows.size() && rows[j].conto == rows[i].conto)
            ++j;
        fn(rows.data() + i, rows.data() + j);
        i = j;
    }
}

// One side of one ledger account: its sub-accounts whose balance on that side
// is > 0, then the ledger line when any was there.
void addSide(BalanceSection &section, const AccountBalance *first, const AccountBalance *end, bool debitSide,
             const BalanceOptions &options, bool withExcess)
{
    Money sum, debits, credits;
    bool any = false;
    std::vector<BalanceLine> subLines;
    // Debits and credits are summed over every sub-account, including those left off this side.
    // For example, with one sub-account at saldoDare 100 and another at saldoAvere 30, assets get
    // 100 with excess 70, and liabilities get 30, also with excess 70.
    for (const AccountBalance *a = first; a != end; ++a) {
        debits += a->saldoDare();
        credits += a->saldoAvere();
        const Money amount = debitSide ? a->saldoDare() : a->saldoAvere();
        if (amount <= Money())
            continue;
        any = true;
        sum += amount;
        if (printsSubAccounts(options, a->conto))
            subLines.push_back({false, a->conto, a->sottoconto, a->descrizione, amount, {}});
    }
    // A ledger with nothing on this side adds no line at all, not even a zero ledger line.
    if (!any)
        return;
    section.lines.insert(section.lines.end(), subLines.begin(), subLines.end());
    BalanceLine ledger{true, first->conto, {}, first->nomeConto, sum, {}};
    if (withExcess && debits > credits)
        ledger.excess = debits - credits;
    section.lines.push_back(ledger);
    section.total += sum;
}

} // namespace

BalanceSheet buildBalanceSheet(const std::vector<AccountBalance> &rows, const BalanceOptions &options)
{
    BalanceSheet s;
    std::vector<AccountBalance> inSheet;
    for (const AccountBalance &a : rows)
        if (a.bilancio)
            inSheet.push_back(a);
    forEachLedger(inSheet, [&](const AccountBalance *first, const AccountBalance *end) {
        // Ledger types other than "P" and "E", including the empty type of accounts missing from
        // the chart, stay out of the sheet.
        if (first->tipo == QLatin1String("P")) {
            addSide(s.assets, first, end, true, options, true);
            addSide(s.liabilities, first, end, false, options, true);
            Money debits, credits;
            for (const AccountBalance *a = first; a != end; ++a) {
                debits += a->saldoDare();
                credits += a->saldoAvere();
            }
            if (debits > credits)
                s.excessTotal += debits - credits;
        } else if (first->tipo == QLatin1String("E")) {
            addSide(s.costs, first, end, true, options, false);
            addSide(s.revenues, first, end, false, options, false);
        }
    });
    s.patrimonialResult = s.assets.total - s.liabilities.total;
    // The balancing total is the larger side. For example, assets of 500 and liabilities of 450
    // give a result of 50 and a balancing total of 500.
    s.patrimonialBalancing = s.patrimonialResult >= Money() ? s.assets.total : s.liabilities.total;
    s.economicResult = s.revenues.total - s.costs.total;
    s.economicBalancing = s.economicResult >= Money() ? s.revenues.total : s.costs.total;
    return s;
}

TrialBalance buildTrialBalance(const std::vector<AccountBalance> &rows, const BalanceOptions &options)
{
    TrialBalance t;
    forEachLedger(rows, [&](const AccountBalance *first, const AccountBalance *end) {
        TrialLine ledger{true, first->conto, {}, first->nomeConto, {}, {}, {}, {}};
        // Each ledger's line follows its sub-accounts, and its sums include them even when they
        // are hidden; the grand totals are the sums of the ledger lines.
        for (const AccountBalance *a = first; a != end; ++a) {
            if (printsSubAccounts(options, a->conto))
                t.lines.push_back(
                    {false, a->conto, a->sottoconto, a->descrizione, a->dare, a->avere, a->saldoDare(), a->saldoAvere()});
            ledger.dare += a->dare;
            ledger.avere += a->avere;
            ledger.saldoDare += a->saldoDare();
            ledger.saldoAvere += a->saldoAvere();
        }
        t.lines.push_back(ledger);
        t.dare += ledger.dare;
        t.avere += ledger.avere;
        t.saldoDare += ledger.saldoDare;
        t.saldoAvere += ledger.saldoAvere;
    });
    return t;
}

} // namespace versatio::accounting
