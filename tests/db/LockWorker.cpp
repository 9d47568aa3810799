// Takes a lock, allocates the next key under it, holds it for a while and
// reports the timings on stdout. Used by the lock tests as a second process.
#include "db/Connection.h"
#include "db/Locks.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <QDateTime>
#include <QString>
#include <QThread>

#include <cstdio>
#include <cstring>

using namespace versatio::db;

int main(int argc, char **argv)
{
    // Exactly five arguments after the program name; anything else exits with code 2.
    if (argc != 6) {
        std::fprintf(stderr, "usage: db_lock_worker DATABASE embedded|server alloc|journal HOLD_MS NAME\n");
        return 2;
    }
    ConnectionSettings settings;
    settings.database = QString::fromUtf8(argv[1]);
    settings.embedded = std::strcmp(argv[2], "embedded") == 0;
    settings.password = administratorPassword();
    const bool journal = std::strcmp(argv[3], "journal") == 0;
    // A non-numeric hold time converts to 0, which means no hold.
    const int holdMs = std::atoi(argv[4]);
    try {
        Connection connection(settings);
        connection.open();
        Transaction work(connection, "Work", Isolation::ReadCommitted);
        std::unique_ptr<TableLock> lock;
        if (journal)
            lock = std::make_unique<JournalLock>(connection);
        else
            lock = std::make_unique<AllocationLock>(connection);
        // Taken after the lock constructor returned, so it includes any time spent waiting for the
        // other process.
        const qint64 acquired = QDateTime::currentMSecsSinceEpoch();
        // Flushed at once so the parent's waitForReadyRead wakes while this process still holds
        // the lock.
        std::printf("LOCKED\n");
        std::fflush(stdout);
        // Computed under the lock, so two workers cannot both read the same maximum.
        const auto key = maxPlusOne(work, "ALLOCATED", "ID");
        Statement insert(work, "INSERT INTO ALLOCATED (ID, WORKER) VALUES (:id, :worker)");
        insert.bind("id", key).bind("worker", QString::fromUtf8(argv[5])).execute();
        // Committed before the hold, so the next worker's maxPlusOne sees this key once the lock
        // is released.
        work.commitRetaining();
        QThread::msleep(static_cast<unsigned long>(holdMs));
        const qint64 released = QDateTime::currentMSecsSinceEpoch();
        // The release time is taken just before the lock is let go, so the other worker's acquire
        // time cannot precede it.
        lock->release();
        std::printf("KEY %lld ACQUIRED %lld RELEASED %lld\n", static_cast<long long>(key),
                    static_cast<long long>(acquired), static_cast<long long>(released));
        return 0;
    } catch (const std::exception &e) {
        // Any failure is reported on stderr with exit code 1, which the test checks.
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
