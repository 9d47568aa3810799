/*
 * Checks three things. A report that pulls its rows one at a time through a callback must lay out
 * the same pages as one built over a fixed row count. A page spool must give back the pages
 * appended to it. A PDF stream must write a streamed run and report a path it cannot write.
 * amountsReport builds both report variants from the same bands, so any difference between held
 * and streamed output can only come from the row source. textsOf reduces a page to its text
 * strings in order, so pages can be compared by content.
 */
#include "reports/Output.h"
#include "reports/PageSpool.h"
#include "reports/Report.h"

#include "core/Format.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace versatio;
using namespace versatio::reports;

namespace {

// A list of `rows` amounts with a carried total at the top of every page and
// a running total at the foot, built over held or streamed rows.
Report amountsReport(int rows, bool streamed, std::vector<int> *fetched = nullptr)
{
    // Holds the last index the streamed fetch received, starting at -1 so the first call must ask
    // for row 0. It is a shared_ptr so that the copies captured by the lambdas keep it alive after
    // this function returns.
    auto current = std::make_shared<int>(-1);
    Report r(PageSetup::a4(), QStringLiteral("Importi"));
    // Row i carries the amount i + 1, so 200 rows hold the amounts 1 to 200.
    const auto amount = [current](int row) { return Money(row + 1); };
    // The sum registered here is read back twice: as the carried value in the column header and as
    // the running value in the page footer.
    const SumId sum = r.sum([amount](int i) { return amount(i); });
    r.columnHeader([sum](Band &b) { b.text(0, 0, 100, 5, QStringLiteral("RIPORTO ") + formatAmount(b.ctx().carried(sum))); });
    const auto detail = [amount](Band &b, int i) { b.text(0, 0, 100, 5, formatAmount(amount(i))); };
    if (streamed)
        r.streamedDetail(
            [rows, current, fetched](int i) {
                // The fetch must be asked for 0, 1, 2 … in sequence. A repeated or skipped index
                // fails here.
                EXPECT_EQ(i, *current + 1) << "rows fetched out of order";
                *current = i;
                // Only real rows are recorded. The final probe with i == rows, which returns false
                // to end the stream, is not, so fetched.size() equals rows exactly when each row
                // is fetched once.
                if (fetched && i < rows)
                    fetched->push_back(i);
                // With rows == 0 the very first call, for i == 0, already returns false and the
                // stream is empty.
                return i < rows;
            },
            detail, 8.0);
    else
        r.detail(rows, detail, 8.0);
    r.pageFooter([sum](Band &b) { b.text(0, 0, 100, 5, QStringLiteral("TOTALE ") + formatAmount(b.ctx().running(sum))); });
    return r;
}

std::vector<QString> textsOf(const Page &p)
{
    std::vector<QString> out;
    for (const auto *t : p.texts())
        out.push_back(t->text);
    return out;
}

} // namespace

TEST(StreamedReport, LaysOutTheSamePagesAsHeldRowsAndFetchesEachRowOnce)
{
    // 0 covers an empty source, 1 a single row, and 200 enough rows to break across pages, since
    // the spool test already gets more than two pages from 150.
    for (const int rows : {0, 1, 200}) {
        SCOPED_TRACE(rows);
        std::vector<int> fetched;
        const Document held = amountsReport(rows, false).run();
        std::vector<Page> streamed;
        // In this form run hands each finished page to the sink by move and returns the page
        // count, which is compared with the held document below.
        const int count = amountsReport(rows, true, &fetched).run([&](Page &&p) { streamed.push_back(std::move(p)); });
        ASSERT_EQ(count, static_cast<int>(held.pages.size()));
        ASSERT_EQ(streamed.size(), held.pages.size());
        for (size_t k = 0; k < streamed.size(); ++k)
            EXPECT_EQ(textsOf(streamed[k]), textsOf(held.pages[k])) << "page " << k + 1;
        EXPECT_EQ(static_cast<int>(fetched.size()), rows);
    }
}

TEST(PageSpool, GivesBackEveryItemOfEveryPage)
{
    const Document doc = amountsReport(150, false).run();
    // At least three pages are needed so that indices 0, 1 and 2 can be read back out of order.
    ASSERT_GT(doc.pages.size(), 2u);
    PageSpool spool;
    ASSERT_TRUE(spool.isValid());
    // One item of each kind, with a non-default pen, fill, wrapped lines and text style, so the
    // spool's round trip of each field is checked and not only the text.
    Page framed;
    framed.number = 7;
    framed.items.emplace_back(LineItem{{1, 2}, {3, 4}, Pen{0.5, Qt::red, Qt::DashLine}});
    framed.items.emplace_back(RectItem{{5, 6, 7, 8}, Pen{}, false, Qt::blue});
    TextItem wrapped;
    wrapped.rect = {1, 1, 10, 10};
    wrapped.text = QStringLiteral("due righe");
    wrapped.lines = {QStringLiteral("due"), QStringLiteral("righe")};
    wrapped.style = TextStyle{}.bold().right().framed(Side::Bottom);
    framed.items.emplace_back(wrapped);
    for (const Page &p : doc.pages)
        spool.append(p);
    spool.append(framed);
    ASSERT_EQ(spool.count(), static_cast<int>(doc.pages.size()) + 1);
    // Out of order, as the preview reads them.
    for (int k : {2, 0, 1}) {
        EXPECT_EQ(textsOf(spool.page(k)), textsOf(doc.pages[static_cast<size_t>(k)]));
        // Positions are compared as well as strings, so a spool that kept the texts but lost their
        // geometry would fail.
        EXPECT_EQ(spool.page(k).texts().front()->rect, doc.pages[static_cast<size_t>(k)].texts().front()->rect);
    }
    // The extra page appended last sits at index count() - 1.
    const Page &back = spool.page(spool.count() - 1);
    EXPECT_EQ(back.number, 7);
    ASSERT_EQ(back.items.size(), 3u);
    const auto &line = std::get<LineItem>(back.items[0]);
    EXPECT_EQ(line.to, QPointF(3, 4));
    EXPECT_EQ(line.pen.style, Qt::DashLine);
    EXPECT_EQ(std::get<RectItem>(back.items[1]).fill, QColor(Qt::blue));
    const auto &text = std::get<TextItem>(back.items[2]);
    EXPECT_EQ(text.lines, wrapped.lines);
    EXPECT_TRUE(text.style.font.bold);
    EXPECT_EQ(text.style.frame, Side::Bottom);
}

TEST(PdfStream, WritesAStreamedPrintAndReportsAnUnwritablePath)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("importi.pdf"));
    const Report report = amountsReport(120, true);
    PdfStream pdf(path, report.pageSetup(), report.title());
    // Each page is added to the PDF as soon as the report produces it, so the whole document is
    // never held at once.
    const int pages = report.run([&](Page &&p) { pdf.add(p); });
    QString error;
    // finish returns false on failure and fills error. The message is printed if the assertion
    // fails.
    ASSERT_TRUE(pdf.finish(&error)) << error.toStdString();
    EXPECT_EQ(pdf.pages(), pages);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Only the start of the file is checked: it must begin with the "%PDF" header.
    EXPECT_TRUE(file.read(5).startsWith("%PDF"));

    // The subfolder "manca" does not exist inside the temporary directory, so finish fails, and
    // the error must name the path it could not write.
    PdfStream nowhere(dir.filePath(QStringLiteral("manca/importi.pdf")), report.pageSetup(), report.title());
    EXPECT_FALSE(nowhere.finish(&error));
    EXPECT_TRUE(error.contains(QStringLiteral("manca/importi.pdf")));
}
