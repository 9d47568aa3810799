/*
 * Tests posting into the books through the database. The fixture inserts committed FATTURE and
 * FATPROD rows for customer 50. It then calls postSalesDocument or postSelfInvoice and reads
 * GIORNALE, REGISTROIVA and ELEMENTIREGISTROIVA back as LIST-joined strings. expectSoundBooks
 * checks two rules that must hold after any posting: each entry balances, and each registration's
 * VAT matches its entry's sales VAT rows. A failed posting must leave every table empty, the lock
 * table included, and only return its reason.
 */
#include "EntryFixture.h"

#include "accounting/entry/JournalRules.h"
#include "accounting/posting/DocumentPosting.h"

#include <cstdlib>

using namespace versatio;
using namespace versatio::accounting;
using namespace versatio::test;

namespace {

// Saved documents (as the document windows leave them) posted into the books
// of a database with the customer ALFA SRL (sub-account "AlfaSrl050").
class PostingTest : public EntryTest {
protected:
    // A committed document of customer 50 with VAT code 22.
    int document(const char *tipo, int numero, const char *date, const char *totale, const char *totIva,
                 const char *spese = "0", const char *totSconto = "0")
    {
        // Ids start at 101 and rise by one per document, so every document in a test has its own
        // id.
        const int id = ++m_lastId;
        // The customer, VAT code 22, the rate and the 01/AlfaSrl050 account are fixed. Amounts are
        // spliced into the SQL as text.
        exec(QStringLiteral("INSERT INTO FATTURE (IDFATTURA, TIPO, ESTERA, NUMERO, DATAFAT, IDCLIENTE, CODICEIVA, "
                            "ALIQUOTAIVA, ISIMPONIBILE, TOTALE, TOTIVA, SPESE, TOTSCONTO, NUMEROCONTO, NUMEROSOTTOCONTO) "
                            "VALUES (%1, '%2', 'NO', %3, '%4', 50, '22', 22, 'S', %5, %6, %7, %8, '01', 'AlfaSrl050')")
                 .arg(id)
                 .arg(QLatin1String(tipo))
                 .arg(numero)
                 .arg(QLatin1String(date), QLatin1String(totale), QLatin1String(totIva), QLatin1String(spese),
                      QLatin1String(totSconto)));
        return id;
    }
    void line(int id, const char *conto, const char *sottoconto, const char *netto)
    {
        // An empty account or sub-account is written as NULL, which gives a line without an
        // account. Line numbers keep rising across documents.
        exec(QStringLiteral("INSERT INTO FATPROD (IDFATTURA, LINEA, NOMEP, QTI, PREZZO, PREZZOXQTI, PREZZONETTO, "
                            "NUMEROCONTO, NUMEROSOTTOCONTO) VALUES (%1, %2, 'Riga', 1, %3, %3, %3, %4, %5)")
                 .arg(id)
                 .arg(++m_lastLine)
                 .arg(QLatin1String(netto),
                      *conto ? QStringLiteral("'%1'").arg(QLatin1String(conto)) : QStringLiteral("NULL"),
                      *sottoconto ? QStringLiteral("'%1'").arg(QLatin1String(sottoconto)) : QStringLiteral("NULL")));
    }

    // The journal, one text per row in number and row order.
    QString journalRows()
    {
        // Rows appear in entry-number then row order, and a missing debit or credit shows as "-".
        return committed("SELECT LIST(CONTO || '/' || SOTTOCONTO || ' ' || COALESCE(CAST(DARE AS VARCHAR(20)), '-') || "
                         "' ' || COALESCE(CAST(AVERE AS VARCHAR(20)), '-'), ', ') FROM (SELECT * FROM GIORNALE ORDER "
                         "BY NUMEROREGISTRAZIONE, RIGA)")
            .toString();
    }
    QString vatRowsOf(const char *tipoRegistro)
    {
        // One string per VAT row: code, account or "-" when none, taxable, VAT amount.
        return committed(QStringLiteral("SELECT LIST(CODICEIVA || ' ' || COALESCE(NUMEROCONTO || '/' || "
                                        "NUMEROSOTTOCONTO, '-') || ' ' || IMPONIBILE || ' ' || IMPORTO, ', ') FROM "
                                        "(SELECT * FROM ELEMENTIREGISTROIVA WHERE TIPOREGISTRO = '%1' ORDER BY "
                                        "IDMOVIVA, RIGA)")
                             .arg(QLatin1String(tipoRegistro)))
            .toString();
    }

