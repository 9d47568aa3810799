/*
 * Checks how reports lay out on pages, using the sample invoice and journal reports. Each test
 * builds a report, runs it into a Document and inspects each page's text, line and image items by
 * text and position. The checks cover page numbering, which totals appear on which pages, detail
 * rows that grow with their text and never split, and carried and progressive totals. They also
 * cover rule rows that fill the free space, group headers and footers, and the single page an
 * empty print still gives.
 */
#include "Samples.h"

#include "reports/TextMetrics.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

using namespace versatio;
using namespace versatio::reports;
using namespace versatio::reports::samples;

namespace {

// Tolerance for comparing layout coordinates, which are doubles.
constexpr double kEps = 1e-6;

// Lowest bottom edge among the page's texts, or 0 for a page with no text.
double lowestBottom(const Page &page)
{
    double bottom = 0;
    for (const auto *t : page.texts())
        bottom = std::max(bottom, t->rect.bottom());
    return bottom;
}

} // namespace

TEST(ReportLayout, EveryPageKnowsTheTotalNumberOfPages)
{
    const Invoice inv = invoice(70);
    const Document doc = invoiceReport(inv).run();
    // The total is known only after the whole layout, yet the check expects it on every page, the
    // first included.
    const int total = static_cast<int>(doc.pages.size());
    ASSERT_GE(total, 3);
    for (int k = 0; k < total; ++k)
        EXPECT_TRUE(doc.pages[static_cast<size_t>(k)].text(QStringLiteral("PAGINA %1/%2").arg(k + 1).arg(total)))
            << "page " << k + 1;
}

TEST(ReportLayout, FiguresOnTheLastPageOnlyAndExpensesOnEveryPage)
{
    struct Case {
        int lines;
        bool manyPages;
    };
    for (const Case c : {Case{1, false}, Case{70, true}}) {
        SCOPED_TRACE(c.lines);
        const Invoice inv = invoice(c.lines);
        const Document doc = invoiceReport(inv).run();
        ASSERT_EQ(doc.pages.size() > 1, c.manyPages);
        // The formatted invoice total appears only on the last page, while its label and the
        // expenses appear on every page.
        const QString total = formatMoney(inv.total, "###,##0.00 €");
        const QString expenses = formatMoney(inv.expenses, "###,##0.00 €");
        for (size_t k = 0; k < doc.pages.size(); ++k) {
            const Page &page = doc.pages[k];
            const bool last = k + 1 == doc.pages.size();
            EXPECT_TRUE(page.text(QStringLiteral("TOTALE FATTURA"))) << "page " << k + 1;
            EXPECT_EQ(page.text(total) != nullptr, last) << "page " << k + 1;
            EXPECT_TRUE(page.text(expenses)) << "page " << k + 1;
        }
    }
}

TEST(ReportLayout, DetailBandGrowsWithItsTextAndIsNeverSplit)
{
    // A small page that holds about ten one-line rows; row 7 has eight lines
    // and cannot finish on page 1.
    std::vector<JournalRow> rows = journalRows(14);
    // One-line descriptions make every row but the tall one the same height.
    for (auto &r : rows)
        r.description = QStringLiteral("una riga");
    rows[7].description = QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8");
    Report r = journalReport(rows);
    // The short page forces the break that the tall row must not straddle.
    r.setPageSetup(PageSetup{QSizeF(210, 105), false, 10, 10, 10, 10});
    const Document doc = r.run();
    ASSERT_GE(doc.pages.size(), 2u);

    // Every row once, in order, whatever the page breaks.
    QStringList all;
    for (const auto &p : doc.pages)
        all += rowIds(p);
    QStringList expected;
    for (const auto &row : rows)
        expected << row.id;
    // Comparing the whole list catches rows lost, doubled or reordered at a break.
    EXPECT_EQ(all, expected);

    // The tall row moved whole to page 2: its description, its id and its
    // amount cell share a page, and the framed cells of the row all take its height.
    EXPECT_FALSE(rowIds(doc.pages[0]).contains(QStringLiteral("R007")));
    const Page &second = doc.pages[1];
    ASSERT_EQ(rowIds(second).value(0), QStringLiteral("R007"));
    const TextItem *tall = second.text(rows[7].description);
    const TextItem *id = second.text(QStringLiteral("R007"));
    ASSERT_TRUE(tall && id);
    EXPECT_EQ(tall->lines.size(), 8);
    // Eight lines of the font's line height, with kEps slack for rounding.
    EXPECT_GE(tall->rect.height() + kEps, 8 * TextMetrics::lineHeight(tall->style.font));
    EXPECT_NEAR(id->rect.height(), tall->rect.height(), kEps);

    // The next row starts right under the grown band.
    const TextItem *next = second.text(QStringLiteral("R008"));
    ASSERT_TRUE(next);
    EXPECT_NEAR(next->rect.top(), tall->rect.bottom(), kEps);

    // No row reaches into the page footer.
    for (const auto &page : doc.pages) {
        const TextItem *footer = page.text(QStringLiteral("Totale di pagina"));
        ASSERT_TRUE(footer);
        for (const auto *t : page.texts())
            if (t != footer && t->rect.top() < footer->rect.top()) {
                EXPECT_LE(t->rect.bottom(), footer->rect.top() + kEps) << t->text.toStdString();
            }
    }
}

