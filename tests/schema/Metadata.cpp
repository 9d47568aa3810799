/*
 * Reads a database's layout from the RDB$ system tables into a LayoutSnapshot so tests can compare
 * two databases. The snapshot holds each user table's columns, with their types rendered as SQL
 * text and their not-null flag. It also holds primary, unique and foreign keys, indexes that back
 * no constraint, generator values and trigger names. Every read goes through eachRow or
 * queryValue, each of which opens its own read-committed transaction and rolls it back, so reading
 * changes nothing. execute is the only writer: it runs its statements in one transaction and
 * commits them together.
 */
#include "Metadata.h"

#include "db/Statement.h"
#include "db/Transaction.h"

namespace versatio::schema::test {

namespace {

// Turns a column's type fields into the SQL spelling used for comparison. A negative scale on
// SMALLINT, INTEGER or BIGINT marks an exact numeric: subType 2 gives DECIMAL and any other
// subType gives NUMERIC. For example, fieldType 8 with subType 1, precision 9 and scale -2 gives
// NUMERIC(9,2). Types not listed come out as TYPE and the number, so they still compare.
QString renderType(std::int64_t fieldType, std::int64_t subType, std::int64_t precision, std::int64_t scale,
                   std::int64_t charLength)
{
    if (scale < 0 && (fieldType == 7 || fieldType == 8 || fieldType == 16))
        return QStringLiteral("%1(%2,%3)")
            .arg(subType == 2 ? QStringLiteral("DECIMAL") : QStringLiteral("NUMERIC"))
            .arg(precision)
            .arg(-scale);
    switch (fieldType) {
    case 7: return QStringLiteral("SMALLINT");
    case 8: return QStringLiteral("INTEGER");
    case 16: return QStringLiteral("BIGINT");
    case 12: return QStringLiteral("DATE");
    case 13: return QStringLiteral("TIME");
    case 35: return QStringLiteral("TIMESTAMP");
    case 14: return QStringLiteral("CHAR(%1)").arg(charLength);
    case 37: return QStringLiteral("VARCHAR(%1)").arg(charLength);
    case 261: return subType == 1 ? QStringLiteral("BLOB SUB_TYPE TEXT") : QStringLiteral("BLOB");
    default: return QStringLiteral("TYPE %1").arg(fieldType);
    }
}

// Runs sql and calls f with the statement for each row. The :tabella parameter is bound only when
// table is not null, so queries without it pass QString(). The transaction only reads, so it is
// rolled back.
template <class F> void eachRow(db::Connection &connection, const QString &sql, const QString &table, F &&f)
{
    db::Transaction tr(connection, QStringLiteral("MetadataTR"), db::Isolation::ReadCommitted);
    db::Statement st(tr, sql);
    if (!table.isNull())
        st.bind(QStringLiteral("tabella"), table);
    st.execute();
    while (st.next())
        f(st);
    tr.rollback();
}

} // namespace

bool LayoutSnapshot::operator==(const LayoutSnapshot &o) const
{
    // Constraints match by name, then on type, columns, parent table and delete rule. Checking the
    // sizes first and then looking up each name of a in b ensures that both maps hold the same
    // names.
    auto sameConstraints = [](const std::map<QString, ConstraintInfo> &a, const std::map<QString, ConstraintInfo> &b) {
        if (a.size() != b.size())
            return false;
        for (const auto &[name, c] : a) {
            auto it = b.find(name);
            if (it == b.end() || it->second.type != c.type || it->second.columns != c.columns
                || it->second.parentTable != c.parentTable || it->second.deleteRule != c.deleteRule)
                return false;
        }
        return true;
    };
    // Indexes match by name, then on their columns and expression, with the same size check.
    auto sameIndexes = [](const std::map<QString, IndexInfo> &a, const std::map<QString, IndexInfo> &b) {
        if (a.size() != b.size())
            return false;
        for (const auto &[name, ix] : a) {
            auto it = b.find(name);
            if (it == b.end() || it->second.columns != ix.columns || it->second.expression != ix.expression)
                return false;
        }
        return true;
    };
    return columns == o.columns && sameConstraints(constraints, o.constraints) && sameIndexes(indexes, o.indexes)
        && generators == o.generators && triggers == o.triggers;
}

QStringList userTables(db::Connection &connection)
{
    QStringList names;
    // Takes user relations that are not views, trimmed of the padding the system tables keep in
    // names and sorted by name.
    eachRow(connection,
            QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                           "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL ORDER BY 1"),
            QString(), [&](db::Statement &st) { names << st.value(0).toString(); });
    return names;
}

