/*
 * Drives `PreviewWindow` through its named actions, the "pageNumber" spin box and its public
 * slots. The tests cover page navigation and its limits, zoom steps and bounds, and a
 * case-insensitive find that walks the matches and wraps round. They also check that page setup
 * lays the document out again while keeping the current page valid, and that the xlsx export is
 * offered only when the report has a table. The last test covers the save folder and status
 * message and the "Chiudi" button. `pageView` reaches the widget shown in the scroll area, so zoom
 * can be measured by its size.
 */
#include "Samples.h"

#include "reports/PreviewWindow.h"

#include <QAction>
#include <QDir>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace versatio;
using namespace versatio::reports;
using namespace versatio::reports::samples;

namespace {

// Assumes the window has a `QScrollArea` child; the widget inside it is resized by zoom.
QWidget *pageView(const PreviewWindow &w)
{
    return w.findChild<QScrollArea *>()->widget();
}

} // namespace

TEST(PreviewWindow, NavigatesPagesWithActionsAndPageNumber)
{
    const auto rows = journalRows(200);
    PreviewWindow w(journalReport(rows));
    ASSERT_GE(w.pageCount(), 4);
    EXPECT_EQ(w.currentPage(), 0);
    // On the first page the previous-page action is disabled.
    EXPECT_FALSE(w.action(QStringLiteral("previousPage"))->isEnabled());

    w.action(QStringLiteral("nextPage"))->trigger();
    EXPECT_EQ(w.currentPage(), 1);
    w.action(QStringLiteral("lastPage"))->trigger();
    EXPECT_EQ(w.currentPage(), w.pageCount() - 1);
    EXPECT_FALSE(w.action(QStringLiteral("nextPage"))->isEnabled());
    // A direct slot call past the last page leaves the current page unchanged.
    w.nextPage(); // past the end: stays
    EXPECT_EQ(w.currentPage(), w.pageCount() - 1);
    w.action(QStringLiteral("previousPage"))->trigger();
    EXPECT_EQ(w.currentPage(), w.pageCount() - 2);
    w.action(QStringLiteral("firstPage"))->trigger();
    EXPECT_EQ(w.currentPage(), 0);

    // The spin box counts from 1 while `currentPage` counts from 0: value 3 shows page 2, and
    // `goToPage(1)` sets the spin box to 2.
    auto *spin = w.findChild<QSpinBox *>(QStringLiteral("pageNumber"));
    spin->setValue(3);
    EXPECT_EQ(w.currentPage(), 2);
    w.goToPage(1);
    EXPECT_EQ(spin->value(), 2);
}

TEST(PreviewWindow, ZoomScalesThePageWithinLimits)
{
    PreviewWindow w(invoiceReport(invoice(3)));
    const QSize before = pageView(w)->size();
    w.action(QStringLiteral("zoomIn"))->trigger();
    // One zoom step from 1.0 gives 1.25.
    EXPECT_DOUBLE_EQ(w.zoom(), 1.25);
    const QSize after = pageView(w)->size();
    // 24 pixels of the view are treated as not scaling with zoom, so only the rest of the width is
    // compared with the 1.25 ratio.
    EXPECT_NEAR(static_cast<double>(after.width() - 24) / (before.width() - 24), 1.25, 0.01);

    // Twenty steps are more than enough to reach the upper bound of 4.0, where zoom in becomes
    // disabled. Twenty steps out reach the lower bound of 0.25.
    for (int i = 0; i < 20; ++i)
        w.zoomIn();
    EXPECT_DOUBLE_EQ(w.zoom(), 4.0);
    EXPECT_FALSE(w.action(QStringLiteral("zoomIn"))->isEnabled());
    for (int i = 0; i < 20; ++i)
        w.zoomOut();
    EXPECT_DOUBLE_EQ(w.zoom(), 0.25);
}

