/*
 * Checks what saving documents through the controller writes to the journal (GIORNALE) and the VAT
 * register (REGISTROIVA). SetUp adds the two customers' sub-accounts to the chart. journalRows
 * folds every journal row into one comparable string. The tests save a document, read the books,
 * then reopen it with changeAndSaveAgain and check that old entries are replaced rather than
 * added. They also cover credit notes numbered apart from invoices, self-invoices posted on both
 * registers, and a failed posting that still keeps the document.
 */
#include "DocumentFixture.h"

#include "invoicing/documents/DocumentKind.h"

using namespace versatio;
using namespace versatio::test;
using Kind = ScriptedPrompter::Kind;

namespace {

// Documents saved through their windows' controller, and what the books hold
// afterwards. The customers' sub-accounts are in the chart, as saving a
// customer puts them there.
class DocumentPostingTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        // One sub-account row under account '01' for each SOTTOCONTO code the fixture gave
        // customers 42 and 43.
        for (const char *code : {"ROS0000042", "BIA0000043"})
            exec(QStringLiteral("INSERT INTO SOTTOCONTI (NUMEROSOTTOCONTO, NUMEROCONTO, DESCRIZIONE, BILANCIO, "
                                "PERCINDEDUCIBILITA) VALUES ('%1', '01', 'CLIENTE', 'S', 0)")
                     .arg(QLatin1String(code)));
    }
    QString journalRows()
    {
        // Rows are ordered by registration then row, and a NULL side reads '-'. For example, a
        // debit of 110 on ROSSI reads '01/ROS0000042 110.0000 -'.
        return scalar("SELECT LIST(CONTO || '/' || SOTTOCONTO || ' ' || COALESCE(CAST(DARE AS VARCHAR(20)), '-') || ' ' "
                      "|| COALESCE(CAST(AVERE AS VARCHAR(20)), '-'), ', ') FROM (SELECT * FROM GIORNALE ORDER BY "
                      "NUMEROREGISTRAZIONE, RIGA)")
            .toString();
    }
    std::int64_t entries()
    {
        // Counts registrations, not rows: the three rows of one save count as 1.
        return scalar("SELECT COUNT(DISTINCT NUMEROREGISTRAZIONE) FROM GIORNALE").toInt();
    }
    // The id that the last save left in the header.
    int savedId() { return static_cast<int>(field("IDFATTURA").toInt()); }
    // Opens the saved document again, changes its date and its line's price, saves it with its number.
    bool changeAndSaveAgain(int id, QDate date, const char *price, const QString &number)
    {
        // Returns false if the document can't be opened. The line steps use EXPECT, so a refused
        // modify still lets the save run and be checked.
        if (!controller->openExisting(id))
            return false;
        header().setValue("DATAFAT", date);
        EXPECT_TRUE(controller->modifyLine());
        lines().setValue("PREZZO", money(price));
        EXPECT_TRUE(controller->saveLine());
        // The same number is answered again, so the document keeps its number.
        prompter.answerNumber(number);
        return controller->save();
    }
};

} // namespace

