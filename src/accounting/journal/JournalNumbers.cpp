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

int nextProtocolNumber(db::Transaction &transaction, int year, const QString &type)
{
    const YearRange range = yearRange(year);
    db::Statement max(transaction,
                      QStringLiteral("select max(CODICEOPERAZIONE) from GIORNALE where DATAREGISTRAZIONE >= :FIRST "
                                     "and DATAREGISTRAZIONE < :NEXT and TIPO = :TIPO"));
    max.bind(QStringLiteral("FIRST"), range.first)
        .bind(QStringLiteral("NEXT"), range.next)
        .bind(QStringLiteral("TIPO"), type);
    return nextOf(max);
}

} // namespace versatio::accounting
