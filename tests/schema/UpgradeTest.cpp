// Upgrades of a database of the original layout: the company-settings upgrade
// of every connection and our own additive changes.

#include "Metadata.h"

#include "db/DatabaseError.h"
#include "schema/Schema.h"
#include "schema/TableDefinitions.h"
#include "support/DatabaseTest.h"

#include <gtest/gtest.h>

using namespace versatio;
using namespace versatio::schema;
using namespace versatio::schema::test;

namespace {

// Takes a database of the original layout through the upgrade functions and checks the layout, the
// data and the statements they produce. SetUp gives each test its own original database at a new
// path. reconnect closes that connection and opens another on the same file, standing for a later
// start of the program. upgradeCompanySchema adds the mail columns to PRIVATO,
// upgradeToCurrentLayout brings the rest, and upgradeDatabase returns the statements it ran while
// reporting progress. Warnings from the upgrade are captured by a Qt message handler installed
// only around the call.
class Upgrade : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_path = testsupport::newDatabasePath(QStringLiteral("upgrade"));
        m_connection = testsupport::createOriginalLayoutDatabase(m_path);
    }
    db::Connection &connection() { return *m_connection; }
    std::unique_ptr<db::Connection> reconnect()
    {
        // The old connection is closed first and stays closed; from then on, callers use the
        // returned connection.
        m_connection->close();
        auto c = std::make_unique<db::Connection>(testsupport::settingsFor(m_path));
        c->open();
        return c;
    }

    QString m_path;
    std::unique_ptr<db::Connection> m_connection;
};

// Gives each column as its name and type in the database's order, so columns appended by an
// upgrade show up as a suffix.
QStringList columnNames(db::Connection &connection, const QString &table)
{
    QStringList names;
    for (const ColumnInfo &c : columnsOf(connection, table))
        names << c.name + QLatin1Char(' ') + c.type;
    return names;
}

// The columns the company upgrade appends to PRIVATO, in the order its statements add them.
const QStringList mailColumns = {
    "SERVERSMTP VARCHAR(200)", "PORTASMTP VARCHAR(10)", "USERSMTP VARCHAR(200)", "PASSWORDSMTP VARCHAR(30)",
    "USASSLSMTP VARCHAR(2)",   "USATLSSMTP VARCHAR(2)", "AUTENTICAZIONESMTP VARCHAR(2)",
    "MITTENTE VARCHAR(200)",   "NOMEMITTENTE VARCHAR(200)",
};

} // namespace

TEST(CompanySchemaUpgrade, StatementsAreTheProgramsOwn)
{
    const QStringList sql = companySchemaUpgradeStatements();
    // The three statements must match the program's text exactly, in this order, including the
    // trailing blank of the last two.
    ASSERT_EQ(sql.size(), 3);
    EXPECT_EQ(sql[0], QStringLiteral("ALTER TABLE PRIVATO ADD SERVERSMTP VARCHAR(200), ADD PORTASMTP VARCHAR(10), "
                                     "ADD USERSMTP VARCHAR(200), ADD PASSWORDSMTP VARCHAR(30), ADD USASSLSMTP "
                                     "VARCHAR(2), ADD USATLSSMTP VARCHAR(2), ADD AUTENTICAZIONESMTP VARCHAR(2)"));
    EXPECT_EQ(sql[1], QStringLiteral("ALTER TABLE PRIVATO ADD MITTENTE VARCHAR(200) "));
    EXPECT_EQ(sql[2], QStringLiteral("ALTER TABLE PRIVATO ADD NOMEMITTENTE VARCHAR(200) "));
}

TEST_F(Upgrade, CompanyUpgradeAddsTheMailColumnsAndKeepsTheRow)
{
    // A company row written before the upgrade must survive it unchanged.
    execute(connection(), {"INSERT INTO PRIVATO (RAGIONE, IVA) VALUES ('STUDIO ROSSI', 22)"});
    const QStringList before = columnNames(connection(), QStringLiteral("PRIVATO"));

    upgradeCompanySchema(connection());

    // The new columns follow the old ones, in the order of mailColumns.
    EXPECT_EQ(columnNames(connection(), QStringLiteral("PRIVATO")), before + mailColumns);
    EXPECT_EQ(queryValue(connection(), "SELECT RAGIONE FROM PRIVATO").toString(), QStringLiteral("STUDIO ROSSI"));
    // The added columns accept and return values.
    execute(connection(), {"UPDATE PRIVATO SET SERVERSMTP = 'smtp.example.org', NOMEMITTENTE = 'Ufficio'"});
    EXPECT_EQ(queryValue(connection(), "SELECT NOMEMITTENTE FROM PRIVATO").toString(), QStringLiteral("Ufficio"));
}

