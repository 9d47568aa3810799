/*
 * Lays a centred italic label over a view's viewport and shows it only when the dataset is open,
 * browsing, has no rows and has nothing more to fetch. Model resets, row insertions and removals,
 * and dataset state changes all rerun update. A filter on the viewport keeps the label's geometry
 * matching the viewport on resize.
 */
#include "ui/EmptyResultNote.h"

#include "db/Dataset.h"
#include "ui/DatasetModel.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QLabel>

namespace versatio::ui {

EmptyResultNote::EmptyResultNote(QAbstractItemView *view, DatasetModel *model)
    : QObject(view), m_view(view), m_model(model), m_label(new QLabel(text(), view->viewport()))
{
    m_label->setObjectName(QStringLiteral("NessunRisultato"));
    m_label->setAlignment(Qt::AlignCenter);
    QFont f = m_label->font();
    f.setItalic(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    m_label->setFont(f);
    QPalette p = m_label->palette();
    p.setColor(QPalette::WindowText, QColor(90, 90, 90));
    m_label->setPalette(p);
    // Clicks pass through the label to the view underneath.
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    view->viewport()->installEventFilter(this);
    connect(model, &QAbstractItemModel::modelReset, this, &EmptyResultNote::update);
    connect(model, &QAbstractItemModel::rowsInserted, this, &EmptyResultNote::update);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &EmptyResultNote::update);
    connect(&model->dataset(), &db::Dataset::stateChanged, this, &EmptyResultNote::update);
    update();
}

bool EmptyResultNote::isShown() const
{
    return !m_label->isHidden();
}

void EmptyResultNote::update()
{
    if (!m_model || !m_view)
        return;
    const db::Dataset &d = m_model->dataset();
    // An insert or edit state hides the note, and so does a dataset with rows still to fetch,
    // since the list may yet fill.
    const bool empty = d.isOpen() && d.state() == db::Dataset::State::Browse && m_model->rowCount() == 0
        && !d.canFetchMore();
    m_label->setVisible(empty);
    // The geometry is set when the note is shown as well as on resize, so a note shown before any
    // resize still covers the viewport.
    if (empty)
        place();
}

void EmptyResultNote::place()
{
    if (m_view)
        m_label->setGeometry(m_view->viewport()->rect());
}

bool EmptyResultNote::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize)
        place();
    return QObject::eventFilter(watched, event);
}

} // namespace versatio::ui
