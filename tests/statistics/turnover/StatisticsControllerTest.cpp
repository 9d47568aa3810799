/*
 * Tests the statistics controller over the data of StatisticsTest. Searches are made from the same
 * inputs the form would give. Each test then checks the months and sums, the formatted totals, the
 * criteria text, the warnings with the field that gets focus, the printed report and the chart
 * files. The prompter records every message and answers the file dialogs. The view callback stores
 * the name of the field the controller asks to focus. One test runs readStatistics and the
 * original query side by side for several criteria and expects identical rows.
 */
#include "StatisticsFixture.h"

#include "statistics/turnover/OriginalStatisticsQuery.h"

#include "reports/Report.h"
#include "statistics/turnover/StatisticheController.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace versatio::statistics {
namespace {


// "3/2011 1500,50 100,00 430,00" per month; an empty sum shows as "-".
QStringList described(const std::vector<MonthFigures> &months)
{
    // Going by the expectations below, the plain form has a point and four decimals, for example
    // "1500.5000".
    const auto sum = [](const std::optional<Money> &m) { return m ? QString::fromStdString(m->toPlainString()) : QStringLiteral("-"); };
    QStringList out;
    for (const MonthFigures &m : months)
        out << QStringLiteral("%1 %2 %3 %4").arg(meseAnno(m), sum(m.sommaImponibile), sum(m.sommaNote), sum(m.sommaCosti));
    return out;
}

// The default end is the text of an empty date field, so a call with one argument asks for that
// single day.
StatisticsInput dates(const char *from, const char *to = "  /  /  ")
{
    StatisticsInput in;
    in.byDates = true;
    in.dataIniziale = QString::fromLatin1(from);
    in.dataFinale = QString::fromLatin1(to);
    return in;
}

// The input is taken by value so it can wrap dates(...) and give a customer plus a period.
StatisticsInput byCustomer(std::int64_t id, StatisticsInput in = {})
{
    in.byCustomer = true;
    in.idCliente = id;
    return in;
}

class StatisticsControllerTest : public StatisticsTest {
protected:
    void SetUp() override
    {
        // The base SetUp inserts the data before the controller is built on data().
        StatisticsTest::SetUp();
        controller = std::make_unique<StatisticheController>(
            data(), prompter, StatisticsView{[this](const QString &f) { focused = f; }});
    }
    void TearDown() override
    {
        // The controller was given data(), so it is destroyed before the base fixture tears down.
        controller.reset();
        StatisticsTest::TearDown();
    }

