// The layout the database reports about itself against the table definitions.

#include "Metadata.h"

#include "schema/TableDefinitions.h"
#include "support/DatabaseTest.h"

#include <gtest/gtest.h>

using namespace versatio;
using namespace versatio::schema;
using namespace versatio::schema::test;

namespace {

// Compares what the database reports through the metadata helpers with the table definitions:
// tables, columns, keys, indexes and generators. It does this for a database of the original
// layout and for one of the current layout. expectedColumns turns a table definition into the
// column list one layout should have. expectColumnsAsDefined checks the table names first, then
// every table's columns in order, printing both lists on a mismatch. The original database is
// built once for its suite and only read, while the current-layout tests use the shared database
// test fixture.
std::vector<ColumnInfo> expectedColumns(const TableDefinition &t, bool current)
{
    std::vector<ColumnInfo> expected;
    for (const ColumnDefinition &c : t.columns) {
        // The current layout has every defined column with currentType(). The original layout has
        // only the columns marked original, with their plain type, so widened or added columns
        // show up as differences.
        if (current)
            expected.push_back({c.name, c.currentType(), c.required});
        else if (c.inOriginalLayout())
            expected.push_back({c.name, c.type, c.required});
    }
    return expected;
}

QStringList definedTableNames()
{
    QStringList names;
    for (const TableDefinition &t : tables())
        names << t.name;
    // Sorted so that the comparison with userTables does not depend on the order of the
    // definitions.
    names.sort();
    return names;
}

std::string describe(const std::vector<ColumnInfo> &columns)
{
    QStringList parts;
    for (const ColumnInfo &c : columns)
        parts << c.name + QLatin1Char(' ') + c.type + (c.required ? QStringLiteral(" NOT NULL") : QString());
    return parts.join(QStringLiteral(", ")).toStdString();
}

void expectColumnsAsDefined(db::Connection &connection, bool current)
{
    // A table that is extra or missing fails here, and the loop below still checks every defined
    // table.
    EXPECT_EQ(userTables(connection), definedTableNames());
    for (const TableDefinition &t : tables()) {
        const auto actual = columnsOf(connection, t.name);
        const auto expected = expectedColumns(t, current);
        // Vector equality needs the same columns in the same order, so a column added in the wrong
        // position also fails. Both renderings are printed so the differing column can be found.
        EXPECT_TRUE(actual == expected) << t.name.toStdString() << "\n  actual:   " << describe(actual)
                                        << "\n  expected: " << describe(expected);
    }
}

class OriginalLayout : public ::testing::Test {
protected:
    // One database for the whole suite, created before its first test; since the tests only read
    // it, none of them can disturb another.
    static void SetUpTestSuite()
    {
        s_connection = testsupport::createOriginalLayoutDatabase(testsupport::newDatabasePath(QStringLiteral("original")));
    }
    // Releases the shared connection after the suite's last test.
    static void TearDownTestSuite() { s_connection.reset(); }
    static std::unique_ptr<db::Connection> s_connection;
};
std::unique_ptr<db::Connection> OriginalLayout::s_connection;

class CurrentLayout : public testsupport::DatabaseTest {};

} // namespace

TEST_F(OriginalLayout, TablesAndColumnsAreTheOriginalOnes)
{
    expectColumnsAsDefined(*s_connection, false);
    // The mail settings only come with the company-settings upgrade.
    const auto privato = columnsOf(*s_connection, QStringLiteral("PRIVATO"));
    // IVA is still the last column of PRIVATO, so none of the mail columns is there yet.
    EXPECT_EQ(privato.back().name, QStringLiteral("IVA"));
}

TEST_F(OriginalLayout, HasTheOriginalGeneratorsOnly)
{
    const LayoutSnapshot s = snapshot(*s_connection);
    QStringList expected;
    // Only the generators present since the original layout are expected.
    for (const GeneratorDefinition &g : generators())
        if (g.since == Since::Original)
            expected << g.name;
    QStringList actual;
    for (const auto &[name, value] : s.generators) {
        actual << name;
        // In an untouched original database every generator must stand at zero.
        EXPECT_EQ(value, 0) << name.toStdString();
    }
    expected.sort();
    EXPECT_EQ(actual, expected);
    // Pins the number of original generators, so changing that list in the definitions means
    // changing this number too.
    EXPECT_EQ(expected.size(), 10);
}

TEST_F(CurrentLayout, TablesAndColumnsAreTheCurrentOnes)
{
    expectColumnsAsDefined(connection(), true);
}

