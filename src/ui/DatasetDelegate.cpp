/*
 * Builds and feeds the cell editors of a DatasetModel grid, and keeps text that is not a value of
 * its column from leaving the editor. createEditor picks a LookupComboBox, a plain QComboBox or a
 * QLineEdit from the column's GridColumn entry, and gives line edits on non-text fields a
 * FieldValidator. setEditorData and setModelData then move values by editor type. eventFilter and
 * commitOpenEditor both ask refusalOf for a reason and, when there is one, call refuse, which
 * reports it and puts the focus back in the editor.
 */
#include "ui/DatasetDelegate.h"

#include "db/Dataset.h"
#include "ui/DatasetModel.h"
#include "ui/LookupComboBox.h"
#include "ui/Prompter.h"
#include "ui/UpperCase.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QValidator>

namespace versatio::ui {

namespace {

// Null when the index belongs to another model, which makes createEditor fall back to the default
// editor.
const DatasetModel *datasetModel(const QModelIndex &index)
{
    return qobject_cast<const DatasetModel *>(index.model());
}

// Accepts only text that reads as a value of the column's kind; anything else
// is "intermediate", so the view neither commits it nor reads it as 0.
class FieldValidator : public QValidator {
public:
    FieldValidator(db::Value::Kind kind, QObject *parent) : QValidator(parent), m_kind(kind) {}
    // Intermediate rather than Invalid, so a keystroke that makes the text unparseable still
    // enters the field and stays visible; the refusal comes later, when the cell is left.
    State validate(QString &input, int &) const override
    {
        return parseFieldText(input, m_kind) ? Acceptable : Intermediate;
    }
    // Runs the same parse with error reporting on to get the message; an empty result means the
    // text parses.
    QString why(const QString &input) const
    {
        QString error;
        return parseFieldText(input, m_kind, false, &error) ? QString() : error;
    }

private:
    db::Value::Kind m_kind;
};

// These are the keys on which the view commits and moves on. Tab and Backtab are included because
// they leave the cell just as Enter does.
bool isCommitKey(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab;
}

} // namespace

DatasetDelegate::DatasetDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

QWidget *DatasetDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                       const QModelIndex &index) const
{
    const DatasetModel *model = datasetModel(index);
    if (!model)
        return QStyledItemDelegate::createEditor(parent, option, index);
    const GridColumn &entry = model->gridColumn(index.column());
    // A lookup takes precedence over a pick list when a column has both.
    if (entry.hasLookup()) {
        auto *combo = new LookupComboBox(parent);
        combo->setLookup(entry.lookup.dataset, entry.lookup.listField, entry.lookup.keyField);
        return combo;
    }
    if (!entry.pickList.isEmpty()) {
        auto *combo = new QComboBox(parent);
        combo->addItems(entry.pickList);
        return combo;
    }
    auto *edit = new QLineEdit(parent);
    edit->setFrame(false);
    // A field the dataset does not have gets a plain line edit with no length limit and no
    // validator.
    if (const db::Column *c = model->dataset().column(entry.field)) {
        // A length of 0 or less means no limit, so the line edit keeps its default maximum.
        if (c->kind == db::Value::Kind::Text && c->length > 0)
            edit->setMaxLength(c->length);
        // Text columns take any text, so only other kinds get a validator; refusalOf later finds
        // it by its type.
        if (c->kind != db::Value::Kind::Text)
            edit->setValidator(new FieldValidator(c->kind, edit));
    }
    if (m_upperAll || entry.format.upperCase)
        forceUpperCase(edit);
    return edit;
}

void DatasetDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // The lookup combo is given the raw key through ValueRole, while the other editors take the
    // edit text.
    if (auto *lookup = qobject_cast<LookupComboBox *>(editor)) {
        lookup->setCurrentKey(fromVariant(index.data(DatasetModel::ValueRole)));
    } else if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        // findText returns -1 for text missing from the pick list, which leaves the combo with no
        // selection.
        combo->setCurrentIndex(combo->findText(index.data(Qt::EditRole).toString()));
    } else if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        edit->setText(index.data(Qt::EditRole).toString());
    } else {
        QStyledItemDelegate::setEditorData(editor, index);
    }
}

void DatasetDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *lookup = qobject_cast<LookupComboBox *>(editor)) {
        // With no selection (index -1) nothing is written, so the cell keeps its stored value.
        if (lookup->currentIndex() >= 0)
            model->setData(index, toVariant(lookup->currentKey()), Qt::EditRole);
    } else if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        if (combo->currentIndex() >= 0)
            model->setData(index, combo->currentText(), Qt::EditRole);
    } else if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        // The text goes through as a QString, which DatasetModel::setData parses by the field's
        // kind and refuses when it is not a value.
        model->setData(index, edit->text(), Qt::EditRole);
    } else {
        QStyledItemDelegate::setModelData(editor, model, index);
    }
}

QString DatasetDelegate::refusalOf(QWidget *editor) const
{
    auto *edit = qobject_cast<QLineEdit *>(editor);
    // Only line edits carrying a FieldValidator can be refused; combos and text columns always
    // yield an empty reason.
    const auto *validator = edit ? dynamic_cast<const FieldValidator *>(edit->validator()) : nullptr;
    return validator ? validator->why(edit->text()) : QString();
}

void DatasetDelegate::refuse(QWidget *editor, const QString &reason)
{
    // The message box takes the focus from the editor: that is not the user
    // leaving the cell again.
    m_refusing = true;
    // The signal and the prompter's message both run while m_refusing is set.
    emit inputRefused(reason);
    if (m_prompter)
        m_prompter->error(reason, QStringLiteral("Valore non valido"));
    m_refusing = false;
    // Back in the editor with its text selected, so the next keystrokes replace the refused text.
    if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        edit->setFocus();
        edit->selectAll();
    }
}

bool DatasetDelegate::eventFilter(QObject *object, QEvent *event)
{
    auto *editor = qobject_cast<QWidget *>(object);
    // Only focus loss and the commit keys are checked here; every other event goes straight to the
    // base filter.
    const bool leaving = event->type() == QEvent::FocusOut || isCommitKey(event);
    if (editor && leaving) {
        if (m_refusing)
            return true;   // the editor stays open while the message is up
        const QString reason = refusalOf(editor);
        if (!reason.isEmpty()) {
            refuse(editor, reason);
            // Returning true swallows the event, so the base class neither commits the text nor
            // closes the editor.
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

bool DatasetDelegate::commitOpenEditor(QAbstractItemView *view)
{
    const QModelIndex current = view->currentIndex();
    QWidget *editor = current.isValid() ? view->indexWidget(current) : nullptr;
    // No editor open on the current index counts as success, so a save can go ahead.
    if (!editor)
        return true;
    const QString reason = refusalOf(editor);
    if (!reason.isEmpty()) {
        refuse(editor, reason);
        return false;
    }
    // commitData comes before closeEditor, so the text reaches the model before the editor is
    // closed.
    emit commitData(editor);
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

} // namespace versatio::ui
