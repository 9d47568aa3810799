/*
 * Tests the chart-of-accounts controller and the causals register against a database seeded for
 * each test. SetUp inserts three sub-accounts under ledger accounts 01, 12 and 14, each in its own
 * committed transaction, and only then builds a ChartController over the app data and the scripted
 * prompter. TearDown destroys that controller before the base fixture tears down. Checks count
 * rows through a fresh read-committed transaction, so they see only what was committed. Each test
 * queues the prompter's answers before the call that asks, then reads back the questions and
 * messages it recorded.
 */
#include "AppFixture.h"

#include "accounting/chart/CausalsRegister.h"
#include "accounting/chart/ChartController.h"
#include "db/Dataset.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "ui/RegisterController.h"

using namespace versatio;
using namespace versatio::test;
using namespace versatio::accounting;

namespace {

class ChartTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Each seed row goes through exec, which commits on its own, so the rows are committed
        // before the controller is created.
        exec("INSERT INTO SOTTOCONTI (NUMEROSOTTOCONTO, NUMEROCONTO, DESCRIZIONE) VALUES ('CLI0000001', '01', 'UN CLIENTE')");
        exec("INSERT INTO SOTTOCONTI (NUMEROSOTTOCONTO, NUMEROCONTO, DESCRIZIONE) VALUES ('FOR0000001', '12', 'UN FORNITORE')");
        exec("INSERT INTO SOTTOCONTI (NUMEROSOTTOCONTO, NUMEROCONTO, DESCRIZIONE) VALUES ('TRA0000001', '14', 'UN TRADUTTORE')");
        chart = std::make_unique<ChartController>(data(), prompter);
    }
    void TearDown() override
    {
        // The controller goes first, while everything the base fixture set up is still in place.
        chart.reset();
        AppTest::TearDown();
    }
    void exec(const char *sql)
    {
        // One short transaction per statement; the commit makes the row visible to the
        // controller's own transactions.
        db::Transaction tr(connection(), QStringLiteral("Setup"), db::Isolation::ReadCommitted);
        db::Statement(tr, QString::fromLatin1(sql)).execute();
        tr.commit();
    }
    std::int64_t count(const char *table, const char *where)
    {
        db::Transaction tr(connection(), QStringLiteral("Check"), db::Isolation::ReadCommitted);
        // Table and condition are pasted into the SQL text as they are, so they must be valid SQL
        // fragments: count("CONTI", "1=1") runs SELECT COUNT(*) FROM CONTI WHERE 1=1.
        const auto n = db::Statement(tr, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2")
                                             .arg(QLatin1String(table), QLatin1String(where)))
                           .scalar()
                           .toInt();
        // The transaction only reads, so it is rolled back rather than committed.
        tr.rollback();
        return n;
    }
    db::Dataset &accounts() { return chart->accounts(); }
    db::Dataset &subAccounts() { return chart->subAccounts(); }
    std::unique_ptr<ChartController> chart;
};

} // namespace

TEST_F(ChartTest, ProtectedAccountsAreNeverDeletedAndNothingIsAsked)
{
    struct Case {
        const char *account, *subAccount;
        bool deletable;
    };
    // Ledgers 01 and 12 must refuse both removals without asking anything; 14 and its sub-account
    // are removed, each after one confirmation.
    for (const Case &c : {Case{"01", "CLI0000001", false}, Case{"12", "FOR0000001", false},
                          Case{"14", "TRA0000001", true}}) {
        ASSERT_TRUE(accounts().locate(QStringLiteral("NUMEROCONTO"), QString::fromLatin1(c.account)));
        ASSERT_TRUE(subAccounts().locate(QStringLiteral("NUMEROSOTTOCONTO"), QString::fromLatin1(c.subAccount)));
        // Cleared per case so questions().size() counts only this case's questions.
        prompter.clear();
        // No answer is queued for a protected case, so the zero-questions check proves the
        // controller refused before asking.
        if (c.deletable)
            prompter.answerYes();
        EXPECT_EQ(chart->removeSubAccount(), c.deletable) << c.account;
        EXPECT_EQ(prompter.questions().size(), c.deletable ? 1u : 0u) << c.account;
        // The second yes answers the ledger account's own confirmation, whose text the last prompt
        // must carry.
        if (c.deletable)
            prompter.answerYes();
        EXPECT_EQ(chart->removeAccount(), c.deletable) << c.account;
        if (c.deletable) {
            EXPECT_EQ(prompter.last().text, QStringLiteral("Cancellare il mastro selezionato?"));
        }
    }
    // Only 14 and TRA0000001 went, so two of the three ledgers and two of the three sub-accounts
    // remain.
    EXPECT_EQ(count("CONTI", "NUMEROCONTO IN ('01', '12', '14')"), 2);
    EXPECT_EQ(count("SOTTOCONTI", "NUMEROSOTTOCONTO IN ('CLI0000001', 'FOR0000001', 'TRA0000001')"), 2);
}

