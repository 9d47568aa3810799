/*
 * Builds SQL fragments that compare a column under the UNICODE_CI_AI collation, each ending with
 * the given parameter as :name. containsPattern produces the value to bind for containsAnyCase,
 * escaping with the backslash that its ESCAPE clause declares.
 */
#include "db/TextSearch.h"

namespace versatio::db {

QString anyCase(const QString &column)
{
    return QStringLiteral("(%1 COLLATE UNICODE_CI_AI)").arg(column);
}

QString startsWithAnyCase(const QString &column, const QString &parameter)
{
    return anyCase(column) + QStringLiteral(" STARTING WITH :") + parameter;
}

QString equalsAnyCase(const QString &column, const QString &parameter)
{
    return anyCase(column) + QStringLiteral(" = :") + parameter;
}

QString containsAnyCase(const QString &column, const QString &parameter)
{
    return anyCase(column) + QStringLiteral(" LIKE :") + parameter + QStringLiteral(" ESCAPE '\\'");
}

// The column and parameter above go into the text as given. Example: "50%_off" becomes
// "%50\%\_off%".
QString containsPattern(const QString &text)
{
    QString escaped;
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

} // namespace versatio::db
