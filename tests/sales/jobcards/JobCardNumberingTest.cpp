#include "JobCardFixture.h"

#include <QProcess>
#include <QRegularExpression>
#include <set>

using namespace versatio;
using namespace versatio::test;

// Two workstations saving new cards of one customer at the same time never
// take the same progressive: the numbering runs inside the allocation lock.
TEST_F(JobCardTest, TwoProcessesNumberCardsWithoutCollisions)
{
    const int perWorker = 6;
    std::vector<std::unique_ptr<QProcess>> workers;
    for (int i = 0; i < 2; ++i) {
        auto p = std::make_unique<QProcess>();
        p->start(QStringLiteral(JOBCARD_WORKER), {databasePath(), QStringLiteral("42"), QString::number(perWorker)});
        ASSERT_TRUE(p->waitForStarted(10000));
        workers.push_back(std::move(p));
    }
    std::multiset<int> numbers;
    static const QRegularExpression card(QStringLiteral("CARD (\\d+)"));
    for (auto &p : workers) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        auto it = card.globalMatch(QString::fromUtf8(p->readAllStandardOutput()));
        while (it.hasNext())
            numbers.insert(it.next().captured(1).toInt());
    }
    ASSERT_EQ(numbers.size(), static_cast<size_t>(2 * perWorker));
    int expected = 1;
    for (int n : numbers)
        EXPECT_EQ(n, expected++);
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT PROGRESSIVO) FROM SCHEDE WHERE IDCLIENTE = 42").toInt(), 2 * perWorker);
}