TEST_F(Upgrade, CompanyUpgradeCompletesAPartialUpgrade)
{
    // A database that already went through the first step only.
    execute(connection(), {companySchemaUpgradeStatements().first()});

    // Columns that the first step already added must not make the upgrade fail.
    EXPECT_NO_THROW(upgradeCompanySchema(connection()));

    const QStringList columns = columnNames(connection(), QStringLiteral("PRIVATO"));
    // The last nine columns are the mail columns, each present once.
    EXPECT_EQ(columns.mid(columns.size() - mailColumns.size()), mailColumns);
}

TEST_F(Upgrade, BothUpgradesBringTheOriginalLayoutToTheCurrentOne)
{
    upgradeCompanySchema(connection());
    upgradeToCurrentLayout(connection());

    for (const TableDefinition &t : tables()) {
        std::vector<ColumnInfo> expected;
        // Every defined column at its current type, in definition order.
        for (const ColumnDefinition &c : t.columns)
            expected.push_back({c.name, c.currentType(), c.required});
        EXPECT_TRUE(columnsOf(connection(), t.name) == expected) << t.name.toStdString();
    }
    const LayoutSnapshot s = snapshot(connection());
    // ASSERT because at() below would throw on a missing generator.
    ASSERT_TRUE(s.generators.count(vatRegistrationGenerator));
    // Far above any journal row identifier, which registrations also use.
    EXPECT_EQ(s.generators.at(vatRegistrationGenerator), 1000000000);
}

TEST_F(Upgrade, WidenedColumnsAcceptTheLongestSourceValue)
{
    // Two hundred characters, which the original RAGIONECLIENTE column refuses, as checked next.
    const QString longName(200, QLatin1Char('R'));
    const QString insert = QStringLiteral(
                               "INSERT INTO SCHEDE (CODICECLIENTE, CODICENUMERICO, IDCLIENTE, TIPOOPERAZIONE, "
                               "PROGRESSIVO, DATAINIZIO, IDSCHEDA, RAGIONECLIENTE) "
                               "VALUES ('C', '01', 1, 1, 1, DATE '2024-03-01', 1, '%1')")
                               .arg(longName);
    // Refused before the upgrade, because the value does not fit the original column.
    EXPECT_THROW(execute(connection(), {insert}), db::DatabaseError);

    upgradeCompanySchema(connection());
    upgradeToCurrentLayout(connection());

    // After both upgrades the same insert succeeds and the value reads back whole.
    EXPECT_NO_THROW(execute(connection(), {insert}));
    EXPECT_EQ(queryValue(connection(), "SELECT RAGIONECLIENTE FROM SCHEDE").toString(), longName);
}

TEST_F(Upgrade, SecondConnectionChangesNothingAndRaisesNothing)
{
    execute(connection(), {"INSERT INTO PRIVATO (RAGIONE) VALUES ('STUDIO ROSSI')"});
    upgradeCompanySchema(connection());
    upgradeToCurrentLayout(connection());
    // Moves REGISTROIVAID_GEN by one, so a second upgrade that reset or moved it would show in the
    // snapshot comparison.
    execute(connection(), {"SELECT GEN_ID(REGISTROIVAID_GEN, 1) FROM RDB$DATABASE"});
    const LayoutSnapshot first = snapshot(connection());

    // A second start of the program on the already upgraded database.
    auto second = reconnect();
    EXPECT_NO_THROW(upgradeCompanySchema(*second));
    EXPECT_NO_THROW(upgradeToCurrentLayout(*second));

    // The snapshot must be unchanged, generator values included, and the company row must not be
    // doubled.
    EXPECT_TRUE(snapshot(*second) == first);
    EXPECT_EQ(queryValue(*second, "SELECT COUNT(*) FROM PRIVATO").toInt(), 1);
}

