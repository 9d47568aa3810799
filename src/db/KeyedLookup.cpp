/*
 * Reads a few columns of single rows of one table by key and caches them in m_rows, under a
 * normalised key text. A key with no row is stored as nullopt so it is not asked for again. load
 * gathers the distinct keys not yet seen, empties the cache when it would pass capacity, and runs
 * one prepared IN statement per batch. row and value read through the cache and load a single key
 * on a miss. Names are checked as identifiers because they are pasted into the statement text.
 */
#include "db/KeyedLookup.h"

#include "db/Statement.h"

#include <stdexcept>

namespace versatio::db {

namespace {

void requireIdentifier(const QString &name)
{
    if (!isSqlIdentifier(name))
        throw std::invalid_argument("Nome non valido per la lettura per chiave: " + name.toStdString());
}

} // namespace

KeyedLookup::KeyedLookup(Transaction &transaction, QString table, QString keyColumn, QStringList columns,
                         int capacity)
    : m_transaction(transaction), m_table(std::move(table)), m_key(std::move(keyColumn)),
      m_columns(std::move(columns)), m_capacity(std::max(capacity, batchSize))
{
    requireIdentifier(m_table);
    requireIdentifier(m_key);
    for (QString &c : m_columns) {
        requireIdentifier(c);
        // Upper-cased so that value() finds a column by its upper-cased name.
        c = c.toUpper();
    }
}

KeyedLookup::~KeyedLookup() = default;

QString KeyedLookup::keyText(const Value &key)
{
    // 42 and 42.0000 are one key; texts compare without trailing blanks.
    if (key.kind() == Value::Kind::Int || key.kind() == Value::Kind::Money)
        return QString::fromStdString(key.toMoney().toPlainString());
    return key.toString().trimmed();
}

bool KeyedLookup::isKnown(const Value &key) const
{
    // A NULL key counts as known because row() answers it without reading.
    return key.isNull() || m_rows.contains(keyText(key));
}

void KeyedLookup::load(const std::vector<Value> &keys)
{
    std::vector<Value> wanted;
    QStringList seen;
    for (const Value &k : keys) {
        const QString text = keyText(k);
        // Null keys, keys already cached and repeats within this call are skipped.
        if (k.isNull() || m_rows.contains(text) || seen.contains(text))
            continue;
        seen << text;
        wanted.push_back(k);
    }
    if (wanted.empty())
        return;
    // The whole cache is dropped. With capacity 2000, 1990 rows kept and 20 keys wanted,
    // everything is cleared and then the 20 are read.
    if (m_rows.size() + static_cast<int>(wanted.size()) > m_capacity)
        m_rows.clear();
    if (!m_batch) {
        // One statement for a whole batch; the keys left over are bound to NULL.
        QStringList params;
        // Placeholders K0 to K49 are built once, and the statement is kept for later loads.
        for (int i = 0; i < batchSize; ++i)
            params << QStringLiteral(":K%1").arg(i);
        m_batch = std::make_unique<Statement>(
            m_transaction, QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 IN (%4)")
                               .arg(m_key, m_columns.join(QStringLiteral(", ")), m_table, params.join(QStringLiteral(", "))));
    }
    // 120 keys give three runs: 0–49, 50–99 and 100–119. In the last run, K20 to K49 stay unbound
    // after clearBindings.
    for (size_t from = 0; from < wanted.size(); from += batchSize) {
        m_batch->clearBindings();
        const size_t to = std::min(wanted.size(), from + batchSize);
        for (size_t i = from; i < to; ++i) {
            m_batch->bind(QStringLiteral("K%1").arg(i - from), wanted[i]);
            m_rows.insert(keyText(wanted[i]), std::nullopt);   // no row unless one comes back
        }
        m_batch->execute();
        while (m_batch->next()) {
            const std::vector<Value> &r = m_batch->row();
            // The first column is the key, and the rest follow m_columns order; re-normalising it
            // makes the entry replace the nullopt placeholder.
            m_rows.insert(keyText(r.front()), std::vector<Value>(r.begin() + 1, r.end()));
        }
    }
}

std::optional<std::vector<Value>> KeyedLookup::row(const Value &key)
{
    if (key.isNull())
        return std::nullopt;
    const QString text = keyText(key);
    auto it = m_rows.constFind(text);
    // A miss loads just this key, and load records it either with its row or with nullopt.
    if (it == m_rows.constEnd()) {
        load({key});
        it = m_rows.constFind(text);
    }
    return it == m_rows.constEnd() ? std::nullopt : it.value();
}

Value KeyedLookup::value(const Value &key, const QString &column)
{
    // Names are compared upper-cased; a column not read throws before any row is read.
    const auto index = m_columns.indexOf(column.toUpper());
    if (index < 0)
        throw std::invalid_argument("Colonna non letta: " + column.toStdString());
    const auto r = row(key);
    return r ? (*r)[static_cast<size_t>(index)] : Value();
}

} // namespace versatio::db
