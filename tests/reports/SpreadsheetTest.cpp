/*
 * Checks the xlsx files written by `SpreadsheetExport::write` by unpacking their XML parts with
 * the external `unzip` tool and parsing them with regular expressions. `cells` maps references to
 * attributes and stored values. `styleOf` and `formatCodeOf` follow a cell's style index through
 * cellXfs to its number format code, and `columnWidth` reads column widths. The fixture skips
 * every test when `unzip` is missing and gives each test its own temporary folder.
 */
#include "reports/Spreadsheet.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

using namespace versatio;
using namespace versatio::reports;

namespace {

// `unzip -p` writes one archive member to standard output; a missing member or a failed run gives
// an empty string.
QString unzipPart(const QString &xlsx, const QString &part)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, part});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

struct Cell {
    QString attributes;
    QString value;
};

// Cells of sheet1.xml by reference ("B4").
std::map<QString, Cell> cells(const QString &sheet)
{
    std::map<QString, Cell> out;
    // Captures the reference, the remaining attributes and an optional `<v>` value. Self-closing
    // or empty cells get an empty value.
    static const QRegularExpression cell(QStringLiteral(R"re(<c r="([A-Z]+\d+)"([^>]*?)(?:/>|>(?:<v>([^<]*)</v>)?</c>))re"));
    for (const auto &m : cell.globalMatch(sheet))
        out[m.captured(1)] = {m.captured(2), m.captured(3)};
    return out;
}

