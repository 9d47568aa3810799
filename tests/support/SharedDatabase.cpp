/*
 * Makes one copy of the template database for several worker processes to open, and removes the
 * copy when the object is destroyed. The copy sits either in the local test folder or, in server
 * mode, in a folder the server can reach. `settings()` then points either at the file directly or
 * at "server:path".
 */
#include "support/SharedDatabase.h"

#include "support/DatabaseTest.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <stdexcept>

namespace versatio::testsupport {

SharedDatabase::SharedDatabase(const QString &stem)
{
    // In server mode the file must live where the database server can open it, so the per-process
    // temporary folder is not used.
    const QString folder = server() ? qEnvironmentVariable("VERSATIO_TEST_DIR", QStringLiteral("/tmp/versatio-server-tests"))
                                    : testFolder();
    QDir().mkpath(folder);
    // Naming the file stem plus process id, e.g. "parties-1234.fdb", keeps concurrent test runs
    // apart. A file left over under the same name is removed first.
    m_path = QDir(folder).filePath(QStringLiteral("%1-%2.fdb").arg(stem).arg(QCoreApplication::applicationPid()));
    QFile::remove(m_path);
    if (!QFile::copy(templateDatabasePath(), m_path))
        throw std::runtime_error("cannot copy the template database");
    // The server process must be able to open the copy.
    QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup
                                      | QFile::ReadOther | QFile::WriteOther);
}

SharedDatabase::~SharedDatabase()
{
    QFile::remove(m_path);
}

bool SharedDatabase::server()
{
    return !qEnvironmentVariableIsEmpty("VERSATIO_TEST_SERVER");
}

db::ConnectionSettings SharedDatabase::settings() const
{
    db::ConnectionSettings s;
    s.password = db::administratorPassword();
    s.embedded = !server();
    // In server mode the database string is the value of `VERSATIO_TEST_SERVER`, then a colon,
    // then the file path. In embedded mode it is the path alone.
    s.database = server() ? qEnvironmentVariable("VERSATIO_TEST_SERVER") + QLatin1Char(':') + m_path : m_path;
    return s;
}

} // namespace versatio::testsupport
