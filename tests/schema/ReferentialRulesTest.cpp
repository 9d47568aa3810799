// What goes with a deleted row, and what the database must never refuse.

#include "Metadata.h"

#include "db/DatabaseError.h"
#include "support/DatabaseTest.h"

#include <gtest/gtest.h>

using namespace versatio;
using namespace versatio::schema::test;

namespace {

// Checks the delete rules and foreign keys of the current layout by writing rows and counting what
// is left. Deleted parents take their child rows, a reused key starts with nothing inherited, and
// the placeholders and free deletions the program relies on are not refused. run hands a list of
// statements to execute, which runs them in one read-committed transaction and commits; a refused
// statement surfaces as db::DatabaseError. invoice and jobCard build complete parent-and-child
// sets keyed by the given id, so a test can create two and check that deleting one leaves the
// other whole. The fixture's database carries the reference rows, which the last test relies on.
class ReferentialRules : public testsupport::DatabaseTest {
protected:
    qint64 count(const QString &sql) { return queryValue(connection(), sql).toInt(); }
    // Inside a batch the statements run in list order, so every helper lists parents before their
    // children.
    void run(const QStringList &sql) { execute(connection(), sql); }

    // Builds invoice id with two lines, numbered 0 and 1, and one installment. The installment's
    // IDRATA is id * 10, so invoice 2 gets installment 20 and two invoices never share one.
    void invoice(int id)
    {
        run({QStringLiteral("INSERT INTO FATTURE (IDFATTURA, TIPO, NUMERO, DATAFAT, ESTERA) "
                            "VALUES (%1, 'I', %1, DATE '2024-05-02', 'NO')").arg(id),
             QStringLiteral("INSERT INTO FATPROD (IDFATTURA, LINEA, PREZZO, QTI) VALUES (%1, 0, 10, 1)").arg(id),
             QStringLiteral("INSERT INTO FATPROD (IDFATTURA, LINEA, PREZZO, QTI) VALUES (%1, 1, 20, 2)").arg(id),
             QStringLiteral("INSERT INTO RATESCADENZA (IDRATA, DATARATA, NUMRATA, IDFATTURA, VALORERATA) "
                            "VALUES (%1, DATE '2024-06-30', 1, %2, 50)").arg(id * 10).arg(id)});
    }

    // Builds job card id with elements 1 and 2, each with one translator-rate row and one
    // graphic-rate row, so every card leaves two rows in each of the three child tables.
    void jobCard(int id)
    {
        // The card's key values. id also fills PROGRESSIVO, so cards 1 and 2 differ in their key
        // as well as in IDSCHEDA; for id 1 this reads 'C', '01', 5, 1, 1, DATE '2024-03-01'.
        const QString key = QStringLiteral("'C', '01', 5, 1, %1, DATE '2024-03-01'").arg(id);
        const QString keyColumns = QStringLiteral(
            "CODICECLIENTE, CODICENUMERICO, IDCLIENTE, TIPOOPERAZIONE, PROGRESSIVO, DATAINIZIO");
        // The two-argument arg fills %1 and %2 in one pass and leaves %3 for the id. Each child
        // row then repeats the whole card key and adds IDSCHEDA.
        QStringList sql = {QStringLiteral("INSERT INTO SCHEDE (%1, IDSCHEDA) VALUES (%2, %3)").arg(keyColumns, key).arg(id)};
        for (int element = 1; element <= 2; ++element) {
            sql << QStringLiteral("INSERT INTO ELEMENTISCHEDA (%1, NUMEROELEMENTO, IDSCHEDA) VALUES (%2, %3, %4)")
                       .arg(keyColumns, key).arg(element).arg(id)
                << QStringLiteral("INSERT INTO TARIFFETRADUTTORIELEMENTO (%1, NUMEROELEMENTO, TARIFFATRADUTTORE, "
                                  "IDSCHEDA, QUANTITA, PREZZO, TOTALE) VALUES (%2, %3, 'PAROLA', %4, 100, 0.05, 5)")
                       .arg(keyColumns, key).arg(element).arg(id)
                << QStringLiteral("INSERT INTO TARIFFEGRAFICIELEMENTO (%1, NUMEROELEMENTO, TARIFFAGRAFICO, IDSCHEDA) "
                                  "VALUES (%2, %3, 'PAGINA', %4)")
                       .arg(keyColumns, key).arg(element).arg(id);
        }
        // The card and its six child rows go in as a single transaction.
        run(sql);
    }
};

} // namespace

