/*
 * Tests AccountCardController on the bank sub-account 18/01 over the three 2025 entries from
 * SetUp. A February–March card is checked for its carried-in balance, period totals, counterpart
 * texts and printed balance, and against an own-rows-only card. A date outside the year is refused
 * with a message, an unknown sub-account fails without one, and a whole-year range print gives one
 * page per sub-account with movements.
 */
#include "BooksFixture.h"
#include "ScriptedProgress.h"
#include "ScriptedPrompter.h"

#include "accounting/books/AccountCardController.h"
#include "accounting/books/PrintOutput.h"

using namespace versatio;
using namespace versatio::accounting;
using namespace versatio::test;

namespace {

class AccountCardTest : public BooksTest {
protected:
    void SetUp() override
    {
        BooksTest::SetUp();
        entry(QDate(2025, 1, 5), "C", "020", {{"18", "01", eur("100"), {}}, {"30", "01", {}, eur("100")}});
        // The bank against three customers: one debit row, three credit rows.
        entry(QDate(2025, 2, 5), "C", "020", {{"18", "01", eur("300"), {}}, {"01", "ROSSI00001", {}, eur("100")},
                                              {"01", "BIANCHI001", {}, eur("150")}, {"30", "02", {}, eur("50")}});
        entry(QDate(2025, 3, 5), "C", "021", {{"30", "02", eur("40"), {}}, {"18", "01", {}, eur("40")}});
    }
    CardFields fields(const char *from, const char *to, bool own = false)
    {
        return {QString::fromLatin1(from), QString::fromLatin1(to), 2025, QStringLiteral("18"), QStringLiteral("01"),
                QStringLiteral("01"), QStringLiteral("30"), own};
    }
    ScriptedPrompter prompter;
    ScriptedProgress progress;
};

} // namespace

TEST_F(AccountCardTest, PreviousPeriodAndProgressiveTotalsWithCounterparts)
{
    AccountCardController c(connection(), prompter, progress);
    const auto all = c.run(fields("01/02/25", "31/03/25"));
    ASSERT_TRUE(all);
    // January's 100 debit is carried in; the period adds 300 dare in February and 40 avere in
    // March, so 100 + 300 - 40 = 360.
    EXPECT_EQ(all->previousBalance(), eur("100"));
    EXPECT_EQ(all->periodDare, eur("300"));
    EXPECT_EQ(all->periodAvere, eur("40"));
    EXPECT_EQ(all->currentBalance(), eur("360"));
    ASSERT_EQ(all->rows.size(), 6u); // every row of the two entries
    // The bank row's counterparts are the other three rows of its entry, one per line, account and
    // sub-account joined.
    EXPECT_EQ(all->rows[0].contropartita, QStringLiteral("01ROSSI00001\n01BIANCHI001\n3002"));
    EXPECT_EQ(all->rows[2].contropartita, QStringLiteral("1801"));
    EXPECT_EQ(all->rows[4].contropartita, QStringLiteral("1801"));
    EXPECT_EQ(all->rows[5].entry, 1);
    EXPECT_EQ(balanceText(all->currentBalance()), QStringLiteral("    360,00   DARE"));

    // Only the account's own rows: the same totals.
    const auto own = c.run(fields("01/02/25", "31/03/25", true));
    ASSERT_TRUE(own);
    ASSERT_EQ(own->rows.size(), 2u);
    EXPECT_EQ(own->periodDare, all->periodDare);
    EXPECT_EQ(own->currentBalance(), all->currentBalance());
    // A card from 1 January has no previous balance.
    EXPECT_EQ(c.run(fields("01/01/25", "31/03/25"))->previousBalance(), Money());
}

TEST_F(AccountCardTest, RefusedYearsAndUnknownAccounts)
{
    AccountCardController c(connection(), prompter, progress);
    // The start date falls in 2024 while the year field says 2025, so the run is refused with the
    // message below.
    EXPECT_FALSE(c.run(fields("01/12/24", "31/03/25")));
    EXPECT_EQ(prompter.last().text, QStringLiteral("L'anno contabile non corrisponde alle date inserite!"));
    EXPECT_EQ(c.lookupAccount(QStringLiteral("18"), QStringLiteral("01")), QStringLiteral("BANCA C/C"));
    EXPECT_FALSE(c.lookupAccount(QStringLiteral("18"), QStringLiteral("77")));
    prompter.clear();
    CardFields unknown = fields("01/01/25", "31/03/25");
    // Sub-account 77 does not exist under 18, as lookupAccount just showed.
    unknown.sottoconto = QStringLiteral("77");
    EXPECT_FALSE(c.run(unknown));
    EXPECT_TRUE(prompter.empty()); // the field already says "CONTO NON TROVATO"
}

TEST_F(AccountCardTest, RangePrintGivesACardToEverySubAccountWithMovements)
{
    AccountCardController c(connection(), prompter, progress);
    DocumentOutput out;
    ASSERT_TRUE(c.printRange(fields("01/01/25", "31/12/25"), out));
    // 01/BIANCHI001, 01/ROSSI00001, 18/01, 30/01, 30/02: the accounts without movements get no card.
    EXPECT_EQ(out.document().pages.size(), 5u);
    // The third page is 18/01 in the order listed above; over the whole year its balance is again
    // 360 debit.
    EXPECT_TRUE(out.document().pages[2].text(QStringLiteral("BANCA C/C")));
    EXPECT_TRUE(out.document().pages[2].contains(QStringLiteral("SALDO ATTUALE          Tot.     360,00   DARE")));
}
