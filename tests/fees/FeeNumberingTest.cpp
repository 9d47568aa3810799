// Two workstations saving fee documents of one year at once: the numbering
// runs under the allocation lock, so no number is given twice. Embedded, and
// through the Firebird server when VERSATIO_TEST_SERVER names it.
#include "db/Connection.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "support/DatabaseTest.h"
#include "support/Workstations.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <set>

using namespace versatio;

namespace {

// Server mode is chosen by a non-empty VERSATIO_TEST_SERVER. Every helper below reads it again, so
// it must stay the same for the whole run.
bool throughServer()
{
    return !qEnvironmentVariableIsEmpty("VERSATIO_TEST_SERVER");
}

// A copy of the template database where the server, too, can open it.
QString sharedCopy()
{
    // In server mode the copy goes to VERSATIO_TEST_DIR, which defaults to
    // /tmp/versatio-server-tests, because the server process has to open it too. Embedded runs use
    // the local test folder.
    const QString folder = throughServer()
                               ? qEnvironmentVariable("VERSATIO_TEST_DIR", QStringLiteral("/tmp/versatio-server-tests"))
                               : testsupport::testFolder();
    QDir().mkpath(folder);
    // The process id in the file name keeps parallel test runs apart. The remove clears a leftover
    // file, since QFile::copy does not overwrite an existing one.
    const QString path = QDir(folder).filePath(QStringLiteral("fees-%1.fdb").arg(QCoreApplication::applicationPid()));
    QFile::remove(path);
    if (!QFile::copy(testsupport::templateDatabasePath(), path))
        return {};
    // Read and write for group and others lets a server running as another user open the file.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup
                                    | QFile::ReadOther | QFile::WriteOther);
    return path;
}

db::ConnectionSettings settingsOf(const QString &path)
{
    db::ConnectionSettings s;
    s.password = db::administratorPassword();
    s.embedded = !throughServer();
    // Through a server the database is given as "host:path". Embedded, it is the path alone.
    s.database = throughServer() ? qEnvironmentVariable("VERSATIO_TEST_SERVER") + QLatin1Char(':') + path : path;
    return s;
}

} // namespace

TEST(FeeNumbering, TwoProcessesSavingDocumentsOfOneYearGetDistinctNumbers)
{
    const QString path = sharedCopy();
    ASSERT_FALSE(path.isEmpty());
    const db::ConnectionSettings settings = settingsOf(path);
    const int year = QDate::currentDate().year();
    // Two workers with six documents each must end up with exactly the numbers 1 to 12.
    const int perWorker = 6;
    {
        db::Connection c(settings);
        c.open();
        db::Transaction tr(c, QStringLiteral("Setup"), db::Isolation::ReadCommitted);
        auto run = [&](const QString &sql) { db::Statement(tr, sql).execute(); };
        run("INSERT INTO SCHEDE (CODICECLIENTE, CODICENUMERICO, IDCLIENTE, TIPOOPERAZIONE, PROGRESSIVO, DATAINIZIO, "
            "IDSCHEDA, NUMEROORDINE) VALUES ('ROSSI', '05', 42, 1, 1, CURRENT_DATE, 1, 'CL00004205_1_0001')");
        // Translator t gets line ids t*100+i, so 101–106 and 201–206, each dated i days after 1
        // January. That matches the worker's loop, which searches one day per document.
        for (int t = 1; t <= 2; ++t) {
            run(QStringLiteral("INSERT INTO TRADUTTORI (IDTRADUTTORE, COGNOME, NOME) VALUES (%1, 'T%1', 'N')").arg(t));
            for (int i = 0; i < perWorker; ++i)
                run(QStringLiteral("INSERT INTO NOTECOMPENSI (IDNOTA, IDSCHEDA, NUMEROELEMENTO, IDTRADUTTORE, "
                                   "IMPONIBILE, DATACOMPENSO, STATOGENERATO) VALUES (%1, 1, 1, %2, 100, '%3', 'NO')")
                        .arg(t * 100 + i)
                        .arg(t)
                        .arg(QDate(year, 1, 1).addDays(i).toString(Qt::ISODate)));
        }
        // The rows are committed and the connection is closed before the workers start, so both
        // processes see the lines.
        tr.commit();
        c.close();
    }

    // The arguments follow the worker's usage line: database, mode, translator id, year, document
    // count.
    testsupport::Workstations workers;
    for (int t = 1; t <= 2; ++t)
        ASSERT_TRUE(workers.start(QStringLiteral(FEE_WORKER),
                                  {settings.database, settings.embedded ? "embedded" : "server", QString::number(t),
                                   QString::number(year), QString::number(perWorker)}));
    // Collects the integers each worker printed after "DOC". A multiset keeps a number given twice
    // as two entries.
    const std::multiset<int> numbers = workers.numbersAfter(QStringLiteral("DOC"));
    ASSERT_EQ(numbers.size(), static_cast<size_t>(2 * perWorker));
    // Walking the sorted set against 1, 2, 3… fails on any duplicate or gap.
    int expected = 1;
    for (int n : numbers)
        EXPECT_EQ(n, expected++);

    db::Connection c(settings);
    c.open();
    db::Transaction tr(c, QStringLiteral("Check"), db::Isolation::ReadCommitted);
    EXPECT_EQ(db::Statement(tr, QStringLiteral("SELECT COUNT(DISTINCT NUMEROCOMPENSO) FROM COMPENSI")).scalar().toInt(),
              2 * perWorker);
    // An empty LOCK1 shows that no allocation lock row outlived the workers' saves.
    EXPECT_EQ(db::Statement(tr, QStringLiteral("SELECT COUNT(*) FROM LOCK1")).scalar().toInt(), 0);
    tr.rollback();
    c.close();
    QFile::remove(path);
}
