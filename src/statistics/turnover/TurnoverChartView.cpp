/*
 * Draws monthly figures as a Qt Charts bar chart: three bar sets per month, and a value mark (a
 * boxed text on an arrow) above or below each bar that has an amount. setMonths first calls clear,
 * then rebuilds the series, the vertical range and the mark items. placeMarks lays the marks out
 * in pixels and runs again whenever the plot area, an axis range or the widget size changes, so
 * the marks follow zoom and resize. It computes mark places per series and passes them through
 * separateMarks before applying them. image renders the widget as shown; imageAt renders a hidden
 * copy with the same months and horizontal range at another size.
 */
#include "statistics/turnover/TurnoverChartView.h"

#include "core/Format.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCursor>
#include <QFont>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QLinearGradient>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QToolTip>
#include <QValueAxis>

#include <algorithm>

namespace versatio::statistics {

namespace {

constexpr int kSeriesCount = 3;
const char *const kTitles[kSeriesCount] = {"Fatturato", "Costi Schede", "Utile / Perdita"};
// Index order matches kTitles and barValue: 0 invoices, 1 job-card costs, 2 profit or loss.
const QColor kColours[kSeriesCount] = {QColor(0, 255, 0), QColor(255, 0, 0), QColor(0, 255, 255)};
const QColor kArrowColour(255, 128, 64);
constexpr qreal kArrowLength = 20.0;
constexpr qreal kArrowWidth = 2.0;
// Each bar takes 20 % of its month's slot.
constexpr qreal kGroupWidth = 0.2 * kSeriesCount;

// The amount of a bar: empty where the month has no sum of that kind.
std::optional<Money> barValue(const MonthFigures &m, int series)
{
    // The default branch is never empty, since utilePerdita counts empty sums as zero, so every
    // month gets a third-series bar and mark.
    switch (series) {
    case 0:
        return m.sommaImponibile;
    case 1:
        return m.sommaCosti;
    default:
        return utilePerdita(m);
    }
}

// The chart component draws in floating point; amounts are converted only
// for the bar heights, every text comes from the Money value itself.
qreal plotted(Money amount)
{
    // Dividing the raw scaled integer by kScale gives the amount in whole units for the bar height
    // only.
    return static_cast<qreal>(amount.raw()) / static_cast<qreal>(Money::kScale);
}

QString markText(Money amount)
{
    // Marks use two decimals with grouping; the tooltip uses a longer pattern.
    return formatMoney(amount, "#,##0.00");
}

} // namespace

TurnoverChartView::TurnoverChartView(QWidget *parent) : QChartView(parent)
{
    setObjectName(QStringLiteral("DBChart"));
    setRenderHint(QPainter::Antialiasing);
    setRubberBand(QChartView::RectangleRubberBand);
    QChart *c = chart();
    c->setTitle(QString());
    c->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
    c->setLocalizeNumbers(true);
    QLinearGradient background(0, 0, 0, 1);
    background.setCoordinateMode(QGradient::ObjectBoundingMode);
    background.setColorAt(0, Qt::white);
    background.setColorAt(1, QColor(206, 255, 255));
    c->setBackgroundBrush(background);
    c->setBackgroundRoundness(0);
    c->setPlotAreaBackgroundBrush(Qt::white);
    c->setPlotAreaBackgroundVisible(true);
    c->legend()->setAlignment(Qt::AlignBottom);
    c->legend()->setBackgroundVisible(true);
    c->legend()->setBrush(Qt::white);
    c->legend()->setPen(QPen(Qt::gray, 1, Qt::DotLine));
    // A child item of the chart, shown by setMonths only for a searched and empty result; z 20
    // keeps it above the arrows (10) and boxes (11).
    m_noResult = new QGraphicsSimpleTextItem(QStringLiteral("Nessun risultato"), c);
    QFont f = m_noResult->font();
    f.setPointSize(14);
    f.setBold(true);
    m_noResult->setFont(f);
    m_noResult->setBrush(QColor(0, 0, 128));
    m_noResult->setZValue(20);
    m_noResult->hide();
    // placeMarks shows this only while the marks are crowded out.
    m_zoomHint = new QGraphicsSimpleTextItem(
        QStringLiteral("Trascinare sul grafico per ingrandire i mesi e leggerne gli importi"), c);
    m_zoomHint->setBrush(QColor(0, 0, 128));
    m_zoomHint->setZValue(20);
    m_zoomHint->hide();

    // The axes stay for the life of the chart; each result gives them new values.
    m_axisX = new QBarCategoryAxis(this);
    m_axisX->setTruncateLabels(false);
    c->addAxis(m_axisX, Qt::AlignBottom);
    m_axisY = new QValueAxis(this);
    m_axisY->setLabelFormat(QStringLiteral("%.0f €"));
    c->addAxis(m_axisY, Qt::AlignLeft);
    // Both axes stay hidden until a result with months arrives.
    m_axisX->hide();
    m_axisY->hide();
    // These three connections rerun placeMarks whenever the bars move on screen, including after a
    // rubber-band zoom.
    connect(c, &QChart::plotAreaChanged, this, [this] { placeMarks(); });
    connect(m_axisX, &QBarCategoryAxis::rangeChanged, this, [this] { placeMarks(); });
    connect(m_axisY, &QValueAxis::rangeChanged, this, [this] { placeMarks(); });
}

TurnoverChartView::~TurnoverChartView() = default;

void TurnoverChartView::clear()
{
    for (const Mark &m : m_marks) {
        // Deleting the box also deletes its text, which is its child item.
        delete m.arrow;
        delete m.box;
    }
    m_marks.clear();
    // removeAllSeries deletes the series and its sets, so the pointers to them are reset right
    // after.
    chart()->removeAllSeries();
    m_series = nullptr;
    m_sets = {};
    m_axisX->clear();
    m_axisX->hide();
    m_axisY->hide();
}

void TurnoverChartView::setMonths(const std::vector<MonthFigures> &months, bool searched)
{
    clear();
    m_months = months;
    QChart *c = chart();
    // Each new result starts unzoomed.
    c->zoomReset();
    m_noResult->setVisible(searched && months.empty());
    if (months.empty()) {
        // Still run, to centre the no-result text and hide the zoom hint.
        placeMarks();
        return;
    }
    m_series = new QBarSeries;
    m_series->setBarWidth(kGroupWidth);
    QStringList categories;
    // Both start at zero, so the range always includes zero: with only positive amounts the
    // minimum stays 0.
    Money low, high;
    for (const MonthFigures &m : months)
        categories << meseAnno(m);
    for (int s = 0; s < kSeriesCount; ++s) {
        auto *set = new QBarSet(QString::fromUtf8(kTitles[s]));
        set->setColor(kColours[s]);
        set->setBorderColor(kColours[s].darker(140));
        for (const MonthFigures &m : months) {
            const std::optional<Money> v = barValue(m, s);
            *set << (v ? plotted(*v) : 0.0);
            if (v) {
                low = std::min(low, *v);
                high = std::max(high, *v);
            }
        }
        m_sets[static_cast<size_t>(s)] = set;
        m_series->append(set);
    }
    c->addSeries(m_series);
    m_axisX->append(categories);
    // With more than twelve months the labels stand vertical.
    m_axisX->setLabelsAngle(months.size() > 12 ? -90 : 0);
    m_axisY->setTickCount(5);
    // When every amount is zero, the maximum becomes 1 so the range is not empty.
    m_axisY->setRange(plotted(low), high.isZero() && low.isZero() ? 1.0 : plotted(high));
    m_axisY->applyNiceNumbers();
    // One more step beyond the tallest bars, as room for their marks.
    const qreal step = (m_axisY->max() - m_axisY->min()) / std::max(1, m_axisY->tickCount() - 1);
    // Example: a nice range of 0 to 4000 with 5 ticks gives step 1000, so the maximum becomes 5000
    // with 6 ticks.
    m_axisY->setMax(m_axisY->max() + step);
    m_axisY->setTickCount(m_axisY->tickCount() + 1);
    // Below, only when the lowest bar comes near the bottom edge.
    if (low.isNegative() && plotted(low) - m_axisY->min() < step / 2) {
        m_axisY->setMin(m_axisY->min() - step);
        m_axisY->setTickCount(m_axisY->tickCount() + 1);
    }
    m_series->attachAxis(m_axisX);
    m_series->attachAxis(m_axisY);
    m_axisX->show();
    m_axisY->show();
    // hovered passes the set and the month index, which showToolTip turns into a series number.
    connect(m_series, &QBarSeries::hovered, this, &TurnoverChartView::showToolTip);

    QFont markFont = font();
    // Mark text is one point smaller than the widget font, never under 7 points.
    markFont.setPointSizeF(std::max<qreal>(7.0, markFont.pointSizeF() - 1));
    for (int s = 0; s < kSeriesCount; ++s) {
        for (size_t i = 0; i < months.size(); ++i) {
            const std::optional<Money> v = barValue(months[i], s);
            if (!v)
                continue;
            // Marks are pushed series by series, in month order within each series; placeMarks
            // relies on this order to pair them with their places.
            Mark mark{s, static_cast<int>(i), *v};
            // Arrow (z 10) and box (z 11) are children of the chart, so the box covers the arrow's
            // end.
            mark.arrow = new QGraphicsLineItem(c);
            mark.arrow->setPen(QPen(kArrowColour, kArrowWidth));
            mark.arrow->setZValue(10);
            mark.box = new QGraphicsRectItem(c);
            mark.box->setBrush(QColor(255, 255, 225));
            mark.box->setPen(QPen(Qt::gray, 0.5));
            mark.box->setZValue(11);
            mark.text = new QGraphicsSimpleTextItem(markText(*v), mark.box);
            mark.text->setFont(markFont);
            m_marks.push_back(mark);
        }
    }
    placeMarks();
}

void TurnoverChartView::placeMarks()
{
    QChart *c = chart();
    const QRectF plot = c->plotArea();
    // The no-result text is centred on the plot area at each layout change.
    if (m_noResult->isVisible()) {
        const QRectF r = m_noResult->boundingRect();
        m_noResult->setPos(plot.center() - QPointF(r.width() / 2, r.height() / 2));
    }
    if (!m_series || m_marks.empty()) {
        m_zoomHint->hide();
        return;
    }
    // Marks wider than their bar (many months on a narrow chart) stand upright
    // above it, so that neighbouring marks do not cover each other.
    const qreal barPixels = c->mapToPosition(QPointF(kGroupWidth / kSeriesCount, 0), m_series).x()
                            - c->mapToPosition(QPointF(0, 0), m_series).x();
    qreal widest = 0;
    for (const Mark &m : m_marks)
        widest = std::max(widest, m.text->boundingRect().width() + 6);
    // Example: barPixels 20 and widest 40; 40 > 30, so the marks turn upright.
    const bool upright = widest > barPixels * 1.5;
    // Bars much narrower than a line of text leave no room for their marks: they
    // come back when a zoom makes the bars wider.
    const bool crowded = upright && barPixels < QFontMetricsF(m_marks.front().text->font()).height() * 0.6;
    m_zoomHint->setVisible(crowded);
    // The hint sits at the plot area's top-left corner, inset by 8 by 4 pixels.
    m_zoomHint->setPos(plot.topLeft() + QPointF(8, 4));

    std::array<std::vector<BarMark>, kSeriesCount> places;
    std::vector<QPointF> barEnds;
    std::vector<bool> inside;
    for (const Mark &m : m_marks) {
        // Bar centre in category units. Example: for month 3 the series sit at 2.8, 3.0 and 3.2.
        const qreal x = m.month - kGroupWidth / 2 + (m.series + 0.5) * kGroupWidth / kSeriesCount;
        const QPointF end = c->mapToPosition(QPointF(x, plotted(m.value)), m_series);
        // Padding of 6 by 2 matches the text offset of 3, 1 set below.
        QSizeF size = m.text->boundingRect().size() + QSizeF(6, 2);
        if (upright)
            size.transpose();
        const bool below = m.value.isNegative();
        // A negative value hangs kArrowLength below its bar end; any other value sits that far
        // above.
        const qreal top = below ? end.y() + kArrowLength : end.y() - kArrowLength - size.height();
        places[static_cast<size_t>(m.series)].push_back({QRectF(QPointF(end.x() - size.width() / 2, top), size), below});
        barEnds.push_back(end);
        // With one pixel of slack; a bar moved out of the plot by a zoom loses its mark.
        inside.push_back(end.x() >= plot.left() && end.x() <= plot.right() && end.y() >= plot.top() - 1
                         && end.y() <= plot.bottom() + 1);
    }
    separateMarks(places);
    std::array<size_t, kSeriesCount> next{};
    for (size_t i = 0; i < m_marks.size(); ++i) {
        Mark &m = m_marks[i];
        // places[series] was filled in m_marks order, and next[series] walks it in that same
        // order.
        const BarMark &place = places[static_cast<size_t>(m.series)][next[static_cast<size_t>(m.series)]++];
        // The box is sized unrotated and then turned, so an upright place is transposed back.
        const QSizeF size = upright ? place.rect.size().transposed() : place.rect.size();
        m.box->setRect(QRectF(QPointF(0, 0), size));
        m.text->setPos(3, 1);
        // Turned a quarter to the left, the box's origin is its bottom-left corner.
        m.box->setRotation(upright ? -90 : 0);
        m.box->setPos(upright ? place.rect.bottomLeft() : place.rect.topLeft());
        // The arrow runs from the bar end to the box's nearer edge: the top when hanging below,
        // the bottom otherwise.
        const qreal joint = place.below ? place.rect.top() : place.rect.bottom();
        m.arrow->setLine(QLineF(barEnds[i], QPointF(barEnds[i].x(), joint)));
        // Out-of-plot or crowded marks are hidden, not deleted, so a later zoom can bring them
        // back.
        m.box->setVisible(inside[i] && !crowded);
        m.arrow->setVisible(inside[i] && !crowded);
    }
}

void TurnoverChartView::showToolTip(bool status, int index, QBarSet *set)
{
    // status is false when the pointer leaves the bar.
    if (!status) {
        QToolTip::hideText();
        return;
    }
    // The series number is the set's position in m_sets, which follows kTitles.
    const auto it = std::find(m_sets.begin(), m_sets.end(), set);
    if (it == m_sets.end())
        return;
    QToolTip::showText(QCursor::pos(), toolTipText(static_cast<int>(it - m_sets.begin()), index), this);
}

QString TurnoverChartView::toolTipText(int series, int month) const
{
    // An index out of range gives an empty text.
    if (series < 0 || series >= kSeriesCount || month < 0 || month >= static_cast<int>(m_months.size()))
        return {};
    const MonthFigures &m = m_months[static_cast<size_t>(month)];
    const std::optional<Money> v = barValue(m, series);
    const QString amount = v ? formatMoney(*v, "€ ###,###,##0.00##") : QStringLiteral("nessun importo");
    return QStringLiteral("%1 %2: %3").arg(QString::fromUtf8(kTitles[series]), meseAnno(m), amount);
}

QImage TurnoverChartView::imageAt(QSize size, qreal scale) const
{
    // A hidden copy, so the widget on screen keeps its own size and layout.
    TurnoverChartView copy;
    copy.setAttribute(Qt::WA_DontShowOnScreen);
    // searched is true when there are months or this view shows "Nessun risultato", so the copy
    // shows the same text.
    copy.setMonths(m_months, !m_months.empty() || m_noResult->isVisible());
    // Copies the visible month range, so a horizontal zoom carries over to the picture.
    if (m_series && m_axisX->count() > 0)
        copy.m_axisX->setRange(m_axisX->min(), m_axisX->max());
    copy.resize(size);
    copy.show();
    // The layout is activated so the plot area is computed before the marks are placed.
    copy.chart()->layout()->activate();
    copy.placeMarks();
    return copy.image(scale);
}

QImage TurnoverChartView::image(qreal scale)
{
    // The zoom hint speaks to the person at the screen, not to the paper.
    const bool hint = m_zoomHint->isVisible();
    m_zoomHint->hide();
    // The guard restores the hint after rendering, on every return path.
    const auto restore = qScopeGuard([this, hint] { m_zoomHint->setVisible(hint); });
    QImage out((QSizeF(size()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    // The image holds size × scale device pixels; the ratio lets the painter work in widget
    // coordinates.
    out.setDevicePixelRatio(scale);
    out.fill(Qt::white);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    render(&painter, QRectF(QPointF(0, 0), QSizeF(size())), viewport()->rect());
    painter.end();
    return out;
}

QStringList TurnoverChartView::seriesTitles() const
{
    QStringList titles;
    // Null sets, before any result, are skipped.
    for (QBarSet *s : m_sets)
        if (s)
            titles << s->label();
    return titles;
}

QStringList TurnoverChartView::categories() const
{
    return m_axisX ? m_axisX->categories() : QStringList();
}

int TurnoverChartView::barCount() const
{
    int n = 0;
    // Counts every value, including the zero-height bars of empty sums.
    for (QBarSet *s : m_sets)
        if (s)
            n += s->count();
    return n;
}

QStringList TurnoverChartView::markTexts(int series) const
{
    QStringList texts;
    for (const Mark &m : m_marks)
        if (m.series == series)
            texts << m.text->text();
    return texts;
}

std::vector<QRectF> TurnoverChartView::markRects(int series) const
{
    std::vector<QRectF> rects;
    for (const Mark &m : m_marks)
        if (m.series == series)
            rects.push_back(m.box->mapRectToScene(m.box->rect()));
    return rects;
}

bool TurnoverChartView::showsNoResult() const
{
    return m_noResult->isVisible();
}

bool TurnoverChartView::marksHidden() const
{
    // placeMarks keeps the hint visible exactly while the marks are crowded.
    return m_zoomHint->isVisible();
}

void TurnoverChartView::mouseReleaseEvent(QMouseEvent *event)
{
    // The right button takes the whole chart back after a zoom.
    if (event->button() == Qt::RightButton) {
        // Other buttons go to the base class, which handles the rubber-band zoom.
        chart()->zoomReset();
        event->accept();
        return;
    }
    QChartView::mouseReleaseEvent(event);
}

void TurnoverChartView::resizeEvent(QResizeEvent *event)
{
    QChartView::resizeEvent(event);
    // Runs after the base resize so the plot area is already updated.
    placeMarks();
}

} // namespace versatio::statistics
