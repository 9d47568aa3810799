/*
 * Tests the trial balance and BalanceController's print over five 2025 entries, one of them on
 * account 99, which the chart lacks. It checks that any period's trial balance has equal debit and
 * credit totals, and which pages and lines the print holds with default and other options. It also
 * checks that reversed dates are refused with a message, and that the reading and layout phases
 * count their steps and can be cancelled with nothing delivered.
 */
#include "BooksFixture.h"
#include "ScriptedProgress.h"
#include "ScriptedPrompter.h"

#include "accounting/books/BalanceController.h"
#include "accounting/books/BalancePrint.h"
#include "accounting/books/PrintOutput.h"

using namespace versatio;
using namespace versatio::accounting;
using namespace versatio::test;

namespace {

class BalanceTest : public BooksTest {
protected:
    void SetUp() override
    {
        BooksTest::SetUp();
        // 1220 dare against 1000 + 220 avere, so the entry balances.
        entry(QDate(2025, 1, 10), "V", "100", {{"01", "ROSSI00001", eur("1220"), {}}, {"30", "02", {}, eur("1000")},
                                               {"47", "IVAA", {}, eur("220")}});
        entry(QDate(2025, 2, 1), "C", "020", {{"18", "01", eur("1220"), {}}, {"01", "ROSSI00001", {}, eur("1220")}});
        // The supplier paid in advance: a liability with a debit balance.
        entry(QDate(2025, 2, 2), "C", "021", {{"12", "VERDI00001", eur("300"), {}}, {"18", "01", {}, eur("300")}});
        entry(QDate(2025, 3, 3), "A", "004", {{"30", "01", eur("80"), {}}, {"48", "01", {}, eur("80")}});
        // A row on an account missing from the chart still shows in the trial balance.
        entry(QDate(2025, 3, 4), "C", "041", {{"99", "X", eur("1"), {}}, {"18", "01", {}, eur("1")}});
    }
    ScriptedPrompter prompter;
    ScriptedProgress progress;
};

} // namespace

TEST_F(BalanceTest, TrialBalanceOfAnyPeriodNetsToZero)
{
    // A full year, one month, the single day of the first entry and a year with no entries: each
    // must give equal totals.
    for (const auto &[from, to] : std::vector<std::pair<QDate, QDate>>{
             {QDate(2025, 1, 1), QDate(2025, 12, 31)}, {QDate(2025, 2, 1), QDate(2025, 2, 28)},
             {QDate(2025, 1, 10), QDate(2025, 1, 10)}, {QDate(2024, 1, 1), QDate(2024, 12, 31)}}) {
        // Its own read transaction, rolled back once the balances are built.
        db::Transaction tr(connection(), QStringLiteral("T"), db::Isolation::ReadCommitted);
        const TrialBalance t = buildTrialBalance(readBalances(tr, {from, to}), {});
        tr.rollback();
        EXPECT_EQ(t.dare, t.avere);
        EXPECT_EQ(t.saldoDare, t.saldoAvere);
    }
}

TEST_F(BalanceTest, PrintsTheTrialBalanceAndTheFourSectionsNumberedOn)
{
    BalanceController c(connection(), prompter, progress);
    DocumentOutput out;
    ASSERT_TRUE(c.print(QStringLiteral("01/01/25"), QStringLiteral("31/12/25"), {}, out));
    const auto &pages = out.document().pages;
    // One trial-balance page and four section pages, numbered on from it (Pag. 2 to Pag. 5).
    ASSERT_EQ(pages.size(), 5u);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("BILANCIO DI VERIFICA DAL 01/01/2025    AL 31/12/2025")));
    EXPECT_TRUE(pages[0].text(QStringLiteral("99")));
    EXPECT_TRUE(pages[1].text(QStringLiteral("ATTIVITA'")));
    EXPECT_TRUE(pages[1].text(QStringLiteral("VERDI00001"))); // the supplier paid in advance is an asset
    EXPECT_TRUE(pages[1].text(QStringLiteral("Pag. 2")));
    // The debit balance on account 12 puts VERDI00001 on page 2 among the assets, not on page 3.
    EXPECT_FALSE(pages[2].text(QStringLiteral("VERDI00001")));
    EXPECT_TRUE(pages[2].text(QStringLiteral("UTILE / PERDITA' DEL PERIODO")));
    EXPECT_TRUE(pages[4].text(QStringLiteral("RICAVI")));
    EXPECT_TRUE(pages[4].text(QStringLiteral("Pag. 5")));

    DocumentOutput bare;
    // With these options the advance no longer shows on page 2 and the period's result line is
    // gone from page 3.
    ASSERT_TRUE(c.print(QStringLiteral("01/01/25"), QStringLiteral("31/12/25"), {false, true, false, false}, bare));
    EXPECT_FALSE(bare.document().pages[1].text(QStringLiteral("VERDI00001")));
    EXPECT_FALSE(bare.document().pages[2].text(QStringLiteral("UTILE / PERDITA' DEL PERIODO")));

    // An end date before the start date is refused with a message.
    EXPECT_FALSE(c.print(QStringLiteral("01/02/25"), QStringLiteral("01/01/25"), {}, bare));
    EXPECT_EQ(prompter.last().text, QStringLiteral("La seconda data è più piccola della prima!"));
}

TEST_F(BalanceTest, ReadingAndLayoutCountTheirRowsAndStopWhenAskedWithNothingShown)
{
    BalanceController c(connection(), prompter, progress);
    DocumentOutput out;
    ASSERT_TRUE(c.print(QStringLiteral("01/01/25"), QStringLiteral("31/12/25"), {}, out));
    const auto read = progress.phases().at(0);
    const auto laid = progress.phases().at(1);
    EXPECT_EQ(read.text, QStringLiteral("Calcolo del bilancio..."));
    // Reading ends after one step per distinct account/sub-account pair in the journal.
    EXPECT_EQ(read.lastStep, scalar(QStringLiteral("select count(distinct CONTO || '/' || SOTTOCONTO) from GIORNALE")).toInt());
    EXPECT_EQ(laid.text, QStringLiteral("Impaginazione del bilancio..."));
    EXPECT_GT(laid.total, read.lastStep); // the trial balance's rows, then the sections'
    EXPECT_EQ(laid.lastStep, laid.total);
    EXPECT_TRUE(read.cancellable && laid.cancellable);

    // Cancels during reading after two steps, then during layout one step before its end: either
    // way print() fails, delivers nothing, shows no prompt and still finishes the progress.
    for (const auto &[phase, afterSteps] : std::vector<std::pair<QString, int>>{
             {QStringLiteral("Calcolo del bilancio"), 2}, {QStringLiteral("Impaginazione del bilancio"), laid.total - 1}}) {
        SCOPED_TRACE(phase.toStdString());
        // A fresh progress per case, so one case's phases and cancel request don't carry into the
        // next.
        progress = ScriptedProgress();
        progress.cancelIn(phase, afterSteps);
        DocumentOutput stopped;
        EXPECT_FALSE(c.print(QStringLiteral("01/01/25"), QStringLiteral("31/12/25"), {}, stopped));
        EXPECT_FALSE(stopped.delivered());
        EXPECT_TRUE(prompter.empty());
        EXPECT_TRUE(progress.finished());
    }
}
