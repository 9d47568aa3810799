/*
 * Tests the year-closing controller on a journal holding 2024 entries and one 2025 entry. SetUp
 * adds sub-account 30/99 with its last flag "N", then posts balanced entries on costs, customers,
 * suppliers, cash and VAT. balances() sums debit minus credit per "account/sub-account" key over a
 * date range, optionally for one causal, and the tests compare these maps before and after a run.
 * close() builds a fresh controller per run, wired to the scripted prompter and progress and to a
 * callback that records the field the controller asks to focus. The tests cover a full run, a
 * repeated run, refused inputs, a failed and a cancelled run, and the list of closable years.
 */
#include "BooksFixture.h"
#include "ScriptedProgress.h"
#include "ScriptedPrompter.h"

#include "accounting/books/BalancePrint.h"
#include "accounting/closing/YearClosingController.h"

#include <map>

using namespace versatio;
using namespace versatio::accounting;
using namespace versatio::test;

namespace {

using Balances = std::map<QString, Money>; // "conto/sottoconto" -> debit - credit

class YearClosingTest : public BooksTest {
protected:
    void SetUp() override
    {
        BooksTest::SetUp();
        db::Transaction tr(connection(), QStringLiteral("T"), db::Isolation::ReadCommitted);
        // The "N" flag is what keeps 30/99 out of the closing, as the later check of its unchanged
        // 7 shows.
        subAccount(tr, "30", "99", "COSTI FUORI BILANCIO", "N");
        tr.commit();
        // Each line is {account, sub-account, debit, credit}, an empty Money leaving that side
        // blank; debits equal credits, as 1220 = 1000 + 220 here, and eur takes a comma as decimal
        // mark, as in "400,5".
        entry(QDate(2024, 3, 1), "V", "100", {{"01", "ROSSI00001", eur("1220"), {}}, {"30", "02", {}, eur("1000")},
                                              {"47", "IVAA", {}, eur("220")}});
        entry(QDate(2024, 5, 1), "C", "020", {{"18", "01", eur("1000"), {}}, {"01", "ROSSI00001", {}, eur("1000")}});
        entry(QDate(2024, 6, 1), "A", "004", {{"30", "01", eur("400,5"), {}}, {"12", "VERDI00001", {}, eur("400,5")}});
        entry(QDate(2024, 7, 1), "C", "041", {{"30", "99", eur("7"), {}}, {"18", "01", {}, eur("7")}});
        // Equal debits and credits: no entry for this one.
        entry(QDate(2024, 8, 1), "C", "020", {{"01", "BIANCHI001", eur("50"), {}}, {"18", "01", {}, eur("50")}});
        // This reverses the entry just above, so BIANCHI001 ends the year at zero and must get no
        // opening line.
        entry(QDate(2024, 9, 1), "C", "020", {{"18", "01", eur("50"), {}}, {"01", "BIANCHI001", {}, eur("50")}});
        // The next year already has an entry of its own.
        entry(QDate(2025, 1, 15), "C", "020", {{"18", "01", eur("5"), {}}, {"01", "ROSSI00001", {}, eur("5")}});
    }

    Balances balances(QDate from, QDate to, const QString &causal = {})
    {
        db::Transaction tr(connection(), QStringLiteral("R"), db::Isolation::ReadCommitted);
        // The key reads like "01/ROSSI00001"; coalesce counts a missing side as zero, so a row
        // with only AVERE 1000 adds -1000.
        db::Statement s(tr, QStringLiteral("select CONTO || '/' || SOTTOCONTO, sum(coalesce(DARE, 0) - coalesce(AVERE, 0)) "
                                           "from GIORNALE where DATAREGISTRAZIONE between :F and :T")
                                + (causal.isEmpty() ? QString() : QStringLiteral(" and NUMEROCAUSALE = :C"))
                                + QStringLiteral(" group by 1"));
        // BETWEEN includes both ends, so the range 2024-01-01 to 2024-12-31 takes in the closing
        // entries dated the 31st.
        s.bind(QStringLiteral("F"), from).bind(QStringLiteral("T"), to);
        // The parameter is bound only when the clause was added to the SQL above; the two must go
        // together.
        if (!causal.isEmpty())
            s.bind(QStringLiteral("C"), causal);
        s.execute();
        Balances out;
        while (s.next())
            out[s.value(0).toString()] = s.value(1).toMoney();
        return out;
    }

    int count(const QString &where)
    {
        // The condition is appended to the SQL as it is.
        return static_cast<int>(scalar(QStringLiteral("select count(*) from GIORNALE where ") + where).toInt());
    }

