// The year of the searches and of the numbering is a range of days
// (first <= date < next), which an index serves. At the turn of the year it
// must find exactly the rows that "the year of the date" found.
#include "JobCardFixture.h"

#include "app/TData.h"
#include "sales/YearNumbering.h"
#include "sales/quotes/QuotesController.h"

#include <QSet>

namespace versatio::test {
namespace {

// Fixture with twelve cards, twelve elements and twelve quotes on the last and first day around
// each new year, compared against queries that pick the year with EXTRACT(YEAR ...).
class YearRangeTest : public JobCardTest {
protected:
    void SetUp() override
    {
        JobCardTest::SetUp();
        // Cards and quotes of customers 42 and 43 on both sides of two new years.
        int id = 100;
        for (const QDate d : days) {
            for (int customer : {42, 43}) {
                // Ids run from 101 to 112, one per day and customer, shared by a card, its element
                // and a quote.
                ++id;
                // Card progressive is month*100+day: 1231 on Dec 31 and 101 on Jan 1, so in a year
                // holding both days the highest is 1231.
                exec(QStringLiteral("INSERT INTO SCHEDE (CODICECLIENTE, CODICENUMERICO, IDCLIENTE, TIPOOPERAZIONE, "
                                    "PROGRESSIVO, DATAINIZIO, IDSCHEDA, STATO, FATTURATO) VALUES ('C%1', '05', %1, 1, "
                                    "%2, DATE '%3', %4, 'APERTO', 'NO')")
                         .arg(customer)
                         .arg(d.month() * 100 + d.day())
                         .arg(d.toString(Qt::ISODate))
                         .arg(id));
                // Every card gets one element with translator 1, so the translator search should
                // return every card of the year.
                exec(QStringLiteral("INSERT INTO ELEMENTISCHEDA (CODICECLIENTE, CODICENUMERICO, IDCLIENTE, "
                                    "TIPOOPERAZIONE, PROGRESSIVO, DATAINIZIO, NUMEROELEMENTO, IDSCHEDA, IDTRADUTTORE) "
                                    "VALUES ('C%1', '05', %1, 1, %2, DATE '%3', 1, %4, 1)")
                         .arg(customer)
                         .arg(d.month() * 100 + d.day())
                         .arg(d.toString(Qt::ISODate))
                         .arg(id));
                // Quote progressive is the day alone, 31 or 1.
                exec(QStringLiteral("INSERT INTO PREVENTIVI (IDPREVENTIVO, IDCLIENTE, CODICECLIENTE, CODICENUMERICO, "
                                    "TIPOPREVENTIVO, PROGRESSIVO, DATAPREV, STATO) VALUES (%1, %2, 'C%2', '05', '1', "
                                    "%3, DATE '%4', 'APERTO')")
                         .arg(id)
                         .arg(customer)
                         .arg(d.day())
                         .arg(d.toString(Qt::ISODate)));
            }
        }
    }

    // The rows "of the year" as the year of their date picks them.
    QSet<std::int64_t> byYearOfDate(const QString &select, int year)
    {
        // Runs select in its own read-committed transaction with :Y bound to year and collects
        // column 0; with max() over a year without rows the set holds only 0.
        QSet<std::int64_t> ids;
        db::Transaction tr(connection(), QStringLiteral("Read"), db::Isolation::ReadCommitted);
        db::Statement s(tr, select);
        s.bind(QStringLiteral("Y"), year);
        s.execute();
        while (s.next())
            ids.insert(s.value(0).toInt());
        tr.commit();
        return ids;
    }
    static QSet<std::int64_t> keysOf(db::Dataset &list, const QString &key)
    {
        QSet<std::int64_t> ids;
        // fetchAll first, so rowCount covers every row and not only those fetched so far.
        list.fetchAll();
        for (int r = 0; r < list.rowCount(); ++r)
            ids.insert(list.value(r, key).toInt());
        return ids;
    }

