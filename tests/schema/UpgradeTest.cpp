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
        m_connection->close();
        auto c = std::make_unique<db::Connection>(testsupport::settingsFor(m_path));
        c->open();
        return c;
    }

    QString m_path;
    std::unique_ptr<db::Connection> m_connection;
};

QStringList columnNames(db::Connection &connection, const QString &table)
{
    QStringList names;
    for (const ColumnInfo &c : columnsOf(connection, table))
        names << c.name + QLatin1Char(' ') + c.type;
    return names;
}

const QStringList mailColumns = {
    "SERVERSMTP VARCHAR(200)", "PORTASMTP VARCHAR(10)", "USERSMTP VARCHAR(200)", "PASSWORDSMTP VARCHAR(30)",
    "USASSLSMTP VARCHAR(2)",   "USATLSSMTP VARCHAR(2)", "AUTENTICAZIONESMTP VARCHAR(2)",
    "MITTENTE VARCHAR(200)",   "NOMEMITTENTE VARCHAR(200)",
};

} // namespace

TEST(CompanySchemaUpgrade, StatementsAreTheProgramsOwn)
{
    const QStringList sql = companySchemaUpgradeStatements();
    ASSERT_EQ(sql.size(), 3);
    EXPECT_EQ(sql[0], QStringLiteral("ALTER TABLE PRIVATO ADD SERVERSMTP VARCHAR(200), ADD PORTASMTP VARCHAR(10), "
                                     "ADD USERSMTP VARCHAR(200), ADD PASSWORDSMTP VARCHAR(30), ADD USASSLSMTP "
                                     "VARCHAR(2), ADD USATLSSMTP VARCHAR(2), ADD AUTENTICAZIONESMTP VARCHAR(2)"));
    EXPECT_EQ(sql[1], QStringLiteral("ALTER TABLE PRIVATO ADD MITTENTE VARCHAR(200) "));
    EXPECT_EQ(sql[2], QStringLiteral("ALTER TABLE PRIVATO ADD NOMEMITTENTE VARCHAR(200) "));
}

TEST_F(Upgrade, CompanyUpgradeAddsTheMailColumnsAndKeepsTheRow)
{
    execute(connection(), {"INSERT INTO PRIVATO (RAGIONE, IVA) VALUES ('STUDIO ROSSI', 22)"});
    const QStringList before = columnNames(connection(), QStringLiteral("PRIVATO"));

    upgradeCompanySchema(connection());

    EXPECT_EQ(columnNames(connection(), QStringLiteral("PRIVATO")), before + mailColumns);
    EXPECT_EQ(queryValue(connection(), "SELECT RAGIONE FROM PRIVATO").toString(), QStringLiteral("STUDIO ROSSI"));
    execute(connection(), {"UPDATE PRIVATO SET SERVERSMTP = 'smtp.example.org', NOMEMITTENTE = 'Ufficio'"});
    EXPECT_EQ(queryValue(connection(), "SELECT NOMEMITTENTE FROM PRIVATO").toString(), QStringLiteral("Ufficio"));
}

TEST_F(Upgrade, CompanyUpgradeCompletesAPartialUpgrade)
{
    // A database that already went through the first step only.
    execute(connection(), {companySchemaUpgradeStatements().first()});

    EXPECT_NO_THROW(upgradeCompanySchema(connection()));

    const QStringList columns = columnNames(connection(), QStringLiteral("PRIVATO"));
    EXPECT_EQ(columns.mid(columns.size() - mailColumns.size()), mailColumns);
}

TEST_F(Upgrade, BothUpgradesBringTheOriginalLayoutToTheCurrentOne)
{
    upgradeCompanySchema(connection());
    upgradeToCurrentLayout(connection());

    for (const TableDefinition &t : tables()) {
        std::vector<ColumnInfo> expected;
        for (const ColumnDefinition &c : t.columns)
            expected.push_back({c.name, c.currentType(), c.required});
        EXPECT_TRUE(columnsOf(connection(), t.name) == expected) << t.name.toStdString();
    }
    const LayoutSnapshot s = snapshot(connection());
    ASSERT_TRUE(s.generators.count(vatRegistrationGenerator));
    // Far above any journal row identifier, which registrations also use.
    EXPECT_EQ(s.generators.at(vatRegistrationGenerator), 1000000000);
}

TEST_F(Upgrade, WidenedColumnsAcceptTheLongestSourceValue)
{
    const QString longName(200, QLatin1Char('R'));
    const QString insert = QStringLiteral(
                               "INSERT INTO SCHEDE (CODICECLIENTE, CODICENUMERICO, IDCLIENTE, TIPOOPERAZIONE, "
                               "PROGRESSIVO, DATAINIZIO, IDSCHEDA, RAGIONECLIENTE) "
                               "VALUES ('C', '01', 1, 1, 1, DATE '2024-03-01', 1, '%1')")
                               .arg(longName);
    EXPECT_THROW(execute(connection(), {insert}), db::DatabaseError);

    upgradeCompanySchema(connection());
    upgradeToCurrentLayout(connection());

    EXPECT_NO_THROW(execute(connection(), {insert}));
    EXPECT_EQ(queryValue(connection(), "SELECT RAGIONECLIENTE FROM SCHEDE").toString(), longName);
}

TEST_F(Upgrade, SecondConnectionChangesNothingAndRaisesNothing)
{
    execute(connection(), {"INSERT INTO PRIVATO (RAGIONE) VALUES ('STUDIO ROSSI')"});
    upgradeCompanySchema(connection());
    upgradeToCurrentLayout(connection());
    execute(connection(), {"SELECT GEN_ID(REGISTROIVAID_GEN, 1) FROM RDB$DATABASE"});
    const LayoutSnapshot first = snapshot(connection());

    auto second = reconnect();
    EXPECT_NO_THROW(upgradeCompanySchema(*second));
    EXPECT_NO_THROW(upgradeToCurrentLayout(*second));

    EXPECT_TRUE(snapshot(*second) == first);
    EXPECT_EQ(queryValue(*second, "SELECT COUNT(*) FROM PRIVATO").toInt(), 1);
}

TEST_F(Upgrade, UpgradedOriginalMatchesANewDatabase)
{
    upgradeCompanySchema(connection());
    upgradeToCurrentLayout(connection());
    LayoutSnapshot upgraded = snapshot(connection());

    db::Connection fresh(testsupport::settingsFor(testsupport::copyTemplateDatabase()));
    fresh.open();
    LayoutSnapshot created = snapshot(fresh);
    fresh.close();

    // Reference data moves generator values; the layout itself must agree.
    for (auto *s : {&upgraded, &created})
        for (auto &[name, value] : s->generators)
            value = 0;
    EXPECT_TRUE(upgraded == created);
}

TEST_F(Upgrade, MissingSearchIndexesAreAdded)
{
    // A database made before these list-order indexes existed.
    execute(connection(), {"DROP INDEX IX_SCHEDE_ORDINE", "DROP INDEX IX_PREVENTIVI_ORDINE"});
    upgradeCompanySchema(connection());
    upgradeToCurrentLayout(connection());
    const QString count = "SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = '%1'";
    EXPECT_EQ(queryValue(connection(), count.arg("IX_SCHEDE_ORDINE")).toInt(), 1);
    EXPECT_EQ(queryValue(connection(), count.arg("IX_PREVENTIVI_ORDINE")).toInt(), 1);
}
