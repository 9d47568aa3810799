// The rows a new database carries so that postings, closing and the
// self-invoice work from the first day.

#include "Metadata.h"

#include "db/Statement.h"
#include "db/Transaction.h"
#include "schema/PasswordHash.h"
#include "schema/Schema.h"
#include "schema/TableDefinitions.h"
#include "support/DatabaseTest.h"

#include <gtest/gtest.h>

using namespace versatio;
using namespace versatio::schema;
using namespace versatio::schema::test;

namespace {

// Checks the reference rows a newly created database carries, the stored form of its single super
// user, where two generators start, and the password hashing itself. The fixture comes from the
// shared database test support and supplies connection(). count reads the first column of a
// one-value select as an integer, and each such query runs in its own transaction through
// queryValue. The tests that read user rows or generators open a read-committed transaction of
// their own instead. The password-hash test needs no database and uses plain TEST.
class ReferenceData : public testsupport::DatabaseTest {
protected:
    // Every case below is written so that a correct database yields exactly 1 here, whether it
    // counts one row or folds a larger count into 1.
    qint64 count(const QString &sql) { return queryValue(connection(), sql).toInt(); }
};

} // namespace

TEST_F(ReferenceData, RowsThePostingsAndTheClosingRelyOn)
{
    // what names the case in the failure message; sql is a select whose single value must be 1.
    struct Case {
        const char *what;
        const char *sql;   // must find exactly one row
    };
    // Where several rows are expected, CASE turns the count into 1 or 0: seven matching revenue
    // sub-accounts give COUNT(*) = 7 and so 1, while six would give 0. The price-list case needs
    // exactly one price list, not merely at least one.
    const Case cases[] = {
        {"causal sales invoice", "SELECT COUNT(*) FROM CAUSALICONTABILI WHERE CODICE = '100'"},
        {"causal credit note", "SELECT COUNT(*) FROM CAUSALICONTABILI WHERE CODICE = '012'"},
        {"causal purchase invoice", "SELECT COUNT(*) FROM CAUSALICONTABILI WHERE CODICE = '004'"},
        {"causal self-invoice", "SELECT COUNT(*) FROM CAUSALICONTABILI WHERE CODICE = '030'"},
        {"causal closing", "SELECT COUNT(*) FROM CAUSALICONTABILI WHERE CODICE = '009'"},
        {"causal opening", "SELECT COUNT(*) FROM CAUSALICONTABILI WHERE CODICE = '010'"},
        {"customers account", "SELECT COUNT(*) FROM CONTI WHERE NUMEROCONTO = '01' AND TIPO = 'P'"},
        {"suppliers account", "SELECT COUNT(*) FROM CONTI WHERE NUMEROCONTO = '12' AND TIPO = 'P'"},
        {"translators account", "SELECT COUNT(*) FROM CONTI WHERE NUMEROCONTO = '14' AND TIPO = 'P'"},
        {"revenue account", "SELECT COUNT(*) FROM CONTI WHERE NUMEROCONTO = '23' AND TIPO = 'E'"},
        {"VAT account", "SELECT COUNT(*) FROM CONTI WHERE NUMEROCONTO = '47' AND TIPO = 'P'"},
        // Closing and opening accounts stay out of the closing itself.
        {"closing account", "SELECT COUNT(*) FROM CONTI WHERE NUMEROCONTO = '24' AND TIPO = 'N'"},
        {"opening account", "SELECT COUNT(*) FROM CONTI WHERE NUMEROCONTO = '26' AND TIPO = 'N'"},
        {"revenue sub-accounts of lines",
         "SELECT CASE WHEN COUNT(*) = 7 THEN 1 ELSE 0 END FROM SOTTOCONTI WHERE NUMEROCONTO = '23' "
         "AND NUMEROSOTTOCONTO IN ('01', '02', '03', '05', '07', '21', '37') AND BILANCIO = 'S'"},
        {"closing sub-accounts",
         "SELECT CASE WHEN COUNT(*) = 2 THEN 1 ELSE 0 END FROM SOTTOCONTI WHERE NUMEROCONTO = '24' "
         "AND NUMEROSOTTOCONTO IN ('150', '151')"},
        {"opening sub-account", "SELECT COUNT(*) FROM SOTTOCONTI WHERE NUMEROCONTO = '26' AND NUMEROSOTTOCONTO = '01'"},
        {"VAT sub-accounts",
         "SELECT CASE WHEN COUNT(*) = 2 THEN 1 ELSE 0 END FROM SOTTOCONTI WHERE NUMEROCONTO = '47' "
         "AND NUMEROSOTTOCONTO IN ('IVAV', 'IVAVAF')"},
        {"agency customer sub-account",
         "SELECT COUNT(*) FROM SOTTOCONTI WHERE NUMEROCONTO = '01' AND NUMEROSOTTOCONTO = 'VRK0000000'"},
        {"agency supplier sub-account",
         "SELECT COUNT(*) FROM SOTTOCONTI WHERE NUMEROCONTO = '12' AND NUMEROSOTTOCONTO = 'VRK0000000'"},
        {"self-invoice customer 77",
         "SELECT COUNT(*) FROM CLIENTI WHERE IDCLIENTE = 77 AND SOTTOCONTO = 'VRK0000000' AND CODICEIVA = '20AF'"},
        {"self-invoice supplier", "SELECT COUNT(*) FROM FORNITORI WHERE CODICEFPD = 'VRK0000000'"},
        {"reserved payment term",
         "SELECT COUNT(*) FROM PAGAMENTI WHERE CODICEPAGAMENTO = 'NESSUNO' AND NUMERORATE > 0"},
        {"a price list", "SELECT COUNT(*) FROM LISTINI"},
        {"self-invoice VAT code", "SELECT COUNT(*) FROM CODICIIVA WHERE CODICEIVA = '20AF' AND VALORE > 0"},
        {"one default VAT code", "SELECT COUNT(*) FROM CODICIIVA WHERE PREDEFINITO = '1'"},
        {"company row", "SELECT COUNT(*) FROM PRIVATO WHERE RAGIONE > ''"},
        {"one user", "SELECT COUNT(*) FROM UTENTI WHERE TIPO = 'SUPER'"},
    };
    // EXPECT rather than ASSERT lets every missing row be reported in a single run, each tagged
    // with its description.
    for (const Case &c : cases)
        EXPECT_EQ(count(QString::fromLatin1(c.sql)), 1) << c.what;
}

