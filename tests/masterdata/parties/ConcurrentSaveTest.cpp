/*
 * Runs two copies of an external save-worker program against one shared "parties" database and
 * checks that the translators they save never get the same key. startWorker launches a worker with
 * the database name, its mode, a count and a label. keysOf waits for a worker to end and collects
 * each "KEY n" it printed. Both workers are started before either is waited on, so their saves can
 * overlap. Afterwards a separate connection reads the committed rows and checks keys, codes,
 * sub-accounts and the LOCK1 table.
 */
#include "db/Connection.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "support/DatabaseTest.h"
#include "support/SharedDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using namespace versatio;

namespace {

std::unique_ptr<QProcess> startWorker(const db::ConnectionSettings &s, int count, const QString &name)
{
    auto p = std::make_unique<QProcess>();
    p->start(QStringLiteral(SAVE_WORKER),
             {s.database, s.embedded ? "embedded" : "server", QString::number(count), name});
    // A failed start is only recorded, and the process is still returned, so keysOf then fails on
    // its own checks.
    EXPECT_TRUE(p->waitForStarted(10000));
    return p;
}

QList<qint64> keysOf(QProcess &p)
{
    // Allows two minutes for all saves, and prints the worker's standard error when the exit code
    // is not zero.
    EXPECT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QList<qint64> keys;
    // Built once and reused by both calls; each match's first group is one key.
    static const QRegularExpression re(QStringLiteral("KEY (\\d+)"));
    auto it = re.globalMatch(QString::fromUtf8(p.readAllStandardOutput()));
    while (it.hasNext())
        keys << it.next().captured(1).toLongLong();
    return keys;
}

TEST(ConcurrentSave, TwoProcessesSavingNewTranslatorsGetDifferentKeys)
{
    testsupport::SharedDatabase database(QStringLiteral("parties"));
    const int each = 6;
    auto first = startWorker(database.settings(), each, QStringLiteral("PRIMO"));
    auto second = startWorker(database.settings(), each, QStringLiteral("SECONDO"));
    const QList<qint64> a = keysOf(*first);
    const QList<qint64> b = keysOf(*second);
    ASSERT_EQ(a.size(), each);
    ASSERT_EQ(b.size(), each);
    QSet<qint64> all;
    // Merging both lists into a set drops repeats, so a key given to both workers makes the size
    // below fall short of 12.
    for (qint64 k : a + b)
        all.insert(k);
    EXPECT_EQ(all.size(), 2 * each) << "a key was given twice";
    // Six saves each must use exactly keys 1 to 12, with no gap and nothing outside that range.
    for (qint64 k = 1; k <= 2 * each; ++k)
        EXPECT_TRUE(all.contains(k)) << k;

    db::Connection c(database.settings());
    c.open();
    db::Transaction tr(c, QStringLiteral("Check"), db::Isolation::ReadCommitted);
    EXPECT_EQ(db::Statement(tr, QStringLiteral("SELECT COUNT(*) FROM TRADUTTORI")).scalar().toInt(), 2 * each);
    EXPECT_EQ(db::Statement(tr, QStringLiteral("SELECT COUNT(DISTINCT CODICETPD) FROM TRADUTTORI")).scalar().toInt(),
              2 * each);
    // Each translator's CODICETPD must match one sub-account under account 14, so 12 joined rows
    // are expected.
    EXPECT_EQ(db::Statement(tr, QStringLiteral("SELECT COUNT(*) FROM SOTTOCONTI S JOIN TRADUTTORI T ON "
                                               "T.CODICETPD = S.NUMEROSOTTOCONTO WHERE S.NUMEROCONTO = '14'"))
                  .scalar()
                  .toInt(),
              2 * each);
    // After both workers finish, no LOCK1 row is left behind.
    EXPECT_EQ(db::Statement(tr, QStringLiteral("SELECT COUNT(*) FROM LOCK1")).scalar().toInt(), 0);
    // The check transaction only read, so it is rolled back.
    tr.rollback();
    c.close();
}

} // namespace
