/*
 * Lays out a report into pages and provides the helpers that report callbacks use. Page answers
 * queries about its text items, Columns computes column positions, and Band collects items in
 * band-local coordinates, growing to fit them. Layout makes one pass over the rows. It calls the
 * report's band callbacks, opens and closes groups when keys change, breaks pages when bands do
 * not fit, and keeps page, carried and group sums in a shared PageContext. Report is a builder
 * that only stores callbacks and settings. run() lays the report out several times so the total
 * page count is known, or, when rows are fetched on demand, lays it out once and hands each page
 * to a sink as it is finished.
 */
#include "reports/Report.h"

#include "reports/TextMetrics.h"

#include <algorithm>
#include <numeric>

namespace versatio::reports {

// ---------------------------------------------------------------------------
// Page

std::vector<const TextItem *> Page::texts() const
{
    return itemsOf<TextItem>();
}

std::vector<const TextItem *> Page::textsContaining(const QString &part) const
{
    std::vector<const TextItem *> out;
    // Matching is case-sensitive, and results keep the page's item order.
    for (const auto *t : texts())
        if (t->text.contains(part))
            out.push_back(t);
    return out;
}

// Returns the first item whose text is exactly equal, or nullptr if none is.
const TextItem *Page::text(const QString &exact) const
{
    for (const auto *t : texts())
        if (t->text == exact)
            return t;
    return nullptr;
}

Money PageContext::groupSum(SumId id, int level) const
{
    // A level with no group gives a default Money instead of failing.
    if (level < 0 || static_cast<size_t>(level) >= groupSums.size())
        return {};
    return at(groupSums[static_cast<size_t>(level)], id);
}

// ---------------------------------------------------------------------------
// Columns

Columns::Columns(std::initializer_list<Column> columns, double left) : m_columns(columns), m_left(left) {}
Columns::Columns(std::vector<Column> columns, double left) : m_columns(std::move(columns)), m_left(left) {}

// Adds up the widths of the preceding columns. Example: left 10 with widths 30 and 50 gives x(2) =
// 90.
double Columns::x(int i) const
{
    double x = m_left;
    for (int c = 0; c < i; ++c)
        x += width(c);
    return x;
}

double Columns::totalWidth() const
{
    return std::accumulate(m_columns.begin(), m_columns.end(), 0.0,
                           [](double s, const Column &c) { return s + c.width; });
}

// Resizes column i so the total comes to `total`, with a minimum width of 1. Example: widths 30,
// 50 and 20 with fitTo(120, 1) make column 1 70 wide.
void Columns::fitTo(double total, int i)
{
    auto &c = m_columns[static_cast<size_t>(i)];
    c.width = std::max(1.0, c.width + total - totalWidth());
}

// Returns count()+1 edges: the left side of each column plus the right side of the last. With no
// columns it returns an empty list.
std::vector<double> Columns::edges() const
{
    std::vector<double> out;
    for (int c = 0; c < count(); ++c)
        out.push_back(x(c));
    if (count() > 0)
        out.push_back(right(count() - 1));
    return out;
}

// ---------------------------------------------------------------------------
// Band

Band::Band(const PageContext &ctx, double width, double height, bool fixedHeight)
    : m_ctx(&ctx), m_width(width), m_height(height), m_fixed(fixedHeight)
{
}

void Band::setMinHeight(double h)
{
    // A fixed-height band ignores this; otherwise the height only ever increases.
    if (!m_fixed)
        m_height = std::max(m_height, h);
}

void Band::grow(double bottom)
{
    // The band height follows its lowest item unless the band's height is fixed.
    if (!m_fixed && bottom > m_height)
        m_height = bottom;
}

void Band::text(double x, double y, double w, double h, const QString &text, const TextStyle &style)
{
    TextItem t;
    t.rect = QRectF(x, y, w, h);
    t.text = text;
    t.style = style;
    // Lines are broken to the inner width, which is the width minus padding on both sides and
    // never less than 0.1.
    t.lines = TextMetrics::lines(text, style.font, std::max(0.1, w - 2 * style.padding), style.wrap);
    // Growing only makes the rectangle taller. Example: 3 lines of 4 with padding 1 need 14, so a
    // rectangle 5 high becomes 14 high.
    if (style.grow && !t.lines.isEmpty()) {
        const double needed = t.lines.size() * TextMetrics::lineHeight(style.font) + 2 * style.padding;
        if (needed > h)
            t.rect.setHeight(needed);
    }
    grow(t.rect.bottom());
    m_items.emplace_back(std::move(t));
}

void Band::text(const QRectF &r, const QString &s, const TextStyle &style)
{
    text(r.x(), r.y(), r.width(), r.height(), s, style);
}

void Band::row(const Columns &cols, double y, double h, const QStringList &values, const TextStyle &style)
{
    // Values beyond the last column, and columns beyond the last value, are skipped.
    for (int c = 0; c < cols.count() && c < values.size(); ++c) {
        TextStyle s = style;
        // The column's horizontal alignment replaces the style's, while the style's vertical
        // alignment is kept.
        s.align = (s.align & ~Qt::AlignHorizontal_Mask) | (cols[c].align & Qt::AlignHorizontal_Mask);
        text(cols.x(c), y, cols.width(c), h, values[c], s);
    }
}

void Band::titles(const Columns &cols, double y, double h, const TextStyle &style)
{
    QStringList names;
    for (int c = 0; c < cols.count(); ++c)
        names << cols[c].title;
    row(cols, y, h, names, style);
}

void Band::line(double x1, double y1, double x2, double y2, const Pen &pen)
{
    m_items.emplace_back(LineItem{QPointF(x1, y1), QPointF(x2, y2), pen});
    // The band grows to the lower end of the line.
    grow(std::max(y1, y2));
}

void Band::rect(const QRectF &r, const Pen &pen, const QColor &fill)
{
    // A rectangle drawn with a border; fillRect() below stores the same item with no border and a
    // default pen.
    m_items.emplace_back(RectItem{r, pen, true, fill});
    grow(r.bottom());
}

void Band::fillRect(const QRectF &r, const QColor &fill)
{
    m_items.emplace_back(RectItem{r, Pen{}, false, fill});
    grow(r.bottom());
}

void Band::image(const QRectF &r, const QString &path, bool keepAspect)
{
    // An empty path adds nothing. A file that cannot be loaded gives a null image, which the
    // overload below also skips.
    if (path.isEmpty())
        return;
    image(r, QImage(path), keepAspect);
}

void Band::image(const QRectF &r, const QImage &img, bool keepAspect)
{
    if (img.isNull())
        return;
    m_items.emplace_back(ImageItem{r, img, keepAspect});
    grow(r.bottom());
}

// Moves items from band coordinates into page coordinates. Stretching text items reach down to the
// band's final height, so cells in one row share the same bottom edge.
std::vector<Item> Band::takeItems(double dx, double dy)
{
    const QPointF offset(dx, dy);
    for (auto &item : m_items) {
        std::visit(
            [&](auto &i) {
                using T = std::decay_t<decltype(i)>;
                if constexpr (std::is_same_v<T, LineItem>) {
                    i.from += offset;
                    i.to += offset;
                } else {
                    if constexpr (std::is_same_v<T, TextItem>) {
                        if (i.style.stretch)
                            i.rect.setBottom(std::max(i.rect.bottom(), m_height));
                    }
                    i.rect.translate(offset);
                }
            },
            item);
    }
    // The items are moved out, so a band hands over its items only once.
    return std::move(m_items);
}

// ---------------------------------------------------------------------------
// Layout: one pass over the bands.

class Layout {
public:
    // On the first pass totalPages is 0, so callbacks see a page total of 0 there. There is one
    // sum vector per group level, each as long as the list of sums.
    Layout(const Report &r, int totalPages, const Report::PageSink *sink = nullptr)
        : m_r(r), m_area(r.m_setup.printable()), m_sink(sink)
    {
        m_ctx.pages = totalPages;
        const size_t sums = r.m_sums.size();
        m_ctx.pageSums.assign(sums, Money());
        m_ctx.carriedSums.assign(sums, Money());
        m_ctx.groupSums.assign(r.m_groups.size(), std::vector<Money>(sums));
    }

