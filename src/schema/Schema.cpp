#include "schema/Schema.h"

#include "db/Connection.h"
#include "db/ConnectionSettings.h"
#include "db/DatabaseError.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "schema/TableDefinitions.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <QHash>
#include <QLoggingCategory>
#include <QSet>

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>

namespace versatio::schema {

Q_LOGGING_CATEGORY(lcUpgrade, "versatio.schema.upgrade")

namespace {

QString createTableStatement(const TableDefinition &t)
{
    QStringList parts;
    for (const ColumnDefinition &c : t.columns) {
        if (c.inOriginalLayout())
            parts << QStringLiteral("  %1 %2%3").arg(c.name, c.type, c.required ? QStringLiteral(" NOT NULL") : QString());
    }
    if (!t.primaryKey.isEmpty())
        parts << QStringLiteral("  CONSTRAINT %1 PRIMARY KEY (%2)").arg(t.primaryKeyName(), t.primaryKey.join(QStringLiteral(", ")));
    for (std::size_t i = 0; i < t.uniqueKeys.size(); ++i)
        parts << QStringLiteral("  CONSTRAINT %1 UNIQUE (%2)").arg(t.uniqueKeyName(i), t.uniqueKeys[i].join(QStringLiteral(", ")));
    return QStringLiteral("CREATE TABLE %1 (\n%2\n)").arg(t.name, parts.join(QStringLiteral(",\n")));
}

QString foreignKeyStatement(const TableDefinition &t, const ForeignKeyDefinition &fk)
{
    QString sql = QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 FOREIGN KEY (%3) REFERENCES %4 (%5)")
                      .arg(t.name, fk.name, fk.columns.join(QStringLiteral(", ")), fk.parentTable,
                           fk.parentColumns.join(QStringLiteral(", ")));
    if (!fk.onDelete.isEmpty())
        sql += QStringLiteral(" ON DELETE ") + fk.onDelete;
    if (!fk.onUpdate.isEmpty())
        sql += QStringLiteral(" ON UPDATE ") + fk.onUpdate;
    return sql;
}

QString indexStatement(const TableDefinition &t, const IndexDefinition &ix)
{
    QString kind = ix.descending ? QStringLiteral("DESCENDING INDEX") : QStringLiteral("INDEX");
    if (ix.unique)
        kind.prepend(QStringLiteral("UNIQUE "));
    if (!ix.computedBy.isEmpty())
        return QStringLiteral("CREATE %1 %2 ON %3 COMPUTED BY (%4)").arg(kind, ix.name, t.name, ix.computedBy);
    return QStringLiteral("CREATE %1 %2 ON %3 (%4)").arg(kind, ix.name, t.name, ix.columns.join(QStringLiteral(", ")));
}

QString createGeneratorStatement(const GeneratorDefinition &g)
{
    if (g.initialValue == 0)
        return QStringLiteral("CREATE SEQUENCE %1").arg(g.name);
    return QStringLiteral("CREATE SEQUENCE %1 START WITH %2").arg(g.name).arg(g.initialValue);
}

// Character length of a "VARCHAR(n)" type, 0 for anything else.
int varcharLength(const QString &type)
{
    static const QRegularExpression re(QStringLiteral("^VARCHAR\\((\\d+)\\)$"));
    const QRegularExpressionMatch m = re.match(type);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// What the database has now, read at once: one query per system table.
struct DatabaseLayout {
    QHash<QString, QHash<QString, int>> columns;   // table -> column -> character length (0: not text)
    QSet<QString> indexes;
    QSet<QString> generators;
    struct Key {
        QString constraint;
        QStringList columns;
    };
    QHash<QString, Key> primaryKeys;                // by table

    bool hasColumn(const QString &table, const QString &column) const
    {
        return columns.value(table).contains(column);
    }
};

DatabaseLayout readLayout(db::Connection &connection)
{
    DatabaseLayout layout;
    db::Transaction tr(connection, QStringLiteral("UpgradeTR"), db::Isolation::ReadCommitted);
    auto rows = [&tr](const char *sql, const std::function<void(const db::Statement &)> &take) {
        db::Statement st(tr, QString::fromLatin1(sql));
        st.execute();
        while (st.next())
            take(st);
    };
    rows("SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME), COALESCE(F.RDB$CHARACTER_LENGTH, 0) "
         "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
         "WHERE COALESCE(RF.RDB$SYSTEM_FLAG, 0) = 0",
         [&](const db::Statement &st) {
             layout.columns[st.value(0).toString()].insert(st.value(1).toString(), static_cast<int>(st.value(2).toInt()));
         });
    rows("SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES",
         [&](const db::Statement &st) { layout.indexes.insert(st.value(0).toString()); });
    rows("SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS",
         [&](const db::Statement &st) { layout.generators.insert(st.value(0).toString()); });
    rows("SELECT TRIM(RC.RDB$RELATION_NAME), TRIM(RC.RDB$CONSTRAINT_NAME), TRIM(S.RDB$FIELD_NAME) "
         "FROM RDB$RELATION_CONSTRAINTS RC JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = RC.RDB$INDEX_NAME "
         "WHERE RC.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' ORDER BY RC.RDB$RELATION_NAME, S.RDB$FIELD_POSITION",
         [&](const db::Statement &st) {
             DatabaseLayout::Key &key = layout.primaryKeys[st.value(0).toString()];
             key.constraint = st.value(1).toString();
             key.columns << st.value(2).toString();
         });
    tr.rollback();
    return layout;
}

// One additive change of upgradeToCurrentLayout(): `done` tells from the
// layout whether the database has it already, `sql` makes it.
struct LayoutChange {
    std::function<bool(const DatabaseLayout &)> done;
    QString sql;
    // A change the program can work without (a search index): its failure is
    // not a reason to refuse the connection.
    bool optional = false;
};

std::vector<LayoutChange> layoutChanges()
{
    std::vector<LayoutChange> changes;
    for (const TableDefinition &t : tables()) {
        for (const ColumnDefinition &c : t.columns) {
            const QString tableName = t.name;
            const QString columnName = c.name;
            if (c.since == Since::LayoutUpgrade) {
                changes.push_back({[tableName, columnName](const DatabaseLayout &l) {
                                       return l.hasColumn(tableName, columnName);
                                   },
                                   QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(t.name, c.name, c.currentType())});
            } else if (!c.widenedType.isEmpty()) {
                const int wanted = varcharLength(c.widenedType);
                // A column that is missing (e.g. a mail column before its own
                // upgrade) or already wide enough needs nothing.
                changes.push_back({[tableName, columnName, wanted](const DatabaseLayout &l) {
                                       return !l.hasColumn(tableName, columnName)
                                              || l.columns.value(tableName).value(columnName) >= wanted;
                                   },
                                   QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3")
                                       .arg(t.name, c.name, c.widenedType)});
            }
        }
    }
    // Search indexes of ours that a database of the original layout lacks. Unique
    // ones are left out: old data might break them.
    for (const TableDefinition &t : tables()) {
        for (const IndexDefinition &ix : t.indexes) {
            if (ix.unique)
                continue;
            const QString name = ix.name;
            changes.push_back({[name](const DatabaseLayout &l) { return l.indexes.contains(name); },
                               indexStatement(t, ix), true});
        }
    }
    for (const GeneratorDefinition &g : generators()) {
        if (g.since != Since::LayoutUpgrade)
            continue;
        const QString name = g.name;
        changes.push_back({[name](const DatabaseLayout &l) { return l.generators.contains(name); },
                           createGeneratorStatement(g)});
    }
    return changes;
}

// A row of `table` that repeats the `key` columns of another, shown as
// "COL=value, ..."; empty when there is none.
QString duplicateOf(db::Connection &connection, const QString &table, const QStringList &key)
{
    db::Transaction tr(connection, QStringLiteral("UpgradeTR"), db::Isolation::ReadCommitted);
    const QString columns = key.join(QStringLiteral(", "));
    db::Statement st(tr, QStringLiteral("SELECT FIRST 1 %1 FROM %2 GROUP BY %1 HAVING COUNT(*) > 1").arg(columns, table));
    st.execute();
    QStringList found;
    if (st.next())
        for (int i = 0; i < key.size(); ++i)
            found << key.at(i) + QLatin1Char('=') + st.value(i).toString();
    st.closeCursor();
    tr.rollback();
    return found.join(QStringLiteral(", "));
}

// Tells the caller, before each change, how far the upgrade has come.
struct Progress {
    UpgradeProgress report;
    int done = 0;
    int total = 0;
    void next()
    {
        // A change the first reading could not foresee (a column just added) still counts.
        total = std::max(total, ++done);
        if (report)
            report(done, total);
    }
};

bool needsKeyUpgrade(const DatabaseLayout &layout, const TableDefinition &t)
{
    return !t.upgradedPrimaryKey.isEmpty() && layout.columns.contains(t.name)
           && layout.primaryKeys.value(t.name).columns != t.upgradedPrimaryKey;
}

// Gives `t` its upgraded primary key when the database has another one.
// The old key is dropped and the new one made in one transaction, so that a
// failure leaves the old key in place. Returns the statements run.
QStringList upgradePrimaryKey(db::Connection &connection, const DatabaseLayout &layout, const TableDefinition &t)
{
    if (!needsKeyUpgrade(layout, t))
        return {};
    const QStringList &wanted = t.upgradedPrimaryKey;
    const DatabaseLayout::Key current = layout.primaryKeys.value(t.name);
    // Rows unique by a key stay unique by a key with more columns; otherwise
    // the rows are looked at first, and a repeated key keeps the table as it is.
    const bool widening = !current.columns.isEmpty()
                          && std::all_of(current.columns.begin(), current.columns.end(),
                                         [&](const QString &c) { return wanted.contains(c); });
    if (!widening) {
        const QString duplicate = duplicateOf(connection, t.name, wanted);
        if (!duplicate.isEmpty()) {
            qCWarning(lcUpgrade).noquote()
                << QStringLiteral("%1: chiave primaria (%2) non aggiornata, righe ripetute con %3")
                       .arg(t.name, wanted.join(QStringLiteral(", ")), duplicate);
            return {};
        }
    }
    QStringList sql;
    if (!current.constraint.isEmpty())
        sql << QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(t.name, current.constraint);
    sql << QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 PRIMARY KEY (%3)")
               .arg(t.name, t.primaryKeyName(), wanted.join(QStringLiteral(", ")));
    db::Transaction tr(connection, QStringLiteral("UpgradeTR"), db::Isolation::ReadCommitted);
    try {
        for (const QString &statement : sql)
            db::Statement(tr, statement).execute();
        tr.commit();
    } catch (const db::DatabaseError &e) {
        tr.rollback();
        // Another workstation may be doing the same; the old key stays meanwhile.
        qCWarning(lcUpgrade).noquote() << QStringLiteral("%1: chiave primaria non aggiornata: %2").arg(t.name, e.message());
        return {};
    }
    return sql;
}

} // namespace

QStringList originalSchemaStatements()
{
    QStringList sql;
    for (const TableDefinition &t : tables())
        sql << createTableStatement(t);
    // Keys between tables come once every table exists.
    for (const TableDefinition &t : tables())
        for (const ForeignKeyDefinition &fk : t.foreignKeys)
            sql << foreignKeyStatement(t, fk);
    for (const TableDefinition &t : tables())
        for (const IndexDefinition &ix : t.indexes)
            sql << indexStatement(t, ix);
    for (const TableDefinition &t : tables())
        sql << t.triggers;
    for (const GeneratorDefinition &g : generators())
        if (g.since == Since::Original)
            sql << createGeneratorStatement(g);
    return sql;
}

void createSchema(db::Connection &connection)
{
    for (const QString &sql : originalSchemaStatements())
        connection.executeImmediate(sql);
}

QStringList companySchemaUpgradeStatements()
{
    return {
        QStringLiteral("ALTER TABLE PRIVATO ADD SERVERSMTP VARCHAR(200), ADD PORTASMTP VARCHAR(10), ")
            + QStringLiteral("ADD USERSMTP VARCHAR(200), ADD PASSWORDSMTP VARCHAR(30), ADD USASSLSMTP VARCHAR(2), ")
            + QStringLiteral("ADD USATLSSMTP VARCHAR(2), ADD AUTENTICAZIONESMTP VARCHAR(2)"),
        QStringLiteral("ALTER TABLE PRIVATO ADD MITTENTE VARCHAR(200) "),
        QStringLiteral("ALTER TABLE PRIVATO ADD NOMEMITTENTE VARCHAR(200) "),
    };
}

namespace {

// The company-settings steps whose columns the database lacks, in order.
QStringList missingCompanySteps(const DatabaseLayout &layout)
{
    const QStringList steps = companySchemaUpgradeStatements();
    const QStringList firstStepColumns = {QStringLiteral("SERVERSMTP"), QStringLiteral("PORTASMTP"),
                                          QStringLiteral("USERSMTP"), QStringLiteral("PASSWORDSMTP"),
                                          QStringLiteral("USASSLSMTP"), QStringLiteral("USATLSSMTP"),
                                          QStringLiteral("AUTENTICAZIONESMTP")};
    const auto has = [&](const QString &c) { return layout.hasColumn(QStringLiteral("PRIVATO"), c); };
    QStringList missing;
    if (!std::all_of(firstStepColumns.begin(), firstStepColumns.end(), has))
        missing << steps.at(0);
    if (!has(QStringLiteral("MITTENTE")))
        missing << steps.at(1);
    if (!has(QStringLiteral("NOMEMITTENTE")))
        missing << steps.at(2);
    return missing;
}

QStringList runCompanySteps(db::Connection &connection, const QStringList &steps, Progress &progress)
{
    if (steps.isEmpty())
        return {};
    QStringList run;
    db::Transaction privatoTR(connection, QStringLiteral("PrivatoTR"), db::Isolation::ReadCommitted);
    privatoTR.start();
    for (const QString &sql : steps) {
        progress.next();
        try {
            db::Statement changeDB(privatoTR, sql);
            changeDB.execute();
            privatoTR.commitRetaining();
            run << sql;
        } catch (const db::DatabaseError &) {
            // A step that cannot be made (a column of it exists already) is
            // left out. Drop whatever it left pending so that the next step starts clean.
            try {
                privatoTR.rollbackRetaining();
            } catch (const db::DatabaseError &) {
            }
        }
    }
    privatoTR.commit();
    return run;
}

// The layout changes and new keys the database lacks.
int pendingLayoutChanges(const DatabaseLayout &layout)
{
    const auto changes = layoutChanges();
    const auto keys = std::count_if(tables().begin(), tables().end(),
                                    [&](const TableDefinition &t) { return needsKeyUpgrade(layout, t); });
    return static_cast<int>(std::count_if(changes.begin(), changes.end(),
                                          [&](const LayoutChange &c) { return !c.done(layout); })
                            + keys);
}

QStringList runLayoutChanges(db::Connection &connection, const DatabaseLayout &layout, Progress &progress)
{
    QStringList run;
    std::optional<DatabaseLayout> afresh;
    for (const LayoutChange &change : layoutChanges()) {
        if (change.done(layout))
            continue;
        progress.next();
        try {
            connection.executeImmediate(change.sql);
            run << change.sql;
        } catch (const db::DatabaseError &e) {
            if (change.optional) {
                qCWarning(lcUpgrade).noquote() << change.sql << QStringLiteral(": ") << e.message();
                continue;
            }
            // Another workstation may have made the same change meanwhile.
            if (!afresh)
                afresh = readLayout(connection);
            if (!change.done(*afresh))
                throw;
        }
    }
    for (const TableDefinition &t : tables()) {
        if (!needsKeyUpgrade(layout, t))
            continue;
        progress.next();
        run << upgradePrimaryKey(connection, layout, t);
    }
    return run;
}

} // namespace

QStringList upgradeCompanySchema(db::Connection &connection)
{
    Progress none;
    return runCompanySteps(connection, missingCompanySteps(readLayout(connection)), none);
}

QStringList upgradeToCurrentLayout(db::Connection &connection)
{
    Progress none;
    return runLayoutChanges(connection, readLayout(connection), none);
}

QStringList upgradeDatabase(db::Connection &connection, const UpgradeProgress &report)
{
    DatabaseLayout layout = readLayout(connection);
    const QStringList company = missingCompanySteps(layout);
    Progress progress{report, 0, static_cast<int>(company.size()) + pendingLayoutChanges(layout)};
    QStringList run = runCompanySteps(connection, company, progress);
    // Only an old database gets here with changes made: they are read again.
    if (!run.isEmpty())
        layout = readLayout(connection);
    return run + runLayoutChanges(connection, layout, progress);
}

QString defaultCompanyName()
{
    return QStringLiteral("AGENZIA DI TRADUZIONI");
}

void createDatabase(const QString &path, const QString &adminCode, const QString &adminPassword,
                    const QString &companyName)
{
    if (QFileInfo::exists(path))
        throw std::invalid_argument("il file del database esiste già: " + path.toStdString());
    // Refuse bad arguments before a file exists.
    checkAdministrator(adminCode, adminPassword);

    db::ConnectionSettings settings;
    settings.database = path;
    settings.embedded = true;
    settings.password = db::administratorPassword();
    db::Connection connection(settings);
    connection.create();
    try {
        createSchema(connection);
        upgradeDatabase(connection);
        writeReferenceData(connection, adminCode, adminPassword, companyName);
        connection.close();
    } catch (...) {
        try {
            connection.close();
        } catch (...) {
            // The original failure is the one worth reporting.
        }
        QFile::remove(path);
        throw;
    }
}

} // namespace versatio::schema
