#pragma once

// A print is a Report: bands described by lambdas over row indexes. run()
// lays them out into pages, twice, so that every band knows the total number
// of pages. Coordinates inside a band are millimetres from the band's
// top-left corner; a band is as wide as the printable area.
//
//     Report r(PageSetup::a4().withMargins(10), "Elenco");
//     const SumId amount = r.sum([&](int i) { return rows[i].amount; });
//     r.pageHeader([](Band &b) {
//         b.text(0, 0, 120, 6, "ELENCO", TextStyle{}.bold().size(12));
//         b.text(120, 0, 70, 6, QString("Pag. %1 / %2").arg(b.ctx().number).arg(b.ctx().pages), TextStyle{}.right());
//     });
//     r.detail(rows.size(), [&](Band &b, int i) {
//         b.text(0, 0, 150, 5, rows[i].description);   // wraps and grows the band
//         b.text(150, 0, 40, 5, formatAmount(rows[i].amount), TextStyle{}.right());
//     });
//     r.pageFooter([=](Band &b) { b.text(150, 0, 40, 5, formatAmount(b.ctx().running(amount)), TextStyle{}.right()); });
//     Document doc = r.run();
//
// Band functions may be called more than once for the same band (measuring,
// the second pass): they must only draw, never change outside state.
//
// Long prints (a year's journal) stream: the rows come one at a time from a
// database cursor (streamedDetail) and the pages go one at a time to a sink
// (run(sink)): a PDF being written or a spool file behind the preview. Such a
// print is laid out in one pass, so it cannot print "page n of total".

#include "reports/Page.h"

#include "core/Money.h"

#include <functional>
#include <initializer_list>

namespace versatio::reports {

struct SumId {
    int index = -1;
};

// What a band knows of the page it lands on.
struct PageContext {
    int page = 0;   // 1-based position of the page in this print
    int pages = 0;  // total pages; 0 while the first pass is counting them
    int number = 0; // the page number to print: page + first page number - 1
    int row = -1;   // the row of a detail or group band; -1 elsewhere

    bool isFirst() const { return page == 1; }
    // Only in the final pass: the first pass cannot know yet.
    bool isLast() const { return pages > 0 && page == pages; }

    // Sums of the detail rows placed so far (a detail band sees its own row).
    Money pageSum(SumId id) const { return at(pageSums, id); }
    Money carried(SumId id) const { return at(carriedSums, id); } // rows on earlier pages
    Money running(SumId id) const { return carried(id) + pageSum(id); }
    // Rows of the current group at `level` (0 = outermost group).
    Money groupSum(SumId id, int level = 0) const;

    // Vertical positions on this page in mm below the top margin (the origin
    // of an overlay band): the body area between the headers and the page
    // footer, and where the last band so far ended.
    double bodyTop = 0.0;
    double bodyBottom = 0.0;
    double contentBottom = 0.0;

    std::vector<Money> pageSums;
    std::vector<Money> carriedSums;
    std::vector<std::vector<Money>> groupSums;

private:
    static Money at(const std::vector<Money> &v, SumId id)
    {
        return id.index >= 0 && static_cast<size_t>(id.index) < v.size() ? v[static_cast<size_t>(id.index)] : Money();
    }
};

// Table columns for list prints: x positions follow from the widths.
struct Column {
    QString title = {};
    double width = 20.0; // mm
    Qt::Alignment align = Qt::AlignLeft;
};

class Columns {
public:
    Columns() = default;
    Columns(std::initializer_list<Column> columns, double left = 0.0);
    Columns(std::vector<Column> columns, double left = 0.0);

    int count() const { return static_cast<int>(m_columns.size()); }
    const Column &operator[](int i) const { return m_columns[static_cast<size_t>(i)]; }
    double x(int i) const;
    double width(int i) const { return (*this)[i].width; }
    double right(int i) const { return x(i) + width(i); }
    double totalWidth() const;
    // Narrows (or widens) column `i` so the whole table is `total` mm wide.
    void fitTo(double total, int i);
    // Vertical rule positions: the left edge of every column and the right edge of the last.
    std::vector<double> edges() const;

private:
    std::vector<Column> m_columns;
    double m_left = 0.0;
};

class Band {
public:
    Band(const PageContext &ctx, double width, double height = 0.0, bool fixedHeight = false);

    const PageContext &ctx() const { return *m_ctx; }
    double width() const { return m_width; }
    // Declared height, or more when the content grew past it.
    double height() const { return m_height; }
    void setMinHeight(double h);

    // A text box; with the default style it wraps and grows downwards.
    void text(double x, double y, double w, double h, const QString &text, const TextStyle &style = {});
    void text(const QRectF &rect, const QString &text, const TextStyle &style = {});
    // One text box per column at height y, from the values given left to right.
    void row(const Columns &cols, double y, double h, const QStringList &values, const TextStyle &style = {});
    // Column titles, each with its column's alignment.
    void titles(const Columns &cols, double y, double h, const TextStyle &style = {});

