/*
 * Tests the books rules as plain functions with no database: the VAT settlement and its receipts
 * VAT, the text and sides of a balance, the counterpart shown on each journal row, and the balance
 * sheet and trial balance built from per-sub-account debit and credit totals. Each input is given
 * as decimal text with a comma mark and parsed by m(). Each expected figure is worked out by hand
 * from those inputs, and case tables run under SCOPED_TRACE so a failure names its case.
 */
#include "accounting/books/AccountBalances.h"
#include "accounting/books/BalanceSheet.h"
#include "accounting/books/VatSettlement.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace versatio;
using namespace versatio::accounting;

namespace {
// Turns text such as "1234,5" into Money through Money::parse, which keeps the tables short.
Money m(const char *t)
{
    return Money::parse(t);
}
} // namespace

TEST(VatSettlementRules, PeriodBalanceAndPreviousPeriod)
{
    // One settlement scenario per row. Amounts are text so that the table reads as written, and
    // sides are given for the previous period, the period balance and the final amount.
    struct Case {
        const char *name;
        const char *sales, *receipts, *issued, *paid, *purchases;
        VatSide previous;
        const char *previousAmount;
        VatSide balanceSide;
        const char *balance;
        VatSide finalSide;
        const char *finalAmount;
    };
    // In the example row, sales are 1000 + 0 + 100 = 1100 against purchases of 1500, a credit of
    // 400. The previous debt of 200 then leaves a final credit of 200.
    const Case cases[] = {
        // Sales 1100 (with 100 of deferred VAT paid) against 1500 of purchases, 200 owed from before.
        {"example", "1000", "0", "0", "100", "1500", VatSide::Debit, "200", VatSide::Credit, "400", VatSide::Credit, "200"},
        {"previous credit larger than the debt", "500", "0", "0", "0", "200", VatSide::Credit, "450", VatSide::Debit,
         "300", VatSide::Credit, "150"},
        {"previous credit smaller than the debt", "500", "0", "0", "0", "200", VatSide::Credit, "100", VatSide::Debit,
         "300", VatSide::Debit, "200"},
        {"previous debt added to the debt", "500", "50", "0", "0", "200", VatSide::Debit, "10", VatSide::Debit, "350",
         VatSide::Debit, "360"},
        {"previous debt larger than the credit", "100", "0", "0", "0", "300", VatSide::Debit, "250", VatSide::Credit,
         "200", VatSide::Debit, "50"},
        {"previous credit added to the credit", "100", "0", "0", "0", "300", VatSide::Credit, "25", VatSide::Credit,
         "200", VatSide::Credit, "225"},
        {"deferred VAT on issue counts for nothing", "100", "0", "999", "0", "100", VatSide::None, "0", VatSide::Debit,
         "0", VatSide::Debit, "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The fields follow the order of the Case members: sales, receipts, issued, paid,
        // purchases, previous side and previous amount.
        const Settlement s =
            settle({m(c.sales), m(c.receipts), m(c.issued), m(c.paid), m(c.purchases), c.previous, m(c.previousAmount)});
        // Sales VAT is sales plus receipts plus deferred VAT paid; deferred VAT issued is never
        // added. The last row has 999 issued and still settles to 0.
        EXPECT_EQ(s.sales, m(c.sales) + m(c.receipts) + m(c.paid));
        // A zero balance is reported on the Debit side, as the last row shows for both the balance
        // and the final amount.
        EXPECT_EQ(s.balanceSide, c.balanceSide);
        EXPECT_EQ(s.balanceAmount, m(c.balance));
        EXPECT_EQ(s.finalSide, c.finalSide);
        EXPECT_EQ(s.finalAmount, m(c.finalAmount));
    }
    // The credit side has a leading space in its text, while None has no text at all.
    EXPECT_EQ(vatSideText(VatSide::Credit), QStringLiteral(" A CREDITO"));
    EXPECT_EQ(vatSideText(VatSide::None), QString());
}

TEST(VatSettlementRules, ReceiptsVatIsTruncatedTwice)
{
    // 1000 × 22 = 22000, divided by 100, gives 220.
    EXPECT_EQ(receiptsVat(m("1000"), m("22")), m("220"));
    EXPECT_EQ(receiptsVat(m("0,0333"), m("22")), m("0,0073")); // 0.7326 / 100 -> 0.0073
    // The sign is kept: -10.01 × 10 = -100.1, and -100.1 / 100 = -1.001 exactly.
    EXPECT_EQ(receiptsVat(m("-10,01"), m("10")), m("-1,001"));
}

TEST(AccountBalanceRules, BalanceTextAndSides)
{
    // A zero balance prints as "0.00" with a dot, without padding or side.
    EXPECT_EQ(balanceText(Money()), QStringLiteral("0.00"));
    // Non-zero amounts use Italian grouping, are right-aligned in ten characters and are followed
    // by the side. Negative amounts print their absolute value with AVERE.
    EXPECT_EQ(balanceText(m("1234,5")), QStringLiteral("  1.234,50   DARE"));
    EXPECT_EQ(balanceText(m("-7")), QStringLiteral("      7,00   AVERE"));
    // The fields are ledger, sub-account, two descriptions, type, debit and credit. 100 − 40 = 60
    // goes to the debit side, and the other side reads zero.
    const AccountBalance debit{"18", "01", "", "", "P", m("100"), m("40")};
    EXPECT_EQ(debit.saldoDare(), m("60"));
    EXPECT_EQ(debit.saldoAvere(), Money());
    const AccountBalance credit{"18", "01", "", "", "P", m("40"), m("100")};
    EXPECT_EQ(credit.saldoAvere(), m("60"));
    EXPECT_EQ(credit.saldoDare(), Money());
}

TEST(AccountBalanceRules, CounterpartOfEachRow)
{
    const EntryLine bank{"18", "01", m("300"), {}};
    const EntryLine c1{"01", "A", {}, m("100")};
    const EntryLine c2{"01", "B", {}, m("100")};
    const EntryLine c3{"01", "C", {}, m("100")};
    // One debit row against three credit rows: the three accounts on the debit
    // row, the single debit account on each credit row.
    const std::vector<EntryLine> oneToThree{bank, c1, c2, c3};
    // Codes are the ledger and sub-account joined with no separator. The three credit accounts are
    // joined by newlines on the single debit row.
    EXPECT_EQ(counterpart(oneToThree, 0), QStringLiteral("01A\n01B\n01C"));
    EXPECT_EQ(counterpart(oneToThree, 2), QStringLiteral("1801"));
    // Several rows on both sides: no single counterpart.
    const std::vector<EntryLine> many{{"18", "01", m("100"), {}}, {"18", "02", m("200"), {}}, c1, {"01", "B", {}, m("200")}};
    // With two debit rows and two credit rows no single counterpart exists, and every row reads A
    // DIVERSI.
    EXPECT_EQ(counterpart(many, 0), QStringLiteral("A DIVERSI"));
    EXPECT_EQ(counterpart(many, 3), QStringLiteral("A DIVERSI"));
    // Two rows: the other account; none when both rows are on the same account.
    const std::vector<EntryLine> pair{{"18", "01", m("5"), {}}, {"30", "02", {}, m("5")}};
    EXPECT_EQ(counterpart(pair, 0), QStringLiteral("3002"));
    EXPECT_EQ(counterpart(pair, 1), QStringLiteral("1801"));
    const std::vector<EntryLine> same{{"18", "01", m("5"), {}}, {"18", "01", {}, m("5")}};
    // When the only other row is on the same account, the counterpart is empty.
    EXPECT_EQ(counterpart(same, 0), QString());
}

namespace {

// The rows cover every placement case on purpose; the trailing comments give each sub-account's
// net balance and where it should land.
std::vector<AccountBalance> sampleBalances()
{
    return {
        {"01", "A", "CLIENTE A", "CLIENTI", "P", m("500"), m("200")},     // asset 300
        {"01", "B", "CLIENTE B", "CLIENTI", "P", m("100"), m("100")},     // zero: nowhere
        {"12", "F", "FORNITORE F", "FORNITORI", "P", m("80"), m("20")},   // a liability with a debit balance: asset 60
        {"12", "G", "FORNITORE G", "FORNITORI", "P", m("0"), m("400")},   // liability 400
        {"24", "150", "CHIUSURA", "CONTI DI CHIUSURA", "N", m("1000"), m("0")}, // never in the sheet
        {"30", "01", "COMPENSI", "COSTI", "E", m("250"), m("0")},         // cost 250
        {"23", "01", "RICAVI", "RICAVI", "E", m("0"), m("610")},          // revenue 610 (order as given)
    };
}

} // namespace

TEST(BalanceSheetRules, EachSubAccountSitsOnTheSideOfItsBalance)
{
    const BalanceSheet s = buildBalanceSheet(sampleBalances(), {});
    // Ledger lines print as [conto amount] and sub-account lines as conto/sottoconto amount.
    // Amounts use toPlainString, which shows four decimals.
    auto codes = [](const BalanceSection &sec) {
        QStringList out;
        for (const BalanceLine &l : sec.lines)
            out << (l.ledger ? QStringLiteral("[%1 %2]").arg(l.conto, QString::fromStdString(l.amount.toPlainString()))
                             : QStringLiteral("%1/%2 %3").arg(l.conto, l.sottoconto, QString::fromStdString(l.amount.toPlainString())));
        return out.join(QStringLiteral(", "));
    };
    // Assets hold sub-accounts with debit balances whatever their ledger, so supplier F's 80 − 20
    // = 60 sits there. Each ledger's total line follows its sub-accounts.
    EXPECT_EQ(codes(s.assets), QStringLiteral("01/A 300.0000, [01 300.0000], 12/F 60.0000, [12 60.0000]"));
    EXPECT_EQ(codes(s.liabilities), QStringLiteral("12/G 400.0000, [12 400.0000]"));
    EXPECT_EQ(codes(s.costs), QStringLiteral("30/01 250.0000, [30 250.0000]"));
    EXPECT_EQ(codes(s.revenues), QStringLiteral("23/01 610.0000, [23 610.0000]"));
    EXPECT_EQ(s.assets.total, m("360"));
    EXPECT_EQ(s.liabilities.total, m("400"));
    // The patrimonial result is assets minus liabilities: 360 − 400 = −40.
    EXPECT_EQ(s.patrimonialResult, m("-40"));
    // The balancing figure is 400, which equals 360 of assets plus the 40 shortfall.
    EXPECT_EQ(s.patrimonialBalancing, m("400"));
    // The economic result is revenues minus costs, 610 − 250 = 360, and the balancing figure is
    // 250 + 360 = 610.
    EXPECT_EQ(s.economicResult, m("360"));
    EXPECT_EQ(s.economicBalancing, m("610"));
    // The second column: debit balances over credit balances of the ledger account, all its sub-accounts counted.
    EXPECT_EQ(s.assets.lines[1].excess, m("300"));
    EXPECT_EQ(s.assets.lines[3].excess, Money()); // 12: 60 against 400
    EXPECT_EQ(s.excessTotal, m("300"));
}

TEST(BalanceSheetRules, OptionsHideSubAccountLinesButNotTheirSums)
{
    struct Case {
        BalanceOptions options;
        int assetLines;
    };
    // The four flags are passed positionally. With empty options there are four asset lines: two
    // sub-accounts and two ledger totals.
    const Case cases[] = {
        {{}, 4},
        {{true, true, true, true}, 2},   // Solo Mastri
        {{false, false, true, true}, 3}, // no customers
        {{false, true, false, true}, 3}, // no suppliers
    };
    for (const Case &c : cases) {
        const BalanceSheet s = buildBalanceSheet(sampleBalances(), c.options);
        EXPECT_EQ(static_cast<int>(s.assets.lines.size()), c.assetLines);
        // Hidden sub-account lines still count: the assets total stays at 360 in every case.
        EXPECT_EQ(s.assets.total, m("360"));
    }
}

TEST(BalanceSheetRules, TrialBalanceNetsToZeroOverBalancedRows)
{
    // Every entry balances: debits equal credits over all sub-accounts.
    const std::vector<AccountBalance> rows{
        {"01", "A", "", "CLIENTI", "P", m("1220"), m("0")},
        {"23", "01", "", "RICAVI", "E", m("0"), m("1000")},
        {"47", "IVAV", "", "ERARIO", "P", m("0"), m("220")},
        {"18", "01", "", "BANCHE", "P", m("500"), m("300")},
        {"01", "B", "", "CLIENTI", "P", m("0"), m("200")},
    };
    // Debits are 1220 + 500 = 1720 and credits are 1000 + 220 + 300 + 200 = 1720.
    const TrialBalance t = buildTrialBalance(rows, {});
    EXPECT_EQ(t.dare, t.avere);
    EXPECT_EQ(t.saldoDare, t.saldoAvere);
    // The debit balances are 01/A at 1220 and 18/01 at 200, which make 1420. The credit balances
    // are 1000 + 220 + 200, which also make 1420.
    EXPECT_EQ(t.saldoDare, m("1420"));
    // The ledgers come in the order 01, 23, 47, 18, 01. Ledger 01 is not adjacent to its second
    // row, so it forms two runs and five lines in all.
    EXPECT_EQ(buildTrialBalance(rows, {true, true, true, true}).lines.size(), 5u); // one line per ledger run
}
