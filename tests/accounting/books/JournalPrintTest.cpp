/*
 * Tests the journal's final and control prints through JournalPrintController. The final print
 * writes a running number into NUMEROREGISTRO of each GIORNALE row in the period, starting from
 * the number given, and a later print renumbers only from its own start date. The fixture builds
 * entries in the database, runs a fresh controller with a scripted prompter and progress, and
 * reads the numbers back in date, entry and row order. Page totals are checked by locating the
 * laid-out text items column by column. Refused fields, an empty period and a cancelled layout
 * must leave the rows unnumbered and deliver nothing.
 */
#include "BooksFixture.h"
#include "ScriptedProgress.h"
#include "ScriptedPrompter.h"

#include "accounting/books/JournalPrintController.h"
#include "accounting/books/PrintOutput.h"

using namespace versatio;
using namespace versatio::accounting;
using namespace versatio::test;

namespace {

class JournalPrintTest : public BooksTest {
protected:
    // `entries` two-row entries from 2 January 2025 on, one every day.
    void fillQuarter(int entries)
    {
        // Dates wrap every 80 entries (k % 80), so with 150 entries some days carry two entries,
        // yet all stay in the first quarter: 2 January plus 79 days is 22 March 2025. Each entry
        // debits and credits the same k + 1, so its two rows balance.
        for (int k = 0; k < entries; ++k)
            entry(QDate(2025, 1, 2).addDays(k % 80), "C", "020",
                  {{"18", "01", Money(k + 1), {}}, {"01", "ROSSI00001", {}, Money(k + 1)}});
    }

    std::vector<int> printedNumbers()
    {
        // Reads NUMEROREGISTRO in the order the print numbers rows, with null mapped to -1 so
        // unnumbered rows compare in a plain vector; with two rows per entry the numbers come in
        // pairs.
        db::Transaction tr(connection(), QStringLiteral("ReadTR"), db::Isolation::ReadCommitted);
        db::Statement s(tr, QStringLiteral("select NUMEROREGISTRO from GIORNALE order by DATAREGISTRAZIONE, "
                                           "NUMEROREGISTRAZIONE, RIGA"));
        s.execute();
        std::vector<int> out;
        while (s.next())
            out.push_back(s.value(0).isNull() ? -1 : static_cast<int>(s.value(0).toInt()));
        return out;
    }

    bool printFinal(const FinalJournalFields &f, DocumentOutput &out)
    {
        // A new controller is built for every call; the callback stores the name of the field the
        // controller asks to focus after refusing input, so tests can check which field was
        // blamed.
        JournalPrintController c(connection(), prompter, progress, [this](const QString &field) { focused = field; });
        return c.printFinal(f, out);
    }

    // Collects the messages the controller shows; tests read the last one.
    ScriptedPrompter prompter;
    ScriptedProgress progress;
    // Empty until the controller asks for a focus, and cleared by the refusal test before each
    // case.
    QString focused;
};

// The amounts printed in the column titled `title`, top to bottom.
std::vector<Money> columnAmounts(const reports::Page &page, const QString &title)
{
    const reports::TextItem *head = page.text(title);
    EXPECT_TRUE(head);
    std::vector<std::pair<double, Money>> found;
    // A text is in the column when its left edge lies within 0.01 of the title's; texts that are
    // not money are skipped, and nothing is collected if the title is missing.
    for (const auto *t : page.texts())
        if (head && qAbs(t->rect.x() - head->rect.x()) < 0.01 && t != head)
            if (const auto v = Money::tryParse(t->text.toStdString()))
                found.emplace_back(t->rect.y(), *v);
    // Sorting by y gives top-to-bottom order whatever order the items were added to the page.
    std::sort(found.begin(), found.end(), [](auto &a, auto &b) { return a.first < b.first; });
    std::vector<Money> out;
    for (auto &f : found)
        out.push_back(f.second);
    return out;
}

} // namespace

