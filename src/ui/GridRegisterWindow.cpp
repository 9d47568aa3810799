/*
 * Builds a modal register dialog whose table is the editor itself. A DatasetModel covers the
 * configured columns, a DatasetDelegate handles typed input, and a RegisterButtons strip drives
 * the RegisterController. The controller calls back through focusFirstField and
 * commitPendingInput. Closing by Escape goes through the controller's canClose.
 */
#include "ui/GridRegisterWindow.h"

#include "db/Dataset.h"
#include "ui/CurrentRowSync.h"
#include "ui/DatasetDelegate.h"
#include "ui/DatasetModel.h"
#include "ui/Look.h"
#include "ui/RegisterButtons.h"

#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

namespace versatio::ui {

GridRegisterWindow::GridRegisterWindow(db::Dataset &dataset, db::Transaction &transaction, Prompter &prompter,
                                       GridRegisterConfig config, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(config.caption);
    setModal(true);
    resize(config.size);

    m_controller = new RegisterController(dataset, transaction, prompter, std::move(config.register_), this);
    m_controller->setView(this);
    if (!dataset.isOpen())
        dataset.open();

    m_model = new DatasetModel(dataset, config.columns, this);
    m_grid = new QTableView(this);
    m_grid->setModel(m_model);
    m_delegate = new DatasetDelegate(m_grid);
    // When set, upper-case typing applies to every column, not only to columns marked upperCase.
    m_delegate->setUpperCaseAll(config.upperCaseTyping);
    m_delegate->setPrompter(&prompter);
    m_grid->setItemDelegate(m_delegate);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Editing starts on any key press, a double click, the platform edit key or a click on the
    // cell that is already selected.
    m_grid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
                            | QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    // Rows get 8 pixels of padding over the font height, so the cell editors fit.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 8);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    for (size_t i = 0; i < config.columns.size(); ++i)
        if (config.columns[i].width > 0)
            m_grid->setColumnWidth(static_cast<int>(i), config.columns[i].width);
    fitColumns(m_grid);
    new CurrentRowSync(m_grid, m_model);

    m_buttons = new RegisterButtons(*m_controller, this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_buttons);
}

void GridRegisterWindow::focusFirstField()
{
    const int row = m_controller->dataset().currentRow();
    m_grid->setFocus(Qt::OtherFocusReason);
    // With no current row (-1) or no columns, only the focus moves.
    if (row >= 0 && m_model->columnCount() > 0) {
        const QModelIndex first = m_model->index(row, 0);
        m_grid->setCurrentIndex(first);
        m_grid->scrollTo(first);
    }
}

bool GridRegisterWindow::commitPendingInput()
{
    // An editor still open holds the last typed value: write it into the row,
    // or refuse the save when it is not a value.
    return m_delegate->commitOpenEditor(m_grid);
}

void GridRegisterWindow::reject()
{
    // Escape and the close button both ask the controller first, so a pending insert or edit can
    // keep the dialog open.
    if (m_controller->canClose())
        QDialog::reject();
}

} // namespace versatio::ui
