#include "ui/SearchPickerBinding.h"

#include "ui/SearchPicker.h"

#include <QLineEdit>

namespace versatio::ui {

SearchPickerBinding::SearchPickerBinding(db::Dataset &dataset, const QString &field, SearchPicker *picker)
    : FieldBinding(dataset, field, picker), m_picker(picker)
{
    // Keys go to the picker's text field, not to the picker itself.
    watch(picker->lineEdit());
    connect(picker, &SearchPicker::keyChosen, this, [this](const db::Value &key) {
        if (!tryBeginEdit() || !write(key))
            refresh();
    });
    start();
}

void SearchPickerBinding::load(const db::Value &value)
{
    m_picker->setCurrentKey(value);
}

void SearchPickerBinding::applyReadOnly(bool readOnly)
{
    m_picker->setReadOnly(readOnly);
}

} // namespace versatio::ui
