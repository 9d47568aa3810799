// The small demo, built once by the admin command, checked against the rules
// the program relies on.

#include "admin/AdminCommand.h"
#include "admin/DemoData.h"
#include "core/Installments.h"
#include "core/PartyCodes.h"
#include "db/Dataset.h"
#include "invoicing/documents/DocumentRules.h"
#include "invoicing/fromjobcards/InvoiceFromJobCards.h"

#include "db/Connection.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "schema/PasswordHash.h"
#include "support/DatabaseTest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>

#include <memory>

using namespace versatio;

namespace {

class SmallDemo : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const QString dir = testsupport::testFolder() + QStringLiteral("/demo-small");
        // Clears anything left in this folder by an earlier run, so the create command always
        // starts from an empty folder.
        QDir(dir).removeRecursively();
        // Everything the command prints is captured in the shared strings; the users test later
        // parses s_output, and SetUp shows s_errors when creation failed.
        QTextStream out(&s_output);
        QTextStream err(&s_errors);
        // The exit code is only stored here, not asserted, so a failed creation is reported by
        // each test's SetUp together with the captured error text.
        s_exitCode = admin::runAdminCommand({QStringLiteral("create"), dir, QStringLiteral("--demo"),
                                             QStringLiteral("small"), QStringLiteral("--admin-password"),
                                             testsupport::testAdminPassword()},
                                            out, err);
        s_path = dir + QStringLiteral("/Database/RidoDE.GDB");
    }
    // Only the database file is deleted; the folder itself stays until the next suite run clears
    // it.
    static void TearDownTestSuite() { QFile::remove(s_path); }

    void SetUp() override
    {
        // Every test stops at this point when the shared creation failed, so no test runs its
        // queries against a missing or partial database.
        ASSERT_EQ(s_exitCode, 0) << s_errors.toStdString();
        m_connection = std::make_unique<db::Connection>(testsupport::settingsFor(s_path));
        m_connection->open();
        // A snapshot transaction means every query in one test sees the same consistent state, and
        // nothing is ever committed.
        m_tr = std::make_unique<db::Transaction>(*m_connection, QStringLiteral("CheckTR"), db::Isolation::Snapshot);
    }
    void TearDown() override
    {
        // The transaction is released before the connection is closed, because it was built on
        // that connection.
        m_tr.reset();
        if (m_connection)
            m_connection->close();
    }

    // The first column of every row of a query.
    QStringList column(const QString &sql)
    {
        // Returns the first column of every row as text, in the order the query yields them; a
        // query with no rows gives an empty list.
        db::Statement st(*m_tr, sql);
        st.execute();
        QStringList values;
        while (st.next())
            values << st.value(0).toString();
        return values;
    }
    // Reads the first column of the first row as an integer; besides COUNT(*) it also serves MAX()
    // in the generator test.
    qint64 count(const QString &sql)
    {
        db::Statement st(*m_tr, sql);
        return st.scalar().toInt();
    }

    // Inline statics shared by all tests of the fixture; s_exitCode stays -1 until SetUpTestSuite
    // has run.
    static inline QString s_path, s_output, s_errors;
    static inline int s_exitCode = -1;
    std::unique_ptr<db::Connection> m_connection;
    std::unique_ptr<db::Transaction> m_tr;
};

} // namespace

TEST_F(SmallDemo, HasTheAdvertisedVolumeSpreadOverSeveralYears)
{
    // Customer 77 is left out, so only the other customers count toward the 200. The journal is
    // only bounded, between 19000 and 26000 rows, while its years must be exactly 2022 to 2026.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CLIENTI WHERE IDCLIENTE <> 77")), 200);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SCHEDE")), 2000);
    const qint64 journal = count(QStringLiteral("SELECT COUNT(*) FROM GIORNALE"));
    EXPECT_GE(journal, 19000);
    EXPECT_LE(journal, 26000);
    EXPECT_EQ(column(QStringLiteral("SELECT DISTINCT EXTRACT(YEAR FROM DATAREGISTRAZIONE) FROM GIORNALE ORDER BY 1")),
              (QStringList{"2022", "2023", "2024", "2025", "2026"}));
    // Each listed table must hold at least one row; the table name is printed on failure.
    for (const char *table : {"REFERENTI", "LISTINOCLIENTI", "TRADUTTORI", "LINGUETRADUTTORI", "GRAFICI", "FORNITORI",
                              "PREVENTIVI", "PREVPROD", "ELEMENTISCHEDA", "TARIFFETRADUTTORIELEMENTO",
                              "TARIFFEGRAFICIELEMENTO", "FATTURE", "FATPROD", "RATESCADENZA", "NOTECOMPENSI", "COMPENSI",
                              "REGISTROIVA", "ELEMENTIREGISTROIVA", "SCADENZE"})
        EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))), 0) << table;
}

