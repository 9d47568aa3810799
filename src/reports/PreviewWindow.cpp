/*
 * Implements the print preview dialog and PageView, the widget that renders a single page.
 * PageView renders a page to an image at the chosen zoom and paints it inside a border,
 * highlighting the current find match. PreviewWindow takes its pages from a report it can run
 * again, from a finished document, or from a shared spool. page() and pageCount() hide which of
 * these is in use. build() creates the toolbar actions and names each one, so refresh() can look
 * them up. Navigation, zoom, find and page setup all update state and then call refresh(), which
 * redraws the page and brings the controls in line with it.
 */
#include "reports/PreviewWindow.h"

#include "reports/Output.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace versatio::reports {

// Draws the current page at the zoom, with the last match marked.
class PageView : public QWidget {
public:
    explicit PageView(QWidget *parent) : QWidget(parent) { setAutoFillBackground(false); }

    // Rendering DPI is the zoom times the screen's logical DPI. At zoom 1.0 and 96 dpi, m_dpm is
    // 96/25.4, about 3.78 px per mm, which paintEvent uses to place the mark. The fixed size adds
    // kBorder on each side.
    void show(const Page &page, const PageSetup &setup, double zoom, const QRectF &mark)
    {
        const double dpi = zoom * logicalDpiX();
        m_image = renderPage(page, setup, dpi);
        m_mark = mark;
        m_dpm = dpi / 25.4;
        setFixedSize(m_image.size() + QSize(2 * kBorder, 2 * kBorder));
        update();
    }

    const QImage &image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Dark));
        p.drawImage(kBorder, kBorder, m_image);
        // The mark is in page millimetres; it is scaled by m_dpm and shifted by the border. A null
        // rectangle means there is no match to show.
        if (!m_mark.isNull()) {
            const QRectF r(kBorder + m_mark.x() * m_dpm, kBorder + m_mark.y() * m_dpm, m_mark.width() * m_dpm,
                           m_mark.height() * m_dpm);
            p.fillRect(r, QColor(255, 230, 0, 90));
            p.setPen(QPen(QColor(230, 120, 0), 2));
            p.drawRect(r);
        }
    }

private:
    static constexpr int kBorder = 12;
    QImage m_image;
    QRectF m_mark;
    double m_dpm = 1.0;
};

namespace {
// Zoom goes from 25% to 400%. Each step multiplies or divides by 1.25, so 1.0 becomes 1.25 and
// then 1.5625.
constexpr double kMinZoom = 0.25;
constexpr double kMaxZoom = 4.0;
constexpr double kZoomStep = 1.25;
} // namespace

// m_report is declared before m_doc, so it is already set when m_report->run() fills m_doc.
PreviewWindow::PreviewWindow(Report report, QWidget *parent)
    : QDialog(parent), m_report(std::move(report)), m_doc(m_report->run())
{
    build();
}

PreviewWindow::PreviewWindow(Document doc, QWidget *parent) : QDialog(parent), m_doc(std::move(doc))
{
    build();
}

// m_doc.pages stays empty; all page access goes through the shared spool.
PreviewWindow::PreviewWindow(SpooledDocument doc, QWidget *parent) : QDialog(parent), m_spool(std::move(doc.pages))
{
    m_doc.title = doc.title;
    m_doc.setup = doc.setup;
    build();
}

PreviewWindow::~PreviewWindow() = default;

int PreviewWindow::pageCount() const
{
    // When a spool is present, its pages take precedence over m_doc.pages.
    return m_spool ? m_spool->count() : static_cast<int>(m_doc.pages.size());
}

const Page &PreviewWindow::page(int index) const
{
    // In-memory pages are indexed without a check, while the spool throws std::out_of_range, so
    // callers must pass an index below pageCount().
    return m_spool ? m_spool->page(index) : m_doc.pages[static_cast<size_t>(index)];
}

