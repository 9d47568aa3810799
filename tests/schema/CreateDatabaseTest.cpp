// createDatabase() as the admin tool will call it: all or nothing.

#include "schema/Schema.h"
#include "support/DatabaseTest.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <stdexcept>

using namespace versatio;

// A path that already holds a file must be refused with invalid_argument, and the file must keep
// its bytes.
TEST(CreateDatabase, RefusesAnExistingFileAndLeavesItAlone)
{
    const QString path = testsupport::newDatabasePath(QStringLiteral("existing"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a database");
    }
    EXPECT_THROW(schema::createDatabase(path, testsupport::testAdminCode(), testsupport::testAdminPassword()),
                 std::invalid_argument);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("not a database"));
}

// Each case gets a fresh path; whichever stage fails, createDatabase must throw and leave no file
// at that path.
TEST(CreateDatabase, FailureLeavesNoFileBehind)
{
    struct Case {
        const char *what;
        QString code, password, company;
    };
    // The code and the company name are filled to 21 and 201 characters, so each is too long.
    const Case cases[] = {
        {"empty code", QString(), testsupport::testAdminPassword(), schema::defaultCompanyName()},
        {"code too long", QString(21, QLatin1Char('A')), testsupport::testAdminPassword(), schema::defaultCompanyName()},
        {"empty password", testsupport::testAdminCode(), QString(), schema::defaultCompanyName()},
        // Found only after the schema exists, while the reference rows are written.
        {"company name too long", testsupport::testAdminCode(), testsupport::testAdminPassword(), QString(201, QLatin1Char('X'))},
    };
    for (const Case &c : cases) {
        const QString path = testsupport::newDatabasePath(QStringLiteral("failed"));
        EXPECT_ANY_THROW(schema::createDatabase(path, c.code, c.password, c.company)) << c.what;
        EXPECT_FALSE(QFileInfo::exists(path)) << c.what;
    }
}