    std::vector<Page> run()
    {
        startPage();

        const auto levels = m_r.m_groups.size();
        std::vector<QString> previous(levels);
        int rows = 0;
        // With streamed rows, the row count is only known once hasRow returns false.
        for (int i = 0; hasRow(i); ++i) {
            rows = i + 1;
            std::vector<QString> keys(levels);
            // The first row opens every group. Later rows restart from the outermost level whose
            // key changed, and the value `levels` means no key changed.
            size_t firstChanged = i == 0 ? 0 : levels;
            for (size_t l = 0; l < levels; ++l) {
                keys[l] = m_r.m_groups[l].key(i);
                if (firstChanged == levels && keys[l] != previous[l])
                    firstChanged = l;
            }
            // Closes groups for the previous row from the innermost level outwards, then opens
            // groups from the outermost level inwards. Example: with 2 levels and level 0 changing
            // at row 5, footers 1 and 0 are built for row 4, then headers 0 and 1 for row 5.
            if (i > 0)
                for (size_t l = levels; l-- > firstChanged;)
                    groupFooter(l, i - 1);
            for (size_t l = firstChanged; l < levels; ++l)
                groupHeader(l, i);
            previous = std::move(keys);
            detail(i);
        }
        // After the last row, every group still open is closed.
        if (rows > 0)
            for (size_t l = levels; l-- > 0;)
                groupFooter(l, rows - 1);
        // The summary band sees row -1, meaning there is no current row.
        m_ctx.row = -1;
        if (m_r.m_summary)
            placeFlow(build(m_r.m_summary.fn, m_r.m_summary.minHeight),
                      [&] { return build(m_r.m_summary.fn, m_r.m_summary.minHeight); });
        endPage();
        return std::move(m_pages);
    }

