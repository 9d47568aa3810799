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
    addRow(tr, 5, 6, QDate(2025, 6, 1), "V", 500);  // a sales protocol of the year

    EXPECT_EQ(accounting::nextRegistrationNumber(tr, 2025), 7);
    EXPECT_EQ(accounting::nextRegistrationNumber(tr, 2024), 8);
    EXPECT_EQ(accounting::nextProtocolNumber(tr, 2025, QStringLiteral("A")), 3);
    EXPECT_EQ(accounting::nextProtocolNumber(tr, 2025, QStringLiteral("C")), 10);
    EXPECT_EQ(accounting::nextProtocolNumber(tr, 2025, QStringLiteral("F")), 1);
    EXPECT_EQ(accounting::nextProtocolNumber(tr, 2025, QStringLiteral("V")), 501);
    EXPECT_EQ(accounting::nextProtocolNumber(tr, 2026, QStringLiteral("A")), 78);
    EXPECT_EQ(accounting::nextProtocolNumber(tr, 2024, QStringLiteral("A")), 41);
    tr.rollback();
}

// The number of a new entry is found through the index, whatever the size of the year.
TEST_F(JournalNumbersTest, TheYearsHighestNumberIsReadThroughItsIndex)
{
    db::Transaction tr(connection(), QStringLiteral("T"), db::Isolation::ReadCommitted);
    // A back-dated entry registered last holds the year's highest number.
    addRow(tr, 1, 1, QDate(2025, 3, 1), "C", 1);
    addRow(tr, 2, 2, QDate(2025, 6, 1), "C", 2);
    addRow(tr, 3, 3, QDate(2025, 2, 1), "C", 3);
    addRow(tr, 4, 9, QDate(2026, 1, 1), "C", 4);
    EXPECT_EQ(accounting::nextRegistrationNumber(tr, 2025), 4);
    db::Statement st(tr, accounting::registrationNumberSql());
    st.bind(QStringLiteral("FIRST"), QDate(2025, 1, 1)).bind(QStringLiteral("NEXT"), QDate(2026, 1, 1));
    st.execute();
    EXPECT_TRUE(st.plan().contains(QStringLiteral("ORDER IX_GIORNALE_ANNO_NUMERO"))) << st.plan().toStdString();
    EXPECT_FALSE(st.plan().contains(QStringLiteral("NATURAL")));
    st.closeCursor();

    // The protocol likewise, from the top of the type's span of the year.
    addRow(tr, 5, 4, QDate(2025, 2, 1), "A", 12);
    addRow(tr, 6, 5, QDate(2025, 2, 2), "A", 11);
    EXPECT_EQ(accounting::nextProtocolNumber(tr, 2025, QStringLiteral("A")), 13);
    db::Statement protocol(tr, accounting::protocolNumberSql());
    protocol.bind(QStringLiteral("TIPO"), QStringLiteral("A"))
        .bind(QStringLiteral("FIRST"), QDate(2025, 1, 1))
        .bind(QStringLiteral("NEXT"), QDate(2026, 1, 1))
        .bind(QStringLiteral("CEILING"), accounting::protocolKeyCeiling(2025, QStringLiteral("A")));
    protocol.execute();
    EXPECT_TRUE(protocol.plan().contains(QStringLiteral("ORDER IX_GIORNALE_TIPO_PROTOCOLLO")))
        << protocol.plan().toStdString();
    protocol.closeCursor();
    tr.rollback();
}
