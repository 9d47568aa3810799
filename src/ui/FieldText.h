#pragma once

#include "db/Value.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace versatio::ui {

// How a field's value becomes text and back. Empty formats mean: amounts in
// their shortest form ("12,5"), dates as dd/mm/yyyy.
struct FieldFormat {
    FieldFormat() = default;
    FieldFormat(QString displayPattern, QString editPattern = {})
        : display(std::move(displayPattern)), edit(std::move(editPattern))
    {
    }
    // Text typed in capitals (letters a to z).
    static FieldFormat upper()
    {
        FieldFormat f;
        f.upperCase = true;
        return f;
    }

    QString display;  // e.g. "###,###,##0.0000", "0.00 %"; for dates "dd mmm yyyy"
    QString edit;     // e.g. "0.0000"
    bool upperCase = false;
};

// The text shown for a value when it is not being edited.
QString displayText(const db::Value &value, const FieldFormat &format = {});
// The text put into an editor.
QString editText(const db::Value &value, const FieldFormat &format = {});

// Reads typed text as a value of `kind`. Empty text is NULL; text that is not
// a value of that kind gives nothing (never a silent 0), and `error`, when
// given, receives an Italian explanation.
std::optional<db::Value> parseFieldText(const QString &text, db::Value::Kind kind, bool upperCase = false,
                                        QString *error = nullptr);

// Turns the letters a to z into capitals, leaving every other character alone.
QString upperAscii(const QString &text);

// A value as a QVariant (for combo item data and model roles) and back.
QVariant toVariant(const db::Value &value);
db::Value fromVariant(const QVariant &variant);

} // namespace versatio::ui
