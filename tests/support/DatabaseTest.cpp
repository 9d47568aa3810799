/*
 * Supplies test databases to the suite. It keeps a per-process temporary folder, hands out unique
 * file paths in it, and builds one template database per process on first use. Each `DatabaseTest`
 * then copies that template, opens an embedded connection on the copy, and deletes the copy at
 * teardown. Upgrade tests can instead build a bare database of the original layout through
 * `createOriginalLayoutDatabase`.
 */
#include "support/DatabaseTest.h"

#include "schema/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QUuid>

#include <atomic>
#include <mutex>
#include <stdexcept>

namespace versatio::testsupport {

namespace {

// Owns the process's folder of databases and removes it when the process ends.
class Folder {
public:
    // The process id in the folder name keeps test processes that run at the same time from
    // sharing files.
    Folder()
        : m_path(QDir::tempPath() + QStringLiteral("/versatio-tests-%1").arg(QCoreApplication::applicationPid()))
    {
        QDir(m_path).removeRecursively();   // a folder left by a crashed run with the same pid
        if (!QDir().mkpath(m_path))
            throw std::runtime_error("cannot create the test folder " + m_path.toStdString());
    }
    ~Folder()
    {
        if (!qEnvironmentVariableIsSet("VERSATIO_KEEP_TEST_DATABASES"))
            QDir(m_path).removeRecursively();
    }
    const QString &path() const { return m_path; }

private:
    QString m_path;
};

// As a function-local static, the folder is created on first call and removed by its destructor
// when the process exits.
Folder &folder()
{
    static Folder f;
    return f;
}

} // namespace

QString testFolder()
{
    return folder().path();
}

QString newDatabasePath(const QString &stem)
{
    // The counter is atomic, so paths stay distinct across threads. With the default stem,
    // successive calls give "<folder>/test-1.fdb", then "<folder>/test-2.fdb".
    static std::atomic<int> counter{0};
    return QStringLiteral("%1/%2-%3.fdb").arg(testFolder(), stem).arg(++counter);
}

QString testAdminCode()
{
    return QStringLiteral("ADMIN");
}

QString testAdminPassword()
{
    // Made once per process from the first 10 characters of a random UUID; later calls return the
    // same text.
    static const QString password = QUuid::createUuid().toString(QUuid::WithoutBraces).left(10);
    return password;
}

db::ConnectionSettings settingsFor(const QString &path)
{
    db::ConnectionSettings settings;
    settings.database = path;
    settings.embedded = true;
    settings.password = db::administratorPassword();
    return settings;
}

QString templateDatabasePath()
{
    static std::once_flag once;
    static QString path;
    // `std::call_once` builds the template only once, even under concurrent first calls. If
    // `createDatabase` throws, the flag stays unset and the next call tries again. `path` is set
    // only after creation succeeds.
    std::call_once(once, [] {
        const QString p = testFolder() + QStringLiteral("/template.fdb");
        schema::createDatabase(p, testAdminCode(), testAdminPassword());
        path = p;
    });
    return path;
}

QString copyTemplateDatabase()
{
    const QString source = templateDatabasePath();
    const QString target = newDatabasePath();
    if (!QFile::copy(source, target))
        throw std::runtime_error("cannot copy the template database to " + target.toStdString());
    // The copy must be writable even if the template's permissions say otherwise.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

// Builds the schema straight into a new file, without the template, and hands the still-open
// connection to the caller.
std::unique_ptr<db::Connection> createOriginalLayoutDatabase(const QString &path)
{
    auto connection = std::make_unique<db::Connection>(settingsFor(path));
    connection->create();
    schema::createSchema(*connection);
    return connection;
}

void DatabaseTest::SetUp()
{
    // Every test starts from its own byte copy of the template, so changes one test makes never
    // reach another.
    m_path = copyTemplateDatabase();
    m_connection = std::make_unique<db::Connection>(settingsFor(m_path));
    m_connection->open();
}

// The connection is closed and released before its file is removed. Setting
// `VERSATIO_KEEP_TEST_DATABASES` leaves the file on disk for inspection.
void DatabaseTest::TearDown()
{
    if (m_connection)
        m_connection->close();
    m_connection.reset();
    if (!m_path.isEmpty() && !qEnvironmentVariableIsSet("VERSATIO_KEEP_TEST_DATABASES"))
        QFile::remove(m_path);
}

// Opens a separate connection on the same file, so a test can see its own work from a second
// attachment.
std::unique_ptr<db::Connection> DatabaseTest::openSecondConnection() const
{
    auto second = std::make_unique<db::Connection>(settingsFor(m_path));
    second->open();
    return second;
}

} // namespace versatio::testsupport
