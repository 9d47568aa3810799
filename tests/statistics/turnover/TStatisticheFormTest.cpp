/*
 * Drives the statistics window itself, shown at 1400×850 over the StatisticsTest data. Tests tick
 * the criterion boxes, type dates or pick a customer, then press Cerca through the cerca helper.
 * They check which fields are enabled and focused, the bars, marks and tooltips of the chart, the
 * totals and buttons, and the no-result state. Setting the environment variable named in
 * screenshot saves a picture of the window.
 */
#include "StatisticsFixture.h"

#include "statistics/turnover/StatisticheController.h"
#include "statistics/turnover/TStatisticheForm.h"
#include "statistics/turnover/TurnoverChartView.h"
#include "ui/SearchPicker.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>

namespace versatio::statistics {
namespace {

class TStatisticheFormTest : public StatisticsTest {
protected:
    void SetUp() override
    {
        StatisticsTest::SetUp();
        form = std::make_unique<TStatisticheForm>(data(), prompter);
        form->resize(1400, 850);
        form->show();
        // Pending events are processed so the window is shown and laid out before the tests ask
        // about focus or sizes.
        QApplication::processEvents();
    }
    void TearDown() override
    {
        form.reset();
        StatisticsTest::TearDown();
    }

    void typeDates(const char *from, const char *to)
    {
        form->dataIniziale()->setText(QString::fromLatin1(from));
        form->dataFinale()->setText(QString::fromLatin1(to));
    }
    void cerca()
    {
        form->findChild<QPushButton *>(QStringLiteral("Cerca"))->click();
        // processEvents does not run deferred deletions, so they are delivered explicitly. Objects
        // queued with deleteLater are then gone before the checks.
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // VERSATIO_SCREENSHOTS=<folder> keeps a picture of the window.
    void screenshot(const QString &name)
    {
        const QString folder = qEnvironmentVariable("VERSATIO_SCREENSHOTS");
        if (!folder.isEmpty())
            form->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    std::unique_ptr<TStatisticheForm> form;
};

// Before any search, the date fields, the customer list and Stampa are all disabled. Each box
// enables and focuses its own fields, and unticking it disables them again.
TEST_F(TStatisticheFormTest, CriteriaFieldsWorkOnlyWhileTheirBoxIsTicked)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("StatisticheForm"));
    EXPECT_EQ(form->title(), QStringLiteral(" STATISTICHE FATTURATO"));
    EXPECT_FALSE(form->dataIniziale()->isEnabled());
    EXPECT_FALSE(form->dataFinale()->isEnabled());
    EXPECT_FALSE(form->customerList()->isEnabled());
    EXPECT_FALSE(form->findChild<QPushButton *>(QStringLiteral("Stampa"))->isEnabled());