TEST_F(JournalPrintTest, NumbersEveryEntryOfThePeriodAndASecondPrintLeavesItsOwnNumbers)
{
    // The 31 December 2024 entry lies inside the first print's period, so it gets the starting
    // number 10; the 1 April entry lies outside both periods and stays at -1.
    entry(QDate(2024, 12, 31), "C", "020", {{"18", "01", Money(1), {}}, {"30", "01", {}, Money(1)}}, "M", 1);
    // The first entry of 2025 has the same internal number as the last of 2024.
    entry(QDate(2025, 1, 1), "C", "020", {{"18", "01", Money(2), {}}, {"30", "01", {}, Money(2)}}, "M", 1);
    entry(QDate(2025, 1, 1), "V", "100", {{"01", "ROSSI00001", Money(3), {}}, {"30", "02", {}, Money(3)}});
    entry(QDate(2025, 4, 1), "C", "020", {{"18", "01", Money(4), {}}, {"30", "01", {}, Money(4)}});

    DocumentOutput first;
    // Fields are first date, last date, first number, first page. The three entries in the period
    // get 10, 11 and 12, one number shared by both rows of an entry.
    ASSERT_TRUE(printFinal({"31/12/24", "31/03/25", "10", "1"}, first)) << prompter.last().text.toStdString();
    EXPECT_EQ(printedNumbers(), (std::vector<int>{10, 10, 11, 11, 12, 12, -1, -1}));
    EXPECT_TRUE(first.delivered());

    DocumentOutput second;
    // Starting at 1 January, this print leaves the 2024 entry at 10 and renumbers the two 2025
    // entries 1 and 2; the first page carries page 5 with the year.
    ASSERT_TRUE(printFinal({"01/01/25", "31/03/25", "1", "5"}, second));
    EXPECT_EQ(printedNumbers(), (std::vector<int>{10, 10, 1, 1, 2, 2, -1, -1}));
    EXPECT_TRUE(second.document().pages.front().contains(QStringLiteral("Pag. 5 / 2025")));
    // No row may remain in LOCKGIORNALE once the print has returned.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from LOCKGIORNALE")).toInt(), 0);
}

TEST_F(JournalPrintTest, PrintingAgainRewritesOnlyTheRowsWhoseNumberMoves)
{
    fillQuarter(4);
    DocumentOutput first;
    ASSERT_TRUE(printFinal({"01/01/25", "31/03/25", "1", "1"}, first));
    // Reads each row's RDB$RECORD_VERSION in printing order; a row whose version differs between
    // two reads was written in between.
    const auto versions = [this] {
        db::Transaction tr(connection(), QStringLiteral("ReadTR"), db::Isolation::ReadCommitted);
        db::Statement s(tr, QStringLiteral("select RDB$RECORD_VERSION from GIORNALE order by DATAREGISTRAZIONE, "
                                           "NUMEROREGISTRAZIONE, RIGA"));
        s.execute();
        std::vector<std::int64_t> out;
        while (s.next())
            out.push_back(s.value(0).toInt());
        return out;
    };
    const std::vector<std::int64_t> before = versions();

    // An entry slipped in on 3 January: it takes number 3 and the two after it move on by one.
    entry(QDate(2025, 1, 3), "C", "020", {{"18", "01", Money(9), {}}, {"01", "ROSSI00001", {}, Money(9)}});
    DocumentOutput second;
    ASSERT_TRUE(printFinal({"01/01/25", "31/03/25", "1", "1"}, second));
    EXPECT_EQ(printedNumbers(), (std::vector<int>{1, 1, 2, 2, 3, 3, 4, 4, 5, 5}));
    const std::vector<std::int64_t> after = versions();
    // Four old entries plus the inserted one, two rows each.
    ASSERT_EQ(after.size(), 10u);
    // The entries of 2 January and the first of 3 January keep their rows untouched;
    // the two later entries (rows 4-7 before, 6-9 now) were rewritten.
    for (size_t k = 0; k < 4; ++k)
        EXPECT_EQ(after[k], before[k]) << k;
    // Old row k is compared with new row k + 2 because the two inserted rows sit before it.
    for (size_t k = 4; k < 8; ++k)
        EXPECT_NE(after[k + 2], before[k]) << k;
}

TEST_F(JournalPrintTest, EachPageTotalIsTheSumOfTheRowsUpToThatPage)
{
    // 150 two-row entries are enough for at least three pages.
    fillQuarter(150);
    DocumentOutput out;
    ASSERT_TRUE(printFinal({"01/01/25", "31/03/25", "1", "1"}, out));
    const auto &pages = out.document().pages;
    ASSERT_GE(pages.size(), 3u);
    for (const QString &column : {QStringLiteral("Dare"), QStringLiteral("Avere")}) {
        Money upToHere;
        for (size_t k = 0; k < pages.size(); ++k) {
            SCOPED_TRACE(k + 1);
            const std::vector<Money> amounts = columnAmounts(pages[k], column);
            ASSERT_GE(amounts.size(), 2u);
            // Carried over at the top (zero on the first page), rows, then the page total.
            EXPECT_EQ(amounts.front(), upToHere);
            // The first and last amounts are skipped, so only rows are added; the running sum then
            // becomes the next page's carried amount.
            for (size_t i = 1; i + 1 < amounts.size(); ++i)
                upToHere += amounts[i];
            EXPECT_EQ(amounts.back(), upToHere);
        }
        // The Avere column is also checked against the DARE sum, which holds because every entry
        // balances.
        EXPECT_EQ(upToHere, scalar(QStringLiteral("select sum(DARE) from GIORNALE")).toMoney());
    }
    EXPECT_TRUE(pages.front().contains(QStringLiteral("RIPORTO DA PAGINA PRECEDENTE")));
    // The carried amount on the first page is printed as 0,00.
    EXPECT_TRUE(pages.front().text(QStringLiteral("0,00")));
}