TEST(ReportLayout, TextWrapsIntoItsBoxAndGrowsIt)
{
    PageContext ctx;
    Band band(ctx, 100, 5);
    // Sixty words separated by single spaces, far too long for a 40-wide box.
    const QString longText = QStringLiteral("parola ").repeated(60).trimmed();
    band.text(0, 0, 40, 5, longText);
    // The same text in a fixed style, which must keep its 5-high box.
    band.text(50, 0, 40, 5, longText, TextStyle{}.fixed());
    const auto items = band.takeItems(0, 0);
    const auto &grown = std::get<TextItem>(items[0]);
    const auto &fixed = std::get<TextItem>(items[1]);
    ASSERT_GT(grown.lines.size(), 5);
    // Joining the lines back with spaces gives the original text, so wrapping breaks only at
    // spaces and loses no word.
    EXPECT_EQ(grown.lines.join(QLatin1Char(' ')), longText);
    for (const auto &line : grown.lines)
        EXPECT_LE(TextMetrics::width(line, grown.style.font), 40 - 2 * grown.style.padding + kEps);
    EXPECT_GT(band.height(), 5 * TextMetrics::lineHeight(grown.style.font));
    EXPECT_DOUBLE_EQ(fixed.rect.height(), 5.0);
}

TEST(ReportLayout, CarriedTotalsAndPageTotalsOverAJournal)
{
    const auto rows = journalRows(160);
    const Document doc = journalReport(rows).run();
    ASSERT_GE(doc.pages.size(), 3u);

    // Rows by id, so the ids found on each page can be summed; rows stays alive for as long as the
    // pointers are used.
    std::map<QString, const JournalRow *> byId;
    for (const auto &r : rows)
        byId[r.id] = &r;

    // Running sums start at zero, so the first page's carry-over line must show zero amounts.
    Money debit, credit;
    for (size_t k = 0; k < doc.pages.size(); ++k) {
        SCOPED_TRACE(k + 1);
        const Page &page = doc.pages[k];
        const TextItem *carry = page.text(QStringLiteral("RIPORTO DA PAGINA PRECEDENTE"));
        const TextItem *total = page.text(QStringLiteral("Totale di pagina"));
        ASSERT_TRUE(carry && total);

        // The carried amounts sit on the carry-over line: the sums of all earlier pages.
        auto onLineOf = [&page](const TextItem *label, int column) {
            const double x = journalColumns().x(column) + 10;
            for (const auto *t : page.texts())
                if (std::abs(t->rect.top() - label->rect.top()) < kEps && std::abs(t->rect.left() - x) < kEps)
                    return t->text;
            return QString();
        };
        EXPECT_EQ(onLineOf(carry, 2), formatAmount(debit));
        EXPECT_EQ(onLineOf(carry, 3), formatAmount(credit));

        // Sums are advanced after the carry check and before the total check, so the carry covers
        // the pages before this one and the total includes this one.
        for (const QString &id : rowIds(page)) {
            debit += byId[id]->debit;
            credit += byId[id]->credit;
        }
        // The page total is progressive: pages 1 to k.
        EXPECT_EQ(onLineOf(total, 2), formatAmount(debit));
        EXPECT_EQ(onLineOf(total, 3), formatAmount(credit));
    }
    Money allDebit;
    for (const auto &r : rows)
        allDebit += r.debit;
    // This equals all rows' debits only if every row was printed once.
    EXPECT_EQ(debit, allDebit);
}

