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

#include <functional>
#include <stdexcept>

namespace versatio::schema {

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

// Column name -> character length (0 for non-text columns) of a table, as the
// database has it now.
QHash<QString, int> currentColumns(db::Transaction &tr, const QString &table)
{
    db::Statement st(tr, QStringLiteral(
                             "SELECT TRIM(RF.RDB$FIELD_NAME) AS NOME, COALESCE(F.RDB$CHARACTER_LENGTH, 0) AS LUNGHEZZA "
                             "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                             "WHERE RF.RDB$RELATION_NAME = :tabella"));
    st.bind(QStringLiteral("tabella"), table);
    st.execute();
    QHash<QString, int> columns;
    while (st.next())
        columns.insert(st.value(0).toString(), static_cast<int>(st.value(1).toInt()));
    return columns;
}

bool generatorExists(db::Transaction &tr, const QString &name)
{
    db::Statement st(tr, QStringLiteral("SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = :nome"));
    st.bind(QStringLiteral("nome"), name);
    return st.scalar().toInt() > 0;
}

// One additive change of upgradeToCurrentLayout(): `done` tells whether the
// database already has it, `sql` makes it.
struct LayoutChange {
    std::function<bool(db::Transaction &)> done;
    QString sql;
    // A change the program can work without (a search index): its failure is
    // not a reason to refuse the connection.
    bool optional = false;
};

bool indexExists(db::Transaction &tr, const QString &name)
{
    db::Statement st(tr, QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = :nome"));
    st.bind(QStringLiteral("nome"), name);
    return st.scalar().toInt() > 0;
}

std::vector<LayoutChange> layoutChanges()
{
    std::vector<LayoutChange> changes;
    for (const TableDefinition &t : tables()) {
        for (const ColumnDefinition &c : t.columns) {
            const QString tableName = t.name;
            const QString columnName = c.name;
            if (c.since == Since::LayoutUpgrade) {
                changes.push_back({[tableName, columnName](db::Transaction &tr) {
                                       return currentColumns(tr, tableName).contains(columnName);
                                   },
                                   QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(t.name, c.name, c.currentType())});
            } else if (!c.widenedType.isEmpty()) {
                const int wanted = varcharLength(c.widenedType);
                // A column that is missing (e.g. a mail column before its own
                // upgrade) or already wide enough needs nothing.
                changes.push_back({[tableName, columnName, wanted](db::Transaction &tr) {
                                       const QHash<QString, int> now = currentColumns(tr, tableName);
                                       return !now.contains(columnName) || now.value(columnName) >= wanted;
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
            changes.push_back({[name](db::Transaction &tr) { return indexExists(tr, name); },
                               indexStatement(t, ix), true});
        }
    }
    for (const GeneratorDefinition &g : generators()) {
        if (g.since != Since::LayoutUpgrade)
            continue;
        const QString name = g.name;
        changes.push_back({[name](db::Transaction &tr) { return generatorExists(tr, name); },
                           createGeneratorStatement(g)});
    }
    return changes;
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

void upgradeCompanySchema(db::Connection &connection)
{
    db::Transaction privatoTR(connection, QStringLiteral("PrivatoTR"), db::Isolation::ReadCommitted);
    privatoTR.start();
    for (const QString &sql : companySchemaUpgradeStatements()) {
        try {
            db::Statement changeDB(privatoTR, sql);
            changeDB.execute();
            privatoTR.commitRetaining();
        } catch (const db::DatabaseError &) {
            // Normally the columns exist already. Drop whatever the failed
            // step left pending so that the next step starts clean.
            try {
                privatoTR.rollbackRetaining();
            } catch (const db::DatabaseError &) {
            }
        }
    }
    privatoTR.commit();
}

void upgradeToCurrentLayout(db::Connection &connection)
{
    for (const LayoutChange &change : layoutChanges()) {
        auto isDone = [&] {
            db::Transaction tr(connection, QStringLiteral("UpgradeTR"), db::Isolation::ReadCommitted);
            const bool done = change.done(tr);
            tr.rollback();
            return done;
        };
        if (isDone())
            continue;
        try {
            connection.executeImmediate(change.sql);
        } catch (const db::DatabaseError &) {
            // Another workstation may have made the same change meanwhile.
            if (!change.optional && !isDone())
                throw;
        }
    }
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
        upgradeCompanySchema(connection);
        upgradeToCurrentLayout(connection);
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
