/*
 * Turns the archive page's typed search fields into a parameterised SQL query on GIORNALE, or into
 * a refusal that gives a message and the field to focus. Each filled group adds its own condition
 * with its own named parameters. When no group is filled, the query instead ranges over the
 * archive's order key, and archiveKeyOfDay maps the accounting year's bounds onto that key.
 * entryQuery builds the follow-up query that loads every row of one chosen entry.
 * protocolTypeForKey filters single keystrokes for the protocol type field.
 */
#include "accounting/entry/JournalArchive.h"

#include "core/Dates.h"
#include "schema/TableDefinitions.h"

namespace versatio::accounting {

std::int64_t archiveKeyOfDay(QDate day)
{
    // Counts the days from 1 January 2000 and multiplies by a fixed step. For example, 3 January
    // 2000 is 2 days on and gives 20000000000000, while days before 2000 give negative keys.
    return QDate(2000, 1, 1).daysTo(day) * std::int64_t{10000000000000};
}

SearchOutcome journalArchiveQuery(const JournalArchiveCriteria &c)
{
    const QString missingYear = QStringLiteral("Inserire l'anno della registrazione da cercare!");
    QStringList where;
    QHash<QString, db::Value> params;
    // Adds a pair of bounds on DATAREGISTRAZIONE, prefixing the parameter names so each group's
    // bounds stay distinct. Prefix "REG" binds REGFIRST and REGNEXT, and the empty prefix used for
    // the accounting year binds FIRST and NEXT.
    const auto yearOf = [&](const QString &prefix, int year) {
        const YearRange r = yearRange(year);
        where << QStringLiteral("DATAREGISTRAZIONE >= :%1FIRST and DATAREGISTRAZIONE < :%1NEXT").arg(prefix);
        params.insert(prefix + QStringLiteral("FIRST"), r.first);
        params.insert(prefix + QStringLiteral("NEXT"), r.next);
    };
    // A number without its year is refused before anything else is added, and the refusal names
    // the year box to fill. The registration group is checked first, so if both numbers lack years
    // the refusal names ANNOREGISTRAZIONE.
    if (c.numeroRegistrazione) {
        if (!c.annoRegistrazione)
            return SearchRefusal{missingYear, QStringLiteral("ANNOREGISTRAZIONE")};
        where << QStringLiteral("NUMEROREGISTRO = :NUMEROREGISTRO");
        params.insert(QStringLiteral("NUMEROREGISTRO"), *c.numeroRegistrazione);
        yearOf(QStringLiteral("REG"), *c.annoRegistrazione);
    }
    if (c.numeroInterno) {
        if (!c.annoInterno)
            return SearchRefusal{missingYear, QStringLiteral("ANNOINTERNO")};
        where << QStringLiteral("NUMEROREGISTRAZIONE = :NUMEROREGISTRAZIONE");
        params.insert(QStringLiteral("NUMEROREGISTRAZIONE"), *c.numeroInterno);
        yearOf(QStringLiteral("INT"), *c.annoInterno);
    }
    if (!isUntypedDate(c.dataRegistrazione)) {
        const auto date = parseItalianDate(c.dataRegistrazione);
        if (!date)
            return SearchRefusal{QStringLiteral("Data di registrazione non valida!"),
                                 QStringLiteral("DATAREGISTRAZIONE")};
        where << QStringLiteral("DATAREGISTRAZIONE = :DATAREGISTRAZIONE");
        params.insert(QStringLiteral("DATAREGISTRAZIONE"), *date);
    }
    if (c.numeroProtocollo) {
        where << QStringLiteral("CODICEOPERAZIONE = :CODICEOPERAZIONE");
        params.insert(QStringLiteral("CODICEOPERAZIONE"), *c.numeroProtocollo);
    }
    // The type filter stands alone, with or without a protocol number, and is compared in capitals
    // whatever case was typed.
    if (!c.tipoProtocollo.isEmpty()) {
        where << QStringLiteral("TIPO = :TIPO");
        params.insert(QStringLiteral("TIPO"), c.tipoProtocollo.toUpper());
    }
    const QString key = QString::fromLatin1(schema::journalArchiveKey);
    if (where.isEmpty()) {
        // The whole year (or journal): walked down its own index, no sort of the year's rows.
        QString sql = QStringLiteral("select * from GIORNALE");
        // With no accounting year, the query lists the whole journal.
        if (c.annoContabile) {
            const YearRange r = yearRange(*c.annoContabile);
            sql += QStringLiteral(" where %1 >= :FIRSTKEY and %1 < :NEXTKEY").arg(key);
            params.insert(QStringLiteral("FIRSTKEY"), archiveKeyOfDay(r.first));
            params.insert(QStringLiteral("NEXTKEY"), archiveKeyOfDay(r.next));
        }
        return SearchQuery{sql + QStringLiteral(" order by ") + key + QStringLiteral(" DESC"), params};
    }
    // The accounting year narrows the other conditions further, but on DATAREGISTRAZIONE rather
    // than on the order key.
    if (c.annoContabile)
        yearOf(QString(), *c.annoContabile);
    // Few rows: sorted, in the same order.
    QString sql = QStringLiteral("select * from GIORNALE where ") + where.join(QStringLiteral(" and "));
    sql += QStringLiteral(" order by DATAREGISTRAZIONE DESC, NUMEROREGISTRAZIONE DESC, RIGA");
    return SearchQuery{sql, params};
}

SearchQuery entryQuery(std::int64_t numeroRegistrazione, QDate dataRegistrazione)
{
    return {QStringLiteral("select * from GIORNALE where NUMEROREGISTRAZIONE = :NUMEROREGISTRAZIONE and "
                           "DATAREGISTRAZIONE = :DATAREGISTRAZIONE order by RIGA"),
            {{QStringLiteral("NUMEROREGISTRAZIONE"), numeroRegistrazione},
             {QStringLiteral("DATAREGISTRAZIONE"), dataRegistrazione}}};
}

std::optional<QString> protocolTypeForKey(QChar key)
{
    const QChar upper = key.toUpper();
    // Lower-case keys are accepted because the key is uppercased first: 'f' yields "F", while 'x'
    // yields nothing.
    if (QStringLiteral("VACFT").contains(upper))
        return QString(upper);
    return std::nullopt;
}

} // namespace versatio::accounting