    int pagesLaidOut() const { return m_ctx.page; }

private:
    // A fetch callback decides when the rows end; otherwise m_rows does.
    bool hasRow(int i) const { return m_r.m_fetch ? m_r.m_fetch(i) : i < m_r.m_rows; }

    Band build(const Report::BandFn &fn, double minHeight)
    {
        // Positions given to callbacks are measured from the top of the printable area.
        m_ctx.contentBottom = m_y - m_area.top();
        Band b(m_ctx, m_area.width(), minHeight);
        fn(b);
        return b;
    }

    Band buildRow(const Report::RowFn &fn, int row, double minHeight)
    {
        m_ctx.contentBottom = m_y - m_area.top();
        m_ctx.row = row;
        Band b(m_ctx, m_area.width(), minHeight);
        if (fn)
            fn(b, row);
        return b;
    }

    bool bodyEmpty() const { return m_y <= m_bodyStart + 1e-9; }
    // The small tolerance keeps floating-point rounding from pushing a band that fits exactly onto
    // the next page.
    bool fits(double h) const { return m_y + h <= m_bottomLimit + 1e-6; }

    void put(Band &b, double y)
    {
        // Shifts the band horizontally by the area's left margin and vertically to y.
        auto items = b.takeItems(m_area.left(), y);
        auto &page = m_pages.back().items;
        page.insert(page.end(), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
    }

    void place(Band &b)
    {
        const double h = b.height();
        put(b, m_y);
        m_y += h;
        m_ctx.contentBottom = m_y - m_area.top();
        // A band that asks for a break after itself delays it until the next flow band is placed.
        if (b.breaksAfter())
            m_breakPending = true;
    }

    void newPage()
    {
        endPage();
        startPage();
    }

    // A band of the flow: on a new page when asked to, or when it does not fit
    // (unless the page is still empty: a band taller than a page is cut by the
    // page edge instead of looping forever).
    template <class Rebuild> void placeFlow(Band b, Rebuild rebuild, double keepWith = 0.0)
    {
        // The page's body counts as empty once only the headers are on it. Placing there prevents
        // a loop with a band too tall for any page.
        if (m_breakPending || (!fits(b.height() + keepWith) && !bodyEmpty())) {
            newPage();
            b = rebuild();
        }
        place(b);
    }

    // With subtract set, a row's contribution is taken back out of the page sums.
    void addToPage(const std::vector<Money> &values, bool subtract)
    {
        for (size_t s = 0; s < values.size(); ++s)
            m_ctx.pageSums[s] = subtract ? m_ctx.pageSums[s] - values[s] : m_ctx.pageSums[s] + values[s];
    }

    void detail(int i)
    {
        std::vector<Money> values;
        values.reserve(m_r.m_sums.size());
        for (const auto &fn : m_r.m_sums)
            values.push_back(fn(i));
        // Group sums receive the row whether or not it moves to a new page.
        for (auto &g : m_ctx.groupSums)
            for (size_t s = 0; s < values.size(); ++s)
                g[s] += values[s];
        addToPage(values, false);

        Band b = buildRow(m_r.m_detail, i, m_r.m_detailMinHeight);
        // When the row moves, its values are taken out of the old page's sums before endPage()
        // adds those sums to the carried totals. They are then added to the new page, and the band
        // is rebuilt against the new page's context.
        if (m_breakPending || (!fits(b.height()) && !bodyEmpty())) {
            addToPage(values, true);
            newPage();
            addToPage(values, false);
            b = buildRow(m_r.m_detail, i, m_r.m_detailMinHeight);
        }
        place(b);
    }

    void groupHeader(size_t level, int row)
    {
        const auto &g = m_r.m_groups[level];
        // The level's sums are reset whenever a group opens, even when it has no header band.
        std::fill(m_ctx.groupSums[level].begin(), m_ctx.groupSums[level].end(), Money());
        // No break is requested when the body is already empty, so no blank page is produced.
        if (g.newPage && !bodyEmpty())
            m_breakPending = true;
        if (!g.header)
            return;
        // A header alone at the foot of a page says nothing: keep it with its first row.
        const double next = buildRow(m_r.m_detail, row, m_r.m_detailMinHeight).height();
        // `next` is the height of the first detail row. Passing it as keepWith moves the header to
        // a new page unless that row also fits beneath it.
        Band b = buildRow(g.header, row, 0.0);
        placeFlow(std::move(b), [&] { return buildRow(g.header, row, 0.0); }, next);
    }

    void groupFooter(size_t level, int row)
    {
        const auto &g = m_r.m_groups[level];
        if (!g.footer)
            return;
        placeFlow(buildRow(g.footer, row, 0.0), [&] { return buildRow(g.footer, row, 0.0); });
    }

    void startPage()
    {
        m_breakPending = false;
        // The page counter starts at 1, and the printed number is offset by the first page number.
        // Example: with firstPageNumber(5), page 1 is numbered 5.
        ++m_ctx.page;
        m_ctx.number = m_ctx.page + m_r.m_firstPage - 1;
        std::fill(m_ctx.pageSums.begin(), m_ctx.pageSums.end(), Money());
        m_pages.emplace_back();
        m_pages.back().number = m_ctx.number;

        // The row is hidden while header bands are built and restored afterwards.
        const int row = m_ctx.row;
        m_ctx.row = -1;
        m_y = m_area.top();
        m_ctx.bodyTop = m_y - m_area.top();
        double footer = 0.0;
        // The footer is built here only to measure its height, which is reserved at the bottom of
        // the page.
        if (m_r.m_pageFooter)
            footer = build(m_r.m_pageFooter.fn, m_r.m_pageFooter.minHeight).height();
        m_bottomLimit = m_area.bottom() - footer;
        m_ctx.bodyBottom = m_bottomLimit - m_area.top();
        const Report::BandDef none;
        // The title band goes only on the first page, between the page header and the column
        // header.
        const auto *title = m_ctx.page == 1 ? &m_r.m_titleBand : &none;
        for (const auto *def : {&m_r.m_pageHeader, title, &m_r.m_columnHeader}) {
            if (*def) {
                Band b = build(def->fn, def->minHeight);
                place(b);
            }
        }
        // Breaks requested by header bands are dropped, so the first row is not pushed onto yet
        // another page.
        m_breakPending = false;
        m_bodyStart = m_y;
        m_ctx.bodyTop = m_y - m_area.top();
        m_ctx.row = row;
    }

    void endPage()
    {
        const int row = m_ctx.row;
        m_ctx.row = -1;
        m_ctx.contentBottom = m_y - m_area.top();
        // The fill band has a fixed height equal exactly to the free space left above the footer.
        const double free = m_bottomLimit - m_y;
        if (m_r.m_fill && free > 0.01) {
            Band b(m_ctx, m_area.width(), free, true);
            m_r.m_fill(b);
            put(b, m_y);
        }
        if (m_r.m_pageFooter) {
            Band b = build(m_r.m_pageFooter.fn, m_r.m_pageFooter.minHeight);
            // The footer sits at the reserved limit, not straight under the last band.
            put(b, m_bottomLimit);
        }
        if (m_r.m_overlay) {
            // The overlay is a fixed band the size of the printable area, placed at its top. It is
            // added after every other item.
            Band b(m_ctx, m_area.width(), m_area.height(), true);
            m_r.m_overlay(b);
            put(b, m_area.top());
        }
        // Page sums are carried forward only after the footer is built, so the footer still sees
        // the total carried from earlier pages.
        for (size_t s = 0; s < m_ctx.pageSums.size(); ++s)
            m_ctx.carriedSums[s] += m_ctx.pageSums[s];
        m_ctx.row = row;
        if (m_sink) {
            (*m_sink)(std::move(m_pages.back()));
            m_pages.pop_back();
        }
    }

    const Report &m_r;
    QRectF m_area;
    const Report::PageSink *m_sink;
    PageContext m_ctx;
    std::vector<Page> m_pages;
    double m_y = 0.0;
    double m_bodyStart = 0.0;
    double m_bottomLimit = 0.0;
    bool m_breakPending = false;
};

// ---------------------------------------------------------------------------
// Report

Report::Report(PageSetup setup, QString title) : m_setup(setup), m_title(std::move(title)) {}

Report &Report::titleBand(BandFn fn, double minHeight)
{
    m_titleBand = {std::move(fn), minHeight};
    return *this;
}

Report &Report::pageHeader(BandFn fn, double minHeight)
{
    m_pageHeader = {std::move(fn), minHeight};
    return *this;
}

Report &Report::columnHeader(BandFn fn, double minHeight)
{
    m_columnHeader = {std::move(fn), minHeight};
    return *this;
}

Report &Report::detail(int rows, RowFn fn, double minHeight)
{
    // A negative count becomes 0, and any fetch callback is dropped so rows come from the count.
    m_rows = std::max(0, rows);
    m_fetch = {};
    m_detail = std::move(fn);
    m_detailMinHeight = minHeight;
    return *this;
}

Report &Report::streamedDetail(FetchFn fetch, RowFn fn, double minHeight)
{
    // Streamed rows end when the fetch callback returns false, so there is no count to keep.
    m_rows = 0;
    m_fetch = std::move(fetch);
    m_detail = std::move(fn);
    m_detailMinHeight = minHeight;
    return *this;
}

Report &Report::group(KeyFn key, RowFn header, RowFn footer, bool newPage)
{
    // Groups are stored in call order, and the first added is level 0, the outermost.
    m_groups.push_back({std::move(key), std::move(header), std::move(footer), newPage});
    return *this;
}

Report &Report::summary(BandFn fn, double minHeight)
{
    m_summary = {std::move(fn), minHeight};
    return *this;
}

Report &Report::pageFooter(BandFn fn, double minHeight)
{
    m_pageFooter = {std::move(fn), minHeight};
    return *this;
}

Report &Report::fill(BandFn fn)
{
    m_fill = std::move(fn);
    return *this;
}

Report &Report::overlay(BandFn fn)
{
    m_overlay = std::move(fn);
    return *this;
}

Report &Report::firstPageNumber(int n)
{
    m_firstPage = n;
    return *this;
}

SumId Report::sum(ValueFn value)
{
    m_sums.push_back(std::move(value));
    // The id is this value's position in m_sums, so ids follow the order of the sum() calls.
    return SumId{static_cast<int>(m_sums.size()) - 1};
}

Report &Report::spreadsheet(SheetTable table)
{
    m_table = std::move(table);
    return *this;
}

Report &Report::setPageSetup(const PageSetup &setup)
{
    m_setup = setup;
    return *this;
}

Document Report::run() const
{
    // Streamed rows are laid out in a single pass with a total of 0 pages.
    if (m_fetch) {
        Document doc;
        doc.title = m_title;
        doc.setup = m_setup;
        run([&doc](Page &&page) { doc.pages.push_back(std::move(page)); });
        doc.table = m_table;
        return doc;
    }
    // The first pass counts the pages; the next ones print "n / total". A band
    // whose height depends on the total could change the count again, so
    // repeat until it settles (it always does at once in practice).
    std::vector<Page> pages = Layout(*this, 0).run();
    // Lays the report out again with the last count until the count stops changing. Example: 10
    // pages on the first pass and 10 again with total 10 stops after one repeat. There are never
    // more than 4 layouts.
    for (int pass = 0; pass < 3; ++pass) {
        const int total = static_cast<int>(pages.size());
        pages = Layout(*this, total).run();
        if (static_cast<int>(pages.size()) == total)
            break;
    }
    Document doc;
    doc.title = m_title;
    doc.setup = m_setup;
    doc.pages = std::move(pages);
    doc.table = m_table;
    return doc;
}

int Report::run(const PageSink &sink) const
{
    if (!m_fetch) {
        // Rows held in memory: two passes as usual, then hand the pages over.
        Document doc = run();
        // The sink is called only after the whole document has been laid out.
        for (Page &page : doc.pages)
            sink(std::move(page));
        return static_cast<int>(doc.pages.size());
    }
    // Each page reaches the sink from endPage() while the layout is running.
    Layout layout(*this, 0, &sink);
    layout.run();
    return layout.pagesLaidOut();
}

} // namespace versatio::reports
