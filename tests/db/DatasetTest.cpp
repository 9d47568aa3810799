/*
 * Exercises Dataset, an editable cursor over a SELECT, against a fresh scratch database per test:
 * its states and signals, how edits are written back, failed posts, required fields and
 * generators, cached updates, retaining commits, master and detail links, calculated and lookup
 * fields, event order and refresh. Each fixture opens one read-committed transaction, and every
 * Dataset and helper Statement in a test shares it. So count() sees rows not yet committed, while
 * committedCount() reads through a second connection and sees only committed ones. Members are
 * destroyed in reverse order, so tr ends before the database whose connection it uses.
 */
#include "ScratchDatabase.h"

#include "db/Dataset.h"
#include "db/DatabaseError.h"
#include "db/KeyedLookup.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace versatio;
using namespace versatio::db;

namespace {

class DatasetTest : public ::testing::Test {
protected:
    test::ScratchDatabase database;
    Transaction tr{database.connection(), "TestTR", Isolation::ReadCommitted};

    // Runs the SQL inside the shared transaction without committing it, so later reads in the same
    // test see the change.
    void exec(const QString &sql) { Statement(tr, sql).execute(); }
    std::int64_t count(const QString &table)
    {
        return Statement(tr, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).scalar().toInt();
    }
    // What another workstation sees: only committed rows.
    std::int64_t committedCount(const QString &table)
    {
        // Opens a separate connection each call, so the count reflects only what tr has committed,
        // not its pending work.
        auto c = database.openAnother();
        Transaction t(*c, "Other", Isolation::ReadCommitted);
        return Statement(t, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).scalar().toInt();
    }
    // Returns the Dataset unopened so each test can set generators, required fields, caching or
    // batch size before open(); writes go back to ITEMS keyed on ID.
    std::unique_ptr<Dataset> items()
    {
        auto ds = std::make_unique<Dataset>(tr, "Items");
        ds->setSelectSql("SELECT * FROM ITEMS ORDER BY ID");
        ds->setUpdateTable("ITEMS", {"ID"});
        return ds;
    }
};

TEST_F(DatasetTest, StatesAndSignalsThroughAppendPostEditCancel)
{
    auto ds = items();
    // The spy is attached before open() so the first transition to Browse is recorded too.
    QSignalSpy states(ds.get(), &Dataset::stateChanged);
    ds->open();
    EXPECT_EQ(ds->state(), Dataset::State::Browse);
    EXPECT_TRUE(ds->isEmpty());
    // In Browse nothing may be changed; setValue needs append() or edit() first.
    EXPECT_THROW(ds->setValue("NAME", "x"), DatasetStateError);

    ds->append();
    EXPECT_EQ(ds->state(), Dataset::State::Insert);
    ds->setValue("ID", 1);
    ds->setValue("NAME", "Uno");
    ds->setValue("AMOUNT", 12); // an integer into a numeric column becomes money
    EXPECT_EQ(ds->value("AMOUNT").kind(), Value::Kind::Money);
    ds->post();
    EXPECT_EQ(ds->state(), Dataset::State::Browse);
    // Without cached updates post() writes at once, so the row is visible through the shared
    // transaction.
    EXPECT_EQ(count("ITEMS"), 1);

    ds->edit();
    ds->setValue("NAME", "Changed");
    EXPECT_TRUE(ds->isModified("NAME"));
    // Cancel restores the buffer from the stored row; the database was never touched, as the next
    // check confirms.
    ds->cancel();
    EXPECT_EQ(ds->value("NAME").toString(), "Uno");
    EXPECT_EQ(Statement(tr, "SELECT NAME FROM ITEMS").scalar().toString(), "Uno");

    ds->append();
    ds->setValue("ID", 2);
    // Cancelling an append discards the unposted row, so rowCount stays at 1 and nothing reaches
    // the table.
    ds->cancel();
    EXPECT_EQ(ds->rowCount(), 1);
    EXPECT_EQ(count("ITEMS"), 1);

    QList<Dataset::State> seen;
    for (const auto &args : states)
        seen << args.at(0).value<Dataset::State>();
    // Seven transitions: every append, edit, post and cancel emits once, and cancel reports Browse
    // like post does.
    EXPECT_EQ(seen, (QList<Dataset::State>{Dataset::State::Browse, Dataset::State::Insert,
                                           Dataset::State::Browse, Dataset::State::Edit,
                                           Dataset::State::Browse, Dataset::State::Insert,
                                           Dataset::State::Browse}));
}

TEST_F(DatasetTest, UpdateFindsTheRowByItsOldKeyAndWritesOnlyChanges)
{
    exec("INSERT INTO ITEMS (ID, NAME, AMOUNT) VALUES (1, 'a', 1)");
    exec("INSERT INTO ITEMS (ID, NAME, AMOUNT) VALUES (2, 'b', 2)");
    auto ds = items();
    ds->open();
    ds->edit();
    // Post must find the row by its old key 1; searching by the new key 10 would match nothing.
    ds->setValue("ID", 10); // the key changes in the edit
    ds->setValue("NAME", "a2");
    ds->post();
    Statement sel(tr, "SELECT LIST(ID || ':' || NAME, ',') FROM (SELECT ID, NAME FROM ITEMS ORDER BY ID)");
    EXPECT_EQ(sel.scalar().toString(), "2:b,10:a2");

    // Someone else changes AMOUNT; our edit of NAME alone must not overwrite it.
    exec("UPDATE ITEMS SET AMOUNT = 99 WHERE ID = 10");
    // The dataset row is now keyed 10 and still holds AMOUNT 1 from the first read.
    ds->edit();
    ds->setValue("NAME", "a3");
    ds->post();
    // AMOUNT stays 99 although the buffer still says 1, because the UPDATE carries only the
    // modified NAME column.
    EXPECT_EQ(Statement(tr, "SELECT AMOUNT FROM ITEMS WHERE ID = 10").scalar().toMoney(), Money(99));

    // Removing the current row leaves the dataset on the remaining row, ID 2.
    ds->remove();
    EXPECT_EQ(count("ITEMS"), 1);
    EXPECT_EQ(ds->value("ID").toInt(), 2);
}

TEST_F(DatasetTest, FailedPostStaysInEditingWithTheDatabaseError)
{
    exec("INSERT INTO ITEMS (ID, NAME) VALUES (1, 'a')");
    auto ds = items();
    ds->open();
    ds->append();
    ds->setValue("ID", 1);
    ds->setValue("NAME", "dup");
    // The duplicate primary key 1 is refused by the database; post rethrows and keeps the Insert
    // state and buffer, so correcting the ID and posting again succeeds.
    EXPECT_THROW(ds->post(), DatabaseError);
    EXPECT_EQ(ds->state(), Dataset::State::Insert);
    ds->setValue("ID", 2);
    ds->post();
    EXPECT_EQ(count("ITEMS"), 2);
}

TEST_F(DatasetTest, RequiredFieldsAndGeneratorOnAppendAndOnPost)
{
    auto ds = items();
    ds->setRequired("NAME");
    // With the default timing the generator value is fetched at append, so ID is already set
    // before any input.
    ds->setGenerator("ID", "ITEMS_GEN");
    ds->open();
    ds->append();
    const auto id = ds->value("ID").toInt();
    EXPECT_GT(id, 0);
    EXPECT_THROW(ds->post(), RequiredFieldError);
    ds->setValue("NAME", "");
    // An empty string counts as missing, just like a null.
    EXPECT_THROW(ds->post(), RequiredFieldError);
    ds->setValue("NAME", "ok");
    ds->post();

    auto late = items();
    // OnPost timing leaves ID null while editing and fills it only when the row is posted.
    late->setGenerator("ID", "ITEMS_GEN", Dataset::GeneratorTiming::OnPost);
    late->open();
    late->append();
    EXPECT_TRUE(late->value("ID").isNull());
    late->setValue("NAME", "later");
    late->post();
    // The generator advanced once at the first append and once at this post, hence id + 1.
    EXPECT_EQ(late->value("ID").toInt(), id + 1);
}

TEST_F(DatasetTest, CachedUpdatesDiscardedLeaveNoRowAndAppliedAreWritten)
{
    exec("INSERT INTO ITEMS (ID, NAME) VALUES (1, 'a')");
    exec("INSERT INTO ITEMS (ID, NAME) VALUES (2, 'b')");
    auto ds = items();
    ds->setCachedUpdates(true);
    ds->open();
    ds->append();
    ds->setValue("ID", 3);
    ds->setValue("NAME", "c");
    ds->post();
    // The appended row is pending; first() goes back to ID 1 for the edit, and moveTo(1) then
    // selects the second row, ID 2, for removal.
    ds->first();
    ds->edit();
    ds->setValue("NAME", "a-changed");
    ds->post();
    ds->moveTo(1);
    ds->remove();
    EXPECT_TRUE(ds->hasPendingUpdates());
    EXPECT_EQ(count("ITEMS"), 2); // nothing written yet

    // All three pending changes are reverted: the appended row disappears, NAME returns to 'a' and
    // the removed row 'b' comes back.
    ds->cancelUpdates();
    EXPECT_FALSE(ds->hasPendingUpdates());
    ASSERT_EQ(ds->rowCount(), 2);
    EXPECT_EQ(ds->value(0, "NAME").toString(), "a");
    EXPECT_EQ(ds->value(1, "NAME").toString(), "b");
    EXPECT_EQ(count("ITEMS"), 2);

    ds->append();
    ds->setValue("ID", 3);
    ds->setValue("NAME", "c");
    ds->post();
    ds->first();
    ds->remove();
    // Writes the pending insert of 3 and the delete of 1, leaving IDs 2 and 3.
    ds->applyUpdates();
    Statement sel(tr, "SELECT LIST(ID, ',') FROM (SELECT ID FROM ITEMS ORDER BY ID)");
    EXPECT_EQ(sel.scalar().toString(), "2,3");
}

// A save that fails after its rows were written rolls back and tries again:
// the edits stay cached until the commit went through.
TEST_F(DatasetTest, WrittenUpdatesStayCachedUntilCommittedAndSurviveARollback)
{
    exec("INSERT INTO ITEMS (ID, NAME) VALUES (1, 'a')");
    exec("INSERT INTO ITEMS (ID, NAME) VALUES (2, 'b')");
    // Committing the seed rows means the later rollback returns to two rows rather than none.
    tr.commitRetaining();
    auto ds = items();
    ds->setCachedUpdates(true);
    ds->open();
    ds->append();
    ds->setValue("ID", 3);
    ds->setValue("NAME", "c");
    ds->post();
    ds->first();
    ds->edit();
    ds->setValue("NAME", "a2");
    ds->post();
    ds->moveTo(1);
    ds->remove();

    // writeUpdates sends the SQL but keeps the cache, so the same changes can be written again
    // after a rollback.
    ds->writeUpdates();
    EXPECT_TRUE(ds->hasPendingUpdates());
    tr.rollbackRetaining(); // a later step of the save failed
    // The rollback undid the insert, update and delete, leaving the two seed rows.
    EXPECT_EQ(count("ITEMS"), 2);

    ds->writeUpdates(); // the same edits again, once
    tr.commitRetaining();
    // Only after the commit is the cache cleared; result: row 2 deleted, row 1 renamed a2, row 3
    // added.
    ds->commitUpdates();
    EXPECT_FALSE(ds->hasPendingUpdates());
    Statement sel(tr, "SELECT LIST(ID || NAME, ',') FROM (SELECT ID, NAME FROM ITEMS ORDER BY ID)");
    EXPECT_EQ(sel.scalar().toString(), "1a2,3c");
}

TEST_F(DatasetTest, CommitRetainingKeepsOpenRowsAndPublishesThem)
{
    for (int i = 1; i <= 250; ++i)
        exec(QStringLiteral("INSERT INTO ITEMS (ID, NAME) VALUES (%1, 'n')").arg(i));
    tr.commitRetaining();
    auto ds = items();
    // open() reads only the first 100 of the 250 rows; the rest come on demand.
    ds->setFetchBatch(100);
    ds->open();
    EXPECT_EQ(ds->rowCount(), 100); // fetched on demand
    ds->append();
    ds->setValue("ID", 1000);
    ds->setValue("NAME", "new");
    ds->post();
    // A retaining commit publishes the posted row to other connections and keeps the dataset and
    // its cursor open.
    tr.commitRetaining();
    EXPECT_TRUE(ds->isOpen());
    EXPECT_EQ(committedCount("ITEMS"), 251);
    // Reading on through the same cursor gives the 250 seeded rows plus the posted one, counted
    // once: 251.
    ds->fetchAll();
    EXPECT_EQ(ds->rowCount(), 251);
    tr.commit(); // a hard commit closes the transaction's datasets
    EXPECT_FALSE(ds->isOpen());
}

TEST_F(DatasetTest, DetailFollowsMasterRow)
{
    exec("INSERT INTO MASTERS VALUES (1, 'uno')");
    exec("INSERT INTO MASTERS VALUES (2, 'due')");
    exec("INSERT INTO DETAILS VALUES (10, 1, 1.5)");
    exec("INSERT INTO DETAILS VALUES (11, 1, 2.5)");
    exec("INSERT INTO DETAILS VALUES (20, 2, 7)");
    Dataset masters(tr, "Masters");
    masters.setSelectSql("SELECT * FROM MASTERS ORDER BY IDMASTER");
    masters.setUpdateTable("MASTERS", {"IDMASTER"});
    Dataset details(tr, "Details");
    // The detail query takes the master key as the :IDMASTER parameter, which setMaster fills from
    // the master's current row.
    details.setSelectSql("SELECT * FROM DETAILS WHERE IDMASTER = :IDMASTER ORDER BY IDDETAIL");
    details.setUpdateTable("DETAILS", {"IDDETAIL"});
    details.setMaster(&masters, {{"IDMASTER", "IDMASTER"}});
    masters.open();
    details.open();
    // The master sits on row IDMASTER 1, which has details 10 and 11.
    EXPECT_EQ(details.rowCount(), 2);
    // Moving the master reloads the details for master 2: one row, detail 20 with amount 7.
    masters.next();
    EXPECT_EQ(details.rowCount(), 1);
    EXPECT_EQ(details.value("AMOUNT").toMoney(), Money(7));
    masters.append(); // a new master has no details yet
    EXPECT_EQ(details.rowCount(), 0);
    masters.setValue("IDMASTER", 3);
    masters.post();
    // After posting, the parameter follows the new master key 3.
    EXPECT_EQ(details.param("IDMASTER").toInt(), 3);
}

TEST_F(DatasetTest, CalculatedAndLookupFields)
{
    exec("INSERT INTO KINDS VALUES ('A', 'Alfa')");
    exec("INSERT INTO KINDS VALUES ('B', 'Beta')");
    exec("INSERT INTO ITEMS (ID, NAME, AMOUNT, QTY) VALUES (1, 'A', 2.5, 4)");
    exec("INSERT INTO ITEMS (ID, NAME, AMOUNT, QTY) VALUES (2, 'Z', 1, 1)");
    Dataset kinds(tr, "Kinds");
    kinds.setSelectSql("SELECT * FROM KINDS");
    kinds.open();
    auto ds = items();
    // Computed for any row from that row's values: 2.5 × 4 gives 10 for the first row.
    ds->addCalculatedField("LINETOTAL", [](const Dataset &d, int row) {
        return Value(d.value(row, "AMOUNT").toMoney() * d.value(row, "QTY").toInt());
    });
    // Looks up each row's NAME among the CODE values of kinds and shows the matching DESCRIPTION;
    // the second row's 'Z' has no match and gives null.
    ds->addLookupField("KINDNAME", "NAME", &kinds, "CODE", "DESCRIPTION");
    ds->open();
    EXPECT_EQ(ds->value("LINETOTAL").toMoney(), Money(10));
    EXPECT_EQ(ds->value("KINDNAME").toString(), "Alfa");
    EXPECT_TRUE(ds->value(1, "KINDNAME").isNull());
    ds->edit(); // calculated and lookup fields follow the edit buffer
    ds->setValue("QTY", 2);
    ds->setValue("NAME", "B");
    // With QTY 2 the total becomes 2.5 × 2 = 5, and NAME 'B' now finds 'Beta'.
    EXPECT_EQ(ds->value("LINETOTAL").toMoney(), Money(5));
    EXPECT_EQ(ds->value("KINDNAME").toString(), "Beta");
    ds->cancel();
}

// A lookup read by key: the rows a screen asks for, a batch of the following
// rows at a time, never the whole table; memory bounded however far one scrolls.
TEST_F(DatasetTest, LookupByKeyReadsOnlyTheRowsAskedFor)
{
    for (int m = 1; m <= 130; ++m)
        exec(QStringLiteral("INSERT INTO MASTERS (IDMASTER, TITLE) VALUES (%1, 'Titolo %1')").arg(m));
    for (int d = 1; d <= 130; ++d)   // detail d points to master 131 - d; every tenth to nothing
        exec(QStringLiteral("INSERT INTO DETAILS (IDDETAIL, IDMASTER) VALUES (%1, %2)").arg(d).arg(d % 10 ? 131 - d : 999));
    // Reads TITLE from MASTERS by IDMASTER and keeps at most 60 rows, the bound checked in the
    // loop below.
    KeyedLookup titles(tr, "MASTERS", "IDMASTER", {"TITLE"}, 60);
    Dataset details(tr, "Details");
    details.setSelectSql("SELECT * FROM DETAILS ORDER BY IDDETAIL");
    details.addLookupField("TITOLO", "IDMASTER", &titles, "TITLE");
    details.open();
    details.fetchAll();

    // Row 0 is detail 1, which points to master 131 - 1 = 130.
    EXPECT_EQ(details.value(0, "TITOLO").toString(), "Titolo 130");
    // This row and the 49 below it: 45 masters and the one key without a row.
    EXPECT_EQ(titles.rowsKept(), 46);
    // Row 9 is detail 10, which points to the missing master 999.
    EXPECT_TRUE(details.value(9, "TITOLO").isNull());       // no such master
    for (int r = 0; r < details.rowCount(); ++r) {
        const Value t = details.value(r, "TITOLO");
        // Row r holds detail r + 1, which points to master 131 - (r + 1) = 130 - r, or to nothing
        // when r + 1 is a multiple of ten.
        EXPECT_EQ(t.toString(), (r + 1) % 10 ? QStringLiteral("Titolo %1").arg(130 - r) : QString()) << r;
        EXPECT_LE(titles.rowsKept(), 60);
    }

    // Changed meanwhile: shown once the lookup forgets what it read.
    EXPECT_EQ(details.value(0, "TITOLO").toString(), "Titolo 130");
    exec("UPDATE MASTERS SET TITLE = 'Nuovo' WHERE IDMASTER = 130");
    // The lookup still returns the title it read before the update.
    EXPECT_EQ(details.value(0, "TITOLO").toString(), "Titolo 130");
    titles.forget();
    EXPECT_EQ(details.value(0, "TITOLO").toString(), "Nuovo");
    // The key of the row being edited is followed at once.
    details.first();
    details.edit();
    // Changing the key in the edit buffer shows the new master's title without a post.
    details.setValue("IDMASTER", 5);
    EXPECT_EQ(details.value("TITOLO").toString(), "Titolo 5");
    details.cancel();
    // A table argument carrying extra SQL is refused at construction.
    EXPECT_THROW(KeyedLookup(tr, "MASTERS WHERE 1=1", "IDMASTER", {"TITLE"}), std::invalid_argument);
}

TEST_F(DatasetTest, EventsFireInOrderAndFieldHandlersDoNotReenter)
{
    auto ds = items();
    QStringList log;
    // Fills NAME on each new record, which also satisfies the NOT NULL column when the row is
    // posted.
    ds->onNewRecord([&](Dataset &d) { log << "new"; d.setValue("NAME", "default"); });
    ds->beforePost([&](Dataset &) { log << "beforePost"; });
    ds->afterPost([&](Dataset &) { log << "afterPost"; });
    ds->beforeDelete([&](Dataset &) { log << "beforeDelete"; });
    ds->afterDelete([&](Dataset &) { log << "afterDelete"; });
    ds->onFieldChange("AMOUNT", [&](Dataset &d) {
        log << "amount";
        d.setValue("TOTAL", d.value("AMOUNT").toMoney().roundedToCents());
        // Writing AMOUNT from its own handler must not call the handler again; the log shows
        // "amount" only once.
        d.setValue("AMOUNT", Money(0)); // would loop if handlers re-entered
    });
    ds->open();
    ds->append();
    ds->setValue("ID", 1);
    ds->setValue("AMOUNT", Money::parse("1,005"));
    // The handler stored 1,005 rounded to cents, 1,01, in TOTAL.
    EXPECT_EQ(ds->value("TOTAL").toMoney(), Money::parse("1,01"));
    ds->post();
    ds->remove();
    EXPECT_EQ(log, (QStringList{"new", "amount", "beforePost", "afterPost", "beforeDelete", "afterDelete"}));

    // A before-post handler that throws keeps the row in editing.
    ds->beforePost([](Dataset &) { throw std::runtime_error("no"); });
    ds->append();
    ds->setValue("ID", 2);
    // The exception escapes post() and the row stays in Insert, unwritten.
    EXPECT_THROW(ds->post(), std::runtime_error);
    EXPECT_EQ(ds->state(), Dataset::State::Insert);
}

TEST_F(DatasetTest, RefreshShowsOtherUsersRowsAndKeepsTheCurrentRow)
{
    exec("INSERT INTO ITEMS (ID, NAME) VALUES (1, 'a')");
    exec("INSERT INTO ITEMS (ID, NAME) VALUES (3, 'c')");
    tr.commitRetaining();
    auto ds = items();
    ds->open();
    // Makes ID 3 the current row before another user inserts ID 2 ahead of it.
    ds->locate("ID", 3);
    {
        auto c = database.openAnother();
        Transaction t(*c, "Other", Isolation::ReadCommitted);
        Statement(t, "INSERT INTO ITEMS (ID, NAME) VALUES (2, 'b')").execute();
        // Committed, so the read-committed dataset sees the row when it refreshes.
        t.commit();
    }
    ds->refresh();
    EXPECT_EQ(ds->rowCount(), 3);
    // After the reread the current row is still ID 3, although it moved from index 1 to index 2.
    EXPECT_EQ(ds->value("ID").toInt(), 3);
}

} // namespace