TEST_F(SmallDemo, EveryJournalEntryBalancesAndIsNumberedInDateOrder)
{
    // Entries are grouped by number and date; a group whose debits differ from its credits, or
    // whose debits sum to zero, is a failure.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM (SELECT NUMEROREGISTRAZIONE FROM GIORNALE "
                                   "GROUP BY NUMEROREGISTRAZIONE, DATAREGISTRAZIONE "
                                   "HAVING SUM(DARE) <> SUM(AVERE) OR SUM(DARE) = 0)")),
              0);
    // A number belongs to one entry of its year.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM (SELECT NUMEROREGISTRAZIONE FROM GIORNALE "
                                   "GROUP BY EXTRACT(YEAR FROM DATAREGISTRAZIONE), NUMEROREGISTRAZIONE "
                                   "HAVING COUNT(DISTINCT DATAREGISTRAZIONE) > 1)")),
              0);
    // Within a year, a later number never has an earlier date; rows are 1, 2, ... in each entry.
    db::Statement st(*m_tr, QStringLiteral("SELECT EXTRACT(YEAR FROM DATAREGISTRAZIONE), NUMEROREGISTRAZIONE, "
                                           "MIN(DATAREGISTRAZIONE), MIN(RIGA), MAX(RIGA), COUNT(*) FROM GIORNALE "
                                           "GROUP BY 1, 2 ORDER BY 1, 2"));
    st.execute();
    // year and number track the previous group. When the year changes, the expected number drops
    // back to 0 and the last date becomes a null QDate, which compares below every valid date.
    qint64 year = 0, number = 0;
    QDate last;
    int entries = 0;
    while (st.next()) {
        if (st.value(0).toInt() != year) {
            year = st.value(0).toInt();
            number = 0;
            last = QDate();
        }
        // Rows arrive ordered by year and number, so each number must be the previous one plus
        // one. For example (2023,1),(2023,2),(2024,1) passes, but (2023,1),(2023,3) reports a gap
        // in 2023.
        EXPECT_EQ(st.value(1).toInt(), number + 1) << "numbering gap in " << year;
        number = st.value(1).toInt();
        EXPECT_GE(st.value(2).toDate(), last) << year << "/" << number;
        last = st.value(2).toDate();
        // The first row is 1, and the largest row equals the row count, so the rows run 1..n
        // whenever each row number appears only once.
        EXPECT_EQ(st.value(3).toInt(), 1);
        EXPECT_EQ(st.value(4).toInt(), st.value(5).toInt());
        ++entries;
    }
    // This keeps the loop from passing on an empty or nearly empty journal.
    EXPECT_GT(entries, 1000);
    // Every row names a sub-account of the chart.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM GIORNALE G WHERE NOT EXISTS (SELECT 1 FROM SOTTOCONTI S "
                                   "WHERE S.NUMEROCONTO = G.CONTO AND S.NUMEROSOTTOCONTO = G.SOTTOCONTO)")),
              0);
}

