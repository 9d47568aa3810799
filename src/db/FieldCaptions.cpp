/*
 * Keeps one process-wide, mutex-guarded map from upper-cased "TABLE.COLUMN" keys to captions. set
 * stores a cleaned caption; of and has share one lookup. That lookup tries the table's own caption
 * first, then the caption given to the column for every table, and then, only when no table is
 * named, any table's caption.
 */
#include "db/FieldCaptions.h"

#include <QHash>
#include <QMutex>

#include <optional>

namespace versatio::db {

namespace {

struct Registry {
    QMutex mutex;
    QHash<QString, QString> captions;   // "TABLE.COLUMN" or ".COLUMN"
};

Registry &registry()
{
    static Registry r;
    return r;
}

QString keyOf(const QString &table, const QString &column)
{
    // (" fatture", "numero") gives "FATTURE.NUMERO"; an empty table gives ".NUMERO".
    return table.trimmed().toUpper() + QLatin1Char('.') + column.trimmed().toUpper();
}

std::optional<QString> lookup(const QString &table, const QString &column)
{
    Registry &r = registry();
    const QMutexLocker lock(&r.mutex);
    auto it = r.captions.constFind(keyOf(table, column));
    if (it == r.captions.constEnd())
        it = r.captions.constFind(keyOf(QString(), column));
    if (it != r.captions.constEnd())
        return *it;
    // Some messages name a column without its table: any table's caption will do.
    if (table.trimmed().isEmpty()) {
        const QString suffix = keyOf(QString(), column);
        // A linear scan; when several tables have this column, which caption wins depends on hash
        // order.
        for (auto i = r.captions.constBegin(); i != r.captions.constEnd(); ++i)
            if (i.key().endsWith(suffix))
                return i.value();
    }
    return std::nullopt;
}

} // namespace

void FieldCaptions::set(const QString &table, const QString &column, const QString &caption)
{
    QString shown = caption.trimmed();
    // Form labels end in a colon ("Cognome:"); a sentence does not want it.
    while (shown.endsWith(QLatin1Char(':')))
        shown.chop(1);
    shown = shown.trimmed();
    // An empty column or caption is ignored, so it never replaces a caption set earlier.
    if (column.trimmed().isEmpty() || shown.isEmpty())
        return;
    Registry &r = registry();
    const QMutexLocker lock(&r.mutex);
    r.captions.insert(keyOf(table, column), shown);
}

QString FieldCaptions::of(const QString &table, const QString &column)
{
    // Without a caption, the column name is trimmed and upper-cased.
    return lookup(table, column).value_or(column.trimmed().toUpper());
}

bool FieldCaptions::has(const QString &table, const QString &column)
{
    return lookup(table, column).has_value();
}

} // namespace versatio::db