TEST_F(CurrentLayout, WidenedColumnsTakeTheWidthOfTheirSource)
{
    // A copied value must always fit: target width >= source width.
    struct Copy {
        const char *target, *targetColumn, *source, *sourceColumn;
    };
    const Copy copies[] = {
        {"PREVENTIVI", "SIGLACREATORE", "UTENTI", "SIGLA"},
        {"PREVENTIVI", "MAILRESPONSABILE", "UTENTI", "EMAIL"},
        {"SCHEDE", "RAGIONECLIENTE", "CLIENTI", "RAGIONE"},
        {"SCHEDE", "NOMECLIENTE", "CLIENTI", "NOME"},
        {"ELEMENTIREGISTROIVA", "CODICEIVA", "CODICIIVA", "CODICEIVA"},
        {"ELEMENTIREGISTROIVA", "ASSOGGETTAMENTO", "CODICIIVA", "DESCRIZIONE"},
        {"SOTTOCONTI", "DESCRIZIONE", "CLIENTI", "RAGIONE"},
        {"REGISTROIVA", "NOTE", "GIORNALE", "DESCRIZIONE"},
        {"FATTURE", "INDIRIZZO", "PRIVATO", "INDIRIZZO"},
    };
    auto width = [&](const char *table, const char *column) {
        for (const ColumnInfo &c : columnsOf(connection(), QString::fromLatin1(table)))
            if (c.name == QLatin1String(column))
                return c.type.mid(8).chopped(1).toInt();   // VARCHAR(n)
        // A missing column is recorded as a failure and counts as width 0, so the loop carries on
        // with the other pairs.
        ADD_FAILURE() << table << "." << column << " missing";
        return 0;
    };
    // Each target column must be at least as wide as the column its value is copied from.
    for (const Copy &c : copies)
        EXPECT_GE(width(c.target, c.targetColumn), width(c.source, c.sourceColumn))
            << c.target << "." << c.targetColumn;
}

TEST_F(CurrentLayout, KeysForeignKeysAndIndexesAreAsDefined)
{
    const LayoutSnapshot s = snapshot(connection());
    std::size_t expectedConstraints = 0;
    std::size_t expectedIndexes = 0;
    for (const TableDefinition &t : tables()) {
        const std::string table = t.name.toStdString();
        // A table whose definition has no primary key expects none in the database.
        if (!t.primaryKey.isEmpty()) {
            ++expectedConstraints;
            // Constraints are looked up by the names the definition derives. ASSERT stops the test
            // here because it->second is read next.
            auto it = s.constraints.find(t.primaryKeyName());
            ASSERT_NE(it, s.constraints.end()) << table;
            EXPECT_EQ(it->second.type, QStringLiteral("PRIMARY KEY")) << table;
            // Compared with currentPrimaryKey, since this database has the current layout.
            EXPECT_EQ(it->second.columns, t.currentPrimaryKey()) << table;
        }
        for (std::size_t i = 0; i < t.uniqueKeys.size(); ++i) {
            ++expectedConstraints;
            auto it = s.constraints.find(t.uniqueKeyName(i));
            ASSERT_NE(it, s.constraints.end()) << table;
            EXPECT_EQ(it->second.type, QStringLiteral("UNIQUE")) << table;
            EXPECT_EQ(it->second.columns, t.uniqueKeys[i]) << table;
        }
        for (const ForeignKeyDefinition &fk : t.foreignKeys) {
            ++expectedConstraints;
            auto it = s.constraints.find(fk.name);
            ASSERT_NE(it, s.constraints.end()) << fk.name.toStdString();
            EXPECT_EQ(it->second.type, QStringLiteral("FOREIGN KEY"));
            EXPECT_EQ(it->second.columns, fk.columns) << fk.name.toStdString();
            EXPECT_EQ(it->second.parentTable, fk.parentTable) << fk.name.toStdString();
            EXPECT_EQ(it->second.parentColumns, fk.parentColumns) << fk.name.toStdString();
            EXPECT_EQ(it->second.deleteRule, fk.onDelete) << fk.name.toStdString();
        }
        for (const IndexDefinition &ix : t.indexes) {
            ++expectedIndexes;
            auto it = s.indexes.find(ix.name);
            ASSERT_NE(it, s.indexes.end()) << ix.name.toStdString();
            EXPECT_EQ(it->second.columns, ix.columns) << ix.name.toStdString();
            // A plain column index has an empty computedBy, and every string contains the empty
            // string, so this check only bites for expression indexes.
            EXPECT_TRUE(it->second.expression.contains(ix.computedBy)) << ix.name.toStdString();
        }
    }
    // Nothing beyond the definitions.
    EXPECT_EQ(s.constraints.size(), expectedConstraints);
    EXPECT_EQ(s.indexes.size(), expectedIndexes);
}