    bool close(const QString &opening = QStringLiteral("01/01/2025"))
    {
        // The lambda keeps the last field name the controller asks to focus, which
        // RefusedFieldsWriteNothing reads back.
        YearClosingController c(connection(), prompter, progress, [this](const QString &f) { focused = f; });
        // Year 2024, the opening date as typed dd/mm/yyyy text, and default closing accounts.
        return c.run({2024, opening, {}});
    }

    ScriptedPrompter prompter;
    ScriptedProgress progress;
    QString focused;
};

} // namespace

TEST_F(YearClosingTest, ClosesTheYearAndReopensEveryAssetAndLiability)
{
    // Taken before the run, so the reopened amounts can be compared with the year-end balances.
    const Balances before = balances(QDate(2024, 1, 1), QDate(2024, 12, 31));
    ASSERT_TRUE(close());
    EXPECT_EQ(prompter.last().text, QStringLiteral("Operazione eseguita!"));

    const Balances after = balances(QDate(2024, 1, 1), QDate(2024, 12, 31));
    const Balances opening = balances(QDate(2025, 1, 1), QDate(2025, 12, 31), kOpeningCausal);
    // Every cost, revenue, asset and liability sub-account of the balance ends the year at zero...
    for (const char *account : {"30/01", "30/02", "01/ROSSI00001", "12/VERDI00001", "18/01", "47/IVAA"}) {
        SCOPED_TRACE(account);
        EXPECT_EQ(after.at(QString::fromLatin1(account)), Money());
    }
    // ...and the assets and liabilities open the next year with their closing balances.
    for (const char *account : {"01/ROSSI00001", "12/VERDI00001", "18/01", "47/IVAA"}) {
        SCOPED_TRACE(account);
        EXPECT_EQ(opening.at(QString::fromLatin1(account)), before.at(QString::fromLatin1(account)));
    }
    // 30/01 is a cost: closed, never reopened; BIANCHI001 stood at zero, so it has no opening
    // line.
    EXPECT_EQ(opening.count(QStringLiteral("30/01")), 0u);
    EXPECT_EQ(opening.count(QStringLiteral("01/BIANCHI001")), 0u);
    // Outside the balance: neither closed nor reopened.
    EXPECT_EQ(after.at(QStringLiteral("30/99")), eur("7"));
    // The cost balances end on 24/150: with this seed 400.5 on 30/01 plus -1000 on 30/02 gives
    // -599.5.
    EXPECT_EQ(after.at(QStringLiteral("24/150")), before.at(QStringLiteral("30/01")) + before.at(QStringLiteral("30/02")));
    // Every entry balances and takes its own number and protocol in its own year.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from (select NUMEROREGISTRAZIONE, DATAREGISTRAZIONE from GIORNALE "
                                    "group by 1, 2 having sum(coalesce(DARE,0)) <> sum(coalesce(AVERE,0)))")).toInt(), 0);
    // The closing entries (causal 009) take six registration numbers; the opening ones (010) start
    // at 2 because the 2025 entry from SetUp already holds number 1.
    EXPECT_EQ(scalar(QStringLiteral("select count(distinct NUMEROREGISTRAZIONE) from GIORNALE where NUMEROCAUSALE = '009'")).toInt(), 6);
    EXPECT_EQ(scalar(QStringLiteral("select min(NUMEROREGISTRAZIONE) from GIORNALE where NUMEROCAUSALE = '010'")).toInt(), 2);
    // Twelve closing rows on the last day of 2024 and eight opening rows on the chosen opening
    // date.
    EXPECT_EQ(count(QStringLiteral("NUMEROCAUSALE = '009' and DATAREGISTRAZIONE = '2024-12-31'")), 12);
    EXPECT_EQ(count(QStringLiteral("NUMEROCAUSALE = '010' and DATAREGISTRAZIONE = '2025-01-01'")), 8);
    // No row may be left in LOCKGIORNALE after a completed run.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from LOCKGIORNALE")).toInt(), 0);
}

TEST_F(YearClosingTest, RunningItAgainLeavesOneSetOfEntries)
{
    ASSERT_TRUE(close());
    const int rows = count(QStringLiteral("1 = 1"));
    const Balances opening = balances(QDate(2025, 1, 1), QDate(2025, 12, 31), kOpeningCausal);
    // A second run with a new opening date replaces the first run's entries instead of adding to
    // them: same row count, same opening balances, and the eight opening rows now carry
    // 2025-01-02.
    ASSERT_TRUE(close(QStringLiteral("02/01/2025")));
    EXPECT_EQ(count(QStringLiteral("1 = 1")), rows);
    EXPECT_EQ(balances(QDate(2025, 1, 1), QDate(2025, 12, 31), kOpeningCausal), opening);
    EXPECT_EQ(count(QStringLiteral("NUMEROCAUSALE = '010' and DATAREGISTRAZIONE = '2025-01-02'")), 8);
}