void PreviewWindow::build()
{
    setWindowTitle(m_doc.title.isEmpty() ? tr("Anteprima di stampa")
                                         : tr("Anteprima di stampa - %1").arg(m_doc.title));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    resize(900, 1000);

    auto *bar = new QToolBar(this);
    // Registers an action under an object name that action() and refresh() use to find it later.
    // An empty key sequence leaves the action without a shortcut.
    auto add = [&](const QString &name, const QString &text, const QKeySequence &key, auto slot) {
        QAction *a = bar->addAction(text);
        a->setObjectName(name);
        if (!key.isEmpty())
            a->setShortcut(key);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };

    add(QStringLiteral("print"), tr("Stampa"), QKeySequence::Print, [this] { print(); });
    add(QStringLiteral("savePdf"), tr("Salva PDF"), QKeySequence::Save, [this] { saveAsPdf(); });
    QAction *xlsx = add(QStringLiteral("exportXlsx"), tr("Esporta Excel"), {}, [this] { exportSpreadsheet(); });
    // The spreadsheet export is shown only when the document carries a table.
    xlsx->setVisible(m_doc.table.has_value());
    add(QStringLiteral("pageSetup"), tr("Imposta pagina"), {}, [this] { pageSetup(); });
    bar->addSeparator();
    // Navigation shows icons (the caption becomes the tooltip) to keep the bar short.
    add(QStringLiteral("firstPage"), tr("Prima pagina"), QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { firstPage(); })
        ->setIcon(style()->standardIcon(QStyle::SP_MediaSkipBackward));
    add(QStringLiteral("previousPage"), tr("Pagina precedente"), QKeySequence(Qt::Key_PageUp), [this] { previousPage(); })
        ->setIcon(style()->standardIcon(QStyle::SP_MediaSeekBackward));
    // The spin box counts pages from 1, while m_page counts from 0.
    m_pageSpin = new QSpinBox(bar);
    m_pageSpin->setObjectName(QStringLiteral("pageNumber"));
    bar->addWidget(m_pageSpin);
    m_pageLabel = new QLabel(bar);
    bar->addWidget(m_pageLabel);
    add(QStringLiteral("nextPage"), tr("Pagina successiva"), QKeySequence(Qt::Key_PageDown), [this] { nextPage(); })
        ->setIcon(style()->standardIcon(QStyle::SP_MediaSeekForward));
    add(QStringLiteral("lastPage"), tr("Ultima pagina"), QKeySequence(Qt::CTRL | Qt::Key_End), [this] { lastPage(); })
        ->setIcon(style()->standardIcon(QStyle::SP_MediaSkipForward));
    bar->addSeparator();
    add(QStringLiteral("zoomOut"), tr("Zoom -"), QKeySequence::ZoomOut, [this] { zoomOut(); });
    m_zoomLabel = new QLabel(bar);
    bar->addWidget(m_zoomLabel);
    add(QStringLiteral("zoomIn"), tr("Zoom +"), QKeySequence::ZoomIn, [this] { zoomIn(); });
    add(QStringLiteral("fitWidth"), tr("Larghezza pagina"), {}, [this] { fitWidth(); });
    add(QStringLiteral("fitPage"), tr("Pagina intera"), {}, [this] { fitPage(); });
    bar->addSeparator();
    m_findEdit = new QLineEdit(bar);
    m_findEdit->setObjectName(QStringLiteral("findText"));
    m_findEdit->setPlaceholderText(tr("Trova..."));
    m_findEdit->setMaximumWidth(160);
    bar->addWidget(m_findEdit);
    add(QStringLiteral("find"), tr("Trova"), QKeySequence::Find, [this] { find(m_findEdit->text()); });
    connect(m_findEdit, &QLineEdit::returnPressed, this, [this] { find(m_findEdit->text()); });
    bar->addSeparator();
    add(QStringLiteral("close"), tr("Chiudi"), QKeySequence(Qt::Key_Escape), [this] { close(); });

    m_view = new PageView(this);
    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setWidget(m_view);
    m_status = new QLabel(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_scroll, 1);
    layout->addWidget(m_status);

    // Converts to a 0-based index. Skipping the current page avoids redrawing it when the value
    // already matches.
    connect(m_pageSpin, qOverload<int>(&QSpinBox::valueChanged), this, [this](int n) {
        if (n - 1 != m_page)
            goToPage(n - 1);
    });
    // This must run after every widget and action exists, because refresh() dereferences them all.
    refresh();
}

QAction *PreviewWindow::action(const QString &objectName) const
{
    return findChild<QAction *>(objectName);
}

