#include "JobCardFixture.h"
#include "support/Workstations.h"

#include <set>

using namespace versatio;
using namespace versatio::test;

// Two workstations saving new cards of one customer at the same time never
// take the same progressive: the numbering runs inside the allocation lock.
TEST_F(JobCardTest, TwoProcessesNumberCardsWithoutCollisions)
{
    const int perWorker = 6;
    testsupport::Workstations workers;
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(workers.start(QStringLiteral(JOBCARD_WORKER),
                                  {databasePath(), QStringLiteral("42"), QString::number(perWorker)}));
    const std::multiset<int> numbers = workers.numbersAfter(QStringLiteral("CARD"));
    ASSERT_EQ(numbers.size(), static_cast<size_t>(2 * perWorker));
    int expected = 1;
    for (int n : numbers)
        EXPECT_EQ(n, expected++);
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT PROGRESSIVO) FROM SCHEDE WHERE IDCLIENTE = 42").toInt(), 2 * perWorker);
}
