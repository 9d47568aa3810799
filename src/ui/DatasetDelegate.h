#pragma once

#include <QStyledItemDelegate>

class QAbstractItemView;

namespace versatio::ui {

class Prompter;

// Editors for a DatasetModel's cells: a line edit (capitals where the column or
// the whole grid asks for them), a fixed drop-down for pick lists, and a
// LookupComboBox for lookups, so that a language or a sector can only be one
// of its table's rows.
//
// Text that is not a value of its column ("1.234,5x" in a price) is never
// dropped in silence nor read as 0: leaving the cell, Enter, Tab or a save
// refuse it with a message (through the prompter, when given) and the editor
// stays open on the text typed.
class DatasetDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit DatasetDelegate(QObject *parent = nullptr);

    // Every letter typed in any cell becomes a capital.
    void setUpperCaseAll(bool on) { m_upperAll = on; }
    // Where refused input is reported.
    void setPrompter(Prompter *prompter) { m_prompter = prompter; }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

    // Writes the editor open in `view` (if any) into its row and closes it;
    // false, after the message, when it holds text that is not a value.
    bool commitOpenEditor(QAbstractItemView *view);

signals:
    // Typed text refused, with the reason (also shown through the prompter).
    void inputRefused(const QString &reason);

protected:
    bool eventFilter(QObject *editor, QEvent *event) override;

private:
    // The reason the editor's text cannot be written, empty when it can.
    QString refusalOf(QWidget *editor) const;
    void refuse(QWidget *editor, const QString &reason);

    bool m_upperAll = false;
    Prompter *m_prompter = nullptr;
    bool m_refusing = false;
};

} // namespace versatio::ui