TEST_F(SmallDemo, JobCardTotalsAreTheSumsOfTheirElementsAndCostRows)
{
    // The chain is TOTALESCONTATO = TOTALE − SCONTO, then + asseverazione + shipping + rounding,
    // then RICAVO = that − costs. For example 500 − 50 = 450; 450 + 20 + 10 + 0 = 480; with costs
    // 200, RICAVO = 280. Because of the LEFT JOIN and IS DISTINCT FROM, a card without elements
    // gets NULL sums and counts as a mismatch.
    EXPECT_EQ(count(QStringLiteral(
                  "SELECT COUNT(*) FROM SCHEDE S LEFT JOIN (SELECT IDSCHEDA, SUM(TOTALE) T, SUM(TOTALETRADUTTORE) TT, "
                  "SUM(TOTALEGRAFICO) TG FROM ELEMENTISCHEDA GROUP BY IDSCHEDA) E ON E.IDSCHEDA = S.IDSCHEDA "
                  "WHERE E.T IS DISTINCT FROM S.TOTALE OR E.TT IS DISTINCT FROM S.TOTALETRADUTTORI "
                  "OR E.TG IS DISTINCT FROM S.TOTALEGRAFICI OR S.TOTALECOSTI <> S.TOTALETRADUTTORI + S.TOTALEGRAFICI "
                  "OR S.TOTALESCONTATO <> S.TOTALE - S.SCONTO "
                  "OR S.TOTALEARROTONDATO <> S.TOTALESCONTATO + S.TOTALEASSEVERAZIONE + S.TOTALESPEDIZIONE + S.ARROTONDAMENTO "
                  "OR S.RICAVO <> S.TOTALEARROTONDATO - S.TOTALECOSTI")),
              0);
    // COALESCE makes an element with no cost rows expect a zero total rather than NULL.
    EXPECT_EQ(count(QStringLiteral(
                  "SELECT COUNT(*) FROM ELEMENTISCHEDA E WHERE E.TOTALETRADUTTORE IS DISTINCT FROM COALESCE("
                  "(SELECT SUM(T.TOTALE) FROM TARIFFETRADUTTORIELEMENTO T WHERE T.IDSCHEDA = E.IDSCHEDA "
                  "AND T.NUMEROELEMENTO = E.NUMEROELEMENTO), 0) OR E.TOTALEGRAFICO IS DISTINCT FROM COALESCE("
                  "(SELECT SUM(G.TOTALE) FROM TARIFFEGRAFICIELEMENTO G WHERE G.IDSCHEDA = E.IDSCHEDA "
                  "AND G.NUMEROELEMENTO = E.NUMEROELEMENTO), 0)")),
              0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TARIFFETRADUTTORIELEMENTO WHERE TOTALE <> QUANTITA * PREZZO")), 0);
    // Order numbers: CL + customer (6 digits) + numeric code + _1_ + progressive (4 digits).
    const QRegularExpression order(QStringLiteral("^CL\\d{6}\\d{2}_1_\\d{4}$"));
    // Only the first 200 rows are sampled. A matching example is CL00012301_1_0007: six digits,
    // then two digits, then _1_, then four digits.
    for (const QString &n : column(QStringLiteral("SELECT FIRST 200 NUMEROORDINE FROM SCHEDE")))
        EXPECT_TRUE(order.match(n).hasMatch()) << n.toStdString();
    // A quote code has the same shape as an order number, preceded by two capital letters and an
    // underscore.
    const QRegularExpression quote(QStringLiteral("^[A-Z]{2}_CL\\d{6}\\d{2}_1_\\d{4}$"));
    for (const QString &n : column(QStringLiteral("SELECT FIRST 200 CODICEPREV FROM PREVENTIVI")))
        EXPECT_TRUE(quote.match(n).hasMatch()) << n.toStdString();
    // Progressives restart for each customer and year.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM (SELECT IDCLIENTE FROM SCHEDE GROUP BY IDCLIENTE, "
                                   "EXTRACT(YEAR FROM DATAINIZIO) HAVING MAX(PROGRESSIVO) <> COUNT(*) "
                                   "OR MIN(PROGRESSIVO) <> 1)")),
              0);
}