    // What must hold over any books the program writes: every entry balances,
    // and a registration's VAT is its entry's sales VAT row within a cent per row.
    void expectSoundBooks()
    {
        // Counts the entries (number plus date) whose debits and credits differ; there must be
        // none.
        EXPECT_EQ(committed("SELECT COUNT(*) FROM (SELECT NUMEROREGISTRAZIONE FROM GIORNALE GROUP BY "
                            "NUMEROREGISTRAZIONE, DATAREGISTRAZIONE HAVING SUM(COALESCE(DARE, 0)) <> "
                            "SUM(COALESCE(AVERE, 0)))")
                      .toInt(),
                  0);
        db::Transaction tr(connection(), QStringLiteral("Check"), db::Isolation::ReadCommitted);
        // Per registration: the sum of deductible plus non-deductible VAT over its rows, its row
        // count, and the net credit on 47/IVAV or 47/IVAVAF in the entry that holds the journal
        // row IDMOVIVA points at.
        db::Statement q(tr, QStringLiteral(
                                "SELECT R.IDMOVIVA, R.TIPOREGISTRO, (SELECT SUM(E.IMPORTO + E.IMPORTOINDETRAIBILE) FROM "
                                "ELEMENTIREGISTROIVA E WHERE E.IDMOVIVA = R.IDMOVIVA AND E.TIPOREGISTRO = "
                                "R.TIPOREGISTRO), (SELECT COUNT(*) FROM ELEMENTIREGISTROIVA E WHERE E.IDMOVIVA = "
                                "R.IDMOVIVA AND E.TIPOREGISTRO = R.TIPOREGISTRO), (SELECT SUM(COALESCE(G.AVERE, 0) - "
                                "COALESCE(G.DARE, 0)) FROM GIORNALE G JOIN GIORNALE L ON L.IDGIORNALE = R.IDMOVIVA AND "
                                "G.NUMEROREGISTRAZIONE = L.NUMEROREGISTRAZIONE AND G.DATAREGISTRAZIONE = "
                                "L.DATAREGISTRAZIONE WHERE G.CONTO = '47' AND G.SOTTOCONTO IN ('IVAV', 'IVAVAF')) FROM "
                                "REGISTROIVA R"));
        q.execute();
        while (q.next()) {
            const Money registered = q.value(2).toMoney();
            const std::int64_t rows = q.value(3).toInt();
            const Money posted = q.value(4).toMoney();
            // Magnitudes are compared, so credit notes pass too. The gap allowed grows by 100 raw
            // units per VAT row, the cent per row named above.
            EXPECT_LE((registered.abs() - posted.abs()).abs().raw(), rows * 100)
                << "registration " << q.value(0).toInt() << q.value(1).toString().toStdString();
        }
        // Only read here, so rolled back.
        tr.rollback();
    }

    int m_lastId = 100;
    int m_lastLine = 0;
};

} // namespace