TEST(PreviewWindow, FindShowsThePageOfEachMatchInTurn)
{
    const auto rows = journalRows(200);
    PreviewWindow w(journalReport(rows));
    // The lowercase query finds "Registrazione 151", which lies past the first page.
    ASSERT_TRUE(w.find(QStringLiteral("registrazione 151"))); // case-insensitive
    const int page = w.currentPage();
    EXPECT_TRUE(w.document().pages[static_cast<size_t>(page)].text(QStringLiteral("Registrazione 151")));
    EXPECT_GT(page, 0);

    // "Pag. " is once on every page: a new search starts on the page shown,
    // the next ones walk the pages and wrap round.
    w.firstPage();
    std::vector<int> seen;
    // Makes pageCount() + 1 searches. Each one moves to the next page with a match, so the pages
    // seen are 0, 1, ..., n − 1 and then 0 again after wrapping.
    for (int i = 0; i <= w.pageCount(); ++i) {
        ASSERT_TRUE(w.find(QStringLiteral("Pag. ")));
        seen.push_back(w.currentPage());
    }
    for (int i = 0; i <= w.pageCount(); ++i)
        EXPECT_EQ(seen[static_cast<size_t>(i)], i % w.pageCount());

    // A query with no match returns false.
    EXPECT_FALSE(w.find(QStringLiteral("non esiste")));
}

TEST(PreviewWindow, PageSetupLaysThePrintOutAgainAndExportsFollowTheDocument)
{
    const auto rows = journalRows(100);
    PreviewWindow w(journalReport(rows));
    const int portrait = w.pageCount();
    w.lastPage();
    // The window is on the last page before the relayout. Landscape fits fewer rows per page, so
    // the page count grows, and the current page must still be inside the new range.
    w.applyPageSetup(PageSetup::a4Landscape().withMargins(10));
    EXPECT_TRUE(w.document().setup.landscape);
    EXPECT_GT(w.pageCount(), portrait);
    EXPECT_LT(w.currentPage(), w.pageCount());

    // A print without a table offers no spreadsheet export; one with a table does.
    EXPECT_FALSE(w.action(QStringLiteral("exportXlsx"))->isVisible());
    Report list = journalReport(rows);
    // A minimal table with one column and one row is enough to make the spreadsheet export
    // available.
    list.spreadsheet(SheetTable{QStringLiteral("Giornale"), {{QStringLiteral("N.")}}, {{QStringLiteral("R000")}}});
    PreviewWindow withTable(list);
    EXPECT_TRUE(withTable.action(QStringLiteral("exportXlsx"))->isVisible());

    QTemporaryDir dir;
    EXPECT_TRUE(withTable.saveAsPdf(dir.filePath(QStringLiteral("giornale.pdf"))));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("giornale.pdf"))));
    EXPECT_TRUE(withTable.exportSpreadsheet(dir.filePath(QStringLiteral("giornale.xlsx"))));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("giornale.xlsx"))));
}

TEST(PreviewWindow, SavesStartInTheDocumentsFolderSayWhereTheFileWentAndChiudiIsAlwaysThere)
{
    QTemporaryDir dir;
    // The document folder is a static setting; it is reset to empty at the end so it does not leak
    // into other tests.
    PreviewWindow::setDocumentFolder(dir.path());
    PreviewWindow w(journalReport(journalRows(10)));
    EXPECT_TRUE(w.suggestedFile(QStringLiteral(".pdf")).startsWith(dir.path() + QLatin1Char('/')));
    const QString pdf = dir.filePath(QStringLiteral("giornale.pdf"));
    ASSERT_TRUE(w.saveAsPdf(pdf));
    // The status message shows the path with native separators.
    EXPECT_EQ(w.statusText(), QStringLiteral("PDF salvato in ") + QDir::toNativeSeparators(pdf));
    PreviewWindow::setDocumentFolder({});

    w.show();
    auto *chiudi = w.findChild<QPushButton *>(QStringLiteral("Chiudi"));
    ASSERT_NE(chiudi, nullptr);
    EXPECT_TRUE(chiudi->isVisible());
    const QRect screen = w.screen()->availableGeometry();
    // The window must fit the available screen height so that the "Chiudi" button can be reached.
    EXPECT_LE(w.frameGeometry().height(), screen.height());
    chiudi->click();
    EXPECT_FALSE(w.isVisible());
}
