#pragma once

#include "db/Connection.h"
#include "db/ConnectionSettings.h"

#include <gtest/gtest.h>

#include <QString>
#include <memory>

namespace versatio::testsupport {

// The folder of this test process's database files (removed at exit).
QString testFolder();
// A path in that folder that no other file uses yet, e.g. "<folder>/upgrade-3.fdb".
QString newDatabasePath(const QString &stem = QStringLiteral("test"));

// The SUPER user every test database is created with; the password is made up
// afresh by each test process.
QString testAdminCode();
QString testAdminPassword();

// Settings for an embedded connection to `path`.
db::ConnectionSettings settingsFor(const QString &path);

// The current layout with the reference data, created once per process on first use.
QString templateDatabasePath();
// A fresh copy of the template; the caller owns the file.
QString copyTemplateDatabase();

// A new database of the ORIGINAL layout only (no upgrade, no reference data),
// left open, for upgrade tests.
std::unique_ptr<db::Connection> createOriginalLayoutDatabase(const QString &path);

// Each test gets its own copy of the template database and an open connection
// on it; the file is deleted after the test.
//
//   class MyTest : public versatio::testsupport::DatabaseTest {};
//   TEST_F(MyTest, Something) { db::Transaction tr(connection(), "T", ...); ... }
class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    db::Connection &connection() { return *m_connection; }
    QString databasePath() const { return m_path; }
    // Another attachment to the same file, as a second workstation would have.
    std::unique_ptr<db::Connection> openSecondConnection() const;

private:
    QString m_path;
    std::unique_ptr<db::Connection> m_connection;
};

} // namespace versatio::testsupport