TEST_F(DocumentPostingTest, EverySaveOfAnInvoiceOrCreditNoteReplacesItsEntries)
{
    struct Case {
        const char *name;
        invoicing::DocumentKind kind;
        const char *first;
        const char *second;
        const char *registration;
    };
    // Invoice 100 at ROSSI's 10 % puts 110 on the customer and 100 and 10 on the other side; the
    // credit note swaps debit and credit. The resave at 200 doubles every amount. registration
    // holds the journal's NUMEROCAUSALE as its first word, then the register's movement type, date
    // and taxable amount.
    const Case cases[] = {
        {"invoice", invoicing::invoiceKind(), "01/ROS0000042 110.0000 -, 23/37 - 100.0000, 47/IVAV - 10.0000",
         "01/ROS0000042 220.0000 -, 23/37 - 200.0000, 47/IVAV - 20.0000", "100 FATTURA 2026-02-11 200.0000"},
        {"credit note", invoicing::creditNoteKind(), "01/ROS0000042 - 110.0000, 23/37 100.0000 -, 47/IVAV 10.0000 -",
         "01/ROS0000042 - 220.0000, 23/37 200.0000 -, 47/IVAV 20.0000 -", "012 NOTA CREDITO 2026-02-11 -200.0000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The books are emptied for each case, so each kind is checked on its own.
        exec("DELETE FROM GIORNALE");
        exec("DELETE FROM REGISTROIVA");
        useKind(c.kind);
        ASSERT_TRUE(saveInvoice(42, "100", QStringLiteral("5"), QDate(2026, 2, 10)));
        const int id = savedId();
        EXPECT_EQ(journalRows(), QString::fromLatin1(c.first));
        // Any message shown is printed, to help explain a failed posting.
        EXPECT_TRUE(prompter.messages().empty()) << prompter.last().text.toStdString();

        // Another date and amount: the entries of the old date go, the new ones come.
        ASSERT_TRUE(changeAndSaveAgain(id, QDate(2026, 2, 11), "200", QStringLiteral("5")));
        EXPECT_EQ(journalRows(), QString::fromLatin1(c.second));
        // One registration after two saves: the first was removed, not kept beside the new one.
        EXPECT_EQ(entries(), 1);
        // Only the new date remains. section(' ', 0, 0) takes registration's first word, e.g.
        // "100".
        EXPECT_EQ(scalar("SELECT LIST(DISTINCT NUMEROCAUSALE || ' ' || DATAREGISTRAZIONE) FROM GIORNALE").toString(),
                  QStringLiteral("%1 2026-02-11").arg(QString::fromLatin1(c.registration).section(' ', 0, 0)));
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM REGISTROIVA").toInt(), 1);
        // section(' ', 1) takes everything after the first word, e.g. "FATTURA 2026-02-11
        // 200.0000", and compares it with the register row joined to its element.
        EXPECT_EQ(scalar("SELECT R.TIPOMOVIMENTO || ' ' || R.DATAREG || ' ' || E.IMPONIBILE FROM REGISTROIVA R JOIN "
                         "ELEMENTIREGISTROIVA E ON E.IDMOVIVA = R.IDMOVIVA AND E.TIPOREGISTRO = R.TIPOREGISTRO")
                      .toString(),
                  QString::fromLatin1(c.registration).section(' ', 1));
        EXPECT_TRUE(prompter.messages().empty()) << prompter.last().text.toStdString();
        // Empties the prompter's history before the next case.
        prompter.clear();
    }
}

TEST_F(DocumentPostingTest, CreditNotesAreNumberedApartFromInvoices)
{
    // Invoices 1 and 2, to customers 42 and 43, dated the same day as the credit note below.
    ASSERT_TRUE(saveInvoice(42, "100", QStringLiteral("1"), QDate(2026, 3, 1)));
    ASSERT_TRUE(saveInvoice(43, "50", QStringLiteral("2"), QDate(2026, 3, 1)));
    useKind(invoicing::creditNoteKind());
    // Cleared so the log holds only the credit note's prompts.
    prompter.clear();
    ASSERT_TRUE(saveInvoice(43, "30", QStringLiteral("1"), QDate(2026, 3, 1)));
    // The first credit note of the year is proposed 1 whatever the invoices' numbers.
    EXPECT_EQ(prompter.log().front().kind, Kind::Number);
    // The proposed number is the prompt's caption: 1, even though invoices 1 and 2 already exist.
    EXPECT_EQ(prompter.log().front().caption, "1");
    const int note = savedId();
    // Saved again: the invoice of the same number and date keeps its entry.
    ASSERT_TRUE(changeAndSaveAgain(note, QDate(2026, 3, 1), "40", QStringLiteral("1")));
    // Each distinct (NUMEROCAUSALE, CODICEOPERAZIONE) pair appears once: '012 1' for the note,
    // '100 1' and '100 2' for the invoices.
    EXPECT_EQ(scalar("SELECT LIST(NUMEROCAUSALE || ' ' || CODICEOPERAZIONE, ', ') FROM (SELECT DISTINCT NUMEROCAUSALE, "
                     "CODICEOPERAZIONE FROM GIORNALE ORDER BY 1, 2)")
                  .toString(),
              "012 1, 100 1, 100 2");
    EXPECT_EQ(scalar("SELECT LIST(TIPOMOVIMENTO || ' ' || NUMPROTOCOLLO, ', ') FROM (SELECT * FROM REGISTROIVA ORDER BY "
                     "TIPOMOVIMENTO, NUMPROTOCOLLO)")
                  .toString(),
              "FATTURA 1, FATTURA 2, NOTA CREDITO 1");
    // Three registrations: two invoices and one credit note, none duplicated by the resave.
    EXPECT_EQ(entries(), 3);
}

TEST_F(DocumentPostingTest, SelfInvoiceIsTheAgencysOwnDocumentAndPostedAtEachSave)
{
    // The agency's address and tax codes are set before the lists are reopened, so a new
    // self-invoice can take them.
    exec("UPDATE PRIVATO SET INDIRIZZO = 'VIA DEI TRADUTTORI 12', CITTA = 'BOLOGNA', PROV = 'BO', CAP = '40121', "
         "PIVA = '04123450371', CF = 'AGENZIACF'");
    data().reopenSharedLists();
    useKind(invoicing::selfInvoiceKind());
    controller->openNew();
    EXPECT_EQ(title, " INSERIMENTO NUOVO FATTURA");
    // A new self-invoice starts as TIPO 'U' for customer 77, with sub-account VRK0000000 and VAT
    // code 20AF at 22; none of these come from the fixture's inserts.
    EXPECT_EQ(field("TIPO").toString(), "U");
    EXPECT_EQ(field("IDCLIENTE").toInt(), 77);
    EXPECT_EQ(field("NUMEROSOTTOCONTO").toString(), "VRK0000000");
    EXPECT_EQ(field("CODICEIVA").toString(), "20AF");
    EXPECT_EQ(field("ALIQUOTAIVA").toMoney(), money("22"));
    header().setValue("DATAFAT", QDate(2026, 5, 20));
    typeLine("A", "Servizio estero", "100", "1");
    prompter.answerNumber(QStringLiteral("1"));
    ASSERT_TRUE(controller->save());
    const int id = savedId();
    // The stored document carries the agency's name and address from PRIVATO. NOME and CF read '-'
    // because they are NULL, even though PRIVATO now has a CF.
    EXPECT_EQ(scalar(QStringLiteral("SELECT RAGIONE || '|' || INDIRIZZO || '|' || CITTA || '|' || PROVINCIA || '|' || CAP "
                                    "|| '|' || PIVA || '|' || COALESCE(NOME, '-') || '|' || COALESCE(CF, '-') FROM "
                                    "FATTURE WHERE IDFATTURA = %1")
                         .arg(id))
                  .toString(),
              scalar("SELECT RAGIONE FROM PRIVATO").toString()
                  + "|VIA DEI TRADUTTORI 12|BOLOGNA|BO|40121|04123450371|-|-");
    // 100 at 22 % is 22 VAT and 122 in all. VRK0000000 takes debits of 122 and 22 and a credit of
    // 122, and 47/IVAVAF a credit of 22.
    const QString posted = "01/VRK0000000 122.0000 -, 01/VRK0000000 22.0000 -, 01/VRK0000000 - 122.0000, "
                           "47/IVAVAF - 22.0000";
    EXPECT_EQ(journalRows(), posted);
    EXPECT_TRUE(prompter.messages().empty()) << prompter.last().text.toStdString();

    // Reopening retitles the window with the number and date. The resave must yield the same rows,
    // not a second set.
    ASSERT_TRUE(controller->openExisting(id));
    EXPECT_EQ(title, " MODIFICA AUTOFATTURA N. 1 DEL 20/05/2026");
    prompter.answerNumber(QStringLiteral("1"));
    ASSERT_TRUE(controller->save());
    EXPECT_EQ(journalRows(), posted);
    // One VAT movement id, registered once on each register type, A and V.
    EXPECT_EQ(scalar("SELECT LIST(TIPOREGISTRO || ' ' || REGISTRO, ', ') FROM (SELECT * FROM REGISTROIVA ORDER BY "
                     "TIPOREGISTRO)")
                  .toString(),
              "A AUTOFATTURE, V AUTOFATTURE");
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT IDMOVIVA) FROM REGISTROIVA").toInt(), 1);
}

