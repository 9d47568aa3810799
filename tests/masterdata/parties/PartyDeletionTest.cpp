// A party that documents, job cards, fee lines or ledger rows refer to is not
// deleted; one nothing refers to goes with its own detail rows.
#include "PartiesFixture.h"

#include "masterdata/parties/ClientiController.h"
#include "masterdata/parties/FornitoriController.h"
#include "masterdata/parties/PartyDeletion.h"
#include "masterdata/parties/PersonRegisterController.h"

using namespace versatio;
using namespace versatio::masterdata;

namespace {

// Seeds one party of each kind with its detail rows. jobCard adds job cards that can tie a card to
// a person.
class PartyDeletionTest : public test::PartiesTest {
protected:
    void SetUp() override
    {
        PartiesTest::SetUp();
        // Customer 1001 has sub-account ROSSISP001, a contact and a price-list row. Deleting it
        // must remove all of them.
        exec("INSERT INTO CLIENTI (CODICECLIENTE, CODICENUMERICO, IDCLIENTE, RAGIONE, SOTTOCONTO) "
             "VALUES ('ROS', '01', 1001, 'ROSSI SPA', 'ROSSISP001')");
        exec("INSERT INTO SOTTOCONTI (NUMEROSOTTOCONTO, NUMEROCONTO, DESCRIZIONE) VALUES ('ROSSISP001', '01', 'ROSSI')");
        exec("INSERT INTO REFERENTI (IDREFERENTE, IDCLIENTE, NOMINATIVO) VALUES (1, 1001, 'ANNA')");
        exec("INSERT INTO LISTINOCLIENTI (CODICECLIENTE, CODICENUMERICO, IDCLIENTE, LINGUASOURCE, LINGUATARGET, "
             "ELEMENTO, NOMELISTINO) VALUES ('ROS', '01', 1001, 'INGLESE', 'ITALIANO', 'PAROLA', 'STANDARD')");
        // Translator 5 has sub-account BIANCHI005 under account 14, one language pair and one
        // sector. Designer 3 has no detail rows. Supplier 9 is known to the VAT register by
        // CODICEFPD CARTASR009.
        exec("INSERT INTO TRADUTTORI (IDTRADUTTORE, COGNOME, CODICETPD) VALUES (5, 'BIANCHI', 'BIANCHI005')");
        exec("INSERT INTO SOTTOCONTI (NUMEROSOTTOCONTO, NUMEROCONTO) VALUES ('BIANCHI005', '14')");
        exec("INSERT INTO LINGUETRADUTTORI VALUES (5, 'INGLESE', 'ITALIANO')");
        exec("INSERT INTO TRADUTTORISETTORI VALUES (5, 'LEGALE')");
        exec("INSERT INTO GRAFICI (IDGRAFICO, COGNOME) VALUES (3, 'NERI')");
        exec("INSERT INTO FORNITORI (IDFORNITORE, RAGIONE, MAILLIST, CODICEFPD) VALUES (9, 'CARTA SRL', 'N', 'CARTASR009')");
    }
    // Adds a job card for customer 1001 with PROGRESSIVO and IDSCHEDA both equal to id. If
    // elementParty names a column, one element row sets that column to partyId, which ties the
    // card to that party.
    void jobCard(int id, const char *elementParty = nullptr, int partyId = 0)
    {
        exec(QStringLiteral("INSERT INTO SCHEDE (CODICECLIENTE, CODICENUMERICO, IDCLIENTE, TIPOOPERAZIONE, PROGRESSIVO, "
                            "DATAINIZIO, IDSCHEDA) VALUES ('ROS', '01', 1001, 1, %1, '2026-01-10', %1)")
                 .arg(id));
        if (elementParty)
            exec(QStringLiteral("INSERT INTO ELEMENTISCHEDA (CODICECLIENTE, CODICENUMERICO, IDCLIENTE, TIPOOPERAZIONE, "
                                "PROGRESSIVO, DATAINIZIO, NUMEROELEMENTO, IDSCHEDA, %1) "
                                "VALUES ('ROS', '01', 1001, 1, %2, '2026-01-10', 1, %2, %3)")
                     .arg(QLatin1String(elementParty))
                     .arg(id)
                     .arg(partyId));
    }
};

TEST_F(PartyDeletionTest, RefusalNamesWhatHoldsTheParty)
{
    // Each reference gives a count with its singular and plural forms. The refusal joins the items
    // with commas and an "e" before the last one.
    const std::vector<PartyReference> refs{{8, "preventivo", "preventivi"}, {8, "scheda", "schede"},
                                           {7, "fattura", "fatture"}};
    EXPECT_EQ(deletionRefusal(PartyType::Customer, refs),
              QStringLiteral("Il cliente ha 8 preventivi, 8 schede e 7 fatture: non può essere eliminato"));
    // A count of one takes the singular form, and a single item needs no joining word.
    EXPECT_EQ(deletionRefusal(PartyType::Supplier, {{1, "scadenza", "scadenze"}}),
              QStringLiteral("Il fornitore ha 1 scadenza: non può essere eliminato"));
    // With no references the refusal is empty, which means the party may be deleted.
    EXPECT_TRUE(deletionRefusal(PartyType::Designer, {}).isEmpty());
}

TEST_F(PartyDeletionTest, ACustomerWithDocumentsStaysAndOneWithoutGoesWithItsOwnRows)
{
    exec("INSERT INTO PREVENTIVI (IDPREVENTIVO, IDCLIENTE) VALUES (1, 1001)");
    exec("INSERT INTO PREVENTIVI (IDPREVENTIVO, IDCLIENTE) VALUES (2, 1001)");
    jobCard(1);
    // TIPO 'I' is counted as a fattura and 'N' as a nota di credito, as the expected message
    // shows.
    exec("INSERT INTO FATTURE (IDFATTURA, IDCLIENTE, TIPO) VALUES (1, 1001, 'I')");
    exec("INSERT INTO FATTURE (IDFATTURA, IDCLIENTE, TIPO) VALUES (2, 1001, 'N')");
    // The journal row refers to the customer only through its sub-account ROSSISP001.
    exec("INSERT INTO GIORNALE (IDGIORNALE, NUMEROREGISTRAZIONE, DATAREGISTRAZIONE, RIGA, CONTO, SOTTOCONTO) "
         "VALUES (1, 1, '2026-01-10', 1, '01', 'ROSSISP001')");
    ClientiController c(data(), prompter);
    c.setView(&view);
    c.open();
    ASSERT_TRUE(c.clienti().locate(QStringLiteral("IDCLIENTE"), db::Value(std::int64_t{1001})));
    // The refusal comes before any question: exactly one message is logged, and the customer
    // stays.
    EXPECT_FALSE(c.remove());   // refused before any question
    ASSERT_EQ(prompter.log().size(), 1u);
    EXPECT_EQ(prompter.last().text, QStringLiteral("Il cliente ha 2 preventivi, 1 scheda, 1 fattura, 1 nota di credito "
                                                   "e 1 riga di giornale: non può essere eliminato"));
    EXPECT_EQ(prompter.last().caption, QStringLiteral("Eliminazione cliente"));
    EXPECT_EQ(committed("CLIENTI", "IDCLIENTE = 1001"), 1);

    // With every reference removed, and a yes queued for the question, deletion goes through.
    exec("DELETE FROM GIORNALE");
    exec("DELETE FROM FATTURE");
    exec("DELETE FROM SCHEDE");
    exec("DELETE FROM PREVENTIVI");
    prompter.answerYes();
    ASSERT_TRUE(c.remove());
    // The customer's contacts, price-list rows and sub-account go with it.
    EXPECT_EQ(committed("CLIENTI", "IDCLIENTE = 1001"), 0);
    EXPECT_EQ(committed("REFERENTI", "IDCLIENTE = 1001"), 0);
    EXPECT_EQ(committed("LISTINOCLIENTI", "IDCLIENTE = 1001"), 0);
    EXPECT_EQ(committed("SOTTOCONTI", "NUMEROSOTTOCONTO = 'ROSSISP001'"), 0);
}

TEST_F(PartyDeletionTest, PeopleAndSuppliersAreHeldByJobCardsFeesPayablesAndTheBooks)
{
    // The card's element row names translator 5. The fee names designer 3 and the payable names
    // supplier 9. The VAT row refers to the supplier by its code.
    jobCard(1, "IDTRADUTTORE", 5);
    exec("INSERT INTO COMPENSI (IDCOMPENSO, IDGRAFICO) VALUES (1, 3)");
    exec("INSERT INTO SCADENZE (IDSCADENZA, IDFORNITORE) VALUES (1, 9)");
    exec("INSERT INTO REGISTROIVA (IDMOVIVA, TIPOREGISTRO, CODICESOGGETTO) VALUES (1, 'A', 'CARTASR009')");

    PersonRegisterController translators(PersonRegisterController::Kind::Translators, data(), prompter);
    // The register holds only BIANCHI, so the current row is the translator to remove, with no
    // locate needed.
    translators.open();
    EXPECT_FALSE(translators.remove());
    EXPECT_EQ(prompter.last().text, QStringLiteral("Il traduttore ha 1 scheda: non può essere eliminato"));

    PersonRegisterController designers(PersonRegisterController::Kind::Designers, data(), prompter);
    designers.open();
    EXPECT_FALSE(designers.remove());
    EXPECT_EQ(prompter.last().text, QStringLiteral("Il grafico ha 1 documento di compenso: non può essere eliminato"));

    FornitoriController suppliers(data(), prompter);
    suppliers.open();
    ASSERT_TRUE(suppliers.fornitori().locate(QStringLiteral("IDFORNITORE"), db::Value(std::int64_t{9})));
    EXPECT_FALSE(suppliers.remove());
    EXPECT_EQ(prompter.last().text,
              QStringLiteral("Il fornitore ha 1 scadenza e 1 registrazione IVA: non può essere eliminato"));
    // None of the three refused parties was deleted.
    EXPECT_EQ(committed("TRADUTTORI") + committed("GRAFICI") + committed("FORNITORI", "IDFORNITORE = 9"), 3);

    exec("DELETE FROM SCHEDE");
    prompter.answerYes();
    // Once SCHEDE is emptied, the translator is removed with its pairs, sectors and sub-account
    // under account 14.
    ASSERT_TRUE(translators.remove());
    EXPECT_EQ(committed("TRADUTTORI"), 0);
    EXPECT_EQ(committed("LINGUETRADUTTORI") + committed("TRADUTTORISETTORI"), 0);
    EXPECT_EQ(committed("SOTTOCONTI", "NUMEROSOTTOCONTO = 'BIANCHI005'"), 0);
}

} // namespace
