/*
 * Measures text in millimetres against a fixed-resolution off-screen image, so the results do not
 * depend on the screen or printer. It gives line spacing, text advance, and a split into lines
 * that wraps each paragraph to a width. Per-thread caches keyed by font (and, for wrapping, by
 * width and text) let repeated measuring in long lists and layout passes skip Qt's line layout.
 */
#include "reports/TextMetrics.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QTextLayout>

#include <cmath>

namespace versatio::reports {

QFont Font::toQFont() const
{
    QFont f(family);
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    f.setItalic(italic);
    // Hinting would make widths depend on the device resolution.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

namespace TextMetrics {
namespace {

// Millimetres per device dot: 25.4 mm per inch divided by the reference dots per inch.
constexpr double kMmPerDot = 25.4 / kReferenceDpi;

// Built once. Its dots-per-metre is the reference DPI divided by 0.0254 m per inch, so font
// metrics come out at that resolution.
const QImage &referenceDevice()
{
    static const QImage device = [] {
        QImage img(1, 1, QImage::Format_ARGB32);
        const int dotsPerMeter = static_cast<int>(std::lround(kReferenceDpi / 0.0254));
        img.setDotsPerMeterX(dotsPerMeter);
        img.setDotsPerMeterY(dotsPerMeter);
        return img;
    }();
    return device;
}

QString fontKey(const Font &f)
{
    // Only the fields `toQFont` uses, so every font that maps to the same QFont shares cache
    // entries.
    return QStringLiteral("%1|%2|%3%4").arg(f.family).arg(f.pointSize).arg(f.bold).arg(f.italic);
}

// Long lists measure the same few texts again and again (dates, codes, the
// second layout pass): remember the answers.
struct LineCache {
    QHash<QString, QStringList> entries;
};

} // namespace

double lineHeight(const Font &font)
{
    // Thread-local, so each thread fills its own cache and needs no locking.
    thread_local QHash<QString, double> cache;
    const QString key = fontKey(font);
    if (auto it = cache.constFind(key); it != cache.constEnd())
        return *it;
    const QFontMetricsF fm(font.toQFont(), &referenceDevice());
    const double h = fm.lineSpacing() * kMmPerDot;
    cache.insert(key, h);
    return h;
}

double width(const QString &text, const Font &font)
{
    const QFontMetricsF fm(font.toQFont(), &referenceDevice());
    return fm.horizontalAdvance(text) * kMmPerDot;
}

QStringList lines(const QString &text, const Font &font, double widthMm, bool wrap)
{
    // Empty text yields no lines, not one empty line.
    if (text.isEmpty())
        return {};
    // CRLF becomes LF so no carriage return is measured. Without wrapping, the paragraphs are the
    // lines.
    const QStringList paragraphs = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
    if (!wrap)
        return paragraphs;

    thread_local LineCache cache;
    // The width is rounded to 0.001 mm in the key, so nearly equal widths share an answer.
    const QString key = fontKey(font) + QLatin1Char('|') + QString::number(widthMm, 'f', 3) + QLatin1Char('|') + text;
    if (auto it = cache.entries.constFind(key); it != cache.entries.constEnd())
        return *it;

    QStringList out;
    // At least one dot, so a zero or negative box still gets a positive line width.
    const double widthDots = std::max(1.0, widthMm / kMmPerDot);
    const QFont qf = font.toQFont();
    // Most texts of a long list fit their box: one width measure instead of a
    // line layout.
    if (paragraphs.size() == 1) {
        thread_local QHash<QString, QFontMetricsF> metrics;
        const QString fk = fontKey(font);
        auto fm = metrics.constFind(fk);
        if (fm == metrics.constEnd())
            fm = metrics.insert(fk, QFontMetricsF(qf, &referenceDevice()));
        // A single fitting paragraph returns before the line cache, so that cache holds only texts
        // that went through layout.
        if (fm->horizontalAdvance(text) <= widthDots)
            return paragraphs;
    }
    QTextOption option;
    // Breaks at word boundaries, but a word wider than the box is split inside the word.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (const QString &paragraph : paragraphs) {
        if (paragraph.isEmpty()) {
            // A blank paragraph stays as an empty line so it still takes a line's height.
            out.append(QString());
            continue;
        }
        QTextLayout layout(paragraph, qf, &referenceDevice());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(widthDots);
            QString piece = paragraph.mid(line.textStart(), line.textLength());
            // Strips trailing spaces so that right-aligned and centred lines are not offset.
            while (!piece.isEmpty() && piece.back().isSpace())
                piece.chop(1);
            out.append(piece);
        }
        layout.endLayout();
    }
    // Cleared all at once above 20000 entries to bound memory.
    if (cache.entries.size() > 20000)
        cache.entries.clear();
    cache.entries.insert(key, out);
    return out;
}

} // namespace TextMetrics
} // namespace versatio::reports
