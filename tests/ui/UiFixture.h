#pragma once

#include "ScratchDatabase.h"

#include "db/Dataset.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <gtest/gtest.h>

#include <memory>

namespace versatio::test {

// A fresh scratch database, a read-committed transaction and the two tables
// the ui tests use: ITEMS (ID, NAME, AMOUNT, PCT, TOTAL, DUEDATE, NOTE, QTY)
// and KINDS (CODE key, DESCRIPTION), the shape of a code table.
class UiFixture : public ::testing::Test {
protected:
    ScratchDatabase database;
    db::Transaction tr{database.connection(), "UiTR", db::Isolation::ReadCommitted};

    void exec(const QString &sql) { db::Statement(tr, sql).execute(); }
    void commit() { tr.commitRetaining(); }

    std::unique_ptr<db::Dataset> dataset(const QString &table, const QString &key, const QString &order)
    {
        auto ds = std::make_unique<db::Dataset>(tr, table);
        ds->setSelectSql(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table, order));
        ds->setUpdateTable(table, {key});
        return ds;
    }
    std::unique_ptr<db::Dataset> items() { return dataset("ITEMS", "ID", "ID"); }
    std::unique_ptr<db::Dataset> kinds() { return dataset("KINDS", "CODE", "CODE"); }

    void addKind(const QString &code, const QString &description = {})
    {
        db::Statement s(tr, "INSERT INTO KINDS (CODE, DESCRIPTION) VALUES (:c, :d)");
        s.bind("c", code);
        s.bind("d", description.isEmpty() ? db::Value() : db::Value(description));
        s.execute();
    }
    void addItem(int id, const QString &name, const db::Value &amount = {}, const db::Value &due = {})
    {
        db::Statement s(tr, "INSERT INTO ITEMS (ID, NAME, AMOUNT, DUEDATE) VALUES (:i, :n, :a, :d)");
        s.bind("i", id);
        s.bind("n", name);
        s.bind("a", amount);
        s.bind("d", due);
        s.execute();
    }
    // What another workstation sees: committed rows only.
    std::int64_t committedCount(const QString &table, const QString &where = QStringLiteral("1=1"))
    {
        auto other = database.openAnother();
        db::Transaction t(*other, "Other", db::Isolation::ReadCommitted);
        return db::Statement(t, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where))
            .scalar()
            .toInt();
    }
};

} // namespace versatio::test
