/*
 * Stores laid-out pages on disk rather than in memory, one compressed record per page in a
 * temporary file. append() encodes each item behind a type tag, compresses the record, writes it
 * at the end of the file and remembers its offset. page() seeks to that offset, decompresses the
 * record, rebuilds the items and keeps the last page read. Text styles are never written to the
 * file: each distinct style is kept once in memory and records carry its index, so only the spool
 * that wrote a file can read it back.
 */
#include "reports/PageSpool.h"

#include <QDataStream>
#include <QDir>

#include <stdexcept>

namespace versatio::reports {

namespace {

// Written before every item; page() rejects any other value as damage. Numbering starts at 1, so a
// zero byte is also rejected.
enum ItemTag : quint8 { TextTag = 1, LineTag, RectTag, ImageTag };

void writePen(QDataStream &out, const Pen &pen)
{
    // The style goes out as a fixed 32-bit integer, and readPen() must read width, color and style
    // in this same order.
    out << pen.width << pen.color << static_cast<qint32>(pen.style);
}

Pen readPen(QDataStream &in)
{
    Pen pen;
    qint32 style = 0;
    in >> pen.width >> pen.color >> style;
    pen.style = static_cast<Qt::PenStyle>(style);
    return pen;
}

// The pen is compared field by field: width, color and style.
bool sameStyle(const TextStyle &a, const TextStyle &b)
{
    return a.font == b.font && a.align == b.align && a.color == b.color && a.fill == b.fill && a.frame == b.frame
           && a.framePen.width == b.framePen.width && a.framePen.color == b.framePen.color
           && a.framePen.style == b.framePen.style && a.padding == b.padding && a.wrap == b.wrap && a.grow == b.grow
           && a.stretch == b.stretch;
}

} // namespace

// QTemporaryFile replaces the XXXXXX with unique characters inside the system temporary directory.
PageSpool::PageSpool() : m_file(QDir::temp().filePath(QStringLiteral("versatio-pages-XXXXXX.spool")))
{
    // If the file cannot be opened, m_valid stays false and every append() throws.
    m_valid = m_file.open();
}

PageSpool::~PageSpool() = default;

// Scans from the newest style backwards and returns the first equal one, or stores the style and
// returns its new index. Example: with styles A and B stored, B gives 1 and a new C gives 2.
int PageSpool::styleId(const TextStyle &style)
{
    // A print uses a handful of styles; the latest ones repeat most.
    for (size_t i = m_styles.size(); i-- > 0;)
        if (sameStyle(m_styles[i], style))
            return static_cast<int>(i);
    m_styles.push_back(style);
    return static_cast<int>(m_styles.size()) - 1;
}

void PageSpool::append(const Page &page)
{
    if (!m_valid)
        throw std::runtime_error("Impossibile scrivere il file temporaneo delle pagine di stampa.");
    QByteArray raw;
    {
        QDataStream out(&raw, QIODevice::WriteOnly);
        // Record layout: page number, item count, then for each item a tag followed by that item's
        // fields.
        out << static_cast<qint32>(page.number) << static_cast<quint32>(page.items.size());
        for (const Item &item : page.items) {
            if (const auto *t = std::get_if<TextItem>(&item)) {
                // The style is written as its index into m_styles, not as its fields.
                out << quint8(TextTag) << t->rect << static_cast<qint32>(styleId(t->style)) << t->text;
                // The lines are the text itself unless it was wrapped.
                const bool asText = t->lines.size() == 1 && t->lines.front() == t->text;
                // When the flag is true the lines are not written, and page() rebuilds them as a
                // one-element list holding the text.
                out << asText;
                if (!asText)
                    out << t->lines;
            } else if (const auto *l = std::get_if<LineItem>(&item)) {
                out << quint8(LineTag) << l->from << l->to;
                writePen(out, l->pen);
            } else if (const auto *r = std::get_if<RectItem>(&item)) {
                out << quint8(RectTag) << r->rect << r->border << r->fill;
                writePen(out, r->pen);
            } else if (const auto *i = std::get_if<ImageItem>(&item)) {
                out << quint8(ImageTag) << i->rect << i->image << i->keepAspect;
            }
        }
    }
    // Level 1 favours speed over size.
    const QByteArray packed = qCompress(raw, 1);
    // The position is set explicitly because page() may have moved it to an earlier record.
    const qint64 at = m_file.size();
    m_file.seek(at);
    QDataStream out(&m_file);
    // A QByteArray is streamed with its length first, so page() reads back exactly one record.
    out << packed;
    if (out.status() != QDataStream::Ok)
        throw std::runtime_error("Impossibile scrivere il file temporaneo delle pagine di stampa.");
    // The offset is kept only after a successful write, so count() covers written pages only.
    m_offsets.push_back(at);
}

const Page &PageSpool::page(int index) const
{
    // The cached page is returned without a range check; m_cachedIndex only ever holds an index
    // that was read successfully.
    if (index == m_cachedIndex)
        return m_cached;
    if (index < 0 || index >= count())
        throw std::out_of_range("pagina inesistente");
    m_file.seek(m_offsets[static_cast<size_t>(index)]);
    QDataStream file(&m_file);
    QByteArray packed;
    file >> packed;
    const QByteArray raw = qUncompress(packed);
    QDataStream in(raw);
    Page page;
    qint32 number = 0;
    quint32 items = 0;
    in >> number >> items;
    page.number = number;
    page.items.reserve(items);
    // Reading stops early once the stream reports an error, which leaves a shorter page.
    for (quint32 k = 0; k < items && in.status() == QDataStream::Ok; ++k) {
        quint8 tag = 0;
        in >> tag;
        switch (tag) {
        case TextTag: {
            TextItem t;
            qint32 style = 0;
            bool asText = false;
            in >> t.rect >> style >> t.text >> asText;
            // at() throws std::out_of_range for an index this spool never stored.
            t.style = m_styles.at(static_cast<size_t>(style));
            if (asText)
                t.lines = QStringList{t.text};
            else
                in >> t.lines;
            page.items.emplace_back(std::move(t));
            break;
        }
        case LineTag: {
            LineItem l;
            in >> l.from >> l.to;
            l.pen = readPen(in);
            page.items.emplace_back(l);
            break;
        }
        case RectTag: {
            RectItem r;
            in >> r.rect >> r.border >> r.fill;
            r.pen = readPen(in);
            page.items.emplace_back(r);
            break;
        }
        case ImageTag: {
            ImageItem i;
            in >> i.rect >> i.image >> i.keepAspect;
            page.items.emplace_back(std::move(i));
            break;
        }
        default:
            throw std::runtime_error("File temporaneo delle pagine di stampa danneggiato.");
        }
    }
    // The returned reference stays valid until page() is called with another index.
    m_cached = std::move(page);
    m_cachedIndex = index;
    return m_cached;
}

} // namespace versatio::reports