void PreviewWindow::refresh()
{
    // Keeps m_page in range after the page count changes; with no pages it becomes 0.
    m_page = std::clamp(m_page, 0, std::max(0, pageCount() - 1));
    // The static empty page is shown when there are no pages to display.
    static const Page blank;
    // The mark is drawn only on the page where the last match was found.
    m_view->show(pageCount() > 0 ? page(m_page) : blank, m_doc.setup, m_zoom,
                 m_findPage == m_page ? m_mark : QRectF());
    {
        // Blocks signals so that setting the range and value does not trigger valueChanged and,
        // through it, goToPage().
        const QSignalBlocker block(m_pageSpin);
        m_pageSpin->setRange(1, std::max(1, pageCount()));
        m_pageSpin->setValue(m_page + 1);
    }
    m_pageLabel->setText(tr(" di %1 ").arg(pageCount()));
    // Example: a zoom of 1.5625 shows as " 156% ".
    m_zoomLabel->setText(QStringLiteral(" %1% ").arg(std::lround(m_zoom * 100)));
    action(QStringLiteral("previousPage"))->setEnabled(m_page > 0);
    action(QStringLiteral("firstPage"))->setEnabled(m_page > 0);
    action(QStringLiteral("nextPage"))->setEnabled(m_page + 1 < pageCount());
    action(QStringLiteral("lastPage"))->setEnabled(m_page + 1 < pageCount());
    // setZoom() clamps to the exact limits, so reaching a limit disables the matching button.
    action(QStringLiteral("zoomIn"))->setEnabled(m_zoom < kMaxZoom);
    action(QStringLiteral("zoomOut"))->setEnabled(m_zoom > kMinZoom);
}

void PreviewWindow::goToPage(int index)
{
    // Requests for the current page do nothing, so the page is not redrawn and the scroll position
    // is kept.
    if (index < 0 || index >= pageCount() || index == m_page)
        return;
    m_page = index;
    refresh();
    // Each newly shown page starts scrolled to its top.
    m_scroll->verticalScrollBar()->setValue(0);
}

void PreviewWindow::setZoom(double zoom)
{
    m_zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    refresh();
}

void PreviewWindow::zoomIn()
{
    setZoom(m_zoom * kZoomStep);
}

void PreviewWindow::zoomOut()
{
    setZoom(m_zoom / kZoomStep);
}

void PreviewWindow::fitWidth()
{
    // Page width in screen pixels at 100%. Example: 210 mm at 96 dpi is about 793.7 px, and an 830
    // px viewport gives (830-30)/793.7 ≈ 1.008.
    const double pagePx = m_doc.setup.pageSize().width() / 25.4 * logicalDpiX();
    setZoom((m_scroll->viewport()->width() - 30) / pagePx);
}

void PreviewWindow::fitPage()
{
    const QSizeF mm = m_doc.setup.pageSize();
    // Takes the smaller of the width and height ratios so the whole page fits. Width uses the X
    // DPI and height uses the Y DPI.
    const double w = (m_scroll->viewport()->width() - 30) / (mm.width() / 25.4 * logicalDpiX());
    const double h = (m_scroll->viewport()->height() - 30) / (mm.height() / 25.4 * logicalDpiY());
    setZoom(std::min(w, h));
}

bool PreviewWindow::find(const QString &text)
{
    if (text.isEmpty() || pageCount() == 0)
        return false;
    // New text starts the search from the current page before its first item. Repeating the same
    // text continues after the previous match.
    if (text != m_findText) {
        m_findText = text;
        m_findPage = m_page;
        m_findItem = -1;
    }
    // Every page once, starting just after the last match, then the start of that page again.
    for (int step = 0; step <= pageCount(); ++step) {
        const int page = (m_findPage + step) % pageCount();
        // With a spool, each visited page is read back from disk.
        const auto texts = this->page(page).texts();
        const int from = step == 0 ? m_findItem + 1 : 0;
        for (int i = from; i < static_cast<int>(texts.size()); ++i) {
            // Unlike Page::textsContaining, this match ignores case.
            if (texts[static_cast<size_t>(i)]->text.contains(text, Qt::CaseInsensitive)) {
                m_findPage = page;
                m_findItem = i;
                m_mark = texts[static_cast<size_t>(i)]->rect;
                m_status->clear();
                m_page = page;
                refresh();
                // Converts the mark's centre from millimetres to pixels at the current zoom, so
                // the match scrolls into view.
                const double dpm = m_zoom * logicalDpiY() / 25.4;
                m_scroll->ensureVisible(static_cast<int>(m_mark.center().x() * dpm),
                                        static_cast<int>(m_mark.center().y() * dpm), 50, 80);
                return true;
            }
        }
    }
    // Resetting m_findItem makes the next search start again from the beginning of m_findPage.
    m_status->setText(tr("Testo \"%1\" non trovato.").arg(text));
    m_findItem = -1;
    return false;
}

