/*
 * Tests the two lock kinds, once with the parameter "alloc" and once with "journal". One test runs
 * two copies of the LOCK_WORKER program, each taking the lock, allocating the next key and
 * printing its timings; the second worker must get the next key and acquire only after the first
 * released. The other test throws while holding a lock and checks that no row is left in LOCK1 or
 * LOCKGIORNALE and that the lock can be taken again. startWorker passes the arguments in the order
 * the worker expects, and finish parses its last report line.
 */
#include "ScratchDatabase.h"

#include "db/Locks.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace versatio;
using namespace versatio::db;

namespace {

struct WorkerResult {
    qint64 key = 0, acquired = 0, released = 0;
};

class LockTest : public ::testing::TestWithParam<const char *> {
protected:
    test::ScratchDatabase database;

    std::unique_ptr<QProcess> startWorker(int holdMs, const QString &name)
    {
        auto p = std::make_unique<QProcess>();
        const auto s = database.settings();
        // Arguments in the worker's order: database, connection mode, lock kind, hold time in
        // milliseconds, name.
        p->start(QStringLiteral(LOCK_WORKER),
                 {s.database, s.embedded ? "embedded" : "server", GetParam(), QString::number(holdMs), name});
        EXPECT_TRUE(p->waitForStarted(10000));
        return p;
    }
    static WorkerResult finish(QProcess &p)
    {
        // Waits up to a minute; when the report line is missing the failed expectation is logged
        // and the result is all zeros.
        EXPECT_TRUE(p.waitForFinished(60000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        static const QRegularExpression re(QStringLiteral("KEY (\\d+) ACQUIRED (\\d+) RELEASED (\\d+)"));
        const auto m = re.match(out);
        EXPECT_TRUE(m.hasMatch()) << out.toStdString();
        return {m.captured(1).toLongLong(), m.captured(2).toLongLong(), m.captured(3).toLongLong()};
    }
};

TEST_P(LockTest, TwoProcessesGetDifferentKeysAndTheSecondWaits)
{
    database.connection().close(); // the workers are the only users
    auto first = startWorker(1500, "first");
    ASSERT_TRUE(first->waitForReadyRead(30000)); // "LOCKED": the first holds the lock
    auto second = startWorker(0, "second");
    const WorkerResult a = finish(*first);
    const WorkerResult b = finish(*second);
    EXPECT_EQ(a.key, 1);
    EXPECT_EQ(b.key, 2);
    // The second worker got the lock no earlier than the moment the first released it.
    EXPECT_GE(b.acquired, a.released);
}

TEST_P(LockTest, LockRowIsNeverLeftBehindEvenWhenTheWorkThrows)
{
    Connection &c = database.connection();
    const QString table = QString::fromLatin1(GetParam()) == "journal" ? "LOCKGIORNALE" : "LOCK1";
    try {
        // Declared inside the try block, so the lock is destroyed while the exception unwinds,
        // before the catch runs.
        std::unique_ptr<TableLock> lock;
        if (table == "LOCK1")
            lock = std::make_unique<AllocationLock>(c);
        else
            lock = std::make_unique<JournalLock>(c);
        throw std::runtime_error("the protected work failed");
    } catch (const std::runtime_error &) {
    }
    Transaction tr(c, "Check", Isolation::ReadCommitted);
    EXPECT_EQ(Statement(tr, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).scalar().toInt(), 0);
    // And the lock can be taken again at once.
    if (table == "LOCK1")
        AllocationLock again(c);
    else
        JournalLock again(c);
}

INSTANTIATE_TEST_SUITE_P(Locks, LockTest, ::testing::Values("alloc", "journal"));

} // namespace
