#include "ui/LookupComboBinding.h"

#include "db/Dataset.h"
#include "ui/LookupComboBox.h"

namespace versatio::ui {

LookupComboBinding::LookupComboBinding(db::Dataset &dataset, const QString &field, LookupComboBox *combo)
    : FieldBinding(dataset, field, combo), m_combo(combo)
{
    connect(combo, &LookupComboBox::keyChosen, this, [this](const db::Value &key) {
        // Choosing from the list while browsing starts the edit, as typing does.
        const db::Value chosen = key;
        if (!tryBeginEdit() || !write(chosen))
            refresh();
    });
    start();
}

void LookupComboBinding::load(const db::Value &value)
{
    m_combo->setCurrentKey(value);
}

} // namespace versatio::ui
