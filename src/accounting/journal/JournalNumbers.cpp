#include "accounting/journal/JournalNumbers.h"

#include "core/Dates.h"
#include "db/Statement.h"

namespace versatio::accounting {

namespace {

int nextOf(db::Statement &max)
{
    const db::Value v = max.scalar();
    return v.isNull() ? 1 : static_cast<int>(v.toInt()) + 1;
}

} // namespace

int nextRegistrationNumber(db::Transaction &transaction, int year)
{
    const YearRange range = yearRange(year);
    db::Statement max(transaction, QStringLiteral("select max(NUMEROREGISTRAZIONE) from GIORNALE "
                                                  "where DATAREGISTRAZIONE >= :FIRST and DATAREGISTRAZIONE < :NEXT"));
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