void PreviewWindow::applyPageSetup(const PageSetup &setup)
{
    // For a report, the pages are laid out again and m_doc is replaced as a whole. Otherwise only
    // the stored setup changes, which affects printing and PDF but not the pages shown.
    m_doc.setup = setup;
    if (m_report) {
        m_report->setPageSetup(setup);
        m_doc = m_report->run();
    }
    // The old match rectangle may no longer fit the new layout, so it is cleared.
    m_mark = {};
    m_findItem = -1;
    refresh();
}

void PreviewWindow::pageSetup()
{
    QPrinter printer(QPrinter::HighResolution);
    const PageSetup &s = m_doc.setup;
    // Loads the current paper size, orientation and margins in millimetres into the printer so the
    // dialog opens with them.
    printer.setPageLayout(QPageLayout(QPageSize(s.paper, QPageSize::Millimeter),
                                      s.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF(s.marginLeft, s.marginTop, s.marginRight, s.marginBottom),
                                      QPageLayout::Millimeter));
    QPageSetupDialog dialog(&printer, this);
    dialog.setWindowTitle(tr("Imposta pagina"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QPageLayout layout = printer.pageLayout();
    PageSetup next = s;
    next.paper = layout.pageSize().size(QPageSize::Millimeter);
    next.landscape = layout.orientation() == QPageLayout::Landscape;
    const QMarginsF m = layout.margins(QPageLayout::Millimeter);
    next = next.withMargins(m.left(), m.top(), m.right(), m.bottom());
    applyPageSetup(next);
}

bool PreviewWindow::print()
{
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer, m_doc.setup);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(tr("Stampa"));
    // The dialog's page range runs from 1 to the page count, and is never less than 1.
    dialog.setMinMax(1, std::max(1, pageCount()));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Pages are requested through a callback one at a time, so a spool does not have to be loaded
    // all at once.
    if (!printPages(pageCount(), [this](int i) -> const Page & { return page(i); }, m_doc.title, printer)) {
        QMessageBox::warning(this, tr("Attenzione"), tr("Impossibile stampare il documento."));
        return false;
    }
    return true;
}

QString PreviewWindow::askSaveFile(const QString &filter, const QString &suffix)
{
    QString name = m_doc.title.isEmpty() ? tr("Stampa") : m_doc.title;
    // Replaces characters that are invalid in file names on common systems with underscores.
    name.replace(QRegularExpression(QStringLiteral(R"([\\/:*?"<>|])")), QStringLiteral("_"));
    QString path = QFileDialog::getSaveFileName(this, tr("Salva con nome"), QDir::home().filePath(name + suffix), filter);
    // Adds the suffix when it is missing, checking without regard to case. Example: "Bilancio"
    // becomes "Bilancio.pdf", while "a.PDF" is left as it is.
    if (!path.isEmpty() && !path.endsWith(suffix, Qt::CaseInsensitive))
        path += suffix;
    return path;
}

bool PreviewWindow::saveAsPdf(QString path)
{
    if (path.isEmpty())
        path = askSaveFile(tr("File PDF (*.pdf)"), QStringLiteral(".pdf"));
    if (path.isEmpty())
        return false;
    QString error;
    // The spooled case wraps the same shared spool, with the current title and setup, in a
    // SpooledDocument.
    const bool written = m_spool ? writePdf(SpooledDocument{m_doc.title, m_doc.setup, m_spool}, path, &error)
                                 : writePdf(m_doc, path, &error);
    if (!written) {
        QMessageBox::warning(this, tr("Attenzione"), error);
        return false;
    }
    return true;
}

bool PreviewWindow::exportSpreadsheet(QString path)
{
    // Without a table this returns false before any file dialog is shown.
    if (!m_doc.table)
        return false;
    if (path.isEmpty())
        path = askSaveFile(SpreadsheetExport::fileFilter(), QStringLiteral(".xlsx"));
    if (path.isEmpty())
        return false;
    QString error;
    if (!SpreadsheetExport::write(*m_doc.table, path, &error)) {
        QMessageBox::warning(this, tr("Attenzione"), error);
        return false;
    }
    return true;
}

} // namespace versatio::reports
