#pragma once

#include "support/DatabaseTest.h"
#include "ScriptedPrompter.h"
#include "app/TData.h"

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

private:
    std::unique_ptr<app::TData> m_data;
};

} // namespace versatio::test