TEST_F(DocumentPostingTest, AFailedPostingKeepsTheDocumentAndTellsTheUserWhy)
{
    // An installation without the agency as customer 77: the self-invoice keeps
    // the customer shown, and its sales-side registration finds no subject.
    exec("DELETE FROM CLIENTI WHERE IDCLIENTE = 77");
    data().reopenSharedLists();
    // Read before the controller opens: the new header is expected to keep this customer id.
    const std::int64_t shown = data().dataset(QStringLiteral("Clienti")).value(QStringLiteral("IDCLIENTE")).toInt();
    useKind(invoicing::selfInvoiceKind());
    controller->openNew();
    EXPECT_EQ(field("IDCLIENTE").toInt(), shown);
    EXPECT_EQ(field("CODICEIVA").toString(), "20AF");
    header().setValue("DATAFAT", QDate(2026, 5, 20));
    typeLine("A", "Servizio estero", "100", "1");
    prompter.answerNumber(QStringLiteral("1"));
    // save still returns true: the document is stored even though its posting fails.
    ASSERT_TRUE(controller->save());

    EXPECT_EQ(scalar("SELECT COUNT(*) FROM FATTURE WHERE TIPO = 'U' AND NUMERO = 1").toInt(), 1);
    // Nothing reaches the journal or the VAT register, so no part of the posting is left behind.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GIORNALE").toInt(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM REGISTROIVA").toInt(), 0);
    const auto shownMessages = prompter.messages();
    // Exactly one warning, captioned for a failed registration, which gives both the cause and the
    // advice to save again.
    ASSERT_EQ(shownMessages.size(), 1u);
    EXPECT_EQ(shownMessages.front().caption, "Registrazione contabile non riuscita");
    EXPECT_EQ(shownMessages.front().icon, ui::MessageIcon::Warning);
    EXPECT_TRUE(shownMessages.front().text.contains("Codice Soggetto sbagliato o assente!"));
    EXPECT_TRUE(shownMessages.front().text.contains("salvare di nuovo il documento"));
    // The print question and the closing follow as after any save.
    EXPECT_TRUE(printedId.has_value());
    EXPECT_EQ(closed, 1);
}
