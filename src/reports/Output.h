#pragma once

// Laid-out pages painted on any device: screen images, printers, PDF files.

#include "reports/Page.h"
#include "reports/PageSpool.h"

#include <QImage>
#include <QString>

#include <functional>
#include <memory>

class QPainter;
class QPrinter;

namespace versatio::reports {

// Paints one page with the painter's origin at the sheet's top-left corner;
// `dotsPerMm` converts the page's millimetres to the painter's units.
void paintPage(QPainter &painter, const Page &page, double dotsPerMm);

// The page as an image at `dpi`, on white.
QImage renderPage(const Document &doc, int pageIndex, double dpi);
QImage renderPage(const Page &page, const PageSetup &setup, double dpi);

// Page `index` (0-based) of a print, from memory or from a spool.
using PageAt = std::function<const Page &(int index)>;

// Paper, orientation and full-page mode of the printer set from the document.
void preparePrinter(QPrinter &printer, const PageSetup &setup);

// Prints on a printer already chosen and set up (copies, page range).
// Returns false when the printer cannot be opened.
bool printDocument(const Document &doc, QPrinter &printer);

// The same for `count` pages read one at a time.
bool printPages(int count, const PageAt &pageAt, const QString &title, QPrinter &printer);

// Writes a PDF file without any dialog.
bool writePdf(const Document &doc, const QString &path, QString *error = nullptr);
bool writePdf(const SpooledDocument &doc, const QString &path, QString *error = nullptr);

// A PDF written page by page as a streamed print lays them out, so that a
// print of thousands of pages never sits in memory:
//     PdfStream pdf(path, report.pageSetup(), report.title());
//     report.run([&](Page &&p) { pdf.add(p); });
//     pdf.finish(&error);
class PdfStream {
public:
    PdfStream(const QString &path, const PageSetup &setup, const QString &title);
    ~PdfStream();
    PdfStream(const PdfStream &) = delete;
    PdfStream &operator=(const PdfStream &) = delete;

    // False once writing failed (the rest is ignored).
    bool add(const Page &page);
    int pages() const { return m_pages; }
    // Closes the file; false with the reason when it could not be written.
    bool finish(QString *error = nullptr);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    QString m_path;
    int m_pages = 0;
    bool m_failed = false;
};

// `copies` copies on the default printer, no dialog. False when there is no
// printer or it cannot be opened.
bool printSilently(const Document &doc, int copies, QString *error = nullptr);

} // namespace versatio::reports