TEST_F(SmallDemo, InvoicesAddUpAndTheirInstallmentsCoverTheTotal)
{
    // The LEFT JOIN gives NULL for an invoice without installments, which IS DISTINCT FROM its
    // total and therefore fails; credit notes ('N') are left out.
    EXPECT_EQ(count(QStringLiteral(
                  "SELECT COUNT(*) FROM FATTURE F LEFT JOIN (SELECT IDFATTURA, SUM(VALORERATA) V FROM RATESCADENZA "
                  "GROUP BY IDFATTURA) R ON R.IDFATTURA = F.IDFATTURA WHERE F.TIPO <> 'N' AND R.V IS DISTINCT FROM "
                  "F.TOTALE")),
              0);
    // Credit notes have no installments.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RATESCADENZA R JOIN FATTURE F ON F.IDFATTURA = R.IDFATTURA "
                                   "WHERE F.TIPO = 'N'")),
              0);
    // An invoice with no lines has a NULL line sum, so it passes only if its NETTO is NULL too.
    EXPECT_EQ(count(QStringLiteral(
                  "SELECT COUNT(*) FROM FATTURE F WHERE F.TOTALE <> F.IMPONIBILE + F.TOTIVA "
                  "OR F.NETTO IS DISTINCT FROM (SELECT SUM(P.PREZZONETTO) FROM FATPROD P WHERE P.IDFATTURA = F.IDFATTURA)")),
              0);
    // Each document is posted, on its date and number: an invoice's customer
    // owes its total, a credit note's is credited with it, a self-invoice's
    // agency account carries it on both sides.
    struct Posted {
        // tipo is the document type, causal the journal causal, account an SQL expression for the
        // sub-account (a column or a literal), and side the journal column that must hold the
        // total.
        const char *tipo, *causal, *account, *side;
    };
    for (const Posted &p : {Posted{"I", "100", "F.NUMEROSOTTOCONTO", "DARE"}, Posted{"N", "012", "F.NUMEROSOTTOCONTO", "AVERE"},
                            Posted{"U", "030", "'VRK0000000'", "DARE"}}) {
        // This guarantees each type exists, so the NOT EXISTS check below cannot pass vacuously.
        EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM FATTURE WHERE TIPO = '%1'").arg(QLatin1String(p.tipo))), 0)
            << p.tipo;
        // For 'N' the query becomes G.TIPO = 'V', causal '012', sub-account F.NUMEROSOTTOCONTO,
        // G.AVERE = F.TOTALE. Self-invoices ('U') look for journal type 'T' instead.
        EXPECT_EQ(count(QStringLiteral(
                            "SELECT COUNT(*) FROM FATTURE F WHERE F.TIPO = '%1' AND NOT EXISTS (SELECT 1 FROM GIORNALE G "
                            "WHERE G.TIPO = '%2' AND G.NUMEROCAUSALE = '%3' AND G.DATAREGISTRAZIONE = F.DATAFAT AND "
                            "G.CODICEOPERAZIONE = F.NUMERO AND G.CONTO = '01' AND G.SOTTOCONTO = %4 AND G.%5 = F.TOTALE)")
                            .arg(QLatin1String(p.tipo), QLatin1String(*p.tipo == 'U' ? "T" : "V"), QLatin1String(p.causal),
                                 QLatin1String(p.account), QLatin1String(p.side))),
                  0)
            << p.tipo;
    }
    // A self-invoice has its two registrations, sales and purchase side.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM REGISTROIVA WHERE REGISTRO = 'AUTOFATTURE'")),
              2 * count(QStringLiteral("SELECT COUNT(*) FROM FATTURE WHERE TIPO = 'U'")));
    // Invoice numbers: one series per year, without duplicates.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM (SELECT NUMERO FROM FATTURE GROUP BY EXTRACT(YEAR FROM DATAFAT), "
                                   "TIPO, NUMERO HAVING COUNT(*) > 1)")),
              0);
    // Every card marked as invoiced must point at an invoice that exists.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SCHEDE S WHERE S.FATTURATO = 'SI' AND NOT EXISTS "
                                   "(SELECT 1 FROM FATTURE F WHERE F.IDFATTURA = S.IDFATTURACLIENTE)")),
              0);
}

