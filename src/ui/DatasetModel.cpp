/*
 * Presents a Dataset as a flat table whose columns come from a list of GridColumn entries and
 * whose row count is mirrored in m_rows. The constructor connects each dataset change signal to
 * the matching begin/end notification, so m_rows changes only inside those brackets. data reads
 * each cell straight from the dataset by field name, formats it for display or editing, and asks
 * the optional style function for colours. flags and setData share isEditable, so a cell the view
 * may open is a cell setData accepts.
 */
#include "ui/DatasetModel.h"

#include "db/Dataset.h"
#include "db/FieldCaptions.h"

#include <QFont>

namespace versatio::ui {

using db::Dataset;
using db::Value;

DatasetModel::DatasetModel(Dataset &dataset, std::vector<GridColumn> columns, QObject *parent)
    : QAbstractTableModel(parent), m_dataset(&dataset), m_columns(std::move(columns)),
      m_rows(dataset.rowCount())
{
    // Messages about a column name it by the title the grid shows.
    if (!dataset.updateTable().isEmpty())
        for (const GridColumn &c : m_columns)
            if (!c.title.isEmpty())
                db::FieldCaptions::set(dataset.updateTable(), c.field, c.title);
    // The dataset reports its changes after making them; the model keeps its
    // own row count so that views always see a consistent before/after.
    connect(m_dataset, &Dataset::rowsReset, this, [this] {
        beginResetModel();
        m_rows = m_dataset->rowCount();
        endResetModel();
    });
    // Rows first to last are inclusive: for first 3 and last 5 the count grows by 3. An empty
    // range (last < first) is ignored.
    connect(m_dataset, &Dataset::rowsInserted, this, [this](int first, int last) {
        if (last < first)
            return;
        beginInsertRows({}, first, last);
        m_rows += last - first + 1;
        endInsertRows();
        // A row being appended moves behind rows fetched meanwhile.
        if (m_dataset->state() == Dataset::State::Insert && first > 0)
            emitRowChanged(first - 1);
        // If the count still differs from the dataset's after the insert, the model resets to the
        // dataset's count, so rowCount never stays out of step with it.
        if (m_rows != m_dataset->rowCount()) {
            beginResetModel();
            m_rows = m_dataset->rowCount();
            endResetModel();
        }
    });
    connect(m_dataset, &Dataset::rowRemoved, this, [this](int row) {
        // Out-of-range rows are ignored, so a removal the model never counted does not shrink
        // m_rows.
        if (row < 0 || row >= m_rows)
            return;
        // The flag is true only between begin and end, the span in which views move their current
        // index.
        m_removingRows = true;
        beginRemoveRows({}, row, row);
        --m_rows;
        endRemoveRows();
        m_removingRows = false;
    });
    connect(m_dataset, &Dataset::rowChanged, this, [this](int row) { emitRowChanged(row); });
    // Editability and the current-row colours follow the state and the current row.
    connect(m_dataset, &Dataset::stateChanged, this, [this] { emitRowChanged(m_dataset->currentRow()); });
    // Only the style function can depend on which row is current, so without one nothing is
    // repainted. With one, every cell is refreshed, because the previous current row is not known
    // here.
    connect(m_dataset, &Dataset::currentChanged, this, [this] {
        if (m_style && m_rows > 0)
            emit dataChanged(index(0, 0), index(m_rows - 1, columnCount() - 1));
    });
}

int DatasetModel::columnOf(const QString &field) const
{
    // The field name is matched case-insensitively, and the first matching column wins when a
    // field appears twice.
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

void DatasetModel::setStyleFunction(StyleFunction f)
{
    m_style = std::move(f);
    // Every cell is reported changed, since the new function may colour any of them.
    if (m_rows > 0)
        emit dataChanged(index(0, 0), index(m_rows - 1, columnCount() - 1));
}

void DatasetModel::emitRowChanged(int row)
{
    // Rows out of range, such as -1 for no current row, and a model without columns send nothing.
    if (row >= 0 && row < m_rows && !m_columns.empty())
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int DatasetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int DatasetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

Value DatasetModel::cellValue(int row, const GridColumn &entry) const
{
    // An empty Value for a closed dataset or for a field the dataset lacks, so such a column shows
    // blank cells.
    if (!m_dataset || !m_dataset->isOpen() || m_dataset->fieldIndex(entry.field) < 0)
        return {};
    return m_dataset->value(row, entry.field);
}

QString DatasetModel::lookupText(const GridColumn &entry, const Value &key) const
{
    // Scans the lookup table's rows in order and shows the list field of the first row whose key
    // equals `key`. It falls back to the key's own formatted text when the key is null, the lookup
    // has no key field, the key and list fields are the same, the lookup table is closed, or no
    // row matches.
    const ColumnLookup &l = entry.lookup;
    if (key.isNull() || l.keyField.isEmpty() || l.keyField.compare(l.listField, Qt::CaseInsensitive) == 0
        || !l.dataset->isOpen())
        return displayText(key, entry.format);
    for (int r = 0; r < l.dataset->rowCount(); ++r)
        if (l.dataset->value(r, l.keyField) == key)
            return displayText(l.dataset->value(r, l.listField));
    return displayText(key, entry.format);
}

QVariant DatasetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows || index.column() >= columnCount())
        return {};
    const GridColumn &entry = gridColumn(index.column());
    const int row = index.row();
    switch (role) {
    case Qt::DisplayRole: {
        const Value v = cellValue(row, entry);
        if (entry.hasLookup())
            return lookupText(entry, v);
        const QString text = displayText(v, entry.format);
        // A caption replaces the displayed code only when the formatted text matches it exactly;
        // otherwise the text itself is shown.
        for (const auto &[code, caption] : entry.captions)
            if (code == text)
                return caption;
        return text;
    }
    case Qt::EditRole:
        return editText(cellValue(row, entry), entry.format);
    case ValueRole:
        return toVariant(cellValue(row, entry));
    case Qt::TextAlignmentRole: {
        ColumnAlign align = entry.align;
        // Auto right-aligns only numeric fields that are neither pick lists nor lookups, since
        // those show text.
        if (align == ColumnAlign::Auto) {
            const db::Column *c = m_dataset ? m_dataset->column(entry.field) : nullptr;
            const bool number = c && (c->kind == Value::Kind::Money || c->kind == Value::Kind::Int
                                      || c->kind == Value::Kind::Double);
            align = number && entry.pickList.isEmpty() && !entry.hasLookup() ? ColumnAlign::Right : ColumnAlign::Left;
        }
        const Qt::Alignment h = align == ColumnAlign::Right    ? Qt::AlignRight
                                : align == ColumnAlign::Center ? Qt::AlignHCenter
                                                               : Qt::AlignLeft;
        return QVariant::fromValue(h | Qt::AlignVCenter);
    }
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
    case Qt::FontRole: {
        if (!m_style)
            return {};
        // The current flag is worked out here from the dataset, which is why a change of current
        // row must repaint all rows.
        const CellStyle style = m_style(row, index.column(), m_dataset && row == m_dataset->currentRow());
        if (role == Qt::BackgroundRole && style.background)
            return *style.background;
        if (role == Qt::ForegroundRole && style.foreground)
            return *style.foreground;
        if (role == Qt::FontRole && style.bold) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    }
    default:
        return {};
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columnCount())
        return gridColumn(section).header();
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool DatasetModel::isEditable(int row, int column) const
{
    // All conditions must hold, including that the row is the dataset's current row, so at most
    // one row is editable at a time.
    return !m_readOnly && m_dataset && m_dataset->isEditing() && row == m_dataset->currentRow()
        && !gridColumn(column).readOnly && m_dataset->column(gridColumn(column).field) != nullptr;
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (isEditable(index.row(), index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

bool DatasetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !isEditable(index.row(), index.column()))
        return false;
    const GridColumn &entry = gridColumn(index.column());
    // isEditable has already checked that the column exists, so the dereference finds a column.
    const Value::Kind kind = m_dataset->column(entry.field)->kind;
    std::optional<Value> parsed;
    // A string, as a line edit sends it, is parsed by the column's kind with the column's
    // upper-case flag; any other variant, such as a lookup key, is converted as it is.
    if (value.typeId() == QMetaType::QString)
        parsed = parseFieldText(value.toString(), kind, entry.format.upperCase);
    else
        parsed = fromVariant(value);
    if (!parsed)
        return false;
    try {
        m_dataset->setValue(entry.field, *parsed);
    } catch (const std::exception &) {
        return false; // a value the column cannot take (text in a number)
    }
    return true;
}

bool DatasetModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_dataset && m_dataset->isOpen() && m_dataset->canFetchMore();
}

void DatasetModel::fetchMore(const QModelIndex &parent)
{
    if (canFetchMore(parent))
        m_dataset->fetchMore(m_fetchBatch);
}

} // namespace versatio::ui
