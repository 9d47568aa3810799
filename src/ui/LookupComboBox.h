#pragma once

#include "db/Dataset.h"
#include "db/Value.h"

#include <QComboBox>
#include <QPointer>
#include <vector>

namespace versatio::ui {

// A drop-down over the rows of another dataset: shows `listField`, chooses
// `keyField`. Before the list drops down the dataset is re-read from the
// database (its current row is kept), so rows added by other users appear.
class LookupComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit LookupComboBox(QWidget *parent = nullptr);

    void setLookup(db::Dataset *dataset, const QString &listField, const QString &keyField);
    // Shows each row as its list field and this field ("BB30 - BONIFICO 30 GG"),
    // for codes that say little alone.
    void setDescriptionField(const QString &field);
    db::Dataset *dataset() const { return m_dataset; }
    const QString &listField() const { return m_listField; }
    const QString &keyField() const { return m_keyField; }

    // Shows the row whose key equals `key` (nothing shown for NULL or an unknown key).
    void setCurrentKey(const db::Value &key);
    db::Value currentKey() const;

    // Re-reads the items from the dataset's rows.
    void reload();
    void showPopup() override;

signals:
    // The user chose a row.
    void keyChosen(const versatio::db::Value &key);

private:
    QPointer<db::Dataset> m_dataset;
    QString m_listField, m_keyField, m_descriptionField;
    std::vector<db::Value> m_keys;
    db::Value m_wanted;
};

} // namespace versatio::ui
