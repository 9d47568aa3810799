/*
 * Runs two worker processes against one shared database, each saving eight invoices and printing
 * the numbers it got. The numbers from both together must be exactly 1 to 16. Each worker's output
 * is read only after it exits. A connection of the test's own then checks for 16 distinct invoice
 * numbers, 16 invoice lines and an empty LOCK1.
 */
#include "db/Connection.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "support/DatabaseTest.h"
#include "support/SharedDatabase.h"

#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <set>

using namespace versatio;

namespace {

// Two workstations saving invoices of the same year at the same time, each
// accepting the proposed number: every number once, and no gap.
TEST(InvoiceNumbering, TwoProcessesSavingInvoicesGetDistinctNumbersWithoutGaps)
{
    testsupport::SharedDatabase database(QStringLiteral("invoices"));
    const db::ConnectionSettings s = database.settings();
    const int each = 8;
    std::vector<std::unique_ptr<QProcess>> workers;
    for (int i = 0; i < 2; ++i) {
        auto p = std::make_unique<QProcess>();
        // Arguments: database, connection mode (embedded or server) and invoice count, as the
        // worker expects them.
        p->start(QStringLiteral(INVOICE_WORKER),
                 {s.database, s.embedded ? QStringLiteral("embedded") : QStringLiteral("server"), QString::number(each)});
        ASSERT_TRUE(p->waitForStarted(10000));
        workers.push_back(std::move(p));
    }
    // A multiset keeps duplicates, so a number given twice breaks the sequence check below.
    std::multiset<int> numbers;
    static const QRegularExpression invoice(QStringLiteral("INVOICE (\\d+)"));
    for (auto &p : workers) {
        ASSERT_TRUE(p->waitForFinished(180000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        auto it = invoice.globalMatch(QString::fromUtf8(p->readAllStandardOutput()));
        while (it.hasNext())
            numbers.insert(it.next().captured(1).toInt());
    }
    ASSERT_EQ(numbers.size(), static_cast<size_t>(2 * each));
    // The sorted numbers must read 1, 2, …, 16; any gap or repeat fails.
    int expected = 1;
    for (int n : numbers)
        EXPECT_EQ(n, expected++);

    db::Connection c(s);
    c.open();
    db::Transaction tr(c, QStringLiteral("Check"), db::Isolation::ReadCommitted);
    EXPECT_EQ(db::Statement(tr, QStringLiteral("SELECT COUNT(DISTINCT NUMERO) FROM FATTURE WHERE TIPO = 'I'")).scalar().toInt(),
              2 * each);
    EXPECT_EQ(db::Statement(tr, QStringLiteral("SELECT COUNT(*) FROM FATPROD")).scalar().toInt(), 2 * each);
    EXPECT_EQ(db::Statement(tr, QStringLiteral("SELECT COUNT(*) FROM LOCK1")).scalar().toInt(), 0);
    tr.rollback();
    c.close();
}

} // namespace
