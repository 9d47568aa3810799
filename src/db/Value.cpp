/*
 * Converts a column value held in a variant to the C++ and Qt types callers need, and compares
 * values. toInt, toMoney and toString visit every alternative through the Overloaded helper, so an
 * alternative they don't name falls to a throwing catch-all. The other conversions test a few
 * alternatives with get_if and return an empty or zero result for the rest.
 */
#include "db/Value.h"

#include <stdexcept>

namespace versatio::db {

namespace {
// Merges the lambdas into one visitor whose call operators overload each other; the deduction
// guide lets a braced list of lambdas deduce their types.
template <class... Ts> struct Overloaded : Ts... { using Ts::operator()...; };
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;
} // namespace

std::int64_t Value::toInt() const
{
    return std::visit(
        Overloaded{
            [](std::monostate) -> std::int64_t { return 0; },
            [](std::int64_t v) { return v; },
            [](versatio::Money v) { return v.units(); },
            [](const QString &v) -> std::int64_t {
                // Text is trimmed before parsing, so " 42 " gives 42 while "4.2" or "abc" throws.
                bool ok = false;
                const qlonglong n = v.trimmed().toLongLong(&ok);
                if (!ok)
                    throw std::invalid_argument("Valore non numerico: " + v.toStdString());
                return n;
            },
            [](double v) { return static_cast<std::int64_t>(v); },
            [](const auto &) -> std::int64_t {
                // Dates, times, timestamps and bytes land here; a double is truncated toward zero
                // above, so 2.9 gives 2.
                throw std::invalid_argument("Valore non numerico");
            },
        },
        m_data);
}

versatio::Money Value::toMoney() const
{
    // An int goes through Money::fromParts(v, 0) and text through Money::parse; a double, like
    // dates and bytes, reaches the throwing catch-all.
    return std::visit(
        Overloaded{
            [](std::monostate) { return versatio::Money(); },
            [](std::int64_t v) { return versatio::Money::fromParts(v, 0); },
            [](versatio::Money v) { return v; },
            [](const QString &v) { return versatio::Money::parse(v.toStdString()); },
            [](const auto &) -> versatio::Money {
                throw std::invalid_argument("Valore non numerico");
            },
        },
        m_data);
}

QString Value::toString() const
{
    // Every alternative has its own case. A double prints with 17 significant digits, enough to
    // read back the same double, and bytes are read as UTF-8.
    return std::visit(
        Overloaded{
            [](std::monostate) { return QString(); },
            [](std::int64_t v) { return QString::number(v); },
            [](versatio::Money v) { return QString::fromStdString(v.toPlainString()); },
            [](const QString &v) { return v; },
            [](QDate v) { return v.toString(Qt::ISODate); },
            [](QTime v) { return v.toString(Qt::ISODate); },
            [](const QDateTime &v) { return v.toString(Qt::ISODate); },
            [](double v) { return QString::number(v, 'g', 17); },
            [](const QByteArray &v) { return QString::fromUtf8(v); },
        },
        m_data);
}

QDate Value::toDate() const
{
    if (auto d = std::get_if<QDate>(&m_data))
        return *d;
    if (auto dt = std::get_if<QDateTime>(&m_data))
        return dt->date();
    if (auto s = std::get_if<QString>(&m_data))
        return QDate::fromString(*s, Qt::ISODate);
    return {};
}

QTime Value::toTime() const
{
    if (auto t = std::get_if<QTime>(&m_data))
        return *t;
    if (auto dt = std::get_if<QDateTime>(&m_data))
        return dt->time();
    return {};
}

QDateTime Value::toDateTime() const
{
    if (auto dt = std::get_if<QDateTime>(&m_data))
        return *dt;
    // A date becomes the start of that day in local time.
    if (auto d = std::get_if<QDate>(&m_data))
        return d->startOfDay();
    return {};
}

double Value::toDouble() const
{
    if (auto d = std::get_if<double>(&m_data))
        return *d;
    if (auto i = std::get_if<std::int64_t>(&m_data))
        return static_cast<double>(*i);
    if (auto m = std::get_if<versatio::Money>(&m_data))
        return static_cast<double>(m->raw()) / versatio::Money::kScale;
    return 0.0;
}

QByteArray Value::toBytes() const
{
    if (auto b = std::get_if<QByteArray>(&m_data))
        return *b;
    // Anything but bytes goes through toString, so NULL gives an empty array and an int 7 the
    // bytes of "7".
    return toString().toUtf8();
}

bool Value::operator==(const Value &other) const
{
    // kind() is the variant's index, so equal kinds compare the stored alternatives directly.
    // Across kinds only Int and Money meet, both through toMoney, the Int via fromParts(v, 0); a
    // Text "5" and an Int 5 stay unequal.
    const auto a = kind(), b = other.kind();
    if (a == b)
        return m_data == other.m_data;
    const auto numeric = [](Kind k) { return k == Kind::Int || k == Kind::Money; };
    if (numeric(a) && numeric(b))
        return toMoney() == other.toMoney();
    return false;
}

} // namespace versatio::db
