/*
 * Shows the start-up splash as a frameless, always-on-top window centred on the primary screen. It
 * paints a navy-to-blue diagonal gradient with the program's name and subtitle, pins the version
 * label in the bottom left corner, and keeps a status line above it hidden until showStatus first
 * fills it.
 */
#include "app/TSplashForm.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

namespace versatio::app {

TSplashForm::TSplashForm(const QString &version, QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("TSplashForm"));
    resize(480, 280);
    VersionLabel = new QLabel(QStringLiteral("V. ") + version, this);
    VersionLabel->setObjectName(QStringLiteral("VersionLabel"));
    VersionLabel->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    VersionLabel->adjustSize();
    // Placed after adjustSize so the label's height is known, it sits 10 pixels above the bottom
    // edge; for a 17-pixel label in the 280-pixel window that is y 253.
    VersionLabel->move(12, height() - VersionLabel->height() - 10);
    StatusLabel = new QLabel(this);
    StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
    StatusLabel->setStyleSheet(QStringLiteral("color: white;"));
    // Depends on VersionLabel already being placed: with the label at y 253 and 17 pixels high,
    // the status line starts at y 228, is 21 pixels high and spans the width less 12-pixel margins
    // on each side.
    StatusLabel->setGeometry(12, VersionLabel->y() - VersionLabel->height() - 8, width() - 24, VersionLabel->height() + 4);
    StatusLabel->hide();
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void TSplashForm::showStatus(const QString &text)
{
    StatusLabel->setText(text);
    StatusLabel->show();
    // repaint paints at once instead of queueing an update, so the new text can show while
    // start-up work keeps the event loop busy.
    repaint();
}

void TSplashForm::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, width(), height());
    g.setColorAt(0, QColor(0, 0, 0x80));
    g.setColorAt(1, QColor(0x2e, 0x6d, 0xb4));
    p.fillRect(rect(), g);
    QFont title = font();
    title.setPixelSize(56);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    // The title is drawn centred and then raised 30 pixels; the subtitle below it is lowered 60
    // pixels.
    p.drawText(rect().adjusted(0, -30, 0, -30), Qt::AlignCenter, QStringLiteral("Versatio"));
    QFont sub = font();
    sub.setPixelSize(16);
    p.setFont(sub);
    p.drawText(rect().adjusted(0, 60, 0, 60), Qt::AlignCenter,
               QStringLiteral("Gestione agenzia di traduzioni"));
}

} // namespace versatio::app
