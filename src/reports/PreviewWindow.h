#pragma once

// The print preview: one page at a time, zoom, page navigation, find, page
// setup, print with the printer dialog, save as PDF and, for lists, export to
// a spreadsheet. exec() returns when the user closes it.

#include "reports/PageSpool.h"
#include "reports/Report.h"

#include <QDialog>

#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QScrollArea;
class QSpinBox;

namespace versatio::reports {

class PageView;

class PreviewWindow : public QDialog {
    Q_OBJECT
public:
    // From a print: a page setup change lays it out again.
    explicit PreviewWindow(Report report, QWidget *parent = nullptr);
    // From pages already laid out: a page setup change only affects printing.
    explicit PreviewWindow(Document doc, QWidget *parent = nullptr);
    // From pages spooled to disk (long prints): only the page shown is read.
    explicit PreviewWindow(SpooledDocument doc, QWidget *parent = nullptr);
    ~PreviewWindow() override;

    // Title and page setup always; the pages only when they are in memory.
    const Document &document() const { return m_doc; }
    int pageCount() const;
    // Page `index` (0-based) whether in memory or spooled.
    const Page &page(int index) const;
    int currentPage() const { return m_page; } // 0-based
    double zoom() const { return m_zoom; }     // 1.0 = 100 %

    void goToPage(int index);
    void nextPage() { goToPage(m_page + 1); }
    void previousPage() { goToPage(m_page - 1); }
    void firstPage() { goToPage(0); }
    void lastPage() { goToPage(pageCount() - 1); }

    void setZoom(double zoom);
    void zoomIn();
    void zoomOut();
    void fitWidth();
    void fitPage();

    // Looks for `text` after the last match (wrapping round); shows its page
    // and marks it. False when no page holds it.
    bool find(const QString &text);

    void applyPageSetup(const PageSetup &setup);
    // With the printer dialog; false when cancelled.
    bool print();
    // Asks for the file when `path` is empty.
    bool saveAsPdf(QString path = {});
    bool exportSpreadsheet(QString path = {});
    void pageSetup();

    QAction *action(const QString &objectName) const;

private:
    void build();
    void refresh();
    QString askSaveFile(const QString &filter, const QString &suffix);

    std::optional<Report> m_report;
    Document m_doc;
    std::shared_ptr<PageSpool> m_spool;
    int m_page = 0;
    double m_zoom = 1.0;
    QString m_findText;
    int m_findPage = 0;
    int m_findItem = -1;
    QRectF m_mark;

    PageView *m_view = nullptr;
    QScrollArea *m_scroll = nullptr;
    QSpinBox *m_pageSpin = nullptr;
    QLabel *m_pageLabel = nullptr;
    QLabel *m_zoomLabel = nullptr;
    QLineEdit *m_findEdit = nullptr;
    QLabel *m_status = nullptr;
};

} // namespace versatio::reports