    void line(double x1, double y1, double x2, double y2, const Pen &pen = {});
    void hline(double y, const Pen &pen = {}) { line(0, y, m_width, y, pen); }
    void rect(const QRectF &rect, const Pen &pen = {}, const QColor &fill = {});
    void fillRect(const QRectF &rect, const QColor &fill);
    // A missing or unreadable file draws nothing.
    void image(const QRectF &rect, const QString &path, bool keepAspect = true);
    void image(const QRectF &rect, const QImage &image, bool keepAspect = true);

    // Ask for a new page after this band (ignored on summary and page bands).
    void breakAfter() { m_breakAfter = true; }

    // Used by the layout.
    std::vector<Item> takeItems(double dx, double dy);
    bool breaksAfter() const { return m_breakAfter; }

private:
    void grow(double bottom);

    const PageContext *m_ctx;
    double m_width;
    double m_height;
    bool m_fixed;
    bool m_breakAfter = false;
    std::vector<Item> m_items;
};

class Report {
public:
    using BandFn = std::function<void(Band &)>;
    using RowFn = std::function<void(Band &, int row)>;
    using KeyFn = std::function<QString(int row)>;
    using ValueFn = std::function<Money(int row)>;

    explicit Report(PageSetup setup = {}, QString title = {});

    // Once, on the first page between the page header and the column header.
    Report &titleBand(BandFn fn, double minHeight = 0.0);
    Report &pageHeader(BandFn fn, double minHeight = 0.0);
    // Under the page header on every page, e.g. column titles or a carried-over line.
    Report &columnHeader(BandFn fn, double minHeight = 0.0);
    // One band per row 0..rows-1, kept whole: when it does not fit, it goes to the next page.
    Report &detail(int rows, RowFn fn, double minHeight = 0.0);
    // Rows that arrive one at a time: `fetch(i)` is called once for i = 0, 1,
    // 2, ... in order and answers false after the last row. Bands and sums may
    // read row i and the one before it (a group footer runs once the next row
    // has arrived), never earlier rows. The report is then laid out in one pass
    // and PageContext::pages stays 0.
    using FetchFn = std::function<bool(int row)>;
    Report &streamedDetail(FetchFn fetch, RowFn fn, double minHeight = 0.0);
    bool isStreamed() const { return static_cast<bool>(m_fetch); }
    // Rows with the same key form a group; header before its first row (kept
    // with that row), footer after its last. Call again for inner groups.
    Report &group(KeyFn key, RowFn header, RowFn footer = {}, bool newPage = false);
    // Once, after the last row.
    Report &summary(BandFn fn, double minHeight = 0.0);
    // At the bottom of every page. Its height is measured when the page starts.
    Report &pageFooter(BandFn fn, double minHeight = 0.0);
    // Fills the space left between the last band of a page and its footer
    // (rule rows, column lines); the band is exactly that high.
    Report &fill(BandFn fn);
    // Drawn last over the printable area of every page (frames down the page).
    Report &overlay(BandFn fn);
    // Printed numbers start here (a register continuing a bound book).
    Report &firstPageNumber(int n);

    // A sum over the detail rows, read through PageContext.
    SumId sum(ValueFn value);

    // The plain-table form of a list, offered as spreadsheet export.
    Report &spreadsheet(SheetTable table);

    const PageSetup &pageSetup() const { return m_setup; }
    Report &setPageSetup(const PageSetup &setup);
    const QString &title() const { return m_title; }

    Document run() const;
    // Lays the pages out one at a time into `sink` (one pass, nothing kept);
    // returns the number of pages.
    using PageSink = std::function<void(Page &&page)>;
    int run(const PageSink &sink) const;

private:
    friend class Layout;
    struct BandDef {
        BandFn fn;
        double minHeight = 0.0;
        explicit operator bool() const { return static_cast<bool>(fn); }
    };
    struct GroupDef {
        KeyFn key;
        RowFn header;
        RowFn footer;
        bool newPage = false;
    };

    PageSetup m_setup;
    QString m_title;
    BandDef m_titleBand;
    BandDef m_pageHeader;
    BandDef m_columnHeader;
    BandDef m_summary;
    BandDef m_pageFooter;
    BandFn m_fill;
    BandFn m_overlay;
    RowFn m_detail;
    double m_detailMinHeight = 0.0;
    int m_rows = 0;
    FetchFn m_fetch;
    std::vector<GroupDef> m_groups;
    std::vector<ValueFn> m_sums;
    int m_firstPage = 1;
    std::optional<SheetTable> m_table;
};

} // namespace versatio::reports
