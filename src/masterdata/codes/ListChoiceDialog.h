#pragma once

#include "ui/GridColumn.h"

#include <QDialog>
#include <vector>

class QPushButton;
class QTableView;
class QVBoxLayout;

namespace versatio::db {
class Dataset;
}
namespace versatio::ui {
class DatasetModel;
}

namespace versatio::masterdata {

// A modal choice from a read-only list: the list, "OK" (default) and
// "Annulla". The choice is the dataset's current row when "OK" closes it.
class ListChoiceDialog : public QDialog {
    Q_OBJECT
public:
    ListChoiceDialog(const QString &caption, db::Dataset &rows, std::vector<ui::GridColumn> columns,
                     QWidget *parent = nullptr);

    QTableView *list() const { return m_list; }
    ui::DatasetModel *model() const { return m_model; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

protected:
    // Where a window adds its own widgets above the list.
    QVBoxLayout *mainLayout() const { return m_layout; }

private:
    ui::DatasetModel *m_model;
    QTableView *m_list;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    QVBoxLayout *m_layout;
};

} // namespace versatio::masterdata
