#pragma once

#include "db/Dataset.h"
#include "ui/GridColumn.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QPointer>
#include <functional>
#include <optional>
#include <vector>

namespace versatio::ui {

// Colours of one cell; unset parts keep the view's own.
struct CellStyle {
    std::optional<QColor> background;
    std::optional<QColor> foreground;
    bool bold = false;
};

// The rows of a Dataset as a table: one column per GridColumn, rows read on
// demand. Cells can be edited only on the dataset's current row while it is
// being inserted or edited; edits go straight into the dataset's row.
class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // `row` is the dataset row, `current` tells whether it is the dataset's current row.
    using StyleFunction = std::function<CellStyle(int row, int column, bool current)>;
    // The raw value of a cell (for pick lists, lookups and tests).
    static constexpr int ValueRole = Qt::UserRole + 1;

    DatasetModel(db::Dataset &dataset, std::vector<GridColumn> columns, QObject *parent = nullptr);

    db::Dataset &dataset() const { return *m_dataset; }
    const std::vector<GridColumn> &columns() const { return m_columns; }
    const GridColumn &gridColumn(int column) const { return m_columns.at(static_cast<size_t>(column)); }
    // The column showing `field`, or -1.
    int columnOf(const QString &field) const;

    void setStyleFunction(StyleFunction f);
    // Rows read per fetch step of the view.
    void setFetchBatch(int rows) { m_fetchBatch = rows > 0 ? rows : 1; }
    // No cell editable whatever the state (read-only lists).
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    // True while a row the dataset deleted leaves the model (views move their
    // current index meanwhile; the dataset has chosen its current row already).
    bool isRemovingRows() const { return m_removingRows; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // EditRole: text as typed (parsed by the field's kind) or a QVariant value.
    // Refused (false) outside the editing row or for text that is not a value.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

private:
    bool isEditable(int row, int column) const;
    db::Value cellValue(int row, const GridColumn &entry) const;
    QString lookupText(const GridColumn &entry, const db::Value &key) const;
    void emitRowChanged(int row);

    QPointer<db::Dataset> m_dataset;
    std::vector<GridColumn> m_columns;
    StyleFunction m_style;
    int m_rows = 0;
    int m_fetchBatch = 100;
    bool m_readOnly = false;
    bool m_removingRows = false;
};

} // namespace versatio::ui
