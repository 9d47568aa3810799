#pragma once

#include "db/Dataset.h"
#include "db/Value.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

namespace versatio::ui {

class Prompter;

// Ties one widget to one field of a dataset's current row. The widget shows
// the field of the current row and follows row moves and field changes; it
// can be changed only while the dataset is being inserted or edited.
//
// With a begin-edit hook set, a key typed (or a click made) in the widget
// while the dataset is browsing first asks the hook to start editing; the
// input goes through only if the dataset is then editing.
class FieldBinding : public QObject {
    Q_OBJECT
public:
    using BeginEdit = std::function<bool()>;

    FieldBinding(db::Dataset &dataset, QString field, QWidget *widget);

    db::Dataset &dataset() const { return *m_dataset; }
    const QString &field() const { return m_field; }
    QWidget *widget() const { return m_widget; }
    bool isReadOnly() const { return m_readOnly; }

    void setBeginEdit(BeginEdit hook) { m_beginEdit = std::move(hook); }
    // Where refusals of typed values are reported (nothing reported when null).
    void setPrompter(Prompter *prompter) { m_prompter = prompter; }

    // Writes input still held by the widget into the dataset; false (after
    // telling the user) when the widget holds text that is not a value.
    virtual bool commit() { return true; }
    // Shows the field of the current row.
    void refresh();

protected:
    // Shows the current state; called last by each binding's constructor.
    void start();
    virtual void load(const db::Value &value) = 0;
    virtual void applyReadOnly(bool readOnly) = 0;
    // Click widgets (check boxes, radio buttons, combos) swallow mouse and
    // key input while read-only; text widgets use their own read-only mode.
    virtual bool blocksInputWhenReadOnly() const { return true; }

    // True while the dataset (still there) is being inserted or edited.
    bool editing() const { return m_dataset && m_dataset->isEditing(); }
    // Writes a value into the field, without reloading the widget.
    bool write(const db::Value &value);
    db::Value::Kind fieldKind() const;
    Prompter *prompter() const { return m_prompter; }
    // Reports a refused value and puts the focus back into the widget.
    void refuse(const QString &why);

    // Also guards `other` (the radio buttons of a group, for instance).
    void watch(QWidget *other);
    // Marks the widget as holding a refused value (red text) or clears the mark.
    void markInvalid(QWidget *w, bool invalid);

    bool eventFilter(QObject *watched, QEvent *event) override;

    // Starts the edit through the window's hook when browsing; true when editing.
    bool tryBeginEdit();

private:
    void updateReadOnly();

    QPointer<db::Dataset> m_dataset;
    QString m_field;
    QPointer<QWidget> m_widget;
    BeginEdit m_beginEdit;
    Prompter *m_prompter = nullptr;
    bool m_readOnly = true;
    bool m_writing = false;
};

} // namespace versatio::ui