// What the demo shows is what the program computes: each invoice is the
// invoice build of its job card, its amounts are the document rules', its
// installments the installment calculation's for its payment terms.
TEST_F(SmallDemo, InvoicesAreWhatTheProgramBuildsFromTheirJobCards)
{
    // A fixed sample of the 60 lowest invoice ids; the ASSERT stops the test if the demo holds
    // fewer than 60.
    const QStringList ids =
        column(QStringLiteral("SELECT FIRST 60 IDFATTURA FROM FATTURE WHERE TIPO = 'I' ORDER BY IDFATTURA"));
    ASSERT_EQ(ids.size(), 60);
    for (const QString &id : ids) {
        SCOPED_TRACE(id.toStdString());
        // Exactly one job card must carry this invoice id. It is read through the same Dataset and
        // charge reader the program uses, and its lines are rebuilt from it.
        db::Dataset cards(*m_tr, QStringLiteral("Schede"));
        cards.setSelectSql(QStringLiteral("SELECT * FROM SCHEDE WHERE IDFATTURACLIENTE = :ID"));
        cards.setReadOnly(true);
        cards.setParam(QStringLiteral("ID"), id.toInt());
        cards.open();
        const auto charges = invoicing::readJobCardCharges(cards, *m_tr);
        ASSERT_EQ(charges.size(), 1u);
        const std::vector<invoicing::LineValues> expected = invoicing::invoiceLinesForJobCard(charges.front());

        db::Statement lines(*m_tr, QStringLiteral("SELECT LINEA, NOMEP, QTI, PREZZO, PERCSCONTO, NUMEROCONTO, "
                                                  "NUMEROSOTTOCONTO, PREZZOXQTI, SCONTO, PREZZONETTO FROM FATPROD WHERE "
                                                  "IDFATTURA = :ID ORDER BY LINEA"));
        lines.bind(QStringLiteral("ID"), id.toInt());
        lines.execute();
        std::vector<invoicing::StoredLineAmounts> stored;
        size_t i = 0;
        while (lines.next()) {
            // An extra stored line stops the test before indexing past expected; the check after
            // the loop catches lines that are missing.
            ASSERT_LT(i, expected.size());
            const invoicing::LineValues &e = expected[i++];
            EXPECT_EQ(lines.value(1).toString(), e.nomeP);
            EXPECT_EQ(lines.value(2).toMoney(), e.qti);
            EXPECT_EQ(lines.value(3).toMoney(), e.prezzo);
            EXPECT_EQ(lines.value(4).toMoney(), e.percSconto);
            // Account and sub-account are compared as one "account/sub-account" string, so a
            // failure shows both.
            EXPECT_EQ(lines.value(5).toString() + '/' + lines.value(6).toString(),
                      e.numeroConto + '/' + e.numeroSottoconto);
            // The amounts are recomputed from the expected price, quantity and discount rather
            // than from the stored columns. Both the line inputs and their derived amounts must
            // therefore agree.
            const invoicing::LineAmounts a = invoicing::lineAmounts(e.prezzo, e.qti, e.percSconto);
            EXPECT_EQ(lines.value(7).toMoney(), a.prezzoXQti);
            EXPECT_EQ(lines.value(8).toMoney(), a.sconto);
            EXPECT_EQ(lines.value(9).toMoney(), a.prezzoNetto);
            // The recomputed amounts are collected so the document totals can be rebuilt from them
            // below.
            stored.push_back({a.prezzoXQti, a.sconto, a.prezzoNetto});
        }
        EXPECT_EQ(i, expected.size());

        // Joining PAGAMENTI means the next() check also fails when the invoice's payment code
        // matches no payment terms.
        db::Statement header(*m_tr, QStringLiteral("SELECT F.ALIQUOTAIVA, F.ISIMPONIBILE, F.TOTALE, F.TOTIVA, F.DATAFAT, "
                                                   "P.NUMERORATE, P.PRIMARATA, P.FINEMESE FROM FATTURE F JOIN PAGAMENTI "
                                                   "P ON P.CODICEPAGAMENTO = F.CODICEPAGAMENTO WHERE F.IDFATTURA = :ID"));
        header.bind(QStringLiteral("ID"), id.toInt());
        header.execute();
        ASSERT_TRUE(header.next());
        // The totals are rebuilt from the line amounts and the header's VAT rate and taxable flag,
        // then checked against the stored TOTALE and TOTIVA.
        const invoicing::DocumentTotals t = invoicing::recomputeTotals(
            stored, {Money(), Money(), header.value(0).toMoney(), header.value(1).toString()});
        EXPECT_EQ(header.value(2).toMoney(), t.totale);
        EXPECT_EQ(header.value(3).toMoney(), t.totIva);
        PaymentTerms terms;
        terms.installments = static_cast<int>(header.value(5).toInt());
        terms.firstInstallmentMonths = static_cast<int>(header.value(6).toInt());
        // Only the value "S" turns end-of-month on; any other value leaves it off.
        terms.endOfMonth = header.value(7).toString() == QLatin1String("S");
        // The expected due dates start from the invoice date and follow the terms read from its
        // payment code.
        const std::vector<Installment> dues = computeInstallments(t.totale, header.value(4).toDate(), terms);
        // The header cursor is closed before the installment query runs on the same transaction.
        header.closeCursor();

        db::Statement rate(*m_tr, QStringLiteral("SELECT NUMRATA, VALORERATA, DATARATA FROM RATESCADENZA WHERE "
                                                 "IDFATTURA = :ID ORDER BY NUMRATA"));
        rate.bind(QStringLiteral("ID"), id.toInt());
        rate.execute();
        size_t k = 0;
        while (rate.next()) {
            // Installments are matched by position in NUMRATA order: too many fail here, too few
            // fail at the size check after the loop.
            ASSERT_LT(k, dues.size());
            EXPECT_EQ(rate.value(1).toMoney(), dues[k].amount);
            EXPECT_EQ(rate.value(2).toDate(), dues[k].dueDate);
            ++k;
        }
        EXPECT_EQ(k, dues.size());
    }
}