TEST_F(Upgrade, UpgradedOriginalMatchesANewDatabase)
{
    upgradeCompanySchema(connection());
    upgradeToCurrentLayout(connection());
    LayoutSnapshot upgraded = snapshot(connection());

    // A database copied from the template, as a new installation gets it.
    db::Connection fresh(testsupport::settingsFor(testsupport::copyTemplateDatabase()));
    fresh.open();
    LayoutSnapshot created = snapshot(fresh);
    fresh.close();

    // Reference data moves generator values; the layout itself must agree.
    for (auto *s : {&upgraded, &created})
        for (auto &[name, value] : s->generators)
            value = 0;
    // With every generator value zeroed, the upgraded snapshot must equal the new one.
    EXPECT_TRUE(upgraded == created);
}

TEST_F(Upgrade, MissingSearchIndexesAreAdded)
{
    // A database made before these list-order indexes existed.
    execute(connection(), {"DROP INDEX IX_SCHEDE_ORDINE", "DROP INDEX IX_PREVENTIVI_ORDINE"});
    upgradeCompanySchema(connection());
    upgradeToCurrentLayout(connection());
    // Counts rows by name in the Firebird system table of indexes; 1 means the index exists again.
    const QString count = "SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = '%1'";
    EXPECT_EQ(queryValue(connection(), count.arg("IX_SCHEDE_ORDINE")).toInt(), 1);
    EXPECT_EQ(queryValue(connection(), count.arg("IX_PREVENTIVI_ORDINE")).toInt(), 1);
}

// Every connection reads the metadata and runs what is missing, and only that.
TEST_F(Upgrade, RunsOnlyTheStepsThatAreMissing)
{
    // The user is told each step, 1 to N, while an old database is upgraded.
    QList<std::pair<int, int>> told;
    // Records each progress call as a pair of step and total steps.
    const auto tell = [&told](int step, int steps) { told.push_back({step, steps}); };
    const QStringList first = upgradeDatabase(connection(), tell);
    ASSERT_FALSE(told.isEmpty());
    // Steps must run 1, 2, ... N, where N is the number of calls; three calls give (1,3), (2,3),
    // (3,3).
    for (int i = 0; i < told.size(); ++i)
        EXPECT_EQ(told[i], std::make_pair(i + 1, static_cast<int>(told.size()))) << i;
    told.clear();
    // The first run includes the last company statement and the password-hash column.
    EXPECT_TRUE(first.contains(companySchemaUpgradeStatements().at(2)));
    EXPECT_TRUE(first.contains("ALTER TABLE UTENTI ADD PASSWORDHASH VARCHAR(200)"));
    // The data of the electronic invoice and of the VAT communication.
    for (const char *added : {"ALTER TABLE CLIENTI ADD CODICEDESTINATARIO VARCHAR(7)", "ALTER TABLE CLIENTI ADD PEC VARCHAR(150)",
                              "ALTER TABLE CODICIIVA ADD NATURA VARCHAR(4)",
                              "ALTER TABLE PAGAMENTI ADD MODALITAPAGAMENTO VARCHAR(4)",
                              "ALTER TABLE PRIVATO ADD REGIMEFISCALE VARCHAR(4)",
                              "ALTER TABLE PRIVATO ADD CFDICHIARANTE VARCHAR(16)",
                              "ALTER TABLE PRIVATO ADD CODICECARICA VARCHAR(2)"})
        EXPECT_TRUE(first.contains(QString::fromLatin1(added))) << added;
    // A second run on the upgraded database runs nothing and reports no progress.
    EXPECT_EQ(upgradeDatabase(connection(), tell), QStringList());
    EXPECT_TRUE(told.isEmpty());

    // A database that lacks two indexes and the last mail column gets those alone.
    execute(connection(), {"DROP INDEX IX_SCHEDE_RICERCA", "DROP INDEX IX_CLIENTI_RAGIONE_AI",
                           "ALTER TABLE PRIVATO DROP NOMEMITTENTE"});
    // A new connection, as the next program start would use, after dropping two indexes and one
    // mail column.
    auto again = reconnect();
    // Only the three missing items run, in the upgrade's own order: the CLIENTI index comes before
    // the SCHEDE one, although they were dropped the other way round.
    EXPECT_EQ(upgradeDatabase(*again),
              QStringList({companySchemaUpgradeStatements().at(2),
                           "CREATE INDEX IX_CLIENTI_RAGIONE_AI ON CLIENTI COMPUTED BY ((RAGIONE COLLATE UNICODE_CI_AI))",
                           "CREATE INDEX IX_SCHEDE_RICERCA ON SCHEDE (CODICECLIENTE, CODICENUMERICO, "
                           "TIPOOPERAZIONE, PROGRESSIVO)"}));
}

