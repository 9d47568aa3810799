/*
 * Checks how list prints turn values into cell text and how they lay out pages. The `listCellText`
 * cases pair a value and a column with the exact string expected. The layout tests run
 * `listReport` and `vatCodeList` and inspect the resulting `Document`: its orientation, pages and
 * positioned text items, and the spreadsheet table it carries. `vatCodes` builds the records, with
 * some wordings long enough to wrap over several lines.
 */
#include "reports/ListPrint.h"
#include "reports/templates/VatCodeList.h"

#include <gtest/gtest.h>

using namespace versatio;
using namespace versatio::reports;
using namespace versatio::reports::templates;

namespace {

// Tolerance for comparing layout coordinates and heights, which come out of floating-point
// arithmetic.
constexpr double kEps = 1e-6;

// Builds n records. Rows with i % 5 == 2 (2, 7, 12, ...) get a long wording that wraps. Rows with
// i % 3 == 0 carry rate 22 and the rest carry 0. Only row 0 has "1" in the sixth field. Codes are
// zero-padded to two digits, so i = 7 gives "IVA07".
std::vector<VatCodeRow> vatCodes(int n)
{
    std::vector<VatCodeRow> rows;
    for (int i = 0; i < n; ++i) {
        QString wording = QStringLiteral("Operazione %1").arg(i);
        if (i % 5 == 2)
            wording += QStringLiteral(" non imponibile ai sensi dell'art. 8, primo comma, lettera c) del D.P.R. 633/72,"
                                      " su dichiarazione d'intento dell'esportatore abituale n. %1 del 10/01/2024,"
                                      " registrata dal fornitore al numero indicato")
                           .arg(100 + i);
        // Fields follow the order of the `VatCodeRow` aggregate; the wording is the third field,
        // which the landscape test reads back as `invoiceText`.
        rows.push_back({QStringLiteral("IVA%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Codice %1").arg(i),
                        wording, Money(i % 3 == 0 ? 22 : 0), QStringLiteral("S"), i == 0 ? QStringLiteral("1") : QStringLiteral("0"),
                        QStringLiteral("NO"), Money(), QStringLiteral("NO"), QStringLiteral("I")});
    }
    return rows;
}

} // namespace

// Amounts use a dot for thousands and a comma for decimals, so "1234,5" becomes "1.234,50". An
// invalid date and an empty value must both give an empty string rather than a placeholder.
TEST(ListPrint, CellTextFollowsTheColumnKind)
{
    struct Case {
        SheetValue value;
        ListColumn column;
        QString expected;
    };
    const Case cases[] = {
        {Money::parse("1234,5"), {QStringLiteral("Importo"), 20, ColumnKind::Amount}, QStringLiteral("1.234,50")},
        {Money(22), {QStringLiteral("Aliquota"), 20, ColumnKind::Amount, QStringLiteral("0.00")}, QStringLiteral("22,00")},
        {QDate(2024, 3, 15), {QStringLiteral("Data"), 20, ColumnKind::Date}, QStringLiteral("15/03/2024")},
        {QDate(), {QStringLiteral("Data"), 20, ColumnKind::Date}, QString()},
        {std::int64_t{42}, {QStringLiteral("N."), 20, ColumnKind::Integer}, QStringLiteral("42")},
        {SheetValue{}, {QStringLiteral("Vuoto"), 20}, QString()},
    };
    // The column title is streamed on failure so the failing case can be identified.
    for (const auto &c : cases)
        EXPECT_EQ(listCellText(c.value, c.column), c.expected) << c.column.title.toStdString();
}

// Two columns 90 wide in total fit across a portrait page, so no landscape switch is expected.
TEST(ListPrint, NarrowListStaysPortrait)
{
    ListOptions o;
    o.title = QStringLiteral("Lingue");
    o.columns = {{QStringLiteral("LINGUA"), 60}, {QStringLiteral("CODICE"), 30}};
    const Document doc = listReport(o, {{QStringLiteral("INGLESE"), QStringLiteral("EN")}}).run();
    EXPECT_FALSE(doc.setup.landscape);
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_TRUE(doc.pages[0].text(QStringLiteral("INGLESE")));
}

// Sixty records are enough to need at least two pages, so the checks below cover what repeats on
// every page and what appears only once.
TEST(ListPrint, VatCodeListIsLandscapeWithTitlesOnEveryPageAndFramedCells)
{
    const auto rows = vatCodes(60);
    const Document doc = vatCodeList(rows).run();
    EXPECT_TRUE(doc.setup.landscape);
    EXPECT_DOUBLE_EQ(doc.setup.marginLeft, 10.0);
    ASSERT_GE(doc.pages.size(), 2u);

    // Right edge of the printable area; the last title cell must end exactly here.
    const double right = doc.setup.pageSize().width() - doc.setup.marginRight;
    for (size_t k = 0; k < doc.pages.size(); ++k) {
        SCOPED_TRACE(k + 1);
        const Page &page = doc.pages[k];
        // Comparing presence with k == 0 means the report title must appear on the first page and
        // on no other.
        EXPECT_EQ(page.text(QStringLiteral("Lista Codici IVA")) != nullptr, k == 0);
        EXPECT_TRUE(page.text(QStringLiteral("Pagina %1 di %2").arg(k + 1).arg(doc.pages.size())));

        // The title row: white bold on navy, and the table exactly as wide as the page allows.
        const TextItem *first = page.text(QStringLiteral("CODICEIVA"));
        const TextItem *last = page.text(QStringLiteral("TIPOLISTACF"));
        ASSERT_TRUE(first && last);
        EXPECT_EQ(first->style.fill, QColor(0, 0, 128));
        EXPECT_EQ(first->style.color, QColor(Qt::white));
        EXPECT_TRUE(first->style.font.bold);
        EXPECT_NEAR(first->rect.left(), doc.setup.marginLeft, kEps);
        EXPECT_NEAR(last->rect.right(), right, kEps);

        // Every text below the title row must be framed on all sides, except the page counter.
        for (const auto *t : page.texts())
            if (t->rect.top() > first->rect.bottom() - kEps && !t->text.startsWith(QStringLiteral("Pagina "))) {
                EXPECT_EQ(t->style.frame, Side::All) << t->text.toStdString();
            }
    }

    // A long wording grows its row; the other cells of the row follow it.
    const Page &page = doc.pages[0];
    // Row 2 is the first row that `vatCodes` gives a long wording.
    const TextItem *longText = page.text(rows[2].invoiceText);
    const TextItem *code = page.text(rows[2].code);
    ASSERT_TRUE(longText && code);
    EXPECT_GT(longText->lines.size(), 2);
    // The short code cell in the same row must take the height of the wrapped wording, so the row
    // stays aligned.
    EXPECT_NEAR(code->rect.height(), longText->rect.height(), kEps);
    // Row 0 has rate 22, printed as an amount with two decimals.
    EXPECT_TRUE(page.text(QStringLiteral("22,00")));

    // The export keeps the rates as amounts.
    ASSERT_TRUE(doc.table);
    // The exported table holds one row per record, however many pages the print takes.
    EXPECT_EQ(doc.table->rows.size(), rows.size());
    // Column 3 holds the rate. It must stay a `Money` value of 22 in the table, not the formatted
    // text.
    EXPECT_EQ(doc.table->columns[3].kind, ColumnKind::Amount);
    EXPECT_EQ(std::get<Money>(doc.table->rows[0][3]), Money(22));
}