TEST_F(SmallDemo, FeeDocumentsAndVatRegistrationsMatchTheirRows)
{
    // Example: works 1000 at 4% recharge gives 40, so the taxable is 1040. VAT at 22% is 228.80
    // and INPS at 4% is 41.60, so TOTALE = 1040 + 228.80 − 41.60 = 1227.20.
    EXPECT_EQ(count(QStringLiteral(
                  "SELECT COUNT(*) FROM COMPENSI C WHERE C.TOTALELAVORI IS DISTINCT FROM (SELECT SUM(N.IMPONIBILE) "
                  "FROM NOTECOMPENSI N WHERE N.IDCOMPENSO = C.IDCOMPENSO) OR C.TOTALE <> C.IMPONIBILE + C.IVA - C.INPS "
                  "OR C.IMPONIBILE <> C.TOTALELAVORI + C.RIVALSA")),
              0);
    // A note has no fee document exactly when its state is 'NO'. A row whose state is NULL makes
    // the comparison NULL and is not counted.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM NOTECOMPENSI WHERE (IDCOMPENSO IS NULL) <> (STATOGENERATO = 'NO')")),
              0);
    // Made by the fees window's rules: numbers unique in their year, every
    // percentage rounded to cents, each line knowing its cost row, and the
    // elements marked exactly by the documents that pay them.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM (SELECT NUMEROCOMPENSO FROM COMPENSI "
                                   "GROUP BY EXTRACT(YEAR FROM DATACOMPENSO), NUMEROCOMPENSO HAVING COUNT(*) > 1)")),
              0);
    // Each amount must equal its percentage of its base, rounded to two decimals, with nothing
    // stored at a finer scale.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM COMPENSI WHERE RIVALSA <> ROUND(TOTALELAVORI * RIVALSAPERC / 100, 2) "
                                   "OR IVA <> ROUND(IMPONIBILE * ALIQUOTAIVA / 100, 2) "
                                   "OR INPS <> ROUND(IMPONIBILE * ALIQUOTAINPS / 100, 2)")),
              0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM NOTECOMPENSI WHERE TARIFFACOSTO IS NULL")), 0);
    for (const char *kind : {"T", "G"}) {
        // For "T" a paying note has a translator; for "G" it has none. The empty argument leaves
        // "IS  NULL", which is still valid SQL.
        const QString paid = QStringLiteral("EXISTS (SELECT 1 FROM NOTECOMPENSI N WHERE N.IDSCHEDA = E.IDSCHEDA AND "
                                            "N.NUMEROELEMENTO = E.NUMEROELEMENTO AND N.IDCOMPENSO IS NOT NULL AND "
                                            "N.IDTRADUTTORE IS %1 NULL)")
                                 .arg(QLatin1String(kind) == QLatin1String("T") ? "NOT" : "");
        // An element's COMPENSIGENERATI contains the letter exactly when such a paying note
        // exists; a mismatch either way counts.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ELEMENTISCHEDA E WHERE (POSITION('%1' IN E.COMPENSIGENERATI) > 0) "
                                       "<> %2")
                            .arg(QLatin1String(kind), paid)),
                  0)
            << kind;
    }
    // Each registration's total must equal the sum of its rows, and a journal row must share its
    // id and date.
    EXPECT_EQ(count(QStringLiteral(
                  "SELECT COUNT(*) FROM REGISTROIVA R WHERE R.TOTALE IS DISTINCT FROM (SELECT SUM(E.IMPONIBILE + "
                  "E.IMPORTO + E.IMPORTOINDETRAIBILE) FROM ELEMENTIREGISTROIVA E WHERE E.IDMOVIVA = R.IDMOVIVA "
                  "AND E.TIPOREGISTRO = R.TIPOREGISTRO) OR NOT EXISTS (SELECT 1 FROM GIORNALE G "
                  "WHERE G.IDGIORNALE = R.IDMOVIVA AND G.DATAREGISTRAZIONE = R.DATAREG)")),
              0);
    // There must be as many rows numbered 0 as there are registrations.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ELEMENTIREGISTROIVA E WHERE E.RIGA = 0")),
              count(QStringLiteral("SELECT COUNT(*) FROM REGISTROIVA")));
}