TEST(ReportLayout, RuleRowsFillThePageDownToTheFooter)
{
    const Document doc = journalReport(journalRows(75)).run();
    ASSERT_GE(doc.pages.size(), 2u);
    for (size_t k = 0; k < doc.pages.size(); ++k) {
        SCOPED_TRACE(k + 1);
        const Page &page = doc.pages[k];
        // The footer top bounds the space the rule rows must fill.
        const double footerTop = page.text(QStringLiteral("Totale di pagina"))->rect.top();
        const QString lastRow = rowIds(page).back();
        double contentBottom = 0;
        // Content bottom is the lowest edge of the last row's band: texts from that row's top down
        // that are not dashed and end above the footer.
        for (const auto *t : page.texts())
            if (t->rect.top() >= page.text(lastRow)->rect.top() - kEps && !t->text.startsWith(QLatin1Char('-'))
                && t->rect.bottom() < footerTop + kEps)
                contentBottom = std::max(contentBottom, t->rect.bottom());

        // Dashed rows start under the last row; the bare rules end less than 1 mm above the footer.
        double fillTop = 1e9, fillBottom = 0;
        int dashedRows = 0;
        for (const auto *t : page.textsContaining(QStringLiteral("------------"))) {
            fillTop = std::min(fillTop, t->rect.top());
            fillBottom = std::max(fillBottom, t->rect.bottom());
            ++dashedRows;
        }
        // Plain line items count towards the fill too, so the fill can end in bare rules rather
        // than dashed rows.
        for (const auto *l : page.itemsOf<LineItem>()) {
            fillTop = std::min(fillTop, l->from.y());
            fillBottom = std::max(fillBottom, l->to.y());
        }
        EXPECT_NEAR(fillTop, contentBottom, kEps);
        EXPECT_GT(fillBottom, footerTop - 1.0);
        EXPECT_LE(fillBottom, footerTop + kEps);
        // The test counts four dashed texts per rule row; the number of rule rows is how many
        // kRuleRow heights fit between content and footer, rounded down.
        EXPECT_EQ(dashedRows / 4, static_cast<int>((footerTop - contentBottom - kEps) / kRuleRow));
    }
}

TEST(ReportLayout, FirstPageNumberOffsetsThePrintedNumbers)
{
    // The second argument starts numbering at 37, so page k prints 37 + k, e.g. 38 on the second
    // page.
    const Document doc = journalReport(journalRows(120), 37).run();
    ASSERT_GE(doc.pages.size(), 2u);
    for (size_t k = 0; k < doc.pages.size(); ++k) {
        const int expected = 37 + static_cast<int>(k);
        EXPECT_EQ(doc.pages[k].number, expected);
        EXPECT_TRUE(doc.pages[k].text(QStringLiteral("Pag. %1 / 2024").arg(expected)));
    }
}

TEST(ReportLayout, MissingImageDrawsNothingAndAPresentOneIsPlaced)
{
    QTemporaryDir dir;
    const QString logo = dir.filePath(QStringLiteral("logo.png"));
    // A 40 by 15 red image written into the temporary folder, which is removed when dir goes out
    // of scope.
    QImage img(40, 15, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(logo));

    struct Case {
        QString path;
        size_t images;
    };
    // A path to a file that does not exist and an empty path both give no image; only the saved
    // logo gives one, and the page keeps its FATTURA title in every case.
    for (const Case &c : {Case{dir.filePath(QStringLiteral("firma.png")), 0}, Case{QString(), 0}, Case{logo, 1}}) {
        SCOPED_TRACE(c.path.toStdString());
        const Invoice inv = invoice(3, c.path);
        const Document doc = invoiceReport(inv).run();
        ASSERT_EQ(doc.pages.size(), 1u);
        EXPECT_EQ(doc.pages[0].itemsOf<ImageItem>().size(), c.images);
        EXPECT_TRUE(doc.pages[0].text(QStringLiteral("FATTURA")));
    }
}

TEST(ReportLayout, OverlayFramesRunFromTitlesToFooter)
{
    const Document doc = invoiceReport(invoice(70)).run();
    for (const auto &page : doc.pages) {
        // The frames are expected to end 2 above the SPESE VARIE label.
        const double footerTop = page.text(QStringLiteral("SPESE VARIE"))->rect.top() - 2;
        const double titlesTop = page.text(QStringLiteral("DESCRIZIONE"))->rect.top();
        const auto lines = page.itemsOf<LineItem>();
        // Each page carries exactly four frame lines, all running from the titles' top to that
        // point.
        ASSERT_EQ(lines.size(), 4u);
        for (const auto *l : lines) {
            EXPECT_NEAR(l->from.y(), titlesTop, kEps);
            EXPECT_NEAR(l->to.y(), footerTop, kEps);
        }
        // Nothing is placed below the bottom margin.
        EXPECT_LE(lowestBottom(page), doc.setup.pageSize().height() - doc.setup.marginBottom + kEps);
    }
}

