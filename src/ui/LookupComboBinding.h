#pragma once

#include "ui/FieldBinding.h"

namespace versatio::ui {

class LookupComboBox;

// A LookupComboBox on a field: shows the lookup row whose key is the field's
// value; choosing a row writes its key into the field.
class LookupComboBinding : public FieldBinding {
    Q_OBJECT
public:
    LookupComboBinding(db::Dataset &dataset, const QString &field, LookupComboBox *combo);

protected:
    void load(const db::Value &value) override;
    void applyReadOnly(bool) override {}

private:
    LookupComboBox *m_combo;
};

} // namespace versatio::ui
