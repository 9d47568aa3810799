#pragma once

#include "db/Dataset.h"
#include "ui/ChoiceBindings.h"
#include "ui/DateEditBinding.h"
#include "ui/FieldText.h"
#include "ui/LookupComboBinding.h"
#include "ui/SearchPickerBinding.h"
#include "ui/TextBindings.h"

#include <QList>
#include <QObject>
#include <QPointer>

namespace versatio::ui {

// Binds the edit fields of a window to one dataset and keeps them together:
// one begin-edit hook and one prompter for all, a commit of pending input
// before a save, and the list of bound widgets in the order they were bound.
//
//   FieldBinder binder(dataset, &prompter);
//   binder.bindText(codeEdit, "UM", FieldFormat::upper());
//   binder.bindMoney(valueEdit, "VALORE", {"0.00 %", "0.00"});
//   binder.bindCheck(defaultBox, "PREDEFINITO", "1", "0");
class FieldBinder : public QObject {
    Q_OBJECT
public:
    explicit FieldBinder(db::Dataset &dataset, Prompter *prompter = nullptr, QObject *parent = nullptr);

    db::Dataset &dataset() const { return *m_dataset; }
    // Typing into a bound field while browsing calls `hook` to start an edit.
    void setBeginEdit(FieldBinding::BeginEdit hook);

    LineEditBinding *bindText(QLineEdit *edit, const QString &field, FieldFormat format = {}, int maxLength = 0);
    LineEditBinding *bindMoney(QLineEdit *edit, const QString &field, FieldFormat format);
    MemoBinding *bindMemo(QPlainTextEdit *edit, const QString &field);
    CheckBoxBinding *bindCheck(QCheckBox *box, const QString &field, db::Value checkedValue = "SI",
                               db::Value uncheckedValue = "NO");
    OptionGroupBinding *bindOptions(QWidget *container, const QString &field,
                                    std::vector<OptionGroupBinding::Choice> choices);
    LookupComboBinding *bindLookup(LookupComboBox *combo, const QString &field);
    SearchPickerBinding *bindPicker(SearchPicker *picker, const QString &field);
    DateEditBinding *bindDate(QLineEdit *edit, const QString &field);

    // Writes pending input of every field; false at the first refused one.
    // The first commit (the window is built by then) also names each bound
    // field by its label for error messages: the QLabel whose buddy it is
    // (QFormLayout::addRow(text, field) sets one) or a check box's own text.
    bool commit();
    // Names the bound fields now (see commit()).
    void nameFieldsByTheirLabels();
    QList<QWidget *> widgets() const;
    const QList<QPointer<FieldBinding>> &bindings() const { return m_bindings; }

private:
    template <class B> B *adopt(B *binding);

    QPointer<db::Dataset> m_dataset;
    Prompter *m_prompter;
    FieldBinding::BeginEdit m_beginEdit;
    QList<QPointer<FieldBinding>> m_bindings;
    bool m_fieldsNamed = false;
};

} // namespace versatio::ui
