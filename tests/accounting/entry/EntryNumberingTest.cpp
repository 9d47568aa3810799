/*
 * Runs two worker processes against one shared database at the same time. It checks that the
 * registration numbers and purchase protocols they report, and the rows they leave, never collide
 * and run without gaps. Each worker prints one "ENTRY number type protocol" line per saved entry,
 * and numbersOf parses those lines. The test gathers the results in sets, where a failed insert
 * means a duplicate.
 */
#include "EntryFixture.h"

#include "db/Connection.h"
#include "support/SharedDatabase.h"

#include <QProcess>
#include <QRegularExpression>
#include <map>
#include <set>

using namespace versatio;

namespace {

// One parsed worker line: registration number, type V or A, and protocol.
struct Numbered {
    int number;
    QString type;
    int protocol;
};

std::vector<Numbered> numbersOf(QProcess &p)
{
    // Waits up to five minutes. These are EXPECTs rather than ASSERTs, so lines printed before a
    // failure are still parsed and counted.
    EXPECT_TRUE(p.waitForFinished(300000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    std::vector<Numbered> out;
    // Output lines that don't match the pattern are skipped.
    static const QRegularExpression re(QStringLiteral("ENTRY (\\d+) ([VA]) (\\d+)"));
    auto it = re.globalMatch(QString::fromUtf8(p.readAllStandardOutput()));
    while (it.hasNext()) {
        const auto m = it.next();
        out.push_back({m.captured(1).toInt(), m.captured(2), m.captured(3).toInt()});
    }
    return out;
}

} // namespace

// Two workstations entering sales and purchase invoices at once, each entry
// completed by its VAT registration: every registration number and every
// purchase protocol of the year is taken once.
TEST(EntryNumbering, TwoProcessesEnteringSalesAndPurchasesNeverShareANumber)
{
    testsupport::SharedDatabase database(QStringLiteral("entries"));
    {
        // The setup rows go in over a connection of their own, committed and closed before any
        // worker starts.
        db::Connection c(database.settings());
        c.open();
        db::Transaction tr(c, QStringLiteral("Setup"), db::Isolation::ReadCommitted);
        test::writeEntryTestRows([&tr](const QString &sql) { db::Statement(tr, sql).execute(); });
        tr.commit();
        c.close();
    }
    const int each = 8;
    std::vector<std::unique_ptr<QProcess>> workers;
    for (int w = 0; w < 2; ++w) {
        auto p = std::make_unique<QProcess>();
        const db::ConnectionSettings s = database.settings();
        // Both workers are started before either is read, so they run at the same time. The first
        // invoice numbers, 1000 and 2000, keep the two workers' sale protocols apart, which is why
        // only purchase protocols are checked for duplicates.
        p->start(QStringLiteral(ENTRY_WORKER), {s.database, s.embedded ? QStringLiteral("embedded") : QStringLiteral("server"),
                                                 QString::number(each), QString::number(1000 * (w + 1))});
        ASSERT_TRUE(p->waitForStarted(10000));
        workers.push_back(std::move(p));
    }
    std::set<int> numbers, purchaseProtocols;
    int entries = 0;
    for (auto &p : workers) {
        for (const Numbered &n : numbersOf(*p)) {
            ++entries;
            EXPECT_TRUE(numbers.insert(n.number).second) << "registration number " << n.number << " given twice";
            if (n.type == QLatin1String("A")) {
                EXPECT_TRUE(purchaseProtocols.insert(n.protocol).second) << "protocol " << n.protocol << " given twice";
            }
        }
    }
    ASSERT_EQ(entries, 2 * each);
    // Sixteen distinct numbers whose largest is 16 can only be 1 to 16 if they start at 1. With
    // four purchases per worker, eight distinct protocols topping at 8 likewise leave no gap.
    EXPECT_EQ(*numbers.rbegin(), 2 * each) << "numbers run without gaps";
    EXPECT_EQ(*purchaseProtocols.rbegin(), each) << "purchase protocols run without gaps";

    db::Connection c(database.settings());
    c.open();
    db::Transaction tr(c, QStringLiteral("Check"), db::Isolation::ReadCommitted);
    const auto scalar = [&tr](const char *sql) { return db::Statement(tr, QString::fromLatin1(sql)).scalar().toInt(); };
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT NUMEROREGISTRAZIONE) FROM GIORNALE"), 2 * each);
    // Three journal rows per entry: 3 × 2 × 8 = 48.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GIORNALE"), 3 * 2 * each);
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT CODICEOPERAZIONE) FROM GIORNALE WHERE TIPO = 'A'"), each);
    // Each VAT registration's protocol must equal the CODICEOPERAZIONE of the journal row that its
    // IDMOVIVA points to.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM REGISTROIVA R WHERE R.NUMPROTOCOLLO = (SELECT FIRST 1 G.CODICEOPERAZIONE "
                     "FROM GIORNALE G WHERE G.IDGIORNALE = R.IDMOVIVA)"),
                 2 * each);
    // No LOCKGIORNALE rows may remain once both workers have finished.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM LOCKGIORNALE"), 0);
    tr.rollback();
    c.close();
}
