#pragma once

// Laid-out pages: every item has its place in millimetres from the top-left
// corner of the sheet. The same pages are painted on screen, printer and PDF,
// and tests read them directly.

#include "reports/Spreadsheet.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>
#include <vector>

namespace versatio::reports {

struct Font {
    QString family = QStringLiteral("DejaVu Sans");
    double pointSize = 9.0;
    bool bold = false;
    bool italic = false;

    QFont toQFont() const;
    bool operator==(const Font &) const = default;
};

// Frame sides of a text box, combinable: Side::Left | Side::Bottom.
namespace Side {
inline constexpr int None = 0;
inline constexpr int Left = 1;
inline constexpr int Top = 2;
inline constexpr int Right = 4;
inline constexpr int Bottom = 8;
inline constexpr int All = Left | Top | Right | Bottom;
} // namespace Side

struct Pen {
    double width = 0.2; // mm
    QColor color = Qt::black;
    Qt::PenStyle style = Qt::SolidLine;
};

// How a text box looks. The modifiers return a changed copy, so a print can
// keep a few base styles and derive the rest inline: base.bold().right().
struct TextStyle {
    Font font;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
    QColor color = Qt::black;
    QColor fill;            // invalid: transparent
    int frame = Side::None; // Side flags
    Pen framePen;
    double padding = 0.6; // mm between frame and text, left/right and top/bottom
    bool wrap = true;     // word-wrap into the box width
    bool grow = true;     // the box (and its band) grows to show every line
    bool stretch = false; // the box takes the full height of its band

    TextStyle bold(bool on = true) const { auto s = *this; s.font.bold = on; return s; }
    TextStyle italic(bool on = true) const { auto s = *this; s.font.italic = on; return s; }
    TextStyle size(double points) const { auto s = *this; s.font.pointSize = points; return s; }
    TextStyle family(const QString &name) const { auto s = *this; s.font.family = name; return s; }
    TextStyle left() const { return horizontal(Qt::AlignLeft); }
    TextStyle right() const { return horizontal(Qt::AlignRight); }
    TextStyle center() const { return horizontal(Qt::AlignHCenter); }
    TextStyle middle() const { return vertical(Qt::AlignVCenter); }
    TextStyle bottom() const { return vertical(Qt::AlignBottom); }
    TextStyle framed(int sides = Side::All) const { auto s = *this; s.frame = sides; return s; }
    TextStyle framedWith(Pen pen, int sides = Side::All) const { auto s = framed(sides); s.framePen = pen; return s; }
    TextStyle filled(QColor colour) const { auto s = *this; s.fill = colour; return s; }
    TextStyle colored(QColor colour) const { auto s = *this; s.color = colour; return s; }
    TextStyle padded(double mm) const { auto s = *this; s.padding = mm; return s; }
    TextStyle noWrap() const { auto s = *this; s.wrap = false; return s; }
    TextStyle fixed() const { auto s = *this; s.grow = false; return s; }
    TextStyle stretched() const { auto s = *this; s.stretch = true; return s; }

private:
    TextStyle horizontal(Qt::Alignment a) const
    {
        auto s = *this;
        s.align = (s.align & ~Qt::AlignHorizontal_Mask) | a;
        return s;
    }
    TextStyle vertical(Qt::Alignment a) const
    {
        auto s = *this;
        s.align = (s.align & ~Qt::AlignVertical_Mask) | a;
        return s;
    }
};

struct TextItem {
    QRectF rect;       // mm, the frame box
    QString text;      // as given
    QStringList lines; // as laid out: painting never wraps again
    TextStyle style;
};

struct LineItem {
    QPointF from; // mm
    QPointF to;
    Pen pen;
};

struct RectItem {
    QRectF rect; // mm
    Pen pen;
    bool border = true;
    QColor fill; // invalid: none
};

struct ImageItem {
    QRectF rect; // mm
    QImage image;
    bool keepAspect = true;
};

using Item = std::variant<TextItem, LineItem, RectItem, ImageItem>;

// Paper and margins in millimetres.
struct PageSetup {
    QSizeF paper{210.0, 297.0}; // portrait width x height
    bool landscape = false;
    double marginLeft = 10.0;
    double marginTop = 10.0;
    double marginRight = 10.0;
    double marginBottom = 10.0;

    static PageSetup a4() { return {}; }
    static PageSetup a4Landscape() { PageSetup s; s.landscape = true; return s; }
    PageSetup withMargins(double left, double top, double right, double bottom) const
    {
        auto s = *this;
        s.marginLeft = left;
        s.marginTop = top;
        s.marginRight = right;
        s.marginBottom = bottom;
        return s;
    }
    PageSetup withMargins(double all) const { return withMargins(all, all, all, all); }

    QSizeF pageSize() const { return landscape ? paper.transposed() : paper; }
    QRectF printable() const
    {
        const QSizeF p = pageSize();
        return {marginLeft, marginTop, p.width() - marginLeft - marginRight,
                p.height() - marginTop - marginBottom};
    }
    bool operator==(const PageSetup &) const = default;
};

struct Page {
    int number = 1; // the number printed on it (after any first-page offset)
    std::vector<Item> items;

    std::vector<const TextItem *> texts() const;
    // Text boxes whose text contains `part` (case-sensitive).
    std::vector<const TextItem *> textsContaining(const QString &part) const;
    // The first text box whose text is exactly `text`, or null.
    const TextItem *text(const QString &text) const;
    bool contains(const QString &part) const { return !textsContaining(part).empty(); }
    template <class T> std::vector<const T *> itemsOf() const
    {
        std::vector<const T *> out;
        for (const auto &i : items)
            if (const auto *t = std::get_if<T>(&i))
                out.push_back(t);
        return out;
    }
};

struct Document {
    QString title;
    PageSetup setup;
    std::vector<Page> pages;
    // The same content as a plain table, for lists exported to a spreadsheet.
    std::optional<SheetTable> table;
};

} // namespace versatio::reports