    // Last and first day of each year: 2024 has only Dec 31 and 2027 only Jan 1.
    const QList<QDate> days = {QDate(2024, 12, 31), QDate(2025, 1, 1), QDate(2025, 12, 31), QDate(2026, 1, 1),
                               QDate(2026, 12, 31), QDate(2027, 1, 1)};
    // 2028 has no rows, so each search in it must return an empty set.
    const QList<int> years = {2024, 2025, 2026, 2027, 2028};
};

TEST_F(YearRangeTest, SearchesFindTheRowsOfTheYearOfTheirDate)
{
    sales::QuotesController quotes(data(), prompter);
    for (int year : years) {
        sales::JobCardCriteria all;
        all.year = year;
        ASSERT_TRUE(controller->search(all));
        EXPECT_EQ(keysOf(cards(), "IDSCHEDA"),
                  byYearOfDate("SELECT IDSCHEDA FROM SCHEDE WHERE EXTRACT(YEAR FROM DATAINIZIO) = :Y", year))
            << year;

        sales::JobCardCriteria customer = all;
        customer.listaCompleta = false;
        customer.idCliente = 42;
        ASSERT_TRUE(controller->search(customer));
        EXPECT_EQ(keysOf(cards(), "IDSCHEDA"),
                  byYearOfDate("SELECT IDSCHEDA FROM SCHEDE WHERE IDCLIENTE = 42 AND "
                               "EXTRACT(YEAR FROM DATAINIZIO) = :Y", year))
            << year;

        sales::JobCardCriteria translator = all;   // a condition on the elements
        translator.listaCompleta = false;
        translator.idTraduttore = 1;
        ASSERT_TRUE(controller->search(translator));
        EXPECT_EQ(keysOf(cards(), "IDSCHEDA"),
                  byYearOfDate("SELECT DISTINCT S.IDSCHEDA FROM SCHEDE S LEFT JOIN ELEMENTISCHEDA ES ON "
                               "S.IDSCHEDA = ES.IDSCHEDA WHERE ES.IDTRADUTTORE = 1 AND "
                               "EXTRACT(YEAR FROM S.DATAINIZIO) = :Y", year))
            << year;

        // The same comparison for quotes, over all customers and then for customer 43 alone, as
        // the SQL each result is checked against shows.
        ASSERT_TRUE(quotes.search({true, {}, false, {}, {}, {}, year}));
        EXPECT_EQ(keysOf(quotes.header(), "IDPREVENTIVO"),
                  byYearOfDate("SELECT IDPREVENTIVO FROM PREVENTIVI WHERE EXTRACT(YEAR FROM DATAPREV) = :Y", year))
            << year;
        ASSERT_TRUE(quotes.search({false, 43, false, {}, {}, {}, year}));
        EXPECT_EQ(keysOf(quotes.header(), "IDPREVENTIVO"),
                  byYearOfDate("SELECT IDPREVENTIVO FROM PREVENTIVI WHERE IDCLIENTE = 43 AND "
                               "EXTRACT(YEAR FROM DATAPREV) = :Y", year))
            << year;
    }
}

TEST_F(YearRangeTest, NumberingTakesTheHighestOfTheYearOfTheDate)
{
    // Each seeded day plus 2028-06-01, in a year without rows. For 2025-01-01, customer 42 has
    // cards 101 and 1231 in 2025, so 1231 is expected, and quotes 1 and 31 give 31; in 2028
    // highest must be empty.
    for (const QDate d : days + QList<QDate>{QDate(2028, 6, 1)}) {
        for (const char *next : {"NextScheda", "NextPreventivo"}) {
            // card chooses which EXTRACT query the dataset named by next is compared with.
            const bool card = QString::fromLatin1(next) == QLatin1String("NextScheda");
            const QString old = card ? QStringLiteral("select max(progressivo) from schede where extract(year from "
                                                      "datainizio) = :Y and idcliente = 42")
                                     : QStringLiteral("select max(progressivo) from preventivi where extract(year "
                                                      "from dataprev) = :Y and idcliente = 42");
            const QSet<std::int64_t> expected = byYearOfDate(old, d.year());
            // highest is empty when the year has nothing; otherwise value_or(-1) turns it into the
            // single value compared with expected.
            const auto highest =
                sales::highestProgressiveOfYear(data().dataset(QString::fromLatin1(next)), d, db::Value(42));
            if (expected == QSet<std::int64_t>{0})   // max() over no row: NULL, read as 0
                EXPECT_FALSE(highest) << next << " " << d.toString(Qt::ISODate).toStdString();
            else
                EXPECT_EQ(QSet<std::int64_t>{highest.value_or(-1)}, expected)
                    << next << " " << d.toString(Qt::ISODate).toStdString();
        }
    }
}

} // namespace
} // namespace versatio::test
