#pragma once

#include "db/Value.h"
#include "ui/PickerSearch.h"

#include <QComboBox>
#include <memory>

class QCompleter;
class QStandardItemModel;

namespace versatio::ui {

// A drop-down over a large table that searches as the user types: each
// keystroke reads the rows whose name (or code) starts with the text, at most
// a few hundred, through an index; the arrow lists the first rows. The field
// shows the chosen row ("ACME - Acme Traduzioni Srl"), read by its key.
//
//   auto *customer = new SearchPicker(parent);
//   customer->setSource(data.transaction("ClientiTR"), customerPicker());
//   binder.bindPicker(customer, "IDCLIENTE");           // on a dataset field
//   connect(customer, &SearchPicker::keyChosen, ...);   // or on its own
class SearchPicker : public QComboBox {
    Q_OBJECT
public:
    explicit SearchPicker(QWidget *parent = nullptr);
    ~SearchPicker() override;

    // Where the rows come from; reads nothing yet.
    void setSource(db::Transaction &transaction, PickerSource source);
    PickerSearch *search() const { return m_search.get(); }

    // Shows the row with `key` (read by key); NULL or an unknown key shows nothing.
    void setCurrentKey(const db::Value &key);
    db::Value currentKey() const { return m_key; }
    // The text shown for the chosen row.
    QString chosenText() const { return m_chosenText; }

    // While read-only nothing can be typed or chosen.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

    // The rows offered for the text in the field (the first rows when the
    // field shows the chosen row), under the field.
    void showPopup() override;
    void hidePopup() override;
    bool isPopupVisible() const;

    // The rows last offered: one per row found, then a note when there is
    // none ("Nessun risultato") or more than could be shown.
    QStandardItemModel *offered() const { return m_offered; }
    int offeredRows() const { return m_rowsFound; }
    // Chooses an offered row, as a click on it does.
    void chooseOffered(int row);

signals:
    // The user chose a row.
    void keyChosen(const versatio::db::Value &key);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void offer(const QString &typed);
    void openList();
    void showChosen();
    void enterPressed();

    std::unique_ptr<PickerSearch> m_search;
    QStandardItemModel *m_offered = nullptr;
    QCompleter *m_completer = nullptr;
    db::Value m_key;
    QString m_chosenText;
    int m_rowsFound = 0;
    bool m_readOnly = false;
};

} // namespace versatio::ui