// The number format code of a cell style index, through cellXfs and numFmts.
QString formatCodeOf(const QString &styles, int styleIndex)
{
    // Search starts at cellXfs so that the xf entries listed before it are not counted. The
    // numFmtId of the styleIndex-th xf is then looked up among the custom numFmts. A built-in id
    // with no numFmt entry is returned as the id itself, so "0" comes back for the integer format.
    const int xfsStart = styles.indexOf(QStringLiteral("<cellXfs"));
    static const QRegularExpression xf(QStringLiteral(R"re(<xf [^>]*numFmtId="(\d+)")re"));
    int i = 0;
    QString fmtId;
    for (const auto &m : xf.globalMatch(styles.mid(xfsStart)))
        if (i++ == styleIndex) {
            fmtId = m.captured(1);
            break;
        }
    const QRegularExpression fmt(QStringLiteral(R"re(<numFmt numFmtId="%1" formatCode="([^"]*)")re").arg(fmtId));
    const auto m = fmt.match(styles);
    return m.hasMatch() ? m.captured(1).replace(QStringLiteral("&quot;"), QStringLiteral("\"")) : fmtId;
}

// A cell with no `s` attribute uses style 0.
int styleOf(const Cell &c)
{
    static const QRegularExpression s(QStringLiteral(R"re(s="(\d+)")re"));
    const auto m = s.match(c.attributes);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// Matches a `col` element covering exactly that 1-based column. When there is none, the empty
// capture converts to 0.
double columnWidth(const QString &sheet, int column)
{
    const QRegularExpression col(QStringLiteral(R"re(<col min="%1" max="%1" width="([\d.]+)")re").arg(column));
    return col.match(sheet).captured(1).toDouble();
}

} // namespace

class SpreadsheetExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
            GTEST_SKIP() << "unzip not installed";
    }
    QTemporaryDir dir;
};

TEST_F(SpreadsheetExportTest, AmountsDatesAndIntegersAreNumbersWithTheirFormats)
{
    SheetTable t;
    t.title = QStringLiteral("Elenco fatture");
    t.columns = {{QStringLiteral("Cliente"), ColumnKind::Text},
                 {QStringLiteral("Importo"), ColumnKind::Amount},
                 {QStringLiteral("Data"), ColumnKind::Date},
                 {QStringLiteral("Numero"), ColumnKind::Integer},
                 {QStringLiteral("Aliquota"), ColumnKind::Amount, QStringLiteral("0.00\" %\"")}};
    // The rows cover a long text with an ampersand, a tiny negative amount, a large amount with
    // four decimals, an invalid date, a negative and a zero integer, and an empty value.
    t.rows = {{QStringLiteral("Studio Rossi & Bianchi, traduzioni legali"), Money::parse("1234,5"),
               QDate(2024, 3, 15), std::int64_t{42}, Money(22)},
              {QStringLiteral("Verdi"), Money::parse("-0,0001"), QDate(), std::int64_t{-7}, SheetValue{}},
              {QStringLiteral("Grande"), Money::parse("123456789012,3456"), QDate(1999, 12, 31), std::int64_t{0},
               Money::parse("4")}};
    const QString path = dir.filePath(QStringLiteral("fatture.xlsx"));
    QString error;
    ASSERT_TRUE(SpreadsheetExport::write(t, path, &error)) << error.toStdString();

    const QString sheet = unzipPart(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    const QString styles = unzipPart(path, QStringLiteral("xl/styles.xml"));
    const QString strings = unzipPart(path, QStringLiteral("xl/sharedStrings.xml"));
    ASSERT_FALSE(sheet.isEmpty());
    auto c = cells(sheet);

    // Heading in A1, column titles on row 3, records from row 4; text is shared strings.
    EXPECT_TRUE(c["A1"].attributes.contains(QStringLiteral("t=\"s\"")));
    EXPECT_TRUE(strings.contains(QStringLiteral("Elenco fatture")));
    EXPECT_TRUE(strings.contains(QStringLiteral("Studio Rossi &amp; Bianchi")));
    EXPECT_TRUE(c["B3"].attributes.contains(QStringLiteral("t=\"s\"")));

    struct Expect {
        const char *ref;
        const char *value;
        const char *format;
    };
    // The day count from the base date on this line is the number a date cell must store.
    const int serial = static_cast<int>(QDate(1899, 12, 30).daysTo(QDate(2024, 3, 15)));
    const QByteArray serialText = QByteArray::number(serial);
    for (const Expect &e : {Expect{"B4", "1234.5", "#,##0.00"}, Expect{"B5", "-0.0001", "#,##0.00"},
                            Expect{"B6", "123456789012.3456", "#,##0.00"}, Expect{"C4", serialText.constData(), "dd/mm/yyyy"},
                            Expect{"C6", "36525", "dd/mm/yyyy"}, Expect{"D4", "42", "0"}, Expect{"D5", "-7", "0"},
                            Expect{"E4", "22", "0.00\" %\""}}) {
        SCOPED_TRACE(e.ref);
        const Cell &cell = c[QString::fromLatin1(e.ref)];
        // A cell without a `t` attribute is stored as a number, not as text.
        EXPECT_FALSE(cell.attributes.contains(QStringLiteral("t=\""))) << "stored as text: " << cell.attributes.toStdString();
        EXPECT_EQ(cell.value, QString::fromLatin1(e.value));
        EXPECT_EQ(formatCodeOf(styles, styleOf(cell)), QString::fromLatin1(e.format));
    }
    // An invalid date and an empty value leave the cell without a value.
    EXPECT_TRUE(c["C5"].value.isEmpty());
    EXPECT_TRUE(c["E5"].value.isEmpty());

    // Widths follow the content: the long name is wider than the amounts, which fit "123.456.789.012,35".
    EXPECT_GE(columnWidth(sheet, 1), 41.0);
    EXPECT_GE(columnWidth(sheet, 2), 18.0);
    EXPECT_LT(columnWidth(sheet, 2), columnWidth(sheet, 1));
    EXPECT_GE(columnWidth(sheet, 3), 10.0);
}

TEST_F(SpreadsheetExportTest, ReplacesAnExistingFileAndReportsAnUnwritablePath)
{
    // No title, and a single integer column with one row.
    SheetTable t{QString(), {{QStringLiteral("A"), ColumnKind::Integer}}, {{std::int64_t{1}}}};
    const QString path = dir.filePath(QStringLiteral("x.xlsx"));
    ASSERT_TRUE(SpreadsheetExport::write(t, path));
    t.rows = {{std::int64_t{2}}};
    // The second write replaces the file, so A2 holds 2 rather than the earlier 1.
    ASSERT_TRUE(SpreadsheetExport::write(t, path));
    // Without a heading the titles are on row 1 and the records right under them.
    EXPECT_EQ(cells(unzipPart(path, QStringLiteral("xl/worksheets/sheet1.xml")))["A2"].value, QStringLiteral("2"));

    QString error;
    // Writing into a directory that does not exist must fail and fill in the error text.
    EXPECT_FALSE(SpreadsheetExport::write(t, QStringLiteral("/nonexistent-dir/x.xlsx"), &error));
    EXPECT_FALSE(error.isEmpty());
}
