/*
 * Draws every icon at run time with QPainter. A toolbar icon is a coloured rounded square with a
 * bold white letter, chosen by command name from a fixed table. The program icon is a navy square
 * with an amber corner and a "V", rendered at six sizes.
 */
#include "app/Icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace versatio::app {

namespace {

struct Glyph {
    const char *command;
    QColor colour;
    const char *symbol;
};

const Glyph kGlyphs[] = {
    {"Anagrafiche", QColor(0x2e, 0x6d, 0xb4), "A"},
    {"Preventivi", QColor(0x3a, 0x8f, 0x4e), "P"},
    {"Schede", QColor(0xc7, 0x7c, 0x1e), "S"},
    {"Documenti", QColor(0x6b, 0x4c, 0xa8), "D"},
    {"Compensi", QColor(0x1e, 0x8c, 0x8c), "C"},
    {"Statistiche", QColor(0xb0, 0x3a, 0x5b), "%"},
    {"Exit", QColor(0x80, 0x80, 0x80), "X"},
};

QPixmap draw(const QColor &colour, const QString &symbol, int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // Inset by one pixel so the outline drawn next is not clipped; at 28 pixels the corner radius
    // is 5.6 and the letter is 16 pixels high (28*3/5 in integer arithmetic).
    path.addRoundedRect(QRectF(1, 1, size - 2, size - 2), size / 5.0, size / 5.0);
    p.fillPath(path, colour);
    p.setPen(colour.darker(140));
    p.drawPath(path);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(size * 3 / 5);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, symbol);
    return pm;
}

} // namespace

QPixmap programIconPixmap(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The margin scales with the size: 8 pixels at 256, half a pixel at 16.
    const double m = size / 32.0;
    QPainterPath square;
    square.addRoundedRect(QRectF(m, m, size - 2 * m, size - 2 * m), size / 6.0, size / 6.0);
    p.fillPath(square, QColor(0x1f, 0x3f, 0x7a));
    QPainterPath corner;
    corner.addRoundedRect(QRectF(size * 0.70, size * 0.70, size * 0.20, size * 0.20), size / 20.0, size / 20.0);
    p.fillPath(corner, QColor(0xf0, 0xb4, 0x29));
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(size * 3 / 5);
    p.setFont(f);
    p.setPen(Qt::white);
    // The letter is centred in the top-left 90% of the square, which moves it up and left, away
    // from the amber corner that spans 70% to 90%.
    p.drawText(QRectF(0, 0, size * 0.9, size * 0.9), Qt::AlignCenter, QStringLiteral("V"));
    return pm;
}

QIcon programIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addPixmap(programIconPixmap(size));
    return icon;
}

QIcon toolbarIcon(const QString &command)
{
    for (const Glyph &g : kGlyphs) {
        if (command == QLatin1String(g.command)) {
            QIcon icon;
            icon.addPixmap(draw(g.colour, QString::fromUtf8(g.symbol), 28));
            icon.addPixmap(draw(g.colour, QString::fromUtf8(g.symbol), 56));
            return icon;
        }
    }
    // An unknown command gets a null icon.
    return {};
}

} // namespace versatio::app
