/*
 * Builds a modal dialog that shows a dataset read-only in a table with single-row selection. It
 * closes with accept on OK or on a double-click, and with reject on Annulla. The table reads the
 * caller's dataset through a DatasetModel, and a CurrentRowSync is attached to keep the table and
 * the dataset in step, so the choice is read from the dataset's current row after accept.
 * Subclasses can add widgets to the main layout above the list.
 */
#include "masterdata/codes/ListChoiceDialog.h"

#include "db/Dataset.h"
#include "ui/CurrentRowSync.h"
#include "ui/DatasetModel.h"
#include "ui/Look.h"
#include "ui/RowColours.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace versatio::masterdata {

ListChoiceDialog::ListChoiceDialog(const QString &caption, db::Dataset &rows, std::vector<ui::GridColumn> columns,
                                   QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(caption);
    setModal(true);
    m_model = new ui::DatasetModel(rows, columns, this);
    m_model->setReadOnly(true);
    m_list = new QTableView(this);
    m_list->setModel(m_model);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 6);
    m_list->horizontalHeader()->setStretchLastSection(true);
    // The starting width grows by each column's width, or by 140 when a column has none: columns
    // of 160 and 0 give 60+160+140 = 360. That total feeds resize below, capped at 1100.
    int width = 60;
    for (size_t i = 0; i < columns.size(); ++i) {
        const int w = columns[i].width > 0 ? columns[i].width : 140;
        m_list->setColumnWidth(static_cast<int>(i), w);
        width += w;
    }
    ui::fitColumns(m_list);
    ui::RowColours::apply(m_model, m_list);
    new ui::CurrentRowSync(m_list, m_model);
    connect(m_list, &QTableView::doubleClicked, this, &QDialog::accept);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Annulla"), this);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);

    m_layout = new QVBoxLayout(this);
    m_layout->addWidget(m_list, 1);
    m_layout->addLayout(buttons);
    resize(qMin(width, 1100), 420);
    // A closed or empty dataset gets no selection. A dataset with no current row is moved to its
    // first row, so the table opens with a row already selected.
    if (rows.isOpen() && !rows.isEmpty()) {
        if (rows.currentRow() < 0)
            rows.first();
        m_list->selectRow(rows.currentRow());
    }
}

} // namespace versatio::masterdata
