#pragma once

#include "statistics/turnover/TurnoverRules.h"

#include <QChartView>
#include <QImage>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

class QBarCategoryAxis;
class QBarSeries;
class QBarSet;
class QGraphicsLineItem;
class QGraphicsRectItem;
class QGraphicsSimpleTextItem;
class QValueAxis;

namespace versatio::statistics {

// The bar chart of the statistics: per month one group of three bars,
// "Fatturato", "Costi Schede" and "Utile / Perdita", each with a mark that
// gives its amount, tooltips with the exact amounts, amounts in euro on the
// vertical axis. Dragging a rectangle zooms in, the right button zooms out.
class TurnoverChartView : public QChartView {
    Q_OBJECT
public:
    explicit TurnoverChartView(QWidget *parent = nullptr);
    ~TurnoverChartView() override;

    // Draws the months; `searched` tells an empty result ("Nessun risultato")
    // from a chart that has not been asked for anything.
    void setMonths(const std::vector<MonthFigures> &months, bool searched);

    // The chart as shown, drawn at `scale` times its size (the PNG).
    QImage image(qreal scale = 2.0);
    // The same months and zoom drawn at another size (the print's shape),
    // off screen, at `scale` times that size.
    QImage imageAt(QSize size, qreal scale = 2.5) const;

    // What is drawn, for tests.
    QStringList seriesTitles() const;
    QStringList categories() const;
    int barCount() const;
    // Mark texts and places of one series, in month order (a month without a
    // value has no mark).
    QStringList markTexts(int series) const;
    std::vector<QRectF> markRects(int series) const;
    // The tooltip of a bar.
    QString toolTipText(int series, int month) const;
    bool showsNoResult() const;
    // True while the bars are too narrow for their marks (they show after a zoom).
    bool marksHidden() const;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Mark {
        int series = 0;
        int month = 0;
        Money value;
        QGraphicsRectItem *box = nullptr;
        QGraphicsSimpleTextItem *text = nullptr;
        QGraphicsLineItem *arrow = nullptr;
    };

    void clear();
    void placeMarks();
    void showToolTip(bool status, int index, QBarSet *set);

    QBarSeries *m_series = nullptr;
    QBarCategoryAxis *m_axisX = nullptr;
    QValueAxis *m_axisY = nullptr;
    std::array<QBarSet *, 3> m_sets{};
    std::vector<MonthFigures> m_months;
    std::vector<Mark> m_marks;
    QGraphicsSimpleTextItem *m_noResult = nullptr;
    QGraphicsSimpleTextItem *m_zoomHint = nullptr;
};

} // namespace versatio::statistics