namespace {

// The primary-key columns of a table, as the database has them.
QStringList primaryKeyOf(db::Connection &connection, const QString &table)
{
    // Looks for the constraint named PK_ plus the table; a table without one gives an empty list.
    const LayoutSnapshot s = snapshot(connection);
    for (const auto &[name, c] : s.constraints)
        if (c.type == QStringLiteral("PRIMARY KEY") && name == QStringLiteral("PK_") + table)
            return c.columns;
    return {};
}

// A job card of customer 42 with progressive 7: cards made with the same
// progressive typed twice share every key column but IDSCHEDA.
QString card(int idScheda)
{
    // Only %1, IDSCHEDA, varies; every other key column is fixed.
    return QStringLiteral("INSERT INTO SCHEDE (CODICECLIENTE, CODICENUMERICO, IDCLIENTE, TIPOOPERAZIONE, PROGRESSIVO, "
                          "DATAINIZIO, IDSCHEDA) VALUES ('ROSSI', '05', 42, 1, 7, DATE '2024-03-01', %1)")
        .arg(idScheda);
}

// The first arg call fills %1 with numero and the second fills %2 with idScheda.
QString element(int idScheda, int numero)
{
    return QStringLiteral("INSERT INTO ELEMENTISCHEDA (CODICECLIENTE, CODICENUMERICO, IDCLIENTE, TIPOOPERAZIONE, "
                          "PROGRESSIVO, DATAINIZIO, NUMEROELEMENTO, IDSCHEDA) "
                          "VALUES ('ROSSI', '05', 42, 1, 7, DATE '2024-03-01', %1, %2)")
        .arg(numero)
        .arg(idScheda);
}

// The first arg call fills the table and rate column; %3 then takes the element and %4 the card.
// The rate is always 'TARIFFA', so two rows for the same card and element share their whole key.
QString costRow(const QString &table, const QString &rateColumn, int idScheda, int element)
{
    return QStringLiteral("INSERT INTO %1 (CODICECLIENTE, CODICENUMERICO, IDCLIENTE, TIPOOPERAZIONE, PROGRESSIVO, "
                          "DATAINIZIO, NUMEROELEMENTO, %2, IDSCHEDA, QUANTITA) "
                          "VALUES ('ROSSI', '05', 42, 1, 7, DATE '2024-03-01', %3, 'TARIFFA', %4, 10)")
        .arg(table, rateColumn)
        .arg(element)
        .arg(idScheda);
}

// The warnings the upgrade writes to the log.
QStringList s_log;
// Keeps warnings only; every other message type is dropped.
void keepWarnings(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtWarningMsg)
        s_log << text;
}

} // namespace

