#include "accounting/journal/JournalNumbers.h"

#include "core/Dates.h"
#include "db/Statement.h"
#include "schema/TableDefinitions.h"

namespace versatio::accounting {

namespace {

int nextOf(db::Statement &max)
{
    const db::Value v = max.scalar();
    return v.isNull() ? 1 : static_cast<int>(v.toInt()) + 1;
}

} // namespace

QString registrationNumberSql()
{
    // The year's rows chosen by date range; the highest number found by walking
    // down the year-and-number index, not by reading every row of the year.
    return QStringLiteral("select first 1 NUMEROREGISTRAZIONE from GIORNALE where DATAREGISTRAZIONE >= :FIRST and "
                          "DATAREGISTRAZIONE < :NEXT order by %1 desc")
        .arg(QString::fromLatin1(schema::journalYearNumberKey));
}

int nextRegistrationNumber(db::Transaction &transaction, int year)
{
    const YearRange range = yearRange(year);
    db::Statement max(transaction, registrationNumberSql());
    max.bind(QStringLiteral("FIRST"), range.first).bind(QStringLiteral("NEXT"), range.next);
    return nextOf(max);
}

QString protocolNumberSql()
{
    // Walks down the type-year-protocol index from the start of the next
    // year's span of the type: the first row of the year is its highest.
    const QString key = QString::fromLatin1(schema::journalTypeYearProtocolKey);
    return QStringLiteral("select first 1 CODICEOPERAZIONE from GIORNALE where TIPO = :TIPO and DATAREGISTRAZIONE >= "
                          ":FIRST and DATAREGISTRAZIONE < :NEXT and %1 < :CEILING order by %1 desc")
        .arg(key);
}

std::int64_t protocolKeyCeiling(int year, const QString &type)
{
    const std::int64_t code = type.isEmpty() ? 0 : type.at(0).unicode();
    return code * 100'000'000'000'000LL + (year + 1) * 10'000'000'000LL;
}

int nextProtocolNumber(db::Transaction &transaction, int year, const QString &type)
{
    const YearRange range = yearRange(year);
    db::Statement max(transaction, protocolNumberSql());
    max.bind(QStringLiteral("TIPO"), type)
        .bind(QStringLiteral("FIRST"), range.first)
        .bind(QStringLiteral("NEXT"), range.next)
        .bind(QStringLiteral("CEILING"), protocolKeyCeiling(year, type));
    return nextOf(max);
}

} // namespace versatio::accounting
