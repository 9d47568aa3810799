#pragma once

#include <QObject>
#include <QPointer>

class QAbstractItemView;

namespace versatio::ui {

class DatasetModel;

// Keeps a view's current row and the dataset's current row in step, both ways.
// While the dataset is being edited the view cannot leave the edited row.
class CurrentRowSync : public QObject {
    Q_OBJECT
public:
    CurrentRowSync(QAbstractItemView *view, DatasetModel *model);

private:
    void viewMoved(int row);
    void datasetMoved(int row);

    QPointer<QAbstractItemView> m_view;
    QPointer<DatasetModel> m_model;
    bool m_busy = false;
};

} // namespace versatio::ui
