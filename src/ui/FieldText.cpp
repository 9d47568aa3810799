/*
 * Turns dataset values into text for showing and editing, and parses typed text back into a value
 * of the column's kind. It also maps values to and from QVariant for Qt models and combo items.
 * displayText applies the display pattern. editText applies the edit pattern to amounts and
 * integers and falls back to the default display text for every other kind. parseFieldText is the
 * reverse step, used when input is written back.
 */
#include "ui/FieldText.h"

#include "core/Dates.h"
#include "core/Format.h"


namespace versatio::ui {

using db::Value;

namespace {

QString moneyText(Money m, const QString &pattern)
{
    // An empty pattern gives the shortest form, for example 12.50 shown as "12,5".
    if (pattern.isEmpty())
        return formatShortest(m);
    return formatMoney(m, pattern.toStdString());
}

} // namespace

QString displayText(const Value &value, const FieldFormat &format)
{
    switch (value.kind()) {
    case Value::Kind::Null:
        return {};
    case Value::Kind::Money:
        return moneyText(value.toMoney(), format.display);
    case Value::Kind::Int:
        // An integer with a display pattern is formatted as an amount, so a pattern such as "0.00"
        // also applies to integer columns.
        return format.display.isEmpty() ? value.toString() : moneyText(value.toMoney(), format.display);
    case Value::Kind::Date:
        // A date pattern ("dd mmm yyyy") when the column gives one.
        return format.display.isEmpty() ? formatDate(value.toDate())
                                        : formatDate(value.toDate(), format.display.toStdString());
    // Timestamps ignore the pattern and always show the default date followed by a 24-hour time.
    case Value::Kind::Timestamp:
        return formatDate(value.toDate()) + QLatin1Char(' ')
            + value.toDateTime().time().toString(QStringLiteral("HH:mm:ss"));
    default:
        return value.toString();
    }
}

QString editText(const Value &value, const FieldFormat &format)
{
    switch (value.kind()) {
    case Value::Kind::Money:
        return moneyText(value.toMoney(), format.edit);
    case Value::Kind::Int:
        return format.edit.isEmpty() ? value.toString() : moneyText(value.toMoney(), format.edit);
    default:
        // Other kinds get an empty format here, so a date is edited as dd/mm/yyyy even when its
        // column has a display pattern such as "dd mmm yyyy".
        return displayText(value, {});
    }
}

std::optional<Value> parseFieldText(const QString &text, Value::Kind kind, bool upperCase, QString *error)
{
    const auto fail = [&](const QString &why) -> std::optional<Value> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    const QString trimmed = text.trimmed();
    // For kinds other than text and bytes, blank or whitespace-only input becomes NULL rather than
    // an error. Text and bytes skip this step so that their spaces are kept.
    if (kind != Value::Kind::Text && kind != Value::Kind::Bytes && trimmed.isEmpty())
        return Value();
    switch (kind) {
    case Value::Kind::Money:
        if (const auto m = Money::tryParse(trimmed.toStdString()))
            return Value(*m);
        return fail(QStringLiteral("\"%1\" non è un importo valido (esempio: 1.234,56)").arg(trimmed));
    case Value::Kind::Int: {
        bool ok = false;
        // toLongLong rejects "12,5" and "1.000", so a partly numeric input is never taken as a
        // number.
        const qlonglong n = trimmed.toLongLong(&ok);
        if (!ok)
            return fail(QStringLiteral("\"%1\" non è un numero intero valido").arg(trimmed));
        return Value(static_cast<std::int64_t>(n));
    }
    case Value::Kind::Date:
    // A timestamp is parsed as a date alone, so text typed into it never carries a time.
    case Value::Kind::Timestamp: {
        const auto d = parseItalianDate(trimmed);
        if (!d)
            return fail(QStringLiteral("\"%1\" non è una data valida (gg/mm/aa)").arg(trimmed));
        return Value(*d);
    }
    default:
        // The check uses the untrimmed text: only truly empty input is NULL, and "  " is stored as
        // it was typed.
        if (text.isEmpty())
            return Value();
        return Value(upperCase ? upperAscii(text) : text);
    }
}

QString upperAscii(const QString &text)
{
    QString out = text;
    // Only the ASCII letters a to z change. Accented letters such as "è" are left as they are.
    for (QChar &c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return out;
}

QVariant toVariant(const Value &value)
{
    switch (value.kind()) {
    case Value::Kind::Null:
        return {};
    case Value::Kind::Int:
        return QVariant::fromValue(static_cast<qlonglong>(value.toInt()));
    case Value::Kind::Money:
        // Exact: the plain text keeps all four decimals.
        return QString::fromStdString(value.toMoney().toPlainString());
    case Value::Kind::Date:
        return value.toDate();
    case Value::Kind::Timestamp:
        return value.toDateTime();
    case Value::Kind::Time:
        return value.toTime();
    default:
        return value.toString();
    }
}

Value fromVariant(const QVariant &variant)
{
    // Invalid and null variants both become NULL.
    if (!variant.isValid() || variant.isNull())
        return {};
    switch (variant.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        // Every integer type becomes a 64-bit integer. Any other type, doubles included, falls
        // through to text.
        return Value(static_cast<std::int64_t>(variant.toLongLong()));
    case QMetaType::QDate:
        return Value(variant.toDate());
    case QMetaType::QDateTime:
        return Value(variant.toDateTime());
    case QMetaType::QTime:
        return Value(variant.toTime());
    default:
        return Value(variant.toString());
    }
}

} // namespace versatio::ui