TEST_F(PostingTest, InvoiceAndCreditNoteAreMirrorImages)
{
    struct Case {
        const char *tipo;
        const char *causale;
        const char *movimento;
        const char *journal;
        const char *vat;
    };
    const Case cases[] = {
        {"I", "100", "FATTURA", "01/AlfaSrl050 1220.0000 -, 23/01 - 1000.0000, 47/IVAV - 220.0000",
         "22 23/01 1000.0000 220.0000"},
        {"N", "012", "NOTA CREDITO", "01/AlfaSrl050 - 1220.0000, 23/01 1000.0000 -, 47/IVAV 220.0000 -",
         "22 23/01 -1000.0000 -220.0000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tipo);
        // Emptying both tables lets each case be the year's first entry, numbered 1.
        exec("DELETE FROM GIORNALE");
        exec("DELETE FROM REGISTROIVA");
        const int id = document(c.tipo, 7, "2026-03-10", "1220", "220");
        // Two lines on 23/01 merge into one 1000 credit and one VAT row.
        line(id, "23", "01", "600");
        line(id, "23", "01", "400");
        const PostingOutcome outcome = postSalesDocument(data(), id, QStringLiteral("01"), QStringLiteral("AlfaSrl050"));
        ASSERT_TRUE(outcome.posted) << outcome.reason.toStdString();

        EXPECT_EQ(journalRows(), QString::fromLatin1(c.journal));
        // One entry, marked as written by the program, numbered as the year's first.
        EXPECT_EQ(committed("SELECT LIST(DISTINCT NUMEROREGISTRAZIONE || ' ' || DATAREGISTRAZIONE || ' ' || TIPO || ' ' "
                            "|| NUMEROCAUSALE || ' ' || DESCRIZIONECAUSALE || ' ' || TIPOINSERIMENTO || TIPODOC || ' ' || "
                            "CODICEOPERAZIONE || ' ' || DATAOPERAZIONE) FROM GIORNALE")
                      .toString(),
                  QStringLiteral("1 2026-03-10 V %1 %2 AF 7 2026-03-10")
                      .arg(QLatin1String(c.causale),
                           c.tipo[0] == 'N' ? QStringLiteral("NOTA DI CREDITO EMESSA")
                                            : QStringLiteral("FATTURA DI VENDITA")));
        EXPECT_EQ(committed("SELECT LIST(TIPOREGISTRO || ' ' || REGISTRO || ' ' || TIPOMOVIMENTO || ' ' || DATAREG || ' ' "
                            "|| DATADOC || ' ' || NUMPROTOCOLLO || ' ' || NUMERODOC || ' ' || CODICESOGGETTO || ' ' || "
                            "NOMINATIVO) FROM REGISTROIVA")
                      .toString(),
                  QStringLiteral("V NORMALE %1 2026-03-10 2026-03-10 7 7 AlfaSrl050 ALFA SRL").arg(QLatin1String(c.movimento)));
        // The registration hangs on the entry's last row.
        EXPECT_EQ(committed("SELECT IDMOVIVA FROM REGISTROIVA").toInt(),
                  committed("SELECT IDGIORNALE FROM GIORNALE WHERE RIGA = 3").toInt());
        // The credit note's VAT row carries negative taxable and VAT amounts.
        EXPECT_EQ(vatRowsOf("V"), QString::fromLatin1(c.vat));
        expectSoundBooks();
    }
}

TEST_F(PostingTest, RoundingLinesHeaderRoundingAndExpensesStillBalance)
{
    // Nets 92.82 and 150.00, rounding 2.82, expenses 10, VAT 22 %: total 305.00.
    const int id = document("I", 1, "2026-04-01", "305", "55", "10", "2.82");
    line(id, "23", "01", "92.82");
    line(id, "23", "37", "150");
    // Two rounding lines of job cards, both on "00".
    line(id, "00", "00", "-1.50");
    // These two lines cancel out, so the "00" groups add nothing.
    line(id, "00", "00", "1.50");
    // Without account arguments, the journal still debits 01/AlfaSrl050.
    const PostingOutcome outcome = postSalesDocument(data(), id);
    ASSERT_TRUE(outcome.posted) << outcome.reason.toStdString();
    EXPECT_EQ(journalRows(), "01/AlfaSrl050 305.0000 -, 23/01 - 90.0000, 23/37 - 150.0000, 23/21 - 10.0000, "
                             "47/IVAV - 55.0000");
    // 22 % of 90, 150 and 10 gives 19.80, 33.00 and 2.20, which add up to the 55 VAT.
    EXPECT_EQ(vatRowsOf("V"), "22 23/01 90.0000 19.8000, 22 23/37 150.0000 33.0000, 22 23/21 10.0000 2.2000");
    expectSoundBooks();
}

TEST_F(PostingTest, SelfInvoiceWritesOneEntryAndTwoRegistrationsSharingIt)
{
    const int id = document("U", 4, "2026-05-20", "610", "110");
    line(id, "30", "01", "500");
    // The VAT account 47/IVAA is passed in and is debited in the entry.
    const PostingOutcome outcome = postSelfInvoice(data(), id, QStringLiteral("47"), QStringLiteral("IVAA"));
    ASSERT_TRUE(outcome.posted) << outcome.reason.toStdString();
    EXPECT_EQ(journalRows(), "01/VRK0000000 610.0000 -, 47/IVAA 110.0000 -, 01/VRK0000000 - 610.0000, "
                             "47/IVAVAF - 110.0000");
    EXPECT_EQ(committed("SELECT LIST(DISTINCT TIPO || ' ' || NUMEROCAUSALE || ' ' || CODICEOPERAZIONE) FROM GIORNALE")
                  .toString(),
              "T 030 4");
    EXPECT_EQ(committed("SELECT LIST(TIPOREGISTRO || ' ' || REGISTRO || ' ' || TIPOMOVIMENTO || ' ' || NUMPROTOCOLLO || "
                        "' ' || CODICESOGGETTO || ' ' || NOMINATIVO, ', ') FROM (SELECT * FROM REGISTROIVA ORDER BY "
                        "TIPOREGISTRO DESC)")
                  .toString(),
              QStringLiteral("V AUTOFATTURE AUTOFATTURA 4 VRK0000000 %1, A AUTOFATTURE AUTOFATTURA 4 VRK0000000 %1")
                  .arg(committed("SELECT RAGIONE FROM PRIVATO").toString()));
    // The sales and purchase registrations share one IDMOVIVA, so both hang on the same entry.
    EXPECT_EQ(committed("SELECT COUNT(DISTINCT IDMOVIVA) FROM REGISTROIVA").toInt(), 1);
    // The sales side has no account; only the purchase side names 30/01.
    EXPECT_EQ(vatRowsOf("V"), "22 - 500.0000 110.0000");
    EXPECT_EQ(vatRowsOf("A"), "22 30/01 500.0000 110.0000");
    expectSoundBooks();
}

TEST_F(PostingTest, AFailedPostingWritesNothingAndSaysWhy)
{
    struct Case {
        const char *name;
        std::function<PostingOutcome()> post;
        QString reason;
    };
    // The document is switched to customer 51, who has a CLIENTI row whose sub-account the posting
    // reports as not found in the chart.
    const int unknownCustomer = document("I", 1, "2026-06-01", "122", "22");
    line(unknownCustomer, "23", "01", "100");
    exec(QStringLiteral("UPDATE FATTURE SET IDCLIENTE = 51 WHERE IDFATTURA = %1").arg(unknownCustomer));
    exec("INSERT INTO CLIENTI (CODICECLIENTE, CODICENUMERICO, IDCLIENTE, RAGIONE, SOTTOCONTO) "
         "VALUES ('BETA', '01', 51, 'BETA SRL', 'BetaSrl051')");
    const int lineWithoutAccount = document("N", 1, "2026-06-01", "244", "44");
    line(lineWithoutAccount, "23", "01", "100");
    // The second line has no account, so the entry cannot balance.
    line(lineWithoutAccount, "", "", "100");
    // The agency as supplier is missing: the purchase side is refused after
    // the entry and the sales side were made.
    exec(QStringLiteral("DELETE FROM FORNITORI WHERE CODICEFPD = 'VRK0000000'"));
    const int selfInvoice = document("U", 1, "2026-06-01", "122", "22");
    line(selfInvoice, "30", "01", "100");

    const Case cases[] = {
        {"customer's sub-account not in the chart", [&] { return postSalesDocument(data(), unknownCustomer); },
         QStringLiteral("Mastro e sottoconto non trovato!")},
        {"a line without account", [&] { return postSalesDocument(data(), lineWithoutAccount); }, kUnbalancedMessage},
        {"unknown subject", [&] { return postSelfInvoice(data(), selfInvoice, "47", "IVAA"); },
         QStringLiteral("Codice Soggetto sbagliato o assente!")},
        {"no such document", [&] { return postSalesDocument(data(), 999999); }, QStringLiteral("Documento non trovato!")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const PostingOutcome outcome = c.post();
        EXPECT_FALSE(outcome.posted);
        EXPECT_EQ(outcome.reason, c.reason);
        // No journal, registration, VAT row or lock survives any case, not even the self invoice
        // refused part-way.
        EXPECT_EQ(count("GIORNALE"), 0);
        EXPECT_EQ(count("REGISTROIVA"), 0);
        EXPECT_EQ(count("ELEMENTIREGISTROIVA"), 0);
        EXPECT_EQ(count("LOCKGIORNALE"), 0);
    }
    // Nothing was shown: the caller reports the reason once.
    EXPECT_TRUE(prompter.empty());
}

TEST_F(PostingTest, IntraCommunityPurchaseIsCopiedRowByRow)
{
    // Customer 51 gets a sub-account and a VAT number for the registration's subject.
    exec("INSERT INTO CLIENTI (CODICECLIENTE, CODICENUMERICO, IDCLIENTE, RAGIONE, PIVA, SOTTOCONTO) "
         "VALUES ('CARTA', '01', 51, 'CARTA SPA', 'DE123', 'CartaSp007')");
    makeEntry(EntryMode::VatRegister);
    vat().newRegistration(true);
    registration().setValue(QStringLiteral("DATAREG"), QDate(2026, 3, 5));
    registration().setValue(QStringLiteral("DATADOC"), QDate(2026, 3, 2));
    registration().setValue(QStringLiteral("TIPOREGISTRO"), QStringLiteral("A"));
    registration().setValue(QStringLiteral("CODICESOGGETTO"), QStringLiteral("CartaSp007"));
    registration().setValue(QStringLiteral("TIPOMOVIMENTO"), QStringLiteral("FAT.P.INTRACEE"));
    registration().setValue(QStringLiteral("NUMPROTOCOLLO"), 12);
    registration().setValue(QStringLiteral("NUMERODOC"), 345);
    vat().subjectLookup();
    ASSERT_TRUE(vatRow("22", "1000"));
    ASSERT_TRUE(vat().editVatRow());
    vatRows().setValue(QStringLiteral("NUMEROCONTO"), QStringLiteral("30"));
    vatRows().setValue(QStringLiteral("NUMEROSOTTOCONTO"), QStringLiteral("01"));
    // A 20 % deductibility and the account 30/01 are set on the first VAT row and must be carried
    // over to the copy.
    vatRows().setValue(QStringLiteral("PERCINDEDUCIBILITA"), money("20"));
    ASSERT_TRUE(vat().saveVatRow());
    ASSERT_TRUE(vatRow("P40", "200"));
    // On failure the refusal reason is printed.
    ASSERT_TRUE(entry->saveRegistration(true)) << entry->lastRefusal().toStdString();

    const QString columns = QStringLiteral(
        "RIGA || ' ' || CODICEIVA || ' ' || ASSOGGETTAMENTO || ' ' || IMPONIBILE || ' ' || ALIQUOTA || ' ' || IMPORTO || ' "
        "' || IMPORTOINDETRAIBILE || ' ' || PERCINDETRAIBILE || ' ' || COALESCE(NUMEROCONTO || '/' || NUMEROSOTTOCONTO, "
        "'-') || ' ' || COALESCE(PERCINDEDUCIBILITA, 0)");
    const auto rowsOf = [&](const char *book) {
        return committed(QStringLiteral("SELECT LIST(%1, ', ') FROM (SELECT * FROM ELEMENTIREGISTROIVA WHERE "
                                        "TIPOREGISTRO = '%2' ORDER BY RIGA)")
                             .arg(columns, QLatin1String(book)))
            .toString();
    };
    // The sales-side copy matches the purchase rows column by column.
    EXPECT_EQ(rowsOf("V"), rowsOf("A"));
    // On P40, VAT is 22 % of 200, i.e. 44, split 40 % non-deductible: 17.60, leaving 26.40.
    EXPECT_EQ(rowsOf("V"), "0 22 IVA ORDINARIA 22% 1000.0000 22.00 220.0000 0.0000 0.00 30/01 20.00, "
                           "1 P40 IVA 22% INDETRAIBILE 40% 200.0000 22.00 26.4000 17.6000 40.00 - 0.00");
    // The sales registration repeats the purchase's dates, numbers, movement type and subject.
    EXPECT_EQ(committed("SELECT LIST(DATAREG || ' ' || DATADOC || ' ' || NUMERODOC || ' ' || NUMPROTOCOLLO || ' ' || "
                        "TIPOMOVIMENTO || ' ' || CODICESOGGETTO || ' ' || NOMINATIVO) FROM REGISTROIVA WHERE "
                        "TIPOREGISTRO = 'V'")
                  .toString(),
              "2026-03-05 2026-03-02 345 12 FAT.P.INTRACEE CartaSp007 CARTA SPA");
}
