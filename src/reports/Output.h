#pragma once

// Laid-out pages painted on any device: screen images, printers, PDF files.

#include "reports/Page.h"

#include <QImage>
#include <QString>

class QPainter;
class QPrinter;

namespace versatio::reports {

// Paints one page with the painter's origin at the sheet's top-left corner;
// `dotsPerMm` converts the page's millimetres to the painter's units.
void paintPage(QPainter &painter, const Page &page, double dotsPerMm);

// The page as an image at `dpi`, on white.
QImage renderPage(const Document &doc, int pageIndex, double dpi);

// Paper, orientation and full-page mode of the printer set from the document.
void preparePrinter(QPrinter &printer, const PageSetup &setup);

// Prints on a printer already chosen and set up (copies, page range).
// Returns false when the printer cannot be opened.
bool printDocument(const Document &doc, QPrinter &printer);

// Writes a PDF file without any dialog.
bool writePdf(const Document &doc, const QString &path, QString *error = nullptr);

// `copies` copies on the default printer, no dialog. False when there is no
// printer or it cannot be opened.
bool printSilently(const Document &doc, int copies, QString *error = nullptr);

} // namespace versatio::reports
