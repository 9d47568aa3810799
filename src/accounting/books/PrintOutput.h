#pragma once

#include "reports/PageSpool.h"
#include "reports/Report.h"

#include <QString>
#include <memory>

namespace versatio::reports {
class PdfStream;
}

namespace versatio::accounting {

// Where a print of the books goes: the preview, a PDF file, or (tests) a
// document kept in memory. A print may be made of several reports (the
// sections of the balance), added one after the other; streamed reports flow
// through page by page.
class PrintOutput {
public:
    virtual ~PrintOutput() = default;
    // Lays `report` out and takes its pages. A streamed report may stop with
    // the exception its rows raise (a cancelled print); the output then drops
    // what it had.
    virtual void add(const reports::Report &report) = 0;
    virtual int pageCount() const = 0;
    // Hands the print over: the preview returns when the user closes it, a
    // file is closed. False with the reason in `error` when that failed.
    virtual bool deliver(QString *error = nullptr) = 0;
};

// Keeps the pages in memory, for tests and small prints.
class DocumentOutput : public PrintOutput {
public:
    void add(const reports::Report &report) override;
    int pageCount() const override { return static_cast<int>(m_doc.pages.size()); }
    bool deliver(QString * = nullptr) override { return m_delivered = true; }

    const reports::Document &document() const { return m_doc; }
    bool delivered() const { return m_delivered; }

private:
    reports::Document m_doc;
    bool m_delivered = false;
};

// Writes a PDF page by page; a print that was not delivered leaves no file.
class PdfOutput : public PrintOutput {
public:
    explicit PdfOutput(QString path);
    ~PdfOutput() override;
    void add(const reports::Report &report) override;
    int pageCount() const override;
    bool deliver(QString *error = nullptr) override;

private:
    QString m_path;
    std::unique_ptr<reports::PdfStream> m_pdf;
    bool m_delivered = false;
};

// Spools the pages to disk and shows them in the preview window.
class PreviewOutput : public PrintOutput {
public:
    explicit PreviewOutput(QWidget *parent = nullptr) : m_parent(parent) {}
    void add(const reports::Report &report) override;
    int pageCount() const override { return m_doc.pages ? m_doc.pages->count() : 0; }
    bool deliver(QString *error = nullptr) override;
    const reports::SpooledDocument &spooled() const { return m_doc; }

private:
    QWidget *m_parent;
    reports::SpooledDocument m_doc;
};

// Spools the pages and opens the print dialog ("Stampa Bilancio").
class PrinterOutput : public PrintOutput {
public:
    explicit PrinterOutput(QWidget *parent = nullptr) : m_preview(parent), m_parent(parent) {}
    void add(const reports::Report &report) override { m_preview.add(report); }
    int pageCount() const override { return m_preview.pageCount(); }
    bool deliver(QString *error = nullptr) override;

private:
    PreviewOutput m_preview;
    QWidget *m_parent;
};

} // namespace versatio::accounting
