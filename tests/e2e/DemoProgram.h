#pragma once

#include "ScriptedPrompter.h"

#include <QString>
#include <memory>

namespace versatio::app {
class LoginController;
class TData;
class TMainForm;
} // namespace versatio::app

namespace versatio::test {

// The whole program as a person meets it: a small demo database made by the
// admin tool's own code, the data module connected to it, the main window
// with every finished window registered as main() registers them, and the
// SUPER user logged in. Made once per test process: the demo takes seconds.
class DemoProgram {
public:
    static DemoProgram &instance();
    // Closes windows and the data module before the application object goes.
    static void shutDown();

    app::TData &data() { return *m_data; }
    app::TMainForm &main() { return *m_main; }
    ScriptedPrompter &prompter() { return m_prompter; }
    const QString &databasePath() const { return m_databasePath; }
    // The text of the admin tool's output when the demo could not be made.
    const QString &failure() const { return m_failure; }
    bool ready() const { return m_main != nullptr; }

    ~DemoProgram();

private:
    DemoProgram();

    QString m_databasePath;
    QString m_failure;
    ScriptedPrompter m_prompter;
    std::unique_ptr<app::TData> m_data;
    std::unique_ptr<app::LoginController> m_login;
    std::unique_ptr<app::TMainForm> m_main;
};

// Tests on the demo program: each starts with the program ready and no
// message left from an earlier test; the last one of a suite shuts it down.
class DemoProgramTest : public ::testing::Test {
protected:
    static void TearDownTestSuite() { DemoProgram::shutDown(); }
    void SetUp() override
    {
        DemoProgram &p = DemoProgram::instance();
        ASSERT_TRUE(p.ready()) << p.failure().toStdString();
        p.prompter().clear();
    }
    DemoProgram &program() { return DemoProgram::instance(); }
    app::TMainForm &frame() { return program().main(); }
    app::TData &data() { return program().data(); }
};

} // namespace versatio::test
