/*
 * Tests the output paths of a laid-out `Document`. `writePdf` must write every page without a
 * dialog, or fail with a message. `printDocument` must honour a page range set on a `QPrinter`.
 * `renderPage` must put fills, frames and text at the expected pixels, and `printSilently` must
 * fail with a message when there is no default printer. Two helpers inspect the PDFs:
 * `pdfPageCount` counts page objects in the raw bytes, and `pdfText` uses the external `pdftotext`
 * tool. Text checks are skipped when `pdftotext` returns nothing.
 */
#include "Samples.h"

#include "reports/Output.h"

#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace versatio;
using namespace versatio::reports;
using namespace versatio::reports::samples;

namespace {

// Counts raw matches in the file bytes read as Latin-1. The negative lookahead excludes the
// "/Pages" tree node, so only leaf pages are counted. Returns -1 if the file cannot be opened.
int pdfPageCount(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray data = f.readAll();
    static const QRegularExpression page(QStringLiteral(R"(/Type\s*/Page(?!s))"));
    return static_cast<int>(QString::fromLatin1(data).count(page));
}

// Returns an empty string when `pdftotext` is not on the path, and callers read empty text as
// "skip the text checks". `-layout` keeps line layout, and "-" sends the text to standard output.
// The process is given up to 30 s.
QString pdfText(const QString &path)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        return {};
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

TEST(ReportOutput, PdfIsWrittenWithoutDialogWithEveryPage)
{
    QTemporaryDir dir;
    // A 70-line invoice spans several pages, so the page count and "PAGINA 1/n" are meaningful.
    const Document doc = invoiceReport(invoice(70)).run();
    const QString path = dir.filePath(QStringLiteral("Fattura_2024_12_15-03-2024_Rossi.pdf"));
    QString error;
    ASSERT_TRUE(writePdf(doc, path, &error)) << error.toStdString();

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Every PDF starts with the "%PDF-" header.
    EXPECT_TRUE(f.read(5).startsWith("%PDF-"));
    EXPECT_EQ(pdfPageCount(path), static_cast<int>(doc.pages.size()));

    const QString text = pdfText(path);
    if (text.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) not installed: text of the PDF not checked";
    // The header prints "PAGINA page/pages". "terminologica" occurs only in the long descriptions
    // of lines with i % 4 == 1, so finding it shows that wrapped text reached the PDF.
    EXPECT_TRUE(text.contains(QStringLiteral("PAGINA 1/%1").arg(doc.pages.size())));
    EXPECT_TRUE(text.contains(QStringLiteral("TOTALE FATTURA")));
    EXPECT_TRUE(text.contains(QStringLiteral("terminologica")));
}

TEST(ReportOutput, PdfToAnUnwritablePlaceFailsWithAMessage)
{
    const Document doc = invoiceReport(invoice(1)).run();
    QString error;
    // The directory does not exist, so the write must return false and fill in the error text.
    EXPECT_FALSE(writePdf(doc, QStringLiteral("/nonexistent-dir/out.pdf"), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(ReportOutput, PrinterGetsThePagesOfTheChosenRange)
{
    QTemporaryDir dir;
    // 200 journal rows give at least four pages, so the range 2 to 3 lies inside the document.
    const Document doc = journalReport(journalRows(200)).run();
    ASSERT_GE(doc.pages.size(), 4u);
    const QString path = dir.filePath(QStringLiteral("range.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    // The document's page setup is applied before the range is set on the printer.
    preparePrinter(printer, doc.setup);
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 3);
    ASSERT_TRUE(printDocument(doc, printer));
    // Only the two pages of the range are printed. The "Pag. n / 2024" headers show which pages
    // they are, and page 1 must be absent.
    EXPECT_EQ(pdfPageCount(path), 2);

    const QString text = pdfText(path);
    if (!text.isEmpty()) {
        EXPECT_FALSE(text.contains(QStringLiteral("Pag. 1 / 2024")));
        EXPECT_TRUE(text.contains(QStringLiteral("Pag. 2 / 2024")));
        EXPECT_TRUE(text.contains(QStringLiteral("Pag. 3 / 2024")));
    }
}

TEST(ReportOutput, PaintingPutsFillsFramesAndTextWhereTheLayoutSays)
{
    // Margins of 10 shift band coordinates, so a band point (10, 10) lands at 20 mm on the page.
    Report r(PageSetup::a4().withMargins(10));
    r.pageHeader([](Band &b) {
        b.text(10, 10, 60, 10, QStringLiteral("Lista Codici IVA"),
               TextStyle{}.bold().filled(QColor(0, 0, 128)).colored(Qt::white).framed());
        b.image(QRectF(100, 10, 20, 20), QStringLiteral("/nonexistent/firma.png"));
        b.fillRect(QRectF(100, 40, 30, 10), QColor(0, 160, 0));
    });
    const Document doc = r.run();
    // `px` converts millimetres to pixels at 25.4 mm per inch; at 150 dpi, 21 mm gives pixel 124.
    const double dpi = 150;
    const QImage img = renderPage(doc, 0, dpi);
    auto px = [&](double xMm, double yMm) {
        return img.pixelColor(static_cast<int>(xMm * dpi / 25.4), static_cast<int>(yMm * dpi / 25.4));
    };
    // Band coordinates start at the margins (10 mm).
    EXPECT_EQ(px(21, 21), QColor(0, 0, 128));    // filled box, left of its text
    EXPECT_EQ(px(125, 55), QColor(0, 160, 0));   // fill only
    // The image rectangle spans 110 to 130 by 20 to 40 on the page; the file is missing, so the
    // area stays white.
    EXPECT_EQ(px(125, 35), QColor(Qt::white));   // the missing image left nothing
    EXPECT_EQ(px(150, 150), QColor(Qt::white));  // empty page

    // Samples the box every 0.2 mm and counts light pixels. More than five shows that white text
    // was painted over the navy fill.
    int whiteInBox = 0; // the white text inside the navy box
    for (double y = 21; y < 25; y += 0.2)
        for (double x = 21; x < 79; x += 0.2)
            whiteInBox += px(x, y).lightness() > 200;
    EXPECT_GT(whiteInBox, 5);
}

TEST(ReportOutput, SilentPrintWithoutAPrinterFailsCleanly)
{
    // Skips when a default printer exists, so that a test never sends a job to a real printer.
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "a default printer exists here; nothing is sent to it from a test";
    QString error;
    // Without a printer the call must return false and explain why in the error text.
    EXPECT_FALSE(printSilently(invoiceReport(invoice(1)).run(), 2, &error));
    EXPECT_FALSE(error.isEmpty());
}
