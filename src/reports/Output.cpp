/*
 * Paints laid-out Pages, placed in millimetres, through a QPainter, scaling each coordinate by
 * dots per millimetre, and uses that painting for images, printers and PDF files. paintPage
 * dispatches on each item's variant alternative. renderPage sizes an image from the paper,
 * printPages paints one page per printer sheet, and PdfStream paints one page per PDF page, each
 * starting a new page only between pages. PdfStream keeps its writer and painter open from
 * construction until finish, and both writePdf overloads feed it through writePdfPages.
 */
#include "reports/Output.h"

#include "reports/TextMetrics.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <cmath>

namespace versatio::reports {
namespace {

QPen toQPen(const Pen &pen, double dpm)
{
    // Never thinner than one device dot. Example: 0.2 mm at 300 dpi gives 0.2 × 11.81 ≈ 2.4 dots,
    // while at 72 dpi it gives 0.57 and becomes 1. FlatCap stops line ends from reaching past the
    // box corners.
    QPen p(pen.color, std::max(1.0, pen.width * dpm), pen.style);
    p.setCapStyle(Qt::FlatCap);
    return p;
}

QRectF scaled(const QRectF &r, double dpm)
{
    return {r.x() * dpm, r.y() * dpm, r.width() * dpm, r.height() * dpm};
}

void paintText(QPainter &p, const TextItem &t, double dpm)
{
    const QRectF box = scaled(t.rect, dpm);
    // The fill goes first so that the text and the frame are drawn over it.
    if (t.style.fill.isValid())
        p.fillRect(box, t.style.fill);

    if (!t.lines.isEmpty()) {
        // Saves the state because the clip, font and pen set below must not leak into later items.
        p.save();
        // Only fixed boxes are clipped; growing boxes were sized by layout to hold every line.
        if (!t.style.grow)
            p.setClipRect(box);
        p.setFont(t.style.font.toQFont());
        p.setPen(t.style.color);
        const double pad = t.style.padding * dpm;
        const QRectF inner = box.adjusted(pad, pad, -pad, -pad);
        const double lineHeight = TextMetrics::lineHeight(t.style.font) * dpm;
        // Example of centring: with an inner height of 20 mm and 3 lines of 4 mm, block is 12 mm
        // and the first line starts 4 mm below the inner top.
        const double block = lineHeight * t.lines.size();
        double top = inner.top();
        if (t.style.align & Qt::AlignVCenter)
            top = inner.top() + (inner.height() - block) / 2;
        else if (t.style.align & Qt::AlignBottom)
            top = inner.bottom() - block;
        // Only the horizontal alignment is kept, since the vertical start is already in top. The
        // lines are wrapped already, so each is drawn as a single line, and with no clipping the
        // overflow of a growing box still shows.
        const int flags = static_cast<int>(t.style.align & Qt::AlignHorizontal_Mask) | Qt::AlignTop
                          | Qt::TextSingleLine | Qt::TextDontClip;
        for (const QString &line : t.lines) {
            p.drawText(QRectF(inner.left(), top, inner.width(), lineHeight), flags, line);
            top += lineHeight;
        }
        p.restore();
    }

    // Drawn after restore(), so the frame pen is set afresh and the frame lies over both the fill
    // and the text.
    if (t.style.frame != Side::None) {
        p.setPen(toQPen(t.style.framePen, dpm));
        if (t.style.frame & Side::Left)
            p.drawLine(box.topLeft(), box.bottomLeft());
        if (t.style.frame & Side::Top)
            p.drawLine(box.topLeft(), box.topRight());
        if (t.style.frame & Side::Right)
            p.drawLine(box.topRight(), box.bottomRight());
        if (t.style.frame & Side::Bottom)
            p.drawLine(box.bottomLeft(), box.bottomRight());
    }
}

void paintImage(QPainter &p, const ImageItem &i, double dpm)
{
    QRectF target = scaled(i.rect, dpm);
    if (i.keepAspect && !i.image.isNull()) {
        // Only the size changes, so the fitted image keeps the box's top-left corner. Example: a
        // 400×200 image in a 50×50 mm box becomes 50×25 mm.
        const QSizeF fitted = QSizeF(i.image.size()).scaled(target.size(), Qt::KeepAspectRatio);
        target.setSize(fitted);
    }
    p.drawImage(target, i.image);
}

} // namespace

void paintPage(QPainter &p, const Page &page, double dpm)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const Item &item : page.items) {
        std::visit(
            [&](const auto &i) {
                using T = std::decay_t<decltype(i)>;
                if constexpr (std::is_same_v<T, TextItem>) {
                    paintText(p, i, dpm);
                } else if constexpr (std::is_same_v<T, LineItem>) {
                    p.setPen(toQPen(i.pen, dpm));
                    // The endpoints are multiplied by dpm in the same way as the rectangles.
                    p.drawLine(i.from * dpm, i.to * dpm);
                } else if constexpr (std::is_same_v<T, RectItem>) {
                    const QRectF r = scaled(i.rect, dpm);
                    if (i.fill.isValid())
                        p.fillRect(r, i.fill);
                    if (i.border) {
                        p.setPen(toQPen(i.pen, dpm));
                        // NoBrush stops drawRect from filling again with whatever brush the
                        // painter has.
                        p.setBrush(Qt::NoBrush);
                        p.drawRect(r);
                    }
                } else {
                    // ImageItem is the only alternative left.
                    paintImage(p, i, dpm);
                }
            },
            item);
    }
    p.restore();
}