TEST_F(ReferentialRules, DeletedDocumentTakesItsLinesAndInstallments)
{
    invoice(1);
    invoice(2);

    run({"DELETE FROM FATTURE WHERE IDFATTURA = 1"});

    // Invoice 1 must lose both lines and its installment, while invoice 2 keeps its two lines and
    // one installment.
    EXPECT_EQ(count("SELECT COUNT(*) FROM FATPROD WHERE IDFATTURA = 1"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RATESCADENZA WHERE IDFATTURA = 1"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM FATPROD WHERE IDFATTURA = 2"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RATESCADENZA WHERE IDFATTURA = 2"), 1);
}

TEST_F(ReferentialRules, DeletedVatRegistrationTakesOnlyItsOwnRows)
{
    // The two registrations of a self-invoice share IDMOVIVA and differ by register.
    run({"INSERT INTO REGISTROIVA (IDMOVIVA, TIPOREGISTRO, REGISTRO) VALUES (5, 'V', 'AUTOFATTURE')",
         "INSERT INTO REGISTROIVA (IDMOVIVA, TIPOREGISTRO, REGISTRO) VALUES (5, 'A', 'AUTOFATTURE')",
         "INSERT INTO ELEMENTIREGISTROIVA (IDMOVIVA, RIGA, TIPOREGISTRO, IMPONIBILE) VALUES (5, 0, 'V', 100)",
         "INSERT INTO ELEMENTIREGISTROIVA (IDMOVIVA, RIGA, TIPOREGISTRO, IMPONIBILE) VALUES (5, 1, 'V', 50)",
         "INSERT INTO ELEMENTIREGISTROIVA (IDMOVIVA, RIGA, TIPOREGISTRO, IMPONIBILE) VALUES (5, 0, 'A', 100)"});

    // The invoice re-save removes stale registrations exactly like this.
    run({"DELETE FROM REGISTROIVA WHERE IDMOVIVA = 5 AND TIPOREGISTRO = 'V'"});

    // Deleting the 'V' registration removes its two rows but leaves the 'A' row with the same
    // IDMOVIVA, so the link to the child rows follows both IDMOVIVA and TIPOREGISTRO.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ELEMENTIREGISTROIVA WHERE TIPOREGISTRO = 'V'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ELEMENTIREGISTROIVA WHERE TIPOREGISTRO = 'A'"), 1);

    // A later registration with the same key starts without rows.
    run({"INSERT INTO REGISTROIVA (IDMOVIVA, TIPOREGISTRO) VALUES (5, 'V')"});
    EXPECT_EQ(count("SELECT COUNT(*) FROM ELEMENTIREGISTROIVA WHERE IDMOVIVA = 5 AND TIPOREGISTRO = 'V'"), 0);
}

TEST_F(ReferentialRules, LinesWithoutTheirDocumentAreRefused)
{
    // Rows still holding the -1 placeholder must never reach the database.
    EXPECT_THROW(run({"INSERT INTO ELEMENTIREGISTROIVA (IDMOVIVA, RIGA, TIPOREGISTRO) VALUES (-1, 0, 'V')"}),
                 db::DatabaseError);
    // No invoice has IDFATTURA -1, so this line insert must be refused in the same way.
    EXPECT_THROW(run({"INSERT INTO FATPROD (IDFATTURA, LINEA) VALUES (-1, 0)"}), db::DatabaseError);
}

TEST_F(ReferentialRules, DeletedJobCardTakesItsElementsAndCostRows)
{
    // Two cards, so the checks below can show that card 2 keeps all of its rows.
    jobCard(1);
    jobCard(2);

    run({"DELETE FROM SCHEDE WHERE IDSCHEDA = 1"});

    // For each child table, card 1 must have no rows left and card 2 must still have two, one per
    // element.
    for (const char *table : {"ELEMENTISCHEDA", "TARIFFETRADUTTORIELEMENTO", "TARIFFEGRAFICIELEMENTO"}) {
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDSCHEDA = 1").arg(table)), 0) << table;
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDSCHEDA = 2").arg(table)), 2) << table;
    }
}

TEST_F(ReferentialRules, ReusedElementNumberDoesNotInheritCostRows)
{
    // One card with elements 1 and 2, each carrying one row of either rate.
    jobCard(1);

    // Element numbers are the highest + 1: deleting the last one frees its number.
    run({"DELETE FROM ELEMENTISCHEDA WHERE IDSCHEDA = 1 AND NUMEROELEMENTO = 2",
         "INSERT INTO ELEMENTISCHEDA (CODICECLIENTE, CODICENUMERICO, IDCLIENTE, TIPOOPERAZIONE, PROGRESSIVO, "
         "DATAINIZIO, NUMEROELEMENTO, IDSCHEDA) VALUES ('C', '01', 5, 1, 1, DATE '2024-03-01', 2, 1)"});

    // The re-inserted element 2 finds no cost rows, because those of the deleted element went with
    // it. Element 1 keeps its one translator-rate row.
    EXPECT_EQ(count("SELECT COUNT(*) FROM TARIFFETRADUTTORIELEMENTO WHERE IDSCHEDA = 1 AND NUMEROELEMENTO = 2"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TARIFFEGRAFICIELEMENTO WHERE IDSCHEDA = 1 AND NUMEROELEMENTO = 2"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TARIFFETRADUTTORIELEMENTO WHERE IDSCHEDA = 1 AND NUMEROELEMENTO = 1"), 1);
}

TEST_F(ReferentialRules, ReusedTranslatorKeyStartsWithoutLanguagesSectorsAndRates)
{
    // Adds a translator with one language pair, one sector and one rate. Two of these child
    // inserts give no column list, so they depend on the column order of their tables.
    auto translator = [&](int id) {
        run({QStringLiteral("INSERT INTO TRADUTTORI (IDTRADUTTORE, COGNOME) VALUES (%1, 'ROSSI')").arg(id),
             QStringLiteral("INSERT INTO LINGUETRADUTTORI VALUES (%1, 'INGLESE', 'ITALIANO')").arg(id),
             QStringLiteral("INSERT INTO TRADUTTORISETTORI VALUES (%1, 'LEGALE')").arg(id),
             QStringLiteral("INSERT INTO TARIFFETRADUTTORI (IDTRADUTTORE, TARIFFA) VALUES (%1, 'PAROLA')").arg(id)});
    };
    // Two translators, so deleting the second makes its key the highest free one again.
    translator(1);
    translator(2);

    // Keys are maximum + 1: the next translator gets key 2 again.
    run({"DELETE FROM TRADUTTORI WHERE IDTRADUTTORE = 2",
         "INSERT INTO TRADUTTORI (IDTRADUTTORE, COGNOME) VALUES (2, 'BIANCHI')"});

    // Translator 2's rows are all gone, while translator 1 keeps one row in each table.
    for (const char *table : {"LINGUETRADUTTORI", "TRADUTTORISETTORI", "TARIFFETRADUTTORI"}) {
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDTRADUTTORE = 2").arg(table)), 0) << table;
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDTRADUTTORE = 1").arg(table)), 1) << table;
    }

    // The same holds for graphic designers: deleting designer 1 must leave TARIFFEGRAFICI empty.
    run({"INSERT INTO GRAFICI (IDGRAFICO, COGNOME) VALUES (1, 'VERDI')",
         "INSERT INTO TARIFFEGRAFICI VALUES (1, 'PAGINA')",
         "DELETE FROM GRAFICI WHERE IDGRAFICO = 1"});
    EXPECT_EQ(count("SELECT COUNT(*) FROM TARIFFEGRAFICI"), 0);
}

TEST_F(ReferentialRules, DeletedQuoteTakesItsLinesAndLeavesItsJobCard)
{
    jobCard(1);
    // Card 1 and quote 3 point at each other: the quote through IDSCHEDA, and the card through
    // IDPREVENTIVO, which is set only after both rows exist.
    run({"INSERT INTO PREVENTIVI (IDPREVENTIVO, IDCLIENTE, IDSCHEDA) VALUES (3, 5, 1)",
         "INSERT INTO PREVPROD (RIGA, IDPREVENTIVO, TIPO) VALUES (1, 3, 'Traduzione')",
         "INSERT INTO PREVPROD (RIGA, IDPREVENTIVO, TIPO) VALUES (2, 3, 'Z')",
         "UPDATE SCHEDE SET IDPREVENTIVO = 3 WHERE IDSCHEDA = 1"});

    // The quote window's delete.
    run({"UPDATE SCHEDE SET IDPREVENTIVO = NULL WHERE IDPREVENTIVO = 3",
         "DELETE FROM PREVENTIVI WHERE IDPREVENTIVO = 3"});

    // Both quote lines went with the quote, and the card survives with its link cleared.
    EXPECT_EQ(count("SELECT COUNT(*) FROM PREVPROD"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SCHEDE WHERE IDSCHEDA = 1 AND IDPREVENTIVO IS NULL"), 1);
}

TEST_F(ReferentialRules, DeletedFeeDocumentGivesItsLinesBack)
{
    // Notes 1 and 2 belong to fee document 4 and are marked generated; note 3 belongs to no
    // document and is marked 'NO'.
    run({"INSERT INTO COMPENSI (IDCOMPENSO, NUMEROCOMPENSO, DATACOMPENSO) VALUES (4, 1, DATE '2024-07-01')",
         "INSERT INTO NOTECOMPENSI (IDNOTA, IDCOMPENSO, STATOGENERATO, IDSCHEDA) VALUES (1, 4, 'SI', 1)",
         "INSERT INTO NOTECOMPENSI (IDNOTA, IDCOMPENSO, STATOGENERATO, IDSCHEDA) VALUES (2, 4, 'SI', 1)",
         "INSERT INTO NOTECOMPENSI (IDNOTA, IDCOMPENSO, STATOGENERATO, IDSCHEDA) VALUES (3, NULL, 'NO', 1)"});

    run({"DELETE FROM COMPENSI WHERE IDCOMPENSO = 4"});

    // Three rows that are both unlinked and marked 'NO' means the delete cleared IDCOMPENSO and
    // also reset STATOGENERATO on notes 1 and 2, not just dropped the link.
    EXPECT_EQ(count("SELECT COUNT(*) FROM NOTECOMPENSI WHERE IDCOMPENSO IS NULL AND STATOGENERATO = 'NO'"), 3);
}

TEST_F(ReferentialRules, PlaceholdersAndFreeDeletionsAreAccepted)
{
    // Each entry is one transaction. The entries run in order on one database, so later ones see
    // earlier changes, such as reference customer 77 being deleted in the fourth.
    const QStringList accepted[] = {
        // Payables of a translator carry IDFORNITORE -1; free payables have no registration.
        {"INSERT INTO SCADENZE (IDSCADENZA, IDFORNITORE, IDTRADUTTORE, IDMOVIVA, TIPOREGISTRO, MASTRO) "
         "VALUES (1, -1, 7, 123, 'A', '14')",
         "INSERT INTO SCADENZE (IDSCADENZA, PAGATO) VALUES (2, 'NO')"},
        // Journal rows are applied with the registration number -1 before numbering.
        {"INSERT INTO GIORNALE (IDGIORNALE, NUMEROREGISTRAZIONE, DATAREGISTRAZIONE, RIGA, CONTO, SOTTOCONTO, "
         "NUMEROCAUSALE) VALUES (1, -1, DATE '2024-01-10', 1, '99', 'XX', '999')",
         "UPDATE GIORNALE SET NUMEROREGISTRAZIONE = 1 WHERE NUMEROREGISTRAZIONE = -1"},
        // Deleting a ledger account leaves its sub-accounts; codes may be deleted while in use.
        {"DELETE FROM CONTI WHERE NUMEROCONTO = '23'", "DELETE FROM CODICIIVA WHERE CODICEIVA = '20AF'",
         "DELETE FROM CAUSALICONTABILI WHERE CODICE = '100'"},
        // A customer with contacts and documents may be deleted; contacts may precede their customer.
        {"INSERT INTO REFERENTI (IDREFERENTE, IDCLIENTE, NOMINATIVO) VALUES (1, 500, 'MARIO')",
         "INSERT INTO FATTURE (IDFATTURA, IDCLIENTE) VALUES (9, 77)", "DELETE FROM CLIENTI WHERE IDCLIENTE = 77"},
        // A fee line may name a document that is still being generated.
        {"INSERT INTO NOTECOMPENSI (IDNOTA, IDCOMPENSO) VALUES (10, 999)"},
    };
    // A refusal is reported with its whole batch joined by semicolons, so the failing group can be
    // told apart.
    for (const QStringList &sql : accepted)
        EXPECT_NO_THROW(run(sql)) << sql.join(QStringLiteral("; ")).toStdString();
    // The seven revenue sub-accounts of account '23' from the reference rows outlive the deletion
    // of that account in the third group.
    EXPECT_EQ(count("SELECT COUNT(*) FROM SOTTOCONTI WHERE NUMEROCONTO = '23'"), 7);
}