    QTest::mouseClick(form->dateCriterion(), Qt::LeftButton);
    EXPECT_TRUE(form->dataIniziale()->isEnabled());
    EXPECT_TRUE(form->dataFinale()->isEnabled());
    EXPECT_TRUE(form->dataIniziale()->hasFocus());
    EXPECT_FALSE(form->customerList()->isEnabled());
    QTest::mouseClick(form->customerCriterion(), Qt::LeftButton);
    EXPECT_TRUE(form->customerList()->isEnabled());
    EXPECT_TRUE(form->customerList()->hasFocus());
    QTest::mouseClick(form->dateCriterion(), Qt::LeftButton);
    EXPECT_FALSE(form->dataIniziale()->isEnabled());
}

TEST_F(TStatisticheFormTest, CercaDrawsOneGroupOfThreeBarsPerMonthWithTheirMarksAndTotals)
{
    form->dateCriterion()->click();
    // From March 2011 to May 2012 there are four months with invoices, so the chart has 4 months ×
    // 3 series = 12 bars.
    typeDates("01/03/11", "31/05/12");
    cerca();
    screenshot(QStringLiteral("statistiche"));
    EXPECT_TRUE(prompter.empty());
    TurnoverChartView *chart = form->chartView();
    EXPECT_EQ(chart->seriesTitles(), QStringList({"Fatturato", "Costi Schede", "Utile / Perdita"}));
    EXPECT_EQ(chart->categories(), QStringList({"3/2011", "4/2011", "1/2012", "3/2012"}));
    EXPECT_EQ(chart->barCount(), 12);
    EXPECT_EQ(chart->markTexts(0), QStringList({"1.500,50", "2.000,00", "50,12", "700,00"}));
    // Months without invoiced cards have no costs mark.
    EXPECT_EQ(chart->markTexts(1), QStringList({"430,00", "250,25"}));
    // Profit per month is invoices minus notes minus costs. With no costs or notes, 1/2012 and
    // 3/2012 equal their revenue.
    EXPECT_EQ(chart->markTexts(2), QStringList({"970,50", "1.749,75", "50,12", "700,00"}));
    EXPECT_EQ(chart->toolTipText(0, 2), QStringLiteral("Fatturato 1/2012: € 50,1234"));
    // An empty sum reads "nessun importo" in its tooltip. The revenue tooltip keeps all four
    // decimals.
    EXPECT_EQ(chart->toolTipText(1, 2), QStringLiteral("Costi Schede 1/2012: nessun importo"));
    EXPECT_FALSE(chart->showsNoResult());

    // 4250,6234 of invoices − 100 of notes = 4150,62. Taking 680,25 of costs away leaves 3470,37.
    EXPECT_EQ(form->totImponibile()->text(), QStringLiteral("4.150,62"));
    EXPECT_EQ(form->totSpese()->text(), QStringLiteral("680,25"));
    EXPECT_EQ(form->utilePerdita()->text(), QStringLiteral("3.470,37"));
    EXPECT_TRUE(form->findChild<QPushButton *>(QStringLiteral("Salva PDF"))->isEnabled());

    // No mark is left with its corner on a mark of an earlier series of its month.
    std::array<std::vector<QRectF>, 3> marks = {chart->markRects(0), chart->markRects(1), chart->markRects(2)};
    // Each profit mark's top-left corner is checked against every revenue and cost mark.
    for (const QRectF &profit : marks[2])
        for (int s = 0; s < 2; ++s)
            for (const QRectF &other : marks[static_cast<size_t>(s)])
                EXPECT_FALSE(other.contains(profit.topLeft())) << "series " << s;
    const QImage image = chart->image();
    // The exported image is twice the view's size in each dimension.
    EXPECT_EQ(image.size(), chart->size() * 2);
}

TEST_F(TStatisticheFormTest, AnEmptyResultSaysSoAndAnUnfinishedDateAsksForIt)
{
    form->dateCriterion()->click();
    // Reversed dates match nothing. The chart says so, draws no bars, totals 0,00 and leaves
    // Stampa disabled.
    typeDates("31/12/11", "01/01/11");
    cerca();
    EXPECT_TRUE(form->chartView()->showsNoResult());
    EXPECT_EQ(form->chartView()->barCount(), 0);
    EXPECT_EQ(form->totImponibile()->text(), QStringLiteral("0,00"));
    EXPECT_FALSE(form->findChild<QPushButton *>(QStringLiteral("Stampa"))->isEnabled());

    // Blank dates with the box still ticked bring the warning and take away the no-result notice.
    typeDates("", "");
    cerca();
    EXPECT_EQ(prompter.last().text, QStringLiteral("Inserire almeno una data!"));
    EXPECT_FALSE(form->chartView()->showsNoResult());
}

TEST_F(TStatisticheFormTest, TheCustomerIsFoundAsTheNameIsTypedAndChosenFromTheList)
{
    form->customerCriterion()->click();
    ui::SearchPicker *box = form->customerList();
    // Typing into the picker's line edit offers matching customers as it goes.
    QTest::keyClicks(box->lineEdit(), QStringLiteral("acm"));
    ASSERT_EQ(box->offeredRows(), 2);   // "Àcme" too: case and accents do not count
    // The order of the offered rows is not relied on, so the row is found by its name.
    int row = -1;
    for (int r = 0; r < box->offeredRows(); ++r)
        if (box->offered()->item(r, 0)->text() == QStringLiteral("Àcme Traduzioni Srl"))
            row = r;
    ASSERT_GE(row, 0);
    EXPECT_EQ(box->offered()->columnCount(), 4);   // name, first name, town, address
    EXPECT_EQ(box->offered()->item(row, 2)->text(), QStringLiteral("Bologna"));
    // Choosing a row sets the picker's key to that customer's IDCLIENTE.
    box->chooseOffered(row);
    EXPECT_EQ(box->currentKey().toInt(), 1);
    cerca();
    EXPECT_TRUE(prompter.empty());
    // These are the same months as the byCustomer(1) case of the controller test.
    EXPECT_EQ(form->chartView()->categories(), QStringList({"3/2011", "4/2011", "1/2012"}));
    EXPECT_EQ(form->controller().criteriaText(), QStringLiteral("Cliente: Àcme Traduzioni Srl"));
}

} // namespace
} // namespace versatio::statistics
