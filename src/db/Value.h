#pragma once

#include "core/Money.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <cstdint>
#include <variant>

namespace versatio::db {

// One column value as read from or written to the database. Scaled numerics
// are Money (exact), integers are int64, texts are UTF-8 QStrings.
class Value {
public:
    enum class Kind { Null, Int, Money, Text, Date, Time, Timestamp, Double, Bytes };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(int v) : m_data(std::int64_t{v}) {}
    Value(std::int64_t v) : m_data(v) {}
    Value(versatio::Money v) : m_data(v) {}
    Value(const QString &v) : m_data(v) {}
    Value(const char *v) : m_data(QString::fromUtf8(v)) {}
    Value(QDate v) : m_data(v) { if (!v.isValid()) m_data = std::monostate{}; }
    Value(QTime v) : m_data(v) { if (!v.isValid()) m_data = std::monostate{}; }
    Value(const QDateTime &v) : m_data(v) { if (!v.isValid()) m_data = std::monostate{}; }
    static Value fromDouble(double v) { Value r; r.m_data = v; return r; }
    static Value fromBytes(const QByteArray &v) { Value r; r.m_data = v; return r; }

    Kind kind() const { return static_cast<Kind>(m_data.index()); }
    bool isNull() const { return kind() == Kind::Null; }

    // Conversions. A NULL converts to 0, empty text or an invalid date; a text
    // that is not a number throws std::invalid_argument.
    std::int64_t toInt() const;
    versatio::Money toMoney() const;
    QString toString() const;
    QDate toDate() const;
    QTime toTime() const;
    QDateTime toDateTime() const;
    double toDouble() const;
    QByteArray toBytes() const;

    // Same kind and value; an Int and a Money of the same amount are equal.
    bool operator==(const Value &other) const;
    bool operator!=(const Value &other) const { return !(*this == other); }

private:
    std::variant<std::monostate, std::int64_t, versatio::Money, QString, QDate, QTime, QDateTime,
                 double, QByteArray>
        m_data;
};

} // namespace versatio::db