QImage renderPage(const Page &page, const PageSetup &setup, double dpi)
{
    const QSizeF mm = setup.pageSize();
    const double dpm = dpi / 25.4;
    // Example: A4 portrait at 96 dpi gives 210 × 3.78 ≈ 794 by 297 × 3.78 ≈ 1123 pixels, and a
    // tiny page still gets at least 1×1.
    QImage img(std::max(1, static_cast<int>(std::lround(mm.width() * dpm))),
               std::max(1, static_cast<int>(std::lround(mm.height() * dpm))), QImage::Format_ARGB32_Premultiplied);
    // Stores the resolution in the image: 96 dpi becomes about 3780 dots per metre.
    const int dotsPerMeter = static_cast<int>(std::lround(dpi / 0.0254));
    img.setDotsPerMeterX(dotsPerMeter);
    img.setDotsPerMeterY(dotsPerMeter);
    // A freshly constructed QImage has undefined contents, so it must be filled before painting.
    img.fill(Qt::white);
    QPainter p(&img);
    paintPage(p, page, dpm);
    return img;
}

QImage renderPage(const Document &doc, int pageIndex, double dpi)
{
    // An index out of range gives a blank page of the document's size.
    if (pageIndex >= 0 && static_cast<size_t>(pageIndex) < doc.pages.size())
        return renderPage(doc.pages[static_cast<size_t>(pageIndex)], doc.setup, dpi);
    return renderPage(Page{}, doc.setup, dpi);
}

