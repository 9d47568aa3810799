/*
 * A fixed drop-down over the rows of a lookup dataset that keeps each item's key in m_keys, in the
 * same order as the items. m_wanted remembers the key asked for, so a reload selects it again once
 * the rows are read. Only the user's activation emits keyChosen; reloads and programmatic
 * selections are silent.
 */
#include "ui/LookupComboBox.h"

#include "db/Dataset.h"
#include "ui/FieldText.h"

#include <exception>

namespace versatio::ui {

LookupComboBox::LookupComboBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    connect(this, &QComboBox::activated, this, [this](int index) {
        // Items and keys are added in the same order, so the item index is also the key's index.
        if (index >= 0 && index < static_cast<int>(m_keys.size())) {
            m_wanted = m_keys[static_cast<size_t>(index)];
            // A copy: a receiver that reloads this box resets m_wanted meanwhile.
            const db::Value chosen = m_wanted;
            emit keyChosen(chosen);
        }
    });
}

void LookupComboBox::setLookup(db::Dataset *dataset, const QString &listField, const QString &keyField)
{
    m_dataset = dataset;
    m_listField = listField;
    // With no key field, the shown field is also the key.
    m_keyField = keyField.isEmpty() ? listField : keyField;
    reload();
}

void LookupComboBox::setDescriptionField(const QString &field)
{
    m_descriptionField = field;
    reload();
}

void LookupComboBox::reload()
{
    // Clearing and refilling emit no signals, so observers see no index changes while the list is
    // rebuilt.
    const QSignalBlocker block(this);
    clear();
    m_keys.clear();
    if (m_dataset && m_dataset->isOpen()) {
        // Every row is fetched, not only those read so far, so the list is complete.
        m_dataset->fetchAll();
        QStringList texts;
        texts.reserve(m_dataset->rowCount());
        m_keys.reserve(static_cast<size_t>(m_dataset->rowCount()));
        for (int row = 0; row < m_dataset->rowCount(); ++row) {
            m_keys.push_back(m_dataset->value(row, m_keyField));
            QString text = displayText(m_dataset->value(row, m_listField));
            if (!m_descriptionField.isEmpty()) {
                const QString description = displayText(m_dataset->value(row, m_descriptionField)).trimmed();
                if (!description.isEmpty())
                    text += QStringLiteral(" - ") + description;
            }
            texts << text;
        }
        // One insertion: item by item, a list of 20,000 customers takes a good part of a second.
        addItems(texts);
    }
    // Example: key 7 was wanted and its row is now at index 3, so index 3 is shown; if no row has
    // key 7, nothing is shown but 7 stays wanted.
    setCurrentKey(m_wanted);
}

void LookupComboBox::setCurrentKey(const db::Value &key)
{
    m_wanted = key;
    int found = -1;
    if (!key.isNull())
        for (size_t i = 0; i < m_keys.size() && found < 0; ++i)
            if (m_keys[i] == key || m_keys[i].toString().trimmed() == key.toString().trimmed())
                found = static_cast<int>(i);
    // A programmatic selection emits nothing, so it never writes into a bound field.
    const QSignalBlocker block(this);
    setCurrentIndex(found);
}

db::Value LookupComboBox::currentKey() const
{
    const int i = currentIndex();
    return i >= 0 && i < static_cast<int>(m_keys.size()) ? m_keys[static_cast<size_t>(i)] : db::Value();
}

void LookupComboBox::showPopup()
{
    // A list being edited cannot be re-read; it is shown as it is.
    if (m_dataset && m_dataset->isOpen() && !m_dataset->isEditing()) {
        try {
            m_dataset->refresh();
        } catch (const std::exception &) {
            // Not re-read (connection trouble): the rows already read still serve.
        }
    }
    // Reloads even when the refresh was skipped or failed, so the items match the rows now held.
    reload();
    QComboBox::showPopup();
}

} // namespace versatio::ui