std::vector<ColumnInfo> columnsOf(db::Connection &connection, const QString &table)
{
    std::vector<ColumnInfo> columns;
    // Columns come in their declared position order. The not-null flag is taken from the column,
    // else from its domain, else 0, and only 1 counts as not null.
    eachRow(connection,
            QStringLiteral("SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, F.RDB$FIELD_SUB_TYPE, "
                           "F.RDB$FIELD_PRECISION, F.RDB$FIELD_SCALE, F.RDB$CHARACTER_LENGTH, "
                           "COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0) "
                           "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                           "WHERE RF.RDB$RELATION_NAME = :tabella ORDER BY RF.RDB$FIELD_POSITION"),
            table, [&](db::Statement &st) {
                columns.push_back({st.value(0).toString(),
                                   renderType(st.value(1).toInt(), st.value(2).toInt(), st.value(3).toInt(),
                                              st.value(4).toInt(), st.value(5).toInt()),
                                   st.value(6).toInt() == 1});
            });
    return columns;
}

LayoutSnapshot snapshot(db::Connection &connection)
{
    LayoutSnapshot s;
    for (const QString &table : userTables(connection))
        s.columns[table] = columnsOf(connection, table);

    // Joining the index segments gives one row per key column, so a constraint's row repeats: its
    // column list grows in segment order while the other fields are rewritten with the same
    // values. The parent table and the rules come from the left joins and are null for keys that
    // are not foreign keys.
    eachRow(connection,
            QStringLiteral("SELECT TRIM(RC.RDB$CONSTRAINT_NAME), TRIM(RC.RDB$CONSTRAINT_TYPE), TRIM(SEG.RDB$FIELD_NAME), "
                           "TRIM(PARENT.RDB$RELATION_NAME), TRIM(REF.RDB$DELETE_RULE), TRIM(REF.RDB$UPDATE_RULE), "
                           "TRIM(RC.RDB$INDEX_NAME), TRIM(PARENT.RDB$INDEX_NAME) "
                           "FROM RDB$RELATION_CONSTRAINTS RC "
                           "JOIN RDB$INDEX_SEGMENTS SEG ON SEG.RDB$INDEX_NAME = RC.RDB$INDEX_NAME "
                           "LEFT JOIN RDB$REF_CONSTRAINTS REF ON REF.RDB$CONSTRAINT_NAME = RC.RDB$CONSTRAINT_NAME "
                           "LEFT JOIN RDB$RELATION_CONSTRAINTS PARENT ON PARENT.RDB$CONSTRAINT_NAME = REF.RDB$CONST_NAME_UQ "
                           "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RC.RDB$RELATION_NAME "
                           "WHERE RC.RDB$CONSTRAINT_TYPE IN ('PRIMARY KEY', 'UNIQUE', 'FOREIGN KEY') "
                           "AND COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 "
                           "ORDER BY RC.RDB$CONSTRAINT_NAME, SEG.RDB$FIELD_POSITION"),
            QString(), [&](db::Statement &st) {
                ConstraintInfo &c = s.constraints[st.value(0).toString()];
                c.type = st.value(1).toString();
                c.columns << st.value(2).toString();
                c.parentTable = st.value(3).toString();
                c.deleteRule = st.value(4).toString();
                c.updateRule = st.value(5).toString();
            });
    // Parent columns of the foreign keys: the segments of the referenced key.
    eachRow(connection,
            QStringLiteral("SELECT TRIM(REF.RDB$CONSTRAINT_NAME), TRIM(SEG.RDB$FIELD_NAME) "
                           "FROM RDB$REF_CONSTRAINTS REF "
                           "JOIN RDB$RELATION_CONSTRAINTS PARENT ON PARENT.RDB$CONSTRAINT_NAME = REF.RDB$CONST_NAME_UQ "
                           "JOIN RDB$INDEX_SEGMENTS SEG ON SEG.RDB$INDEX_NAME = PARENT.RDB$INDEX_NAME "
                           "ORDER BY REF.RDB$CONSTRAINT_NAME, SEG.RDB$FIELD_POSITION"),
            QString(), [&](db::Statement &st) {
                // operator[] finds the foreign key entry made by the query above and appends the
                // referenced key's columns in segment order.
                s.constraints[st.value(0).toString()].parentColumns << st.value(1).toString();
            });

    // Indexes that back a constraint are left out, because the constraint query already covers
    // them. The left join keeps expression indexes, which have no segments; their single row has a
    // null column, which is skipped, and the expression source is trimmed.
    eachRow(connection,
            QStringLiteral("SELECT TRIM(I.RDB$INDEX_NAME), COALESCE(I.RDB$UNIQUE_FLAG, 0), "
                           "CAST(I.RDB$EXPRESSION_SOURCE AS VARCHAR(1000)), TRIM(SEG.RDB$FIELD_NAME) "
                           "FROM RDB$INDICES I LEFT JOIN RDB$INDEX_SEGMENTS SEG ON SEG.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
                           "WHERE COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0 AND NOT EXISTS (SELECT 1 FROM RDB$RELATION_CONSTRAINTS RC "
                           "WHERE RC.RDB$INDEX_NAME = I.RDB$INDEX_NAME) "
                           "ORDER BY I.RDB$INDEX_NAME, SEG.RDB$FIELD_POSITION"),
            QString(), [&](db::Statement &st) {
                IndexInfo &ix = s.indexes[st.value(0).toString()];
                ix.unique = st.value(1).toInt() == 1;
                ix.expression = st.value(2).toString().trimmed();
                if (!st.value(3).isNull())
                    ix.columns << st.value(3).toString();
            });

    // Names are gathered first, and each value is then read through queryValue; GEN_ID with an
    // increment of 0 returns the current value without changing it.
    QStringList generatorNames;
    eachRow(connection,
            QStringLiteral("SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"),
            QString(), [&](db::Statement &st) { generatorNames << st.value(0).toString(); });
    for (const QString &g : generatorNames)
        s.generators[g] = queryValue(connection, QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(g)).toInt();

    eachRow(connection,
            QStringLiteral("SELECT TRIM(RDB$TRIGGER_NAME) FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                           "ORDER BY 1"),
            QString(), [&](db::Statement &st) { s.triggers << st.value(0).toString(); });
    return s;
}

// Reads a single value in its own read-committed transaction, which is rolled back afterwards so
// nothing is changed.
db::Value queryValue(db::Connection &connection, const QString &sql)
{
    db::Transaction tr(connection, QStringLiteral("QueryTR"), db::Isolation::ReadCommitted);
    db::Statement st(tr, sql);
    db::Value v = st.scalar();
    tr.rollback();
    return v;
}

// Runs the statements in order within one transaction and commits once after the last, so their
// changes take effect together.
void execute(db::Connection &connection, const QStringList &statements)
{
    db::Transaction tr(connection, QStringLiteral("ExecuteTR"), db::Isolation::ReadCommitted);
    for (const QString &sql : statements) {
        db::Statement st(tr, sql);
        st.execute();
    }
    tr.commit();
}

} // namespace versatio::schema::test
