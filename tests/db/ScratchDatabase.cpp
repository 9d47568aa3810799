/*
 * Gives each test its own database file with the test tables and an open connection. The template
 * file is created lazily on first use in each process, with the process id in its name, and
 * deleted at static destruction. Each ScratchDatabase copies it under a random UUID name, makes
 * the copy readable and writable by all so a server process can open it, and connects using
 * settings(). settings() points at the file directly, or at "server:path" when
 * VERSATIO_TEST_SERVER is set. The destructor drops the connection before deleting the copy.
 */
#include "ScratchDatabase.h"

#include "db/ConnectionSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QUuid>

#include <stdexcept>
#include <unistd.h>

namespace versatio::test {

namespace {

// Run in this order on the new template file.
const char *const kTables[] = {
    "CREATE TABLE ITEMS (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(50) NOT NULL, "
    "AMOUNT NUMERIC(18,4), PCT NUMERIC(9,2), TOTAL NUMERIC(18,2), DUEDATE DATE, NOTE BLOB SUB_TYPE TEXT, "
    "QTY SMALLINT)",
    "CREATE TABLE MASTERS (IDMASTER INTEGER NOT NULL PRIMARY KEY, TITLE VARCHAR(40))",
    "CREATE TABLE DETAILS (IDDETAIL INTEGER NOT NULL PRIMARY KEY, IDMASTER INTEGER NOT NULL, "
    "AMOUNT NUMERIC(18,4))",
    "CREATE TABLE KINDS (CODE VARCHAR(5) NOT NULL PRIMARY KEY, DESCRIPTION VARCHAR(40))",
    "CREATE TABLE LOCK1 (LOCK1 INTEGER NOT NULL)",
    "CREATE TABLE LOCKGIORNALE (IDLOCK VARCHAR(1))",
    "CREATE TABLE ALLOCATED (ID INTEGER NOT NULL PRIMARY KEY, WORKER VARCHAR(20))",
    "CREATE GENERATOR ITEMS_GEN",
    "CREATE TABLE BIG (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(60), AMOUNT NUMERIC(18,4))",
};

QString workFolder()
{
    // The server reads test files too, so they live in a folder it can open.
    const QString base = qEnvironmentVariable("VERSATIO_TEST_DIR", QDir::temp().filePath(QStringLiteral("versatio-tests")));
    QDir().mkpath(base);
    return base;
}

QString templatePath()
{
    static const QString path = [] {
        // The process id keeps test processes running at the same time from sharing one template.
        const QString p = QDir(workFolder()).filePath(QStringLiteral("db-template-%1.fdb").arg(getpid()));
        // Clears a leftover file of the same name so create() starts from scratch.
        QFile::remove(p);
        db::ConnectionSettings s;
        s.database = p;
        s.password = db::administratorPassword();
        db::Connection c(s);
        c.create();
        for (const char *sql : kTables)
            c.executeImmediate(QString::fromUtf8(sql));
        c.close();
        return p;
    }();
    // Built after path, so it is destroyed first at exit while path is still valid, and the
    // template is then removed.
    static const struct Remover {
        ~Remover() { QFile::remove(path); }
    } remover;
    return path;
}

} // namespace

bool ScratchDatabase::serverMode()
{
    return !qEnvironmentVariableIsEmpty("VERSATIO_TEST_SERVER");
}

ScratchDatabase::ScratchDatabase()
{
    m_path = QDir(workFolder()).filePath(
        QStringLiteral("db-%1.fdb").arg(QUuid::createUuid().toString(QUuid::WithoutBraces)));
    // Fails the test with an exception when the template cannot be copied.
    if (!QFile::copy(templatePath(), m_path))
        throw std::runtime_error("cannot copy the template database");
    QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                      | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther);
    m_connection = std::make_unique<db::Connection>(settings());
    m_connection->open();
}

ScratchDatabase::~ScratchDatabase()
{
    // The connection is closed first, since it still uses the file being removed.
    m_connection.reset();
    QFile::remove(m_path);
}

db::ConnectionSettings ScratchDatabase::settings() const
{
    db::ConnectionSettings s;
    s.password = db::administratorPassword();
    if (serverMode()) {
        s.embedded = false;
        // The server value and the copy's path joined with a colon, so the server opens this very
        // copy.
        s.database = qEnvironmentVariable("VERSATIO_TEST_SERVER") + QLatin1Char(':') + m_path;
    } else {
        s.database = m_path;
    }
    return s;
}

std::unique_ptr<db::Connection> ScratchDatabase::openAnother() const
{
    // Each call returns a new, separately opened connection to the same copy.
    auto c = std::make_unique<db::Connection>(settings());
    c->open();
    return c;
}

} // namespace versatio::test
