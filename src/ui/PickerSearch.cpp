/*
 * Builds and runs the SQL of a search-as-you-type picker. The constructor checks every name with
 * isSqlIdentifier and fixes the column list. prepared chooses between two statements, one for
 * blank text and one for a prefix, each prepared once and reused. find reads at most `limit` rows,
 * using one extra row to tell whether the list was cut. Single rows by key go through a
 * KeyedLookup.
 */
#include "ui/PickerSearch.h"

#include "db/KeyedLookup.h"
#include "db/Statement.h"
#include "db/TextSearch.h"
#include "ui/FieldText.h"

#include <stdexcept>

namespace versatio::ui {

namespace {

void requireIdentifier(const QString &name)
{
    if (!db::isSqlIdentifier(name))
        throw std::invalid_argument("Nome non valido per la ricerca: " + name.toStdString());
}

} // namespace

PickerSearch::PickerSearch(db::Transaction &transaction, PickerSource source)
    : m_transaction(transaction), m_source(std::move(source))
{
    requireIdentifier(m_source.table);
    requireIdentifier(m_source.key);
    if (m_source.shown.isEmpty() || m_source.searched.isEmpty())
        throw std::invalid_argument("La ricerca deve mostrare e cercare almeno una colonna");
    // Shown and searched columns are all checked, since each goes into the SQL text.
    for (const QString &c : m_source.shown + m_source.searched)
        requireIdentifier(c);
    // A limit of 0 or below becomes 1, so the query always asks for at least two rows.
    if (m_source.limit < 1)
        m_source.limit = 1;
    m_columns = m_source.key + QStringLiteral(", ") + m_source.shown.join(QStringLiteral(", "));
    m_byKey = std::make_unique<db::KeyedLookup>(transaction, m_source.table, m_source.key, m_source.shown, 500);
}

PickerSearch::~PickerSearch() = default;

db::Statement &PickerSearch::statement(std::unique_ptr<db::Statement> &slot, const QString &sql)
{
    // Prepared on first use only; later calls ignore `sql` and return the same statement, which
    // works because the source cannot change after construction.
    if (!slot)
        slot = std::make_unique<db::Statement>(m_transaction, sql);
    return *slot;
}

PickerRow PickerSearch::rowOf(const db::Value &key, const std::vector<db::Value> &shown) const
{
    PickerRow r;
    r.key = key;
    for (const db::Value &v : shown)
        r.texts << ui::displayText(v).trimmed();
    return r;
}

db::Statement &PickerSearch::prepared(const QString &text)
{
    // The first searched column, compared by case and accents alike, gives the order.
    const QString order = db::anyCase(m_source.searched.first());
    QStringList where;
    if (!m_source.condition.isEmpty())
        where << QLatin1Char('(') + m_source.condition + QLatin1Char(')');
    // One row more than offered tells whether the list was cut.
    const QString head =
        QStringLiteral("SELECT FIRST %1 %2 FROM %3").arg(m_source.limit + 1).arg(m_columns, m_source.table);
    if (text.isEmpty()) {
        // The first rows in the index's order: read without sorting the table.
        return statement(m_all, head
                                    + (where.isEmpty() ? QString()
                                                       : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND ")))
                                    + QStringLiteral(" ORDER BY ") + order);
    }
    QStringList matches;
    for (const QString &c : m_source.searched)
        matches << db::startsWithAnyCase(c, QStringLiteral("TESTO"));
    where << QLatin1Char('(') + matches.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    // The key after the name keeps the order stable among equal names and
    // lets the engine gather the matches through every searched index.
    db::Statement &st = statement(m_prefix, head + QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "))
                                                + QStringLiteral(" ORDER BY ") + order + QStringLiteral(", ")
                                                + m_source.key);
    // The typed text reaches the engine as a parameter, never as part of the SQL.
    st.bind(QStringLiteral("TESTO"), text);
    return st;
}

std::vector<PickerRow> PickerSearch::find(const QString &typed, bool *more)
{
    // Example: "  ac " searches for "ac", and only spaces selects the statement for all rows.
    db::Statement &st = prepared(typed.trimmed());
    st.execute();
    std::vector<PickerRow> rows;
    if (more)
        *more = false;
    while (st.next()) {
        // With limit 200, reading a 201st row stops the loop: that row is dropped, the cursor is
        // closed and `more` becomes true.
        if (static_cast<int>(rows.size()) == m_source.limit) {
            st.closeCursor();
            if (more)
                *more = true;
            break;
        }
        const std::vector<db::Value> &r = st.row();
        // The first column is the key and the rest are the shown columns, in the order of
        // m_columns.
        rows.push_back(rowOf(r.front(), std::vector<db::Value>(r.begin() + 1, r.end())));
    }
    return rows;
}

QString PickerSearch::plan(const QString &typed)
{
    return prepared(typed.trimmed()).plan();
}

std::optional<PickerRow> PickerSearch::row(const db::Value &key)
{
    const auto shown = m_byKey->row(key);
    if (!shown)
        return std::nullopt;
    return rowOf(key, *shown);
}

void PickerSearch::forget()
{
    m_byKey->forget();
}

QString PickerSearch::displayText(const PickerRow &row) const
{
    QStringList parts;
    for (const QString &t : row.texts)
        if (!t.isEmpty())
            parts << t;
    return parts.join(m_source.separator);
}

} // namespace versatio::ui