TEST_F(SmallDemo, EveryPartyHasItsSubAccountMadeByTheRule)
{
    struct Party {
        const char *sql;
        const char *account;
    };
    // Customer 77 and supplier 1 are left out of the rule check; the account code is used only to
    // label failures. The existence checks below include every row.
    const Party parties[] = {
        {"SELECT RAGIONE, IDCLIENTE, SOTTOCONTO FROM CLIENTI WHERE IDCLIENTE <> 77", "01"},
        {"SELECT COGNOME, IDTRADUTTORE, CODICETPD FROM TRADUTTORI", "14"},
        {"SELECT RAGIONE, IDFORNITORE, CODICEFPD FROM FORNITORI WHERE IDFORNITORE <> 1", "12"},
    };
    for (const Party &p : parties) {
        db::Statement st(*m_tr, QString::fromLatin1(p.sql));
        st.execute();
        int rows = 0;
        while (st.next()) {
            // Columns are name, id and stored code, and the stored code must equal
            // subAccountCode(name, id).
            EXPECT_EQ(st.value(2).toString(), versatio::subAccountCode(st.value(0).toString(), st.value(1).toInt()));
            ++rows;
        }
        EXPECT_GT(rows, 0) << p.account;
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CLIENTI C WHERE NOT EXISTS (SELECT 1 FROM SOTTOCONTI S "
                                   "WHERE S.NUMEROCONTO = '01' AND S.NUMEROSOTTOCONTO = C.SOTTOCONTO)")),
              0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TRADUTTORI T WHERE NOT EXISTS (SELECT 1 FROM SOTTOCONTI S "
                                   "WHERE S.NUMEROCONTO = '14' AND S.NUMEROSOTTOCONTO = T.CODICETPD)")),
              0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FORNITORI F WHERE NOT EXISTS (SELECT 1 FROM SOTTOCONTI S "
                                   "WHERE S.NUMEROCONTO = '12' AND S.NUMEROSOTTOCONTO = F.CODICEFPD)")),
              0);
}

TEST_F(SmallDemo, VatNumbersAndTaxCodesCarryValidCheckCharacters)
{
    // checked counts every value tested across all queries; the final bound keeps the test from
    // passing when the tables are empty.
    int checked = 0;
    for (const char *sql : {"SELECT PIVA FROM CLIENTI WHERE PIVA IS NOT NULL",
                            "SELECT PIVA FROM FORNITORI WHERE PIVA IS NOT NULL",
                            "SELECT PIVA FROM TRADUTTORI WHERE PIVA IS NOT NULL",
                            "SELECT PIVA FROM PRIVATO"}) {
        for (const QString &v : column(QString::fromLatin1(sql))) {
            EXPECT_TRUE(versatio::isValidVatNumber(v)) << sql << ": " << v.toStdString();
            ++checked;
        }
    }
    // Customer fiscal codes are checked only when they are 16 characters long; shorter ones are
    // skipped.
    for (const QString &cf : column(QStringLiteral("SELECT CF FROM TRADUTTORI WHERE CF IS NOT NULL UNION ALL "
                                                   "SELECT CF FROM CLIENTI WHERE CHAR_LENGTH(CF) = 16"))) {
        EXPECT_TRUE(versatio::isValidFiscalCode(cf)) << cf.toStdString();
        ++checked;
    }
    EXPECT_GT(checked, 200);
}

TEST_F(SmallDemo, GeneratorsHandOutFreshKeys)
{
    struct Key {
        const char *generator, *table, *column;
    };
    const Key keys[] = {
        {"CLIENTI_GEN", "CLIENTI", "IDCLIENTE"},          {"REFERENTI_GEN", "REFERENTI", "IDREFERENTE"},
        {"SCHEDAID_GEN", "SCHEDE", "IDSCHEDA"},           {"PREVENTIVIID_GEN", "PREVENTIVI", "IDPREVENTIVO"},
        {"FATTURAID_GEN", "FATTURE", "IDFATTURA"},        {"RATESCADENZAID_GEN", "RATESCADENZA", "IDRATA"},
        {"NOTECOMPENSIID_GEN", "NOTECOMPENSI", "IDNOTA"}, {"COMPENSIID_GEN", "COMPENSI", "IDCOMPENSO"},
        {"SCADENZEID_GEN", "SCADENZE", "IDSCADENZA"},     {"GIORNALEID_GEN", "GIORNALE", "IDGIORNALE"},
        {"REGISTROIVAID_GEN", "REGISTROIVA", "IDMOVIVA"},
    };
    for (const Key &k : keys) {
        // MAX is read through count(), which converts it with toInt. A value of 0 would mean an
        // empty table, which the next line rejects.
        const qint64 largest = count(QStringLiteral("SELECT MAX(%1) FROM %2").arg(QLatin1String(k.column), QLatin1String(k.table)));
        EXPECT_GT(largest, 0) << k.table;
        // The generator's next value must lie above every existing key, so new rows cannot collide
        // with the demo's.
        EXPECT_GT(db::nextGeneratorValue(*m_tr, QString::fromLatin1(k.generator)), largest) << k.generator;
    }
}

