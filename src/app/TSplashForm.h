#pragma once

#include <QWidget>

class QLabel;

namespace versatio::app {

// The start-up picture with the program's version in its lower left corner.
class TSplashForm : public QWidget {
    Q_OBJECT
public:
    explicit TSplashForm(const QString &version, QWidget *parent = nullptr);
    QLabel *VersionLabel;
    // A line of what the program is doing, above the version (shown at once).
    void showStatus(const QString &text);
    QLabel *StatusLabel;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace versatio::app
