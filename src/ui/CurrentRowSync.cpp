#include "ui/CurrentRowSync.h"

#include "db/Dataset.h"
#include "ui/DatasetModel.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QScopedValueRollback>
#include <QTimer>

namespace versatio::ui {

CurrentRowSync::CurrentRowSync(QAbstractItemView *view, DatasetModel *model)
    : QObject(view), m_view(view), m_model(model)
{
    db::Dataset *ds = &model->dataset();
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { viewMoved(current.isValid() ? current.row() : -1); });
    connect(ds, &db::Dataset::currentChanged, this, [this](int row) { datasetMoved(row); });
    // After a reset the view has no current index: give it the dataset's.
    connect(model, &QAbstractItemModel::modelReset, this,
            [this, ds] { datasetMoved(ds->currentRow()); });
    connect(model, &QAbstractItemModel::rowsInserted, this, [this, ds] { datasetMoved(ds->currentRow()); });
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this, ds] { datasetMoved(ds->currentRow()); });
    datasetMoved(ds->currentRow());
}

void CurrentRowSync::viewMoved(int row)
{
    // While a row is being removed the view picks a neighbour of its own (the
    // row before); the dataset has already made the row after it current.
    if (m_busy || !m_model || m_model->isRemovingRows() || row < 0)
        return;
    db::Dataset &ds = m_model->dataset();
    if (!ds.isOpen() || row == ds.currentRow())
        return;
    if (ds.isEditing()) {
        // The edited row must be saved or cancelled first: back to it, once
        // the view has finished its own move.
        QTimer::singleShot(0, this, [this] {
            if (m_model)
                datasetMoved(m_model->dataset().currentRow());
        });
        return;
    }
    const QScopedValueRollback guard(m_busy, true);
    ds.moveTo(row);
}

void CurrentRowSync::datasetMoved(int row)
{
    if (m_busy || !m_view || !m_model)
        return;
    QItemSelectionModel *sel = m_view->selectionModel();
    const QModelIndex now = sel->currentIndex();
    if (row < 0 || row >= m_model->rowCount() || (now.isValid() && now.row() == row))
        return;
    const QScopedValueRollback guard(m_busy, true);
    const QModelIndex target = m_model->index(row, now.isValid() ? now.column() : 0);
    sel->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_view->scrollTo(target);
}

} // namespace versatio::ui
