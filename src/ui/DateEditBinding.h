#pragma once

#include "ui/FieldBinding.h"

class QLineEdit;

namespace versatio::ui {

// A masked QLineEdit ("dd/mm/yy") on a date field. The untouched mask reads
// "  /  /  " and stores NULL; an impossible or partly typed date is refused
// when leaving the field (or at commit()) and never stored.
class DateEditBinding : public FieldBinding {
    Q_OBJECT
public:
    DateEditBinding(db::Dataset &dataset, const QString &field, QLineEdit *edit);

    // The text as the mask shows it, blanks as spaces: "  /  /  " when untouched.
    static QString maskedText(const QLineEdit *edit);

    bool commit() override;
    bool holdsValidText() const { return !m_invalid; }

protected:
    void load(const db::Value &value) override;
    void applyReadOnly(bool readOnly) override;
    bool blocksInputWhenReadOnly() const override { return false; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void edited();

    QLineEdit *m_edit;
    bool m_invalid = false;
};

} // namespace versatio::ui