TEST_F(ReferenceData, SuperUserHasOnlyAHashedPassword)
{
    // Reads the whole user table with no filter, so the checks below cover the only row there is.
    db::Transaction tr(connection(), QStringLiteral("T"), db::Isolation::ReadCommitted);
    db::Statement st(tr, QStringLiteral("SELECT CODICEUTENTE, TIPO, PASSWD, PASSWORDHASH FROM UTENTI"));
    st.execute();
    // ASSERT because the checks below read this row; the final next() then proves there is no
    // second user.
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.value(0).toString(), testsupport::testAdminCode());
    EXPECT_EQ(st.value(1).toString(), QStringLiteral("SUPER"));
    // The plain password column stays NULL, so the hash column is the only place a credential is
    // kept.
    EXPECT_TRUE(st.value(2).isNull());
    const QString hash = st.value(3).toString();
    // The hash must not embed the password text, and it must reject the same password with one
    // extra character appended.
    EXPECT_FALSE(hash.contains(testsupport::testAdminPassword()));
    EXPECT_TRUE(verifyPassword(hash, testsupport::testAdminPassword()));
    EXPECT_FALSE(verifyPassword(hash, testsupport::testAdminPassword() + QLatin1Char('x')));
    EXPECT_FALSE(st.next());
}

TEST_F(ReferenceData, NewCustomersNeverCollideWithTheAgencyCustomer)
{
    db::Transaction tr(connection(), QStringLiteral("T"), db::Isolation::ReadCommitted);
    // Customer identifiers come from CLIENTI_GEN, and the next one must already be past
    // agencyCustomerId, so a new customer cannot take the agency customer's identifier.
    EXPECT_GT(db::nextGeneratorValue(tr, QStringLiteral("CLIENTI_GEN")), agencyCustomerId);
}

TEST_F(ReferenceData, DirectVatRegistrationsGetIdentifiersAboveJournalRows)
{
    db::Transaction tr(connection(), QStringLiteral("T"), db::Isolation::ReadCommitted);
    // Journal rows and direct VAT registrations draw identifiers from two different generators.
    // The registration one must hand out values above 1000000000 and above the next journal row,
    // so the two ranges stay apart in a new database.
    const std::int64_t journalRow = db::nextGeneratorValue(tr, QStringLiteral("GIORNALEID_GEN"));
    const std::int64_t registration = db::nextGeneratorValue(tr, QString::fromLatin1(vatRegistrationGenerator));
    EXPECT_GT(registration, 1000000000);
    EXPECT_LT(journalRow, registration);
}

TEST(PasswordHash, SaltedHashVerifiesOnlyItsPassword)
{
    // Accented letters make the hash work on text beyond plain ASCII.
    const QString password = testsupport::testAdminPassword() + QStringLiteral("àè");
    const QString a = hashPassword(password);
    const QString b = hashPassword(password);
    EXPECT_NE(a, b);   // salted
    // The stored form is an argon2id encoded string, which carries its parameters and salt
    // alongside the hash.
    EXPECT_TRUE(a.startsWith(QStringLiteral("$argon2id$")));
    EXPECT_TRUE(verifyPassword(a, password));
    EXPECT_TRUE(verifyPassword(b, password));
    // Verification is case sensitive: the upper-cased password fails.
    EXPECT_FALSE(verifyPassword(a, password.toUpper()));
    // An empty password, an empty hash and a string that is no hash must all return false; a throw
    // would also fail these checks.
    EXPECT_FALSE(verifyPassword(a, QString()));
    EXPECT_FALSE(verifyPassword(QString(), password));
    EXPECT_FALSE(verifyPassword(QStringLiteral("not a hash"), password));
}