TEST_F(ChartTest, NewSubAccountTakesItsLedgerAccountAndFailedSavesReadAsDuplicates)
{
    ASSERT_TRUE(chart->newAccount());
    accounts().setValue(QStringLiteral("NUMEROCONTO"), QStringLiteral("30"));
    accounts().setValue(QStringLiteral("DESCRIZIONE"), QStringLiteral("COSTI"));
    accounts().setValue(QStringLiteral("TIPO"), QStringLiteral("E"));
    ASSERT_TRUE(chart->saveAccount());
    EXPECT_EQ(accounts().value(QStringLiteral("NUMEROCONTO")).toString(), QStringLiteral("30"));

    ASSERT_TRUE(chart->newSubAccount());
    // A new sub-account starts with BILANCIO 'S' and an empty Money deductibility percentage.
    EXPECT_EQ(subAccounts().value(QStringLiteral("BILANCIO")).toString(), QStringLiteral("S"));
    EXPECT_EQ(subAccounts().value(QStringLiteral("PERCINDEDUCIBILITA")).toMoney(), Money());
    subAccounts().setValue(QStringLiteral("NUMEROSOTTOCONTO"), QStringLiteral("01"));
    subAccounts().setValue(QStringLiteral("DESCRIZIONE"), QStringLiteral("CONSULENZE"));
    ASSERT_TRUE(chart->saveSubAccount());
    // NUMEROCONTO was never set on the sub-account, yet the row is stored under '30': it takes the
    // ledger account currently selected.
    EXPECT_EQ(count("SOTTOCONTI", "NUMEROCONTO = '30' AND NUMEROSOTTOCONTO = '01' AND BILANCIO = 'S'"), 1);

    // The same code again, under the same account: refused as a duplicate, the row stays in edit.
    ASSERT_TRUE(chart->newSubAccount());
    subAccounts().setValue(QStringLiteral("NUMEROSOTTOCONTO"), QStringLiteral("01"));
    EXPECT_FALSE(chart->saveSubAccount());
    EXPECT_EQ(prompter.last().text, QStringLiteral("Il codice del sottoconto esiste già!"));
    EXPECT_TRUE(subAccounts().isEditing());
    // Leaves edit mode so the next newAccount starts from browsing.
    chart->cancelSubAccount();

    // Any failure of an account's save reads as a duplicate: here a missing code.
    ASSERT_TRUE(chart->newAccount());
    EXPECT_FALSE(chart->saveAccount());
    EXPECT_EQ(prompter.last().text, QStringLiteral("Il codice del mastro esiste già!"));
    EXPECT_EQ(prompter.last().caption, QStringLiteral("Attenzione"));
    chart->cancelAccount();
    // Eight ledger accounts in all after the cancel, including 30; the refused save added none.
    EXPECT_EQ(count("CONTI", "1=1"), 8);

    // The print is run over the chart as it now stands; its first page must hold the title, the
    // page counter, the new account and sub-account and a seeded sub-account.
    const reports::Document print = chart->chartPrint().run();
    ASSERT_FALSE(print.pages.empty());
    const auto &page = print.pages.front();
    for (const char *text : {"PIANO DEI CONTI", "Pag. 1 / 1", "30", "COSTI", "CONSULENZE", "TRA0000001"})
        EXPECT_TRUE(page.text(QString::fromLatin1(text))) << text;
}

TEST_F(ChartTest, CausalsCommitOnSaveAndShowTheDatabaseRefusal)
{
    CausalsRegister causals(data().database());
    // The register owns the dataset and the transaction; the controller edits through both with
    // the register's configuration.
    ui::RegisterController c(causals.causals(), causals.transaction(), prompter, CausalsRegister::config());
    ASSERT_TRUE(c.newRow());
    causals.causals().setValue(QStringLiteral("CODICE"), QStringLiteral("050"));
    causals.causals().setValue(QStringLiteral("DESCRIZIONE"), QStringLiteral("GIROCONTO"));
    // canClose refuses while a row is in edit and says why through the prompter.
    EXPECT_FALSE(c.canClose());
    EXPECT_EQ(prompter.last().text, QStringLiteral("Stai modificando l'anagrafica, devi salvare o annullare!"));
    ASSERT_TRUE(c.save());
    // The count runs in a separate transaction, so finding 050 shows the save committed.
    EXPECT_EQ(count("CAUSALICONTABILI", "CODICE = '050'"), 1);

    ASSERT_TRUE(c.newRow());
    causals.causals().setValue(QStringLiteral("CODICE"), QStringLiteral("004"));
    // Code 004 is expected to exist already, so the database refuses the insert and its own error
    // text reaches the prompter; the check accepts either key word in any case.
    EXPECT_FALSE(c.save());
    EXPECT_TRUE(prompter.last().text.contains(QStringLiteral("PRIMARY"), Qt::CaseInsensitive)
                || prompter.last().text.contains(QStringLiteral("unique"), Qt::CaseInsensitive))
        << prompter.last().text.toStdString();
    c.cancel();
    // After the cancel nothing is in edit, so closing is allowed again.
    EXPECT_TRUE(c.canClose());
}
