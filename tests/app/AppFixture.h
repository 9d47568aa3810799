#pragma once

#include "support/DatabaseTest.h"
#include "ScriptedPrompter.h"
#include "app/TData.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <functional>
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
    // True when another workstation (the test's own connection) could take
    // the allocation lock at once, without waiting.
    bool allocationLockFree()
    {
        db::Transaction probe(connection(), QStringLiteral("Probe"), db::Isolation::ReadCommitted);
        bool free = true;
        try {
            db::Statement(probe, QStringLiteral("INSERT INTO LOCK1 (LOCK1) VALUES (1)")).execute();
        } catch (const std::exception &) {
            free = false;
        }
        probe.rollback();
        return free;
    }

private:
    std::unique_ptr<app::TData> m_data;
};

// A user who accepts the proposed number while another workstation does
// `meanwhile` (saves a document of its own, say) as the dialog is open.
class NumberTakenMeanwhile : public ScriptedPrompter {
public:
    std::function<void(const QString &proposed)> meanwhile;
    std::optional<QString> askNumber(const QString &, const QString &proposed) override
    {
        meanwhile(proposed);
        return proposed;
    }
};

} // namespace versatio::test
