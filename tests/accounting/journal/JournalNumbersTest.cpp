#include "accounting/journal/JournalNumbers.h"

#include "db/Statement.h"
#include "db/Transaction.h"
#include "support/DatabaseTest.h"

using namespace versatio;

namespace {

class JournalNumbersTest : public testsupport::DatabaseTest {
protected:
    void addRow(db::Transaction &tr, int id, int number, QDate date, const char *type, int protocol)
    {
        db::Statement insert(tr, QStringLiteral("insert into GIORNALE (IDGIORNALE, NUMEROREGISTRAZIONE, "
                                                "DATAREGISTRAZIONE, RIGA, TIPO, CODICEOPERAZIONE) values "
                                                "(:ID, :N, :D, 1, :T, :P)"));
        insert.bind(QStringLiteral("ID"), id)
            .bind(QStringLiteral("N"), number)
            .bind(QStringLiteral("D"), date)
            .bind(QStringLiteral("T"), QString::fromLatin1(type))
            .bind(QStringLiteral("P"), protocol);
        insert.execute();
    }
};

} // namespace

TEST_F(JournalNumbersTest, NumbersRunPerCalendarYearAndProtocolType)
{
    db::Transaction tr(connection(), QStringLiteral("T"), db::Isolation::ReadCommitted);
    EXPECT_EQ(accounting::nextRegistrationNumber(tr, 2025), 1);
    EXPECT_EQ(accounting::nextProtocolNumber(tr, 2025, QStringLiteral("A")), 1);

    addRow(tr, 1, 7, QDate(2024, 12, 31), "A", 40); // the last day of the year before
    addRow(tr, 2, 3, QDate(2025, 1, 1), "A", 2);    // the first day of the year
    addRow(tr, 3, 5, QDate(2025, 12, 31), "C", 9);  // the last day of the year
    addRow(tr, 4, 1, QDate(2026, 1, 1), "A", 77);   // the first day of the next year

    EXPECT_EQ(accounting::nextRegistrationNumber(tr, 2025), 6);
    EXPECT_EQ(accounting::nextRegistrationNumber(tr, 2024), 8);
    EXPECT_EQ(accounting::nextProtocolNumber(tr, 2025, QStringLiteral("A")), 3);
    EXPECT_EQ(accounting::nextProtocolNumber(tr, 2025, QStringLiteral("C")), 10);
    EXPECT_EQ(accounting::nextProtocolNumber(tr, 2025, QStringLiteral("F")), 1);
    tr.rollback();
}
