#pragma once

#include "ui/FieldBinding.h"
#include "ui/FieldText.h"

class QLineEdit;
class QPlainTextEdit;

namespace versatio::ui {

// A QLineEdit on a text, integer or amount field. Amounts are shown with the
// display format and, while the field has the focus in an edit, with the edit
// format. Text that is not a value of the field's kind is not written: the
// user is told when leaving the field (or at commit()) and the text turns red.
class LineEditBinding : public FieldBinding {
    Q_OBJECT
public:
    // `maxLength` 0 takes the length of the text column.
    LineEditBinding(db::Dataset &dataset, const QString &field, QLineEdit *edit, FieldFormat format = {},
                    int maxLength = 0);

    bool commit() override;
    // True when the text in the widget is a value of the field's kind.
    bool holdsValidText() const { return !m_invalid; }

protected:
    void load(const db::Value &value) override;
    void applyReadOnly(bool readOnly) override;
    bool blocksInputWhenReadOnly() const override { return false; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void edited();
    QString refusal() const;

    QLineEdit *m_edit;
    FieldFormat m_format;
    int m_maxLength;
    bool m_invalid = false;
};

// A QPlainTextEdit on a text (memo) field.
class MemoBinding : public FieldBinding {
    Q_OBJECT
public:
    MemoBinding(db::Dataset &dataset, const QString &field, QPlainTextEdit *edit);

protected:
    void load(const db::Value &value) override;
    void applyReadOnly(bool readOnly) override;
    bool blocksInputWhenReadOnly() const override { return false; }

private:
    QPlainTextEdit *m_edit;
    bool m_loading = false;
};

} // namespace versatio::ui
