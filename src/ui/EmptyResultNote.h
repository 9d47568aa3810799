#pragma once

#include <QObject>
#include <QPointer>

class QAbstractItemView;
class QLabel;

namespace versatio::ui {

class DatasetModel;

// "Nessun risultato" in the middle of a search list whose dataset is open and
// holds no row, so that an empty search is not mistaken for a list still
// loading or a broken window. A closed list (no criterion ticked) shows nothing.
//
//   new EmptyResultNote(listView, model);
class EmptyResultNote : public QObject {
    Q_OBJECT
public:
    static QString text() { return QStringLiteral("Nessun risultato"); }

    EmptyResultNote(QAbstractItemView *view, DatasetModel *model);

    bool isShown() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void update();
    void place();

    QPointer<QAbstractItemView> m_view;
    QPointer<DatasetModel> m_model;
    QLabel *m_label;
};

} // namespace versatio::ui
