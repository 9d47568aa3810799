// First rows and full reads of a 200k-row select: through Dataset and through
// a raw Statement loop over the same query. Prints the times and their ratio.
#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace versatio;
using namespace versatio::db;

namespace {

constexpr int kRows = 200000;
// Ordered by the primary key, so both reading paths return the same rows in the same order.
const char *const kQuery = "SELECT * FROM BIG ORDER BY ID";

// Runs `f` `runs` times and returns element size/2 of the sorted times. For 15 runs that is the
// 8th fastest; for 3 runs it is the middle one. `runs` must be at least 1.
double medianMs(int runs, const std::function<void()> &f)
{
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        f();
        t.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                  : QDir::temp().filePath(QStringLiteral("versatio-bench.fdb"));
    // Removed first so that create() makes a new database every run.
    QFile::remove(path);
    ConnectionSettings settings;
    settings.database = path;
    settings.password = administratorPassword();
    Connection c(settings);
    c.create();
    c.executeImmediate("CREATE TABLE BIG (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(60), "
                       "CITY VARCHAR(40), AMOUNT NUMERIC(18,4), DAY1 DATE)");
    {
        Transaction load(c, "Load", Isolation::ReadCommitted);
        Statement ins(load, "INSERT INTO BIG VALUES (:id, :name, :city, :amount, :day)");
        for (int i = 1; i <= kRows; ++i) {
            ins.bind("id", i)
                .bind("name", QStringLiteral("Cliente numero %1 S.r.l.").arg(i))
                .bind("city", "Milano")
                .bind("amount", Money::fromRaw(i * 12345LL))
                .bind("day", QDate(2026, 1, 1).addDays(i % 365))
                .execute();
            // Commits while keeping the transaction every 20000 rows, which is 10 times over the
            // 200000 rows.
            if (i % 20000 == 0)
                load.commitRetaining();
        }
        load.commit();
    }
    // All four measurements read through this one transaction, committed at the end.
    Transaction tr(c, "Read", Isolation::ReadCommitted);

    const int firstRows = 100;
    const double rawFirst = medianMs(15, [&] {
        Statement s(tr, kQuery);
        s.execute();
        // Reads at most 100 rows, then lets the statement go out of scope.
        for (int i = 0; i < firstRows && s.next(); ++i) {
        }
    });
    const double datasetFirst = medianMs(15, [&] {
        Dataset d(tr, "Big");
        d.setSelectSql(kQuery);
        // The fetch batch equals the 100 rows the raw loop reads, so open() is compared against
        // the same amount of work.
        d.setFetchBatch(firstRows);
        d.open();
    });
    // Only 3 runs each, since every run reads all 200000 rows.
    const double rawAll = medianMs(3, [&] {
        Statement s(tr, kQuery);
        s.execute();
        while (s.next()) {
        }
    });
    const double datasetAll = medianMs(3, [&] {
        Dataset d(tr, "Big");
        d.setSelectSql(kQuery);
        d.open();
        d.fetchAll();
    });
    std::printf("rows in table: %d\n", kRows);
    std::printf("first %d rows: raw statement %.2f ms, Dataset %.2f ms, ratio %.2f\n", firstRows, rawFirst,
                datasetFirst, datasetFirst / rawFirst);
    std::printf("all rows:      raw statement %.1f ms, Dataset %.1f ms, ratio %.2f\n", rawAll, datasetAll,
                datasetAll / rawAll);
    tr.commit();
    c.close();
    QFile::remove(path);
    return 0;
}