TEST_F(YearClosingTest, RefusedFieldsWriteNothing)
{
    // Counted before the cases, since none of them may write a row.
    const int rows = count(QStringLiteral("1 = 1"));
    struct Case {
        QString opening;
        ClosingAccounts accounts;
        const char *message;
        const char *focus;
    };
    ClosingAccounts missing;
    // 24/999 is absent from the chart, so the run is refused on the economic closing account.
    missing.economici = {QStringLiteral("24"), QStringLiteral("999")};
    // A blank date mask, an impossible date, a date not after 31/12/2024, a date outside 2025, and
    // an unknown closing account; the first four focus DataApertura, the last ContoEconomici.
    const Case cases[] = {
        {QStringLiteral("  /  /    "), {}, "Manca la data di apertura delle scritture!", "DataApertura"},
        {QStringLiteral("30/02/2025"), {}, "Data di apertura delle scritture errata!", "DataApertura"},
        {QStringLiteral("31/12/2024"), {}, "La data di apertura deve essere successiva alla data di chiusura (31/12/2024)!",
         "DataApertura"},
        {QStringLiteral("01/01/2026"), {}, "La data di apertura deve cadere nell'anno 2025!", "DataApertura"},
        {QStringLiteral("01/01/2025"), missing, "Il conto 24 / 999 non esiste nel piano dei conti!", "ContoEconomici"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        // A fresh controller per case, so no state carries over; last() and focused are
        // overwritten in each case.
        YearClosingController controller(connection(), prompter, progress, [this](const QString &f) { focused = f; });
        EXPECT_FALSE(controller.run({2024, c.opening, c.accounts}));
        EXPECT_EQ(prompter.last().text, QString::fromUtf8(c.message));
        EXPECT_EQ(focused, QString::fromLatin1(c.focus));
    }
    EXPECT_EQ(count(QStringLiteral("1 = 1")), rows);
}

TEST_F(YearClosingTest, AFailureOrACancelLeavesThePreviousRunWhole)
{
    ASSERT_TRUE(close());
    const int rows = count(QStringLiteral("1 = 1"));
    const Balances opening = balances(QDate(2025, 1, 1), QDate(2025, 12, 31), kOpeningCausal);

    // Another workstation holds a change to one of the opening rows: the run stops and undoes everything.
    auto other = openSecondConnection();
    db::Transaction otherTr(*other, QStringLiteral("O"), db::Isolation::ReadCommitted);
    db::Statement touch(otherTr, QStringLiteral("update GIORNALE set DESCRIZIONE = 'IN MODIFICA' where NUMEROCAUSALE = "
                                                "'010' and CONTO = '18'"));
    touch.execute();
    // The other connection's uncommitted update holds an opening row, so this run fails with an
    // error icon and undoes everything it did.
    EXPECT_FALSE(close(QStringLiteral("03/01/2025")));
    EXPECT_TRUE(prompter.last().text.startsWith(QStringLiteral("La chiusura non è stata eseguita")));
    EXPECT_EQ(prompter.last().icon, ui::MessageIcon::Error);
    // Released only after the failed run; the checks below show the first run's entries untouched,
    // still dated 2025-01-01.
    otherTr.rollback();
    EXPECT_EQ(count(QStringLiteral("1 = 1")), rows);
    EXPECT_EQ(balances(QDate(2025, 1, 1), QDate(2025, 12, 31), kOpeningCausal), opening);
    EXPECT_EQ(count(QStringLiteral("NUMEROCAUSALE = '010' and DATAREGISTRAZIONE = '2025-01-01'")), 8);

    // The scripted progress cancels at the third step of the "Chiusura" phase; a cancel shows no
    // message and leaves the first run whole and no lock row behind.
    progress.cancelIn(QStringLiteral("Chiusura"), 3);
    prompter.clear();
    EXPECT_FALSE(close(QStringLiteral("04/01/2025")));
    EXPECT_TRUE(prompter.empty());
    EXPECT_EQ(count(QStringLiteral("NUMEROCAUSALE = '010' and DATAREGISTRAZIONE = '2025-01-01'")), 8);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from LOCKGIORNALE")).toInt(), 0);
}

TEST_F(YearClosingTest, YearListRunsFromTheJournalsFirstYearToThePreviousOne)
{
    YearClosingController c(connection(), prompter, progress);
    // The choices run from the journal's first year, 2024 with this seed, to the year before the
    // one given; given 2024 itself, the list holds only 2023.
    EXPECT_EQ(c.yearChoices(2027), (QList<int>{2024, 2025, 2026}));
    EXPECT_EQ(c.yearChoices(2024), (QList<int>{2023}));
}