TEST_F(SmallDemo, PrintedDemoUsersLogInWithTheirPasswords)
{
    const QString marker = QStringLiteral("Utenti dimostrativi");
    const qsizetype at = s_output.indexOf(marker);
    ASSERT_GE(at, 0) << s_output.toStdString();
    QStringList types;
    // The output is read from the marker onward; mid(1) drops the marker line itself. Only lines
    // of exactly three words (code, type, password) are checked, and any other line is skipped.
    for (const QString &line : s_output.mid(at).split(QLatin1Char('\n')).mid(1)) {
        const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parts.size() != 3)
            continue;
        db::Statement st(*m_tr, QStringLiteral("SELECT TIPO, PASSWORDHASH, PASSWD FROM UTENTI WHERE CODICEUTENTE = :c"));
        st.bind(QStringLiteral("c"), parts[0]);
        st.execute();
        ASSERT_TRUE(st.next()) << parts[0].toStdString();
        EXPECT_EQ(st.value(0).toString(), parts[1]);
        // The printed password must verify against the stored hash, while the plain column stays
        // NULL.
        EXPECT_TRUE(schema::verifyPassword(st.value(1).toString(), parts[2])) << parts[0].toStdString();
        EXPECT_TRUE(st.value(2).isNull());   // never in clear
        types << parts[1];
    }
    types.removeDuplicates();
    types.sort();
    // The printed users must cover all six types, each at least once.
    EXPECT_EQ(types, (QStringList{"COMMERCIALE", "CONTABILITA'", "GUEST", "PM", "SCHEDE", "SUPER"}));
}

// The same size makes the same data: compare a fresh fill with the built one.
class DemoRepeatability : public testsupport::DatabaseTest {};

TEST_F(DemoRepeatability, TheSameSizeGivesTheSameRows)
{
    // Copies the small size and shrinks three of its counts. The dereference relies on "small"
    // being a known size name.
    admin::DemoSize tiny = *admin::demoSizeNamed(QStringLiteral("small"));
    tiny.customers = 30;
    tiny.jobCards = 150;
    tiny.journalRows = 2000;
    // Reduces a database to four strings. SUM(IDGIORNALE * RIGA) changes if keys pair with
    // different rows even when counts and sums match; the LIST keeps customer order by id.
    auto fingerprint = [](db::Connection &c) {
        db::Transaction tr(c, QStringLiteral("T"), db::Isolation::ReadCommitted);
        QStringList parts;
        for (const char *sql : {"SELECT COUNT(*) || '/' || SUM(DARE) || '/' || SUM(IDGIORNALE * RIGA) FROM GIORNALE",
                                "SELECT LIST(RAGIONE || SOTTOCONTO, '|') FROM (SELECT RAGIONE, SOTTOCONTO FROM CLIENTI ORDER BY IDCLIENTE)",
                                "SELECT SUM(TOTALEARROTONDATO) || '/' || COUNT(*) FROM SCHEDE",
                                "SELECT SUM(TOTALE) || '/' || COUNT(*) FROM FATTURE"}) {
            db::Statement st(tr, QString::fromLatin1(sql));
            parts << st.scalar().toString();
        }
        // The transaction only reads, so it is rolled back.
        tr.rollback();
        return parts;
    };
    // The first fill goes into the fixture's database and the second into a fresh template copy,
    // which is deleted afterwards.
    admin::fillDemoData(connection(), tiny, testsupport::testAdminCode());
    const QStringList first = fingerprint(connection());

    const QString secondPath = testsupport::copyTemplateDatabase();
    db::Connection second(testsupport::settingsFor(secondPath));
    second.open();
    admin::fillDemoData(second, tiny, testsupport::testAdminCode());
    EXPECT_EQ(fingerprint(second), first);
    second.close();
    QFile::remove(secondPath);
}
