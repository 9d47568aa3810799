#pragma once

#include "ui/FieldBinding.h"

namespace versatio::ui {

class SearchPicker;

// A SearchPicker on a field: shows the row whose key is the field's value
// (read by key); choosing a row writes its key into the field. Typing into
// the picker while the dataset is browsing starts the edit, as in a text field.
class SearchPickerBinding : public FieldBinding {
    Q_OBJECT
public:
    SearchPickerBinding(db::Dataset &dataset, const QString &field, SearchPicker *picker);

protected:
    void load(const db::Value &value) override;
    void applyReadOnly(bool readOnly) override;

private:
    SearchPicker *m_picker;
};

} // namespace versatio::ui
