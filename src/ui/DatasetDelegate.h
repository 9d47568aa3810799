#pragma once

#include <QStyledItemDelegate>

namespace versatio::ui {

// Editors for a DatasetModel's cells: a line edit (capitals where the column or
// the whole grid asks for them; amounts that do not parse cannot be committed),
// a fixed drop-down for pick lists, and a LookupComboBox for lookups.
class DatasetDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit DatasetDelegate(QObject *parent = nullptr);

    // Every letter typed in any cell becomes a capital.
    void setUpperCaseAll(bool on) { m_upperAll = on; }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    bool m_upperAll = false;
};

} // namespace versatio::ui
