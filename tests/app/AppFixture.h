#pragma once

#include "support/DatabaseTest.h"
#include "ScriptedPrompter.h"
#include "app/TData.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <memory>

namespace versatio::test {

// A fresh database with the program's data module connected to it (upgrades
// run, shared lists open) and a scripted prompter, as a window sees them.
class AppTest : public testsupport::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        m_data = std::make_unique<app::TData>(testsupport::settingsFor(databasePath()));
        m_data->connectDatabase();
    }
    void TearDown() override
    {
        m_data.reset();
        DatabaseTest::TearDown();
    }

    app::TData &data() { return *m_data; }
    ScriptedPrompter prompter;

    // A statement run and committed on the test's own connection, as another
    // workstation would (fixtures and checks of what was committed).
    void exec(const QString &sql)
    {
        db::Transaction tr(connection(), QStringLiteral("Fixture"), db::Isolation::ReadCommitted);
        db::Statement(tr, sql).execute();
        tr.commit();
    }
    db::Value scalar(const QString &sql)
    {
        db::Transaction tr(connection(), QStringLiteral("Read"), db::Isolation::ReadCommitted);
        db::Statement s(tr, sql);
        const db::Value v = s.scalar();
        tr.commit();
        return v;
    }

private:
    std::unique_ptr<app::TData> m_data;
};

} // namespace versatio::test
