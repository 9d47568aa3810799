/*
 * Tests Statement and Transaction directly on the scratch tables: exact round trips of money,
 * dates, text and nulls, the kinds values are read back as, named parameters, the engine's error
 * text, the key helpers, retaining versus hard commits, rollback, lock conflicts, and what happens
 * at disconnect. Every test shares one read-committed transaction on the scratch connection.
 * roundTrip inserts one row with ID 1, reads the chosen column back and deletes the row again, so
 * the cases can run in sequence.
 */
#include "ScratchDatabase.h"

#include "db/DatabaseError.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <gtest/gtest.h>

using namespace versatio;
using namespace versatio::db;

namespace {

class StatementTest : public ::testing::Test {
protected:
    test::ScratchDatabase database;
    Transaction tr{database.connection(), "TestTR", Isolation::ReadCommitted};

    Value roundTrip(const char *column, const Value &v)
    {
        // The column name is formatted into the text, while the value goes in as a bound
        // parameter.
        Statement ins(tr, QStringLiteral("INSERT INTO ITEMS (ID, NAME, %1) VALUES (:id, 'x', :v)").arg(column));
        ins.bind("id", 1).bind("v", v).execute();
        Statement sel(tr, QStringLiteral("SELECT %1 FROM ITEMS WHERE ID = :id").arg(column));
        sel.bind("id", 1);
        Value got = sel.scalar();
        // Deleting the row lets the next case reuse ID 1.
        Statement(tr, "DELETE FROM ITEMS").execute();
        return got;
    }
};

TEST_F(StatementTest, ValuesRoundTripExactly)
{
    struct Case {
        const char *column;
        Value value;
    };
    // The first and third amounts are the signed 64-bit extremes with four decimals, the limits of
    // NUMERIC(18,4).
    const Case cases[] = {
        {"AMOUNT", Money::parse("922337203685477.5807")},
        {"AMOUNT", Money::parse("-0.0001")},
        {"AMOUNT", Money::parse("-922337203685477.5808")},
        {"PCT", Money::parse("12.34")},
        {"TOTAL", Money::parse("-1234567.89")},
        {"DUEDATE", QDate(2026, 2, 28)},
        {"NOTE", QStringLiteral("Perché più righe\r\ncon accenti: àèìòù € {\\rtf1}")},
        {"QTY", -7},
        {"AMOUNT", Value()},
        {"NOTE", Value()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.column);
        const Value got = roundTrip(c.column, c.value);
        EXPECT_EQ(got.isNull(), c.value.isNull());
        EXPECT_EQ(got, c.value) << got.toString().toStdString();
    }
}

TEST_F(StatementTest, NumericColumnsReadAsMoneyAndIntegersAsInt)
{
    Statement(tr, "INSERT INTO ITEMS (ID, NAME, AMOUNT, PCT) VALUES (5, 'x', 1.5, 10)").execute();
    Statement sel(tr, "SELECT ID, AMOUNT, PCT, COUNT(*) AS N FROM ITEMS GROUP BY ID, AMOUNT, PCT");
    sel.execute();
    ASSERT_TRUE(sel.next());
    EXPECT_EQ(sel.value("ID").kind(), Value::Kind::Int);
    EXPECT_EQ(sel.value("AMOUNT").kind(), Value::Kind::Money);
    EXPECT_EQ(sel.value("AMOUNT").toMoney(), Money::parse("1,5"));
    // A NUMERIC value reads as Money even when it is whole, such as 10; COUNT(*) reads as Int.
    EXPECT_EQ(sel.value("PCT").toMoney(), Money(10));
    EXPECT_EQ(sel.value("N").toInt(), 1);
    EXPECT_FALSE(sel.next());
}

TEST_F(StatementTest, SearchTextIsAParameterNeverSql)
{
    Statement ins(tr, "INSERT INTO ITEMS (ID, NAME) VALUES (:id, :name)");
    ins.bind("id", 1).bind("name", "O'BRIEN").execute();
    // Binding again replaces the earlier values; the quotes are stored as data, never run as SQL.
    ins.bind("id", 2).bind("name", "x' OR '1'='1").execute();
    // The same parameter used twice, and a colon inside a string literal left alone.
    Statement sel(tr, "SELECT COUNT(*) FROM ITEMS WHERE (NAME STARTING WITH :name OR NAME = :name) "
                      "AND NAME <> 'a:b'");
    // A parameter used twice is listed once, in upper case, and ':b' inside a string literal is
    // not a parameter.
    EXPECT_EQ(sel.parameterNames(), QStringList{"NAME"});
    sel.bind("name", "O'BRIEN");
    EXPECT_EQ(sel.scalar().toInt(), 1);
    sel.bind("name", "x' OR '1'='1");
    // Matches only the one row whose name is exactly that text, not every row.
    EXPECT_EQ(sel.scalar().toInt(), 1);
    EXPECT_THROW(sel.bind("unknown", 1), std::invalid_argument);
}

TEST_F(StatementTest, DatabaseErrorsCarryTheEngineText)
{
    Statement ins(tr, "INSERT INTO ITEMS (ID, NAME) VALUES (:id, :name)");
    ins.bind("id", 1).bind("name", "a").execute();
    try {
        ins.execute();
        FAIL() << "duplicate key accepted";
    } catch (const DatabaseError &e) {
        EXPECT_TRUE(e.isUniqueViolation());
        EXPECT_TRUE(e.message().contains("PRIMARY", Qt::CaseInsensitive)) << e.message().toStdString();
    }
    try {
        // 51 characters do not fit VARCHAR(50); the engine reports a truncation.
        ins.bind("id", 2).bind("name", QString(51, 'x')).execute();
        FAIL() << "overlong text accepted";
    } catch (const DatabaseError &e) {
        EXPECT_TRUE(e.message().contains("truncation", Qt::CaseInsensitive)) << e.message().toStdString();
    }
    // The unknown column is refused when the Statement is constructed, before any execute.
    EXPECT_THROW(Statement(tr, "SELECT NOPE FROM ITEMS"), DatabaseError);
}

TEST_F(StatementTest, GeneratorsAndMaxPlusOne)
{
    // On an empty table the next key is 1; after 41 it is 42.
    EXPECT_EQ(maxPlusOne(tr, "ALLOCATED", "ID"), 1);
    Statement(tr, "INSERT INTO ALLOCATED (ID) VALUES (41)").execute();
    EXPECT_EQ(maxPlusOne(tr, "ALLOCATED", "ID"), 42);
    const auto a = nextGeneratorValue(tr, "ITEMS_GEN");
    EXPECT_EQ(nextGeneratorValue(tr, "ITEMS_GEN"), a + 1);
    // Names carrying extra SQL are refused before any query is built.
    EXPECT_THROW(nextGeneratorValue(tr, "ITEMS_GEN; DROP TABLE ITEMS"), std::invalid_argument);
    EXPECT_THROW(maxPlusOne(tr, "ALLOCATED", "ID) FROM ITEMS --"), std::invalid_argument);
}

TEST_F(StatementTest, RetainingKeepsCursorOpenAndHardCommitClosesIt)
{
    for (int i = 1; i <= 3; ++i)
        Statement(tr, QStringLiteral("INSERT INTO ITEMS (ID, NAME) VALUES (%1, 'n')").arg(i)).execute();
    EXPECT_TRUE(tr.holdsUncommittedWork());
    // A retaining commit clears the pending work but keeps the transaction running.
    tr.commitRetaining();
    EXPECT_FALSE(tr.holdsUncommittedWork());
    Statement sel(tr, "SELECT ID FROM ITEMS ORDER BY ID");
    sel.execute();
    ASSERT_TRUE(sel.next());
    tr.commitRetaining();
    // The open cursor survives the retaining commit and goes on to the second row, ID 2.
    ASSERT_TRUE(sel.next());
    EXPECT_EQ(sel.value(0).toInt(), 2);
    tr.commit();
    // A hard commit closes the cursor and ends the transaction.
    EXPECT_FALSE(sel.isCursorOpen());
    EXPECT_FALSE(tr.isActive());
}

TEST_F(StatementTest, RollbackRetainingDiscardsWork)
{
    Statement(tr, "INSERT INTO ITEMS (ID, NAME) VALUES (1, 'n')").execute();
    tr.rollbackRetaining();
    // The transaction stays active, but the insert is gone.
    EXPECT_TRUE(tr.isActive());
    EXPECT_EQ(Statement(tr, "SELECT COUNT(*) FROM ITEMS").scalar().toInt(), 0);
}

TEST_F(StatementTest, NowaitConflictFailsAtOnce)
{
    Statement(tr, "INSERT INTO ITEMS (ID, NAME) VALUES (1, 'n')").execute();
    tr.commit();
    auto other = database.openAnother();
    Transaction theirs(*other, "Theirs", Isolation::ReadCommitted);
    Statement(theirs, "UPDATE ITEMS SET NAME = 'theirs' WHERE ID = 1").execute();
    try {
        Statement(tr, "UPDATE ITEMS SET NAME = 'mine' WHERE ID = 1").execute();
        FAIL() << "conflicting update did not fail";
    } catch (const DatabaseError &e) {
        // The update fails immediately with a lock conflict instead of waiting for the other
        // transaction.
        EXPECT_TRUE(e.isLockConflict()) << e.message().toStdString();
    }
}

TEST_F(StatementTest, DisconnectEndsTransactionsWithTheirEndAction)
{
    auto c = database.openAnother();
    {
        // EndAction::Commit makes this transaction commit when its connection closes; the other
        // transaction has no end action given.
        Transaction users(*c, "UtentiTR", Isolation::ServerDefault, EndAction::Commit);
        Transaction other(*c, "OtherTR", Isolation::ReadCommitted);
        Statement(users, "INSERT INTO ITEMS (ID, NAME) VALUES (1, 'kept')").execute();
        Statement(other, "INSERT INTO ITEMS (ID, NAME) VALUES (2, 'dropped')").execute();
        c->close();
    }
    Statement sel(tr, "SELECT LIST(NAME) FROM ITEMS");
    // Only the row from the committing transaction survives; the other transaction's row is gone
    // after the close.
    EXPECT_EQ(sel.scalar().toString(), "kept");
}

} // namespace