    std::unique_ptr<StatisticheController> controller;
    QString focused;
};

// For March to May 2011, March is 1000 + 500,50 = 1500,50 of invoices, with 100 of notes and cards
// 400 + 30 = 430; card 2 is not invoiced, so it is left out. April is 2000, with the 999
// self-invoice left out and 250,25 of costs. May has only a note and a card, so it gives no row.
TEST_F(StatisticsControllerTest, MonthsSumInvoicesCreditNotesAndInvoicedCardsWithinTheCriteria)
{
    struct Case {
        const char *what;
        StatisticsInput input;
        QStringList months;
    } cases[] = {
        {"a period: credit notes and costs of months without invoices are left out; self-invoices count nowhere",
         dates("01/03/11", "31/05/11"),
         {"3/2011 1500.5000 100.0000 430.0000", "4/2011 2000.0000 - 250.2500"}},
        {"a start date only: that one day", dates("05/03/11"), {"3/2011 1000.0000 - 30.0000"}},
        {"a customer only: every month with an invoice of the customer, the costs of the customer's cards",
         byCustomer(1), {"3/2011 1000.0000 100.0000 400.0000", "4/2011 2000.0000 - -", "1/2012 50.1234 - -"}},
        {"a customer and a period", byCustomer(2, dates("01/01/11", "31/12/11")), {"3/2011 500.5000 - 30.0000"}},
        {"two years, by year and then month", dates("01/01/2011", "31/12/2012"),
         {"3/2011 1500.5000 100.0000 430.0000", "4/2011 2000.0000 - 250.2500", "1/2012 50.1234 - -",
          "3/2012 700.0000 - -"}},
        {"the end date before the start date", dates("31/12/11", "01/01/11"), {}},
    };
    // One controller serves every case, and each search replaces the result of the one before.
    for (const Case &c : cases) {
        EXPECT_TRUE(controller->search(c.input)) << c.what;
        EXPECT_TRUE(controller->hasResult()) << c.what;
        EXPECT_EQ(described(controller->months()), c.months) << c.what;
    }
    EXPECT_TRUE(prompter.empty());
    // The empty result of the last case totals zero.
    EXPECT_EQ(controller->totals().totImponibile, QStringLiteral("0,00"));
    EXPECT_EQ(controller->totals().totSpese, QStringLiteral("0,00"));
    EXPECT_EQ(controller->totals().utilePerdita, QStringLiteral("0,00"));
}

// These seven criteria match the controller cases and add a customer over two years.
TEST_F(StatisticsControllerTest, TheMonthsAreThoseOfTheQueryAsFirstWritten)
{
    const auto d = [](int y, int m, int day) { return std::optional<QDate>(QDate(y, m, day)); };
    const StatisticsCriteria cases[] = {
        {d(2011, 3, 1), d(2011, 5, 31), std::nullopt}, {d(2011, 3, 5), std::nullopt, std::nullopt},
        {std::nullopt, std::nullopt, 1},               {std::nullopt, std::nullopt, 2},
        {d(2011, 1, 1), d(2012, 12, 31), 1},           {d(2011, 1, 1), d(2012, 12, 31), std::nullopt},
        {d(2011, 12, 31), d(2011, 1, 1), std::nullopt},
    };
    // Both queries read through the same transaction, so they see the same rows.
    db::Transaction &tr = data().transaction(QStringLiteral("SchedeTR"));
    for (const StatisticsCriteria &c : cases) {
        // On a mismatch, the message prints both lists side by side.
        const std::vector<MonthFigures> ours = readStatistics(tr, c);
        const std::vector<MonthFigures> original = original::readOriginalStatistics(tr, c);
        EXPECT_TRUE(original::sameMonths(ours, original)) << described(ours).join(QStringLiteral("; ")).toStdString() << " <> "
                                      << described(original).join(QStringLiteral("; ")).toStdString();
    }
}

TEST_F(StatisticsControllerTest, TotalsFollowTheResultAndAnEmptySearchKeepsThem)
{
    // Credit notes come off the taxable total: 1500,50 + 2000 − 100 = 3400,50. Costs are 430 +
    // 250,25 = 680,25, and the profit is 3400,50 − 680,25 = 2720,25. Totals use a point for
    // thousands and a comma for decimals.
    ASSERT_TRUE(controller->search(dates("01/03/11", "31/05/11")));
    EXPECT_EQ(controller->totals().totImponibile, QStringLiteral("3.400,50"));
    EXPECT_EQ(controller->totals().totSpese, QStringLiteral("680,25"));
    EXPECT_EQ(controller->totals().utilePerdita, QStringLiteral("2.720,25"));
    EXPECT_EQ(controller->criteriaText(), QStringLiteral("Dal 01/03/2011 al 31/05/2011"));

    int redraws = 0;
    QObject::connect(controller.get(), &StatisticheController::resultChanged, [&] { ++redraws; });
    // With neither criterion ticked, the search fails quietly. It clears the months and signals a
    // redraw once, but the totals keep their earlier values.
    EXPECT_FALSE(controller->search(StatisticsInput{}));
    EXPECT_EQ(redraws, 1);   // the chart empties
    EXPECT_FALSE(controller->hasResult());
    EXPECT_TRUE(controller->months().empty());
    EXPECT_EQ(controller->totals().totImponibile, QStringLiteral("3.400,50"));
    EXPECT_TRUE(prompter.empty());

    ASSERT_TRUE(controller->search(byCustomer(1)));
    EXPECT_EQ(controller->criteriaText(), QStringLiteral("Cliente: Àcme Traduzioni Srl"));
}

TEST_F(StatisticsControllerTest, WrongCriteriaStopWithAMessageAndTheCursorOnTheField)
{
    // A first search sets totals, so the loop can check that failed searches leave them alone.
    ASSERT_TRUE(controller->search(byCustomer(1)));
    const TotalsTexts before = controller->totals();
    StatisticsInput noCustomer;
    noCustomer.byCustomer = true;
    struct Case {
        StatisticsInput input;
        const char *message;
        const char *field;
    } cases[] = {
        {dates("  /  /  ", "31/12/11"), "Inserire almeno una data!", "DataIniziale"},
        {dates("31/02/11"), "La data iniziale non è valida: \"31/02/11\" (scrivere gg/mm/aa)", "DataIniziale"},
        {dates("01/01/11", "12/13/11"), "La data finale non è valida: \"12/13/11\" (scrivere gg/mm/aa)", "DataFinale"},
        {dates("1 /  /  "), "La data iniziale non è valida: \"1 /  /  \" (scrivere gg/mm/aa)", "DataIniziale"},
        {noCustomer, "Scegliere il cliente dall'elenco!", "Cliente"},
    };
    for (const Case &c : cases) {
        // Clearing the prompter and focused each round makes the counts and field refer only to
        // this case.
        prompter.clear();
        focused.clear();
        EXPECT_FALSE(controller->search(c.input)) << c.message;
        // Each wrong input gives exactly one warning, captioned "Attenzione", and puts focus on
        // the field at fault.
        ASSERT_EQ(prompter.log().size(), 1u) << c.message;
        EXPECT_EQ(prompter.last().text, QString::fromUtf8(c.message));
        EXPECT_EQ(prompter.last().caption, QStringLiteral("Attenzione"));
        EXPECT_EQ(prompter.last().icon, ui::MessageIcon::Warning);
        EXPECT_EQ(focused, QString::fromLatin1(c.field));
        EXPECT_FALSE(controller->hasResult());
        EXPECT_TRUE(controller->months().empty());
        EXPECT_EQ(controller->totals().totImponibile, before.totImponibile);
    }
}

TEST_F(StatisticsControllerTest, ThePrintCarriesTheChartTheTotalsAndTheMonths)
{
    // The 2011–2012 search gives four months.
    ASSERT_TRUE(controller->search(dates("01/01/11", "31/12/12")));
    QImage chart(400, 200, QImage::Format_RGB32);
    chart.fill(Qt::green);
    const reports::Document doc = controller->report(chart).run();
    // The first page holds the chart, title, criteria and totals but no month row. The month rows
    // start on the second page.
    ASSERT_GE(doc.pages.size(), 2u);
    const reports::Page &first = doc.pages.front();
    EXPECT_EQ(first.itemsOf<reports::ImageItem>().size(), 1u);
    EXPECT_TRUE(first.contains(QStringLiteral("STATISTICHE FATTURATO")));
    EXPECT_TRUE(first.contains(QStringLiteral("Dal 01/01/2011 al 31/12/2012")));
    for (const QString &t : {controller->totals().totImponibile, controller->totals().totSpese,
                             controller->totals().utilePerdita})
        EXPECT_NE(first.text(t), nullptr) << t.toStdString();
    EXPECT_FALSE(first.contains(QStringLiteral("3/2011")));
    const reports::Page &second = doc.pages[1];
    EXPECT_NE(second.text(QStringLiteral("3/2012")), nullptr);
    // Amounts are printed with two decimals, so 50,1234 shows as "50,12".
    EXPECT_NE(second.text(QStringLiteral("50,12")), nullptr);
    // The monthly profit subtracts notes and costs: 1500,50 − 100 − 430 = 970,50, and 2000 −
    // 250,25 = 1749,75.
    EXPECT_NE(second.text(QStringLiteral("970,50")), nullptr);     // the profit of 3/2011
    EXPECT_NE(second.text(QStringLiteral("1.749,75")), nullptr);   // and of 4/2011
}

TEST_F(StatisticsControllerTest, ChartFilesAreWrittenWholeOrNotAtAll)
{
    ASSERT_TRUE(controller->search(byCustomer(1)));
    QImage chart(300, 150, QImage::Format_RGB32);
    chart.fill(Qt::red);
    QTemporaryDir dir;
    // The dialog's answer is given without a suffix, and the PNG is expected at that name plus
    // ".png".
    const QString png = dir.filePath(QStringLiteral("grafico"));   // the suffix is added
    const QString pdf = dir.filePath(QStringLiteral("grafico.pdf"));
    prompter.answerFile(png);
    ASSERT_TRUE(controller->savePng(chart));
    EXPECT_EQ(QImage(png + QStringLiteral(".png")).size(), chart.size());
    prompter.answerFile(pdf);
    ASSERT_TRUE(controller->savePdf(chart));
    QFile written(pdf);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // A written PDF starts with the "%PDF" header.
    EXPECT_TRUE(written.read(5).startsWith("%PDF"));
    EXPECT_EQ(prompter.messages().back().caption, QStringLiteral("Operazione eseguita"));

    // A folder that cannot be made (a file stands in its place): a message, no file left.
    QFile blocker(dir.filePath(QStringLiteral("occupato")));
    // A plain file named "occupato" keeps a folder of that name from being made, so a save into it
    // must fail.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString unwritable = dir.filePath(QStringLiteral("occupato/grafico"));
    for (const bool asPdf : {false, true}) {
        prompter.clear();
        prompter.answerFile(unwritable);
        // Both formats must fail with one error message that names the chosen path in native
        // separators.
        EXPECT_FALSE(asPdf ? controller->savePdf(chart) : controller->savePng(chart));
        ASSERT_EQ(prompter.messages().size(), 1u);
        EXPECT_EQ(prompter.last().icon, ui::MessageIcon::Error);
        EXPECT_TRUE(prompter.last().text.contains(QDir::toNativeSeparators(unwritable))) << prompter.last().text.toStdString();
    }
    // Only files are counted, so a partial file left by a failed save would make a fourth.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);   // the two charts and the blocker

    prompter.clear();
    // An empty answer means the dialog was cancelled. It gives false and shows no message.
    prompter.answerFile(QString());   // cancelled
    EXPECT_FALSE(controller->savePng(chart));
    EXPECT_EQ(prompter.messages().size(), 0u);
}

} // namespace
} // namespace versatio::statistics