TEST(ReportLayout, GroupsSumTheirRowsAndKeepHeadersWithTheirFirstRow)
{
    const auto rows = journalRows(90);
    // Rows 0-4 form G0, 5-54 form G1, row 55 alone forms G2 and rows 56 on form G3, giving four
    // groups, one of them a single row.
    auto keyOf = [](int i) { return QStringLiteral("G%1").arg(i < 5 ? 0 : i < 55 ? 1 : i < 56 ? 2 : 3); };

    // Runs with newPage off and on; with it on, no page may hold more than one group header.
    for (const bool newPage : {false, true}) {
        SCOPED_TRACE(newPage);
        Report r = journalReport(rows);
        const SumId debit = r.sum([&rows](int i) { return rows[static_cast<size_t>(i)].debit; });
        r.group(
            keyOf, [&](Band &b, int i) { b.text(0, 0, 100, 6, QStringLiteral("Gruppo %1").arg(keyOf(i)), TextStyle{}.bold()); },
            [&](Band &b, int i) {
                // The footer shows the group's debit from groupSum, e.g. G2's footer shows row
                // 55's debit alone.
                b.text(0, 0, 100, 6, QStringLiteral("Totale %1: %2").arg(keyOf(i), formatAmount(b.ctx().groupSum(debit))));
            },
            newPage);
        const Document doc = r.run();

        std::map<QString, Money> expected;
        for (int i = 0; i < static_cast<int>(rows.size()); ++i)
            expected[keyOf(i)] += rows[static_cast<size_t>(i)].debit;
        int footers = 0, headers = 0;
        for (const auto &page : doc.pages) {
            for (const auto &[key, sum] : expected)
                footers += page.text(QStringLiteral("Totale %1: %2").arg(key, formatAmount(sum))) != nullptr;
            const auto groupHeaders = page.textsContaining(QStringLiteral("Gruppo "));
            headers += static_cast<int>(groupHeaders.size());
            if (newPage) {
                EXPECT_LE(groupHeaders.size(), 1u);
            }
        }
        // Four footers with the right sums and four headers overall, so headers are not repeated
        // when a group crosses a page.
        EXPECT_EQ(footers, 4);
        EXPECT_EQ(headers, 4);
    }
}

TEST(ReportLayout, GroupHeaderIsNeverLeftAloneAtTheFootOfAPage)
{
    // Moving the start of the second group row by row puts its header at
    // every height of the first page, the foot included.
    const auto rows = journalRows(70);
    for (int boundary = 35; boundary < 60; ++boundary) {
        SCOPED_TRACE(boundary);
        Report r = journalReport(rows);
        auto key = [boundary](int i) { return i < boundary ? QStringLiteral("A") : QStringLiteral("B"); };
        r.group(key, [key](Band &b, int i) { b.text(0, 0, 100, 8, QStringLiteral("Gruppo ") + key(i), TextStyle{}.bold()); });
        const Document doc = r.run();
        for (const auto &page : doc.pages) {
            const auto headers = page.textsContaining(QStringLiteral("Gruppo "));
            const QStringList ids = rowIds(page);
            for (const auto *h : headers) {
                // Some row of this page lies below the header.
                const bool rowBelow = std::any_of(ids.begin(), ids.end(), [&](const QString &id) {
                    return page.text(id)->rect.top() >= h->rect.bottom() - kEps;
                });
                EXPECT_TRUE(rowBelow) << h->text.toStdString() << " on page " << page.number;
            }
        }
    }
}

TEST(ReportLayout, EmptyPrintStillHasOnePageWithHeadersAndSummary)
{
    // An empty row list still gives one page with the title, the page footer and the summary band.
    Report r = journalReport({});
    r.summary([](Band &b) { b.text(0, 0, 50, 5, QStringLiteral("Fine")); });
    const Document doc = r.run();
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_TRUE(doc.pages[0].text(QStringLiteral("LIBRO GIORNALE")));
    EXPECT_TRUE(doc.pages[0].text(QStringLiteral("Fine")));
    EXPECT_TRUE(doc.pages[0].text(QStringLiteral("Totale di pagina")));
}
