#pragma once

#include "ui/FieldBinding.h"

class QLineEdit;

namespace versatio::accounting {

// The row's description. In a purchase entry the user sees and types only the
// supplier's invoice number while in the field; the row stores "FATT N. "
// followed by it.
class PurchaseDescriptionBinding : public ui::FieldBinding {
    Q_OBJECT
public:
    PurchaseDescriptionBinding(db::Dataset &rows, QLineEdit *edit);

protected:
    void load(const db::Value &value) override;
    void applyReadOnly(bool readOnly) override;
    bool blocksInputWhenReadOnly() const override { return false; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isPurchase() const;
    void edited();

    QLineEdit *m_edit;
};

} // namespace versatio::accounting
