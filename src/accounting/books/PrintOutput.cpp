/*
 * Implements the print destinations: each add lays a report out and passes its pages on, pageCount
 * reports what was gathered, and deliver hands the result over. DocumentOutput keeps pages in
 * memory, PdfOutput streams them into a file it removes unless delivered, PreviewOutput spools
 * them for a modal preview, and PrinterOutput reuses an inner PreviewOutput's spool for the print
 * dialog.
 */
#include "accounting/books/PrintOutput.h"

#include "reports/Output.h"
#include "reports/PreviewWindow.h"

#include <QFile>
#include <QPrintDialog>
#include <QPrinter>

namespace versatio::accounting {

void DocumentOutput::add(const reports::Report &report)
{
    // Title and page setup come from the first report that adds pages; later sections only append.
    if (m_doc.pages.empty()) {
        m_doc.title = report.title();
        m_doc.setup = report.pageSetup();
    }
    // Pages are gathered locally and appended only after run returns, so a report that throws
    // partway leaves the document as it was.
    std::vector<reports::Page> pages;
    report.run([&pages](reports::Page &&p) { pages.push_back(std::move(p)); });
    for (auto &p : pages)
        m_doc.pages.push_back(std::move(p));
}

PdfOutput::PdfOutput(QString path) : m_path(std::move(path)) {}

PdfOutput::~PdfOutput()
{
    // An undelivered stream is finished first, so the file is closed before it is removed.
    if (!m_delivered && m_pdf) {
        m_pdf->finish();
        QFile::remove(m_path);
    }
}

void PdfOutput::add(const reports::Report &report)
{
    if (!m_pdf)
        m_pdf = std::make_unique<reports::PdfStream>(m_path, report.pageSetup(), report.title());
    report.run([this](reports::Page &&p) { m_pdf->add(p); });
}

int PdfOutput::pageCount() const
{
    return m_pdf ? m_pdf->pages() : 0;
}

bool PdfOutput::deliver(QString *error)
{
    if (!m_pdf) {
        if (error)
            *error = QStringLiteral("Nessuna pagina da scrivere in %1").arg(m_path);
        return false;
    }
    // The flag is set before finishing, so the destructor keeps the file whatever finish returns.
    m_delivered = true;
    return m_pdf->finish(error);
}

void PreviewOutput::add(const reports::Report &report)
{
    if (!m_doc.pages) {
        m_doc.title = report.title();
        m_doc.setup = report.pageSetup();
        m_doc.pages = std::make_shared<reports::PageSpool>();
    }
    report.run([this](reports::Page &&p) { m_doc.pages->append(p); });
}

bool PreviewOutput::deliver(QString *error)
{
    if (!m_doc.pages || !m_doc.pages->isValid()) {
        if (error)
            *error = QStringLiteral("Impossibile preparare l'anteprima di stampa.");
        return false;
    }
    reports::PreviewWindow preview(m_doc, m_parent);
    preview.setWindowState(preview.windowState() | Qt::WindowMaximized);
    preview.exec();
    return true;
}

bool PrinterOutput::deliver(QString *error)
{
    const reports::SpooledDocument &doc = m_preview.spooled();
    if (!doc.pages || !doc.pages->isValid()) {
        if (error)
            *error = QStringLiteral("Impossibile preparare la stampa.");
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    reports::preparePrinter(printer, doc.setup);
    QPrintDialog dialog(&printer, m_parent);
    dialog.setWindowTitle(QStringLiteral("Stampa"));
    // An empty spool still offers the range 1 to 1.
    dialog.setMinMax(1, std::max(1, doc.pages->count()));
    // Cancelling the dialog prints nothing but counts as success, not as an error.
    if (dialog.exec() != QDialog::Accepted)
        return true;
    if (!reports::printPages(doc.pages->count(), [&doc](int i) -> const reports::Page & { return doc.pages->page(i); },
                             doc.title, printer)) {
        if (error)
            *error = QStringLiteral("Impossibile stampare il documento.");
        return false;
    }
    return true;
}

} // namespace versatio::accounting
