/*
 * Sets up end-to-end load tests. A demo database is created once per process with the admin tool.
 * Each LoadDatabase then copies it into its own folder tagged with the process id and removes that
 * folder on destruction. LoadClient runs one benchmark client process against such a copy.
 * VERSATIO_TEST_SERVER chooses between embedded and server mode, which sets both the base folder
 * and the connection string. A client starts on construction and is released with go(). Its
 * standard output is gathered by waitFor, collect and finish, so count can tally lines by prefix.
 */
#include "LoadDatabase.h"

#include "support/DatabaseTest.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdlib>

namespace versatio::test {

namespace {

QString baseFolder()
{
    // In server mode the base comes from VERSATIO_TEST_DIR, falling back to a fixed /tmp path;
    // otherwise the test support folder is used.
    return throughServer() ? qEnvironmentVariable("VERSATIO_TEST_DIR", QStringLiteral("/tmp/versatio-server-tests"))
                           : testsupport::testFolder();
}

QString &demoProblem()
{
    // Holds the admin tool's merged output when demo creation fails and stays empty otherwise;
    // LoadDatabase::problem returns it.
    static QString text;
    return text;
}

void openToServer(const QString &path)
{
    // Grants read and write to owner, group and others, so a process running as another user can
    // open the copied file.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup
                                    | QFile::ReadOther | QFile::WriteOther);
}

// The small demo, made once per process by the admin tool.
QString demoFile()
{
    // The lambda runs once per process; a failure is cached as an empty string, so every later
    // LoadDatabase constructor returns early without retrying.
    static const QString file = [] {
        const QString folder = QDir(baseFolder()).filePath(QStringLiteral("load-demo-%1").arg(QCoreApplication::applicationPid()));
        QDir(folder).removeRecursively();
        QProcess admin;
        admin.setProcessChannelMode(QProcess::MergedChannels);
        admin.start(QStringLiteral(ADMIN_TOOL), {QStringLiteral("create"), folder, QStringLiteral("--demo"),
                                                 QStringLiteral("small"), QStringLiteral("--admin-password"),
                                                 QStringLiteral("admin")});
        // Waits up to 600000 ms, which is ten minutes.
        admin.waitForFinished(600000);
        if (admin.exitCode() != 0) {
            demoProblem() = QString::fromUtf8(admin.readAll());
            return QString();
        }
        // Cleanup is registered only on success; the lambda captures nothing, so it rebuilds the
        // folder path from the process id.
        std::atexit([] { QDir(QDir(baseFolder()).filePath(QStringLiteral("load-demo-%1")
                                                               .arg(QCoreApplication::applicationPid())))
                             .removeRecursively(); });
        return QDir(folder).filePath(QStringLiteral("Database/RidoDE.GDB"));
    }();
    return file;
}

} // namespace

bool throughServer()
{
    return !qEnvironmentVariableIsEmpty("VERSATIO_TEST_SERVER");
}

QString modeWord()
{
    return throughServer() ? QStringLiteral("server") : QStringLiteral("embedded");
}

LoadDatabase::LoadDatabase(const QString &stem)
{
    const QString demo = demoFile();
    if (demo.isEmpty())
        return;
    const QString folder = QDir(baseFolder()).filePath(QStringLiteral("%1-%2").arg(stem).arg(QCoreApplication::applicationPid()));
    QDir(folder).removeRecursively();
    // On any failure m_folder stays empty, so the destructor removes nothing.
    if (!QDir().mkpath(QDir(folder).filePath(QStringLiteral("Database"))) || !QFile::copy(demo, QDir(folder).filePath(QStringLiteral("Database/RidoDE.GDB"))))
        return;
    m_folder = folder;
    openToServer(file());
}

LoadDatabase::~LoadDatabase()
{
    if (!m_folder.isEmpty())
        QDir(m_folder).removeRecursively();
}

QString LoadDatabase::file() const
{
    return QDir(m_folder).filePath(QStringLiteral("Database/RidoDE.GDB"));
}

QString LoadDatabase::database() const
{
    // In server mode the string is the server prefix, a colon, then the local path, e.g. "srv:"
    // followed by ".../Database/RidoDE.GDB".
    return throughServer() ? qEnvironmentVariable("VERSATIO_TEST_SERVER") + QLatin1Char(':') + file() : file();
}

db::ConnectionSettings LoadDatabase::settings() const
{
    db::ConnectionSettings s;
    s.database = database();
    s.embedded = !throughServer();
    s.password = db::administratorPassword();
    return s;
}

QString LoadDatabase::problem()
{
    return demoProblem();
}

LoadClient::LoadClient(const LoadDatabase &database, int index, int saves, const QStringList &extra)
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Passes the index, database string, mode word and save count, then any extra arguments;
    // stderr is forwarded while stdout is captured.
    m_process.start(QStringLiteral(BENCH_CONCURRENT), QStringList{QStringLiteral("--client"), QString::number(index),
                                                                  database.database(), modeWord(),
                                                                  QString::number(saves)}
                                                          + extra);
    m_process.waitForStarted(10000);
}

LoadClient::~LoadClient()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
}

bool LoadClient::waitFor(const QByteArray &token, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // m_output keeps everything read so far, so a token seen in an earlier call still counts.
    while (!m_output.contains(token)) {
        if (timer.elapsed() > timeoutMs)
            return false;
        // Once the process has exited, one final read decides the result instead of waiting out
        // the timeout.
        if (m_process.state() == QProcess::NotRunning) {
            m_output += m_process.readAllStandardOutput();
            return m_output.contains(token);
        }
        m_process.waitForReadyRead(200);
        m_output += m_process.readAllStandardOutput();
    }
    return true;
}

void LoadClient::collect(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms && m_process.state() != QProcess::NotRunning)
        m_process.waitForReadyRead(std::max<int>(1, ms - static_cast<int>(timer.elapsed())));
    m_output += m_process.readAllStandardOutput();
}

void LoadClient::go()
{
    // Sends the release line on the client's stdin.
    m_process.write("GO\n");
    m_process.waitForBytesWritten(5000);
}

void LoadClient::killHard()
{
    m_process.kill(); // SIGKILL: nothing of the process runs afterwards
    m_process.waitForFinished(10000);
}

bool LoadClient::finish(int timeoutMs)
{
    const bool ended = m_process.waitForFinished(timeoutMs);
    m_output += m_process.readAllStandardOutput();
    // True only when the process ends in time with a normal exit and code 0; a crash or kill gives
    // false.
    return ended && m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
}

int LoadClient::count(const QByteArray &prefix) const
{
    int n = 0;
    // E.g. output "OK 1\nOK 2\nERR" with prefix "OK" gives 2.
    for (const QByteArray &line : m_output.split('\n'))
        if (line.startsWith(prefix))
            ++n;
    return n;
}

} // namespace versatio::test