TEST_F(JournalPrintTest, RefusedFieldsAndAnEmptyPeriodWriteNothing)
{
    fillQuarter(3);
    struct Case {
        FinalJournalFields fields;
        const char *message;
        const char *focus;
    };
    // Each case spoils one field and names the message and the focused field expected; the empty
    // period is refused after the fields pass, with no field focused.
    const Case cases[] = {
        {{"31/02/25", "31/03/25", "1", "1"}, "Data iniziale errata!", "DaData"},
        {{"  /  /  ", "31/03/25", "1", "1"}, "Data iniziale errata!", "DaData"},
        {{"01/04/25", "31/03/25", "1", "1"}, "La seconda data è più piccola della prima!", "DaData"},
        {{"01/01/25", "31/03/25", "", "1"}, "Manca il numero iniziale della numerazione!", "Numerazione"},
        {{"01/01/25", "31/03/25", "1", " "}, "Manca il numero della prima pagina!", "PrimaPagina"},
        {{"01/01/25", "31/03/25", "1x", "1"}, "Numerazione inserita errata!", "Numerazione"},
        {{"01/01/25", "31/03/25", "1", "uno"}, "Numero prima pagina errato!", "PrimaPagina"},
        {{"01/06/25", "30/06/25", "1", "1"}, "Nessuna registrazione nel periodo indicato.", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        focused.clear();
        DocumentOutput out;
        EXPECT_FALSE(printFinal(c.fields, out));
        EXPECT_EQ(prompter.last().text, QString::fromUtf8(c.message));
        EXPECT_EQ(focused, QString::fromLatin1(c.focus));
        EXPECT_FALSE(out.delivered());
    }
    // The three entries' six rows are still unnumbered after every refusal.
    EXPECT_EQ(printedNumbers(), std::vector<int>(6, -1));
}

TEST_F(JournalPrintTest, CancellingTheLayoutRollsTheNumberingBack)
{
    fillQuarter(60);
    // Cancels partway through the layout phase; a rolled-back print must leave all 120 rows
    // unnumbered, the lock table empty, no pages, no message and the progress finished.
    progress.cancelIn(QStringLiteral("Stampa del libro giornale"), 30);
    DocumentOutput out;
    EXPECT_FALSE(printFinal({"01/01/25", "31/03/25", "1", "1"}, out));
    EXPECT_FALSE(out.delivered());
    EXPECT_EQ(out.pageCount(), 0);
    EXPECT_TRUE(prompter.empty());
    EXPECT_EQ(printedNumbers(), std::vector<int>(120, -1));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from LOCKGIORNALE")).toInt(), 0);
    EXPECT_TRUE(progress.finished());
}

TEST_F(JournalPrintTest, ControlPrintSelectsByTypeAndModeAndNumbersNothing)
{
    entry(QDate(2025, 2, 1), "C", "020", {{"18", "01", Money(7), {}}, {"30", "01", {}, Money(7)}}, "M");
    entry(QDate(2025, 2, 2), "C", "020", {{"18", "01", Money(8), {}}, {"30", "02", {}, Money(8)}}, "A");
    entry(QDate(2025, 2, 3), "A", "004", {{"30", "02", Money(9), {}}, {"12", "VERDI00001", {}, Money(9)}}, "M");
    JournalPrintController c(connection(), prompter, progress);

    DocumentOutput none;
    // No type flag among the first three is set, so the type check refuses; the next call sets no
    // mode flag among the last two.
    EXPECT_FALSE(c.printControl({"01/01/25", "31/03/25", {false, false, false, true, true}}, none));
    EXPECT_EQ(prompter.last().text, QStringLiteral("ATTENZIONE: scegliere almeno un tipo di registrazione!"));
    EXPECT_FALSE(c.printControl({"01/01/25", "31/03/25", {true, false, true, false, false}}, none));
    EXPECT_EQ(prompter.last().text, QStringLiteral("ATTENZIONE: scegliere almeno una modalita di inserimento!"));

    DocumentOutput out;
    // Only the 1 February entry matches, so Dare reads carry 0, row 7 and total 7; the entry of
    // mode A and the one of type A are left out.
    ASSERT_TRUE(c.printControl({"01/01/25", "31/03/25", {false, false, true, false, true}}, out));
    const reports::Page &page = out.document().pages.front();
    EXPECT_TRUE(page.contains(QStringLiteral("LIBRO GIORNALE - STAMPA DI CONTROLLO")));
    EXPECT_TRUE(page.text(QStringLiteral("Pag. 1")));
    EXPECT_EQ(columnAmounts(page, QStringLiteral("Dare")), (std::vector<Money>{Money(), Money(7), Money(7)}));
    EXPECT_TRUE(page.contains(QStringLiteral("1801\nBANCA C/C")));
    EXPECT_TRUE(page.text(QStringLiteral("01/02/2025")));
    // The control print writes no numbers into the three entries' rows.
    EXPECT_EQ(printedNumbers(), std::vector<int>(6, -1));
}