namespace {

QPageLayout pageLayoutOf(const PageSetup &setup)
{
    // Zero margins, because the items carry their own positions measured from the sheet corner.
    return QPageLayout(QPageSize(setup.paper, QPageSize::Millimeter),
                       setup.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

} // namespace

void preparePrinter(QPrinter &printer, const PageSetup &setup)
{
    // Full-page mode puts the painter's origin at the sheet corner, which is what paintPage
    // expects.
    printer.setFullPage(true);
    printer.setPageLayout(pageLayoutOf(setup));
}

bool printDocument(const Document &doc, QPrinter &printer)
{
    return printPages(static_cast<int>(doc.pages.size()),
                      [&doc](int i) -> const Page & { return doc.pages[static_cast<size_t>(i)]; }, doc.title, printer);
}

bool printPages(int count, const PageAt &pageAt, const QString &title, QPrinter &printer)
{
    printer.setFullPage(true);
    printer.setDocName(title);
    QPainter p;
    if (!p.begin(&printer))
        return false;
    // A range chosen in the print dialog: pages outside it are skipped.
    const int from = printer.printRange() == QPrinter::PageRange ? printer.fromPage() : 0;
    const int to = printer.printRange() == QPrinter::PageRange ? printer.toPage() : 0;
    const double dpm = printer.resolution() / 25.4;
    bool first = true;
    for (int i = 0; i < count; ++i) {
        const int n = i + 1;
        if (from > 0 && (n < from || n > to))
            continue;
        // A new sheet is started only before the second and later printed pages, so skipped pages
        // never leave a blank sheet.
        if (!first && !printer.newPage())
            return false;
        first = false;
        paintPage(p, pageAt(i), dpm);
    }
    // The result of end() is returned, so a failure while closing the job also shows as false.
    return p.end();
}

struct PdfStream::Impl {
    QPdfWriter writer;
    QPainter painter;
    explicit Impl(const QString &path) : writer(path) {}
};

PdfStream::PdfStream(const QString &path, const PageSetup &setup, const QString &title)
    : d(std::make_unique<Impl>(path)), m_path(path)
{
    // Drawing runs at 1200 dots per inch, so dpm in add() is 1200/25.4 ≈ 47.2.
    d->writer.setResolution(1200);
    d->writer.setTitle(title);
    d->writer.setCreator(QStringLiteral("Versatio"));
    d->writer.setPageLayout(pageLayoutOf(setup));
    // If the painter cannot start on the file, every later add() returns false.
    m_failed = !d->painter.begin(&d->writer);
}

PdfStream::~PdfStream()
{
    // Ends the painter when finish() was never called.
    if (d->painter.isActive())
        d->painter.end();
}

bool PdfStream::add(const Page &page)
{
    if (m_failed)
        return false;
    // The first page is painted on the writer's initial page, and each later page asks for a new
    // one first.
    if (m_pages > 0 && !d->writer.newPage()) {
        m_failed = true;
        return false;
    }
    paintPage(d->painter, page, d->writer.resolution() / 25.4);
    ++m_pages;
    return true;
}

bool PdfStream::finish(QString *error)
{
    // Checked before end(), so a second call to finish() finds the painter inactive and reports
    // failure.
    const bool began = d->painter.isActive();
    if (began)
        d->painter.end();
    // A failure after the painter began gives "Errore nella scrittura", while a painter that never
    // began or a missing file gives "Impossibile scrivere".
    if (m_failed || !began || !QFile::exists(m_path)) {
        if (error)
            *error = m_failed && began ? QStringLiteral("Errore nella scrittura del file %1").arg(m_path)
                                       : QStringLiteral("Impossibile scrivere il file %1").arg(m_path);
        return false;
    }
    return true;
}

namespace {

template <class Pages> bool writePdfPages(const QString &title, const PageSetup &setup, int count, Pages pageAt,
                                          const QString &path, QString *error)
{
    PdfStream pdf(path, setup, title);
    // Stops at the first page that fails, and finish() then turns that failure into the error
    // text.
    for (int i = 0; i < count; ++i)
        if (!pdf.add(pageAt(i)))
            break;
    return pdf.finish(error);
}

} // namespace

bool writePdf(const Document &doc, const QString &path, QString *error)
{
    return writePdfPages(doc.title, doc.setup, static_cast<int>(doc.pages.size()),
                         [&doc](int i) -> const Page & { return doc.pages[static_cast<size_t>(i)]; }, path, error);
}

bool writePdf(const SpooledDocument &doc, const QString &path, QString *error)
{
    // A document without a spool writes zero pages.
    const int count = doc.pages ? doc.pages->count() : 0;
    return writePdfPages(doc.title, doc.setup, count, [&doc](int i) -> const Page & { return doc.pages->page(i); },
                         path, error);
}

bool printSilently(const Document &doc, int copies, QString *error)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        if (error)
            *error = QStringLiteral("Nessuna stampante predefinita.");
        return false;
    }
    QPrinter printer(info, QPrinter::HighResolution);
    preparePrinter(printer, doc.setup);
    // A copy count of zero or below becomes 1.
    printer.setCopyCount(std::max(1, copies));
    // Fails when the printer cannot be opened, and the message names that printer.
    if (!printDocument(doc, printer)) {
        if (error)
            *error = QStringLiteral("Impossibile stampare su %1.").arg(info.printerName());
        return false;
    }
    return true;
}

} // namespace versatio::reports