TEST_F(Upgrade, ElementsAndCostRowsAreKeyedByTheirCardToo)
{
    const QStringList cardKey = {"CODICECLIENTE", "CODICENUMERICO", "IDCLIENTE", "TIPOOPERAZIONE", "PROGRESSIVO",
                                 "DATAINIZIO"};
    // Before the upgrade the element keys carry the card key but not IDSCHEDA.
    EXPECT_EQ(primaryKeyOf(connection(), "ELEMENTISCHEDA"), cardKey + QStringList({"NUMEROELEMENTO"}));
    EXPECT_EQ(primaryKeyOf(connection(), "TARIFFETRADUTTORIELEMENTO"),
              cardKey + QStringList({"NUMEROELEMENTO", "TARIFFATRADUTTORE"}));
    // Two cards that share every key column but IDSCHEDA, and element 1 of the first card.
    execute(connection(), {card(1), card(2), element(1, 1)});
    // The original keys refuse the second card its first element.
    EXPECT_THROW(execute(connection(), {element(2, 1)}), db::DatabaseError);

    // The upgrade drops the original primary keys and creates new ones.
    const QStringList run = upgradeDatabase(connection());
    EXPECT_TRUE(run.contains("ALTER TABLE ELEMENTISCHEDA DROP CONSTRAINT PK_ELEMENTISCHEDA"));
    EXPECT_TRUE(run.contains("ALTER TABLE TARIFFETRADUTTORIELEMENTO DROP CONSTRAINT PK_TARIFFETRADUTTORIELEMENTO"));
    // IDSCHEDA now sits between the card key and the element number.
    EXPECT_EQ(primaryKeyOf(connection(), "ELEMENTISCHEDA"), cardKey + QStringList({"IDSCHEDA", "NUMEROELEMENTO"}));
    execute(connection(), {element(2, 1)});
    for (const auto &[table, rate] : {std::pair{"TARIFFETRADUTTORIELEMENTO", "TARIFFATRADUTTORE"},
                                      std::pair{"TARIFFEGRAFICIELEMENTO", "TARIFFAGRAFICO"}}) {
        EXPECT_EQ(primaryKeyOf(connection(), table), cardKey + QStringList({"IDSCHEDA", "NUMEROELEMENTO", rate}))
            << table;
        // Element 1 of each card may carry the same rate.
        EXPECT_NO_THROW(execute(connection(), {costRow(table, rate, 1, 1), costRow(table, rate, 2, 1)})) << table;
        // The same rate twice on one element is still refused.
        EXPECT_THROW(execute(connection(), {costRow(table, rate, 2, 1)}), db::DatabaseError) << table;
    }
    // Run again, the upgrade finds nothing missing.
    EXPECT_EQ(upgradeDatabase(connection()), QStringList());
}

TEST_F(Upgrade, ARepeatedCostRowKeepsTheTableAsItIsAndIsLogged)
{
    // A table without its key (as an old database may have it) holding the
    // same rate twice for one element.
    execute(connection(), {card(1), element(1, 1),
                           "ALTER TABLE TARIFFETRADUTTORIELEMENTO DROP CONSTRAINT PK_TARIFFETRADUTTORIELEMENTO"});
    // Two identical rows, which the new key would refuse.
    execute(connection(), {costRow("TARIFFETRADUTTORIELEMENTO", "TARIFFATRADUTTORE", 1, 1),
                           costRow("TARIFFETRADUTTORIELEMENTO", "TARIFFATRADUTTORE", 1, 1)});

    s_log.clear();
    // The previous handler is restored straight after the call, before any ASSERT can end the
    // test.
    const QtMessageHandler previous = qInstallMessageHandler(keepWarnings);
    QStringList run;
    EXPECT_NO_THROW(run = upgradeDatabase(connection()));
    qInstallMessageHandler(previous);

    // Exactly one warning, naming the table and the card of the repeated rows.
    ASSERT_EQ(s_log.size(), 1) << s_log.join('\n').toStdString();
    EXPECT_TRUE(s_log.first().startsWith("TARIFFETRADUTTORIELEMENTO: chiave primaria")) << s_log.first().toStdString();
    EXPECT_TRUE(s_log.first().contains("IDSCHEDA=1")) << s_log.first().toStdString();
    // The table is left without a key and keeps both rows.
    EXPECT_EQ(primaryKeyOf(connection(), "TARIFFETRADUTTORIELEMENTO"), QStringList());
    EXPECT_EQ(queryValue(connection(), "SELECT COUNT(*) FROM TARIFFETRADUTTORIELEMENTO").toInt(), 2);
    // The rest of the upgrade went on.
    EXPECT_EQ(primaryKeyOf(connection(), "TARIFFEGRAFICIELEMENTO").size(), 9);
    EXPECT_EQ(primaryKeyOf(connection(), "ELEMENTISCHEDA").size(), 8);
    // The company upgrade also ran in the same call.
    EXPECT_TRUE(run.contains(companySchemaUpgradeStatements().at(0)));
}
