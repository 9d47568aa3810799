/*
 * Tests PersonRegisterController for translators and designers on a fresh database, driven through
 * a scripted prompter and a RecordingView. TranslatorsTest opens a translators controller. Its
 * fill step seeds languages, three translators, their pairs and a sector link, the sector table,
 * and one rate. The tests cover search criteria built by translatorSearch, keys and sub-accounts
 * on save, refusals, cancel versus save of detail rows, checks against the language and sector
 * tables, closing, and printing. DesignersTest builds its own designers controller to check the
 * key rule and that no sub-account is written.
 */
#include "PartiesFixture.h"

#include "masterdata/parties/PersonRegisterController.h"
#include "masterdata/parties/PartyPrints.h"
#include "masterdata/parties/SubAccountRule.h"

using namespace versatio;
using namespace versatio::masterdata;
using Kind = PersonRegisterController::Kind;

namespace {

class TranslatorsTest : public test::PartiesTest {
protected:
    void SetUp() override
    {
        PartiesTest::SetUp();
        // Opened on an empty register. Tests that need rows call fill and then search again.
        controller = std::make_unique<PersonRegisterController>(Kind::Translators, data(), prompter);
        controller->setView(&view);
        controller->open();
    }
    void TearDown() override
    {
        // The controller is dropped before the base teardown runs.
        controller.reset();
        PartiesTest::TearDown();
    }
    void fill()
    {
        // Languages are stored in upper case. A later test relies on lower-case input not
        // matching.
        for (const char *l : {"ENGLISH", "ITALIAN", "FRENCH"})
            exec(QStringLiteral("INSERT INTO LINGUE (LINGUA) VALUES ('%1')").arg(QLatin1String(l)));
        // BIANCHI's SETTORE column says LEGALE but it has no TRADUTTORISETTORI row. VERDI has only
        // the link row. This lets the sector search show which source it reads.
        exec("INSERT INTO TRADUTTORI (IDTRADUTTORE, COGNOME, NOME, ATTIVO, CITTA, SETTORE) "
             "VALUES (1, 'BIANCHI', 'A', 'SI', 'MILANO', 'LEGALE')");
        exec("INSERT INTO TRADUTTORI (IDTRADUTTORE, COGNOME, NOME, ATTIVO, CITTA) "
             "VALUES (2, 'O''NEIL', 'B', 'NO', 'ROMA')");
        exec("INSERT INTO TRADUTTORI (IDTRADUTTORE, COGNOME, NOME, ATTIVO) VALUES (3, 'VERDI', 'C', 'SI')");
        // BIANCHI has two pairs from ENGLISH. VERDI has one from ITALIAN.
        exec("INSERT INTO LINGUETRADUTTORI VALUES (1, 'ENGLISH', 'ITALIAN')");
        exec("INSERT INTO LINGUETRADUTTORI VALUES (1, 'ENGLISH', 'FRENCH')");
        exec("INSERT INTO LINGUETRADUTTORI VALUES (3, 'ITALIAN', 'ENGLISH')");
        exec("INSERT INTO TRADUTTORISETTORI VALUES (3, 'LEGALE')");
        for (const char *sector : {"LEGALE", "MEDICO"})
            exec(QStringLiteral("INSERT INTO SETTORI (SETTORE) VALUES ('%1')").arg(QLatin1String(sector)));
        // Rate T1 has type T and a price of 0.08 per PAROLA. addRate and the print read them.
        exec("INSERT INTO TARIFFE (TARIFFA, ELEMENTO, TIPO, PREZZO) VALUES ('T1', 'PAROLA', 'T', 0.08)");
        data().dataset(QStringLiteral("Tariffe")).refresh(); // as the rates window leaves it
    }
    // Runs the search, then reads COGNOME from every fetched row.
    QStringList surnames(const TranslatorCriteria &c)
    {
        controller->search(translatorSearch(c));
        return column(controller->persons(), QStringLiteral("COGNOME"));
    }
    void typeNew(const QString &surname)
    {
        // The names are set only if newPerson succeeded.
        ASSERT_TRUE(controller->newPerson());
        controller->persons().setValue(QStringLiteral("COGNOME"), surname);
        controller->persons().setValue(QStringLiteral("NOME"), QStringLiteral("Anna"));
    }
    std::unique_ptr<PersonRegisterController> controller;
};

TEST_F(TranslatorsTest, SearchesByPairSectorStateAndApostrophe)
{
    fill();
    TranslatorCriteria source;
    source.fullList = false;
    source.source = QStringLiteral("ENGLISH");
    // Source ENGLISH matches both of BIANCHI's pairs, so the same translator appears twice.
    EXPECT_EQ(surnames(source), (QStringList{"BIANCHI", "BIANCHI"})); // once per pair

    TranslatorCriteria pair = source;
    pair.target = QStringLiteral("ITALIAN");
    // Adding target ITALIAN leaves only the ENGLISH to ITALIAN pair.
    EXPECT_EQ(surnames(pair), QStringList{"BIANCHI"});

    TranslatorCriteria sector;
    sector.fullList = false;
    sector.sector = QStringLiteral("LEGALE"); // the sectors table, not TRADUTTORI.SETTORE
    EXPECT_EQ(surnames(sector), QStringList{"VERDI"});

    TranslatorCriteria sectorAndPair = sector;
    sectorAndPair.source = QStringLiteral("ITALIAN");
    // VERDI's pair starts from ITALIAN, so adding a source keeps it.
    EXPECT_EQ(surnames(sectorAndPair), QStringList{"VERDI"});

    TranslatorCriteria inactive;
    inactive.fullList = false;
    inactive.active = false; // ticked without a choice: the inactive ones
    EXPECT_EQ(surnames(inactive), QStringList{"O'NEIL"});
    inactive.active = true;
    // active true keeps the translators marked SI: BIANCHI and VERDI.
    EXPECT_EQ(surnames(inactive), (QStringList{"BIANCHI", "VERDI"}));

    TranslatorCriteria name;
    name.fullList = false;
    name.surname = QStringLiteral("O'N");
    EXPECT_EQ(surnames(name), QStringList{"O'NEIL"});

    TranslatorCriteria city;
    city.fullList = false;
    // ILA sits inside MILANO, so the city is matched anywhere in the text. The counter then shows
    // row 1 of 1.
    city.city = QStringLiteral("ILA");
    EXPECT_EQ(surnames(city), QStringList{"BIANCHI"});
    EXPECT_EQ(controller->counterText(), QStringLiteral("Record: 1 / 1"));

    // Empty criteria list all three translators, by surname, with the first one current.
    EXPECT_EQ(surnames(TranslatorCriteria{}), (QStringList{"BIANCHI", "O'NEIL", "VERDI"}));
    EXPECT_EQ(controller->counterText(), QStringLiteral("Record: 1 / 3"));
}

TEST_F(TranslatorsTest, FirstTranslatorGetsKeyOneAndOneSubAccountAnEditNone)
{
    // The first translator gets key 1. Its code turns the apostrophe into a hyphen and adds the
    // key as 001. The sub-account goes under account 14, with surname and first name as its
    // description.
    typeNew(QStringLiteral("D'Amico"));
    ASSERT_TRUE(controller->save());
    EXPECT_EQ(controller->persons().value(QStringLiteral("IDTRADUTTORE")).toInt(), 1);
    EXPECT_EQ(committed("TRADUTTORI", QStringLiteral("IDTRADUTTORE = 1 AND CODICETPD = 'D-Amico001'")), 1);
    EXPECT_EQ(committed("SOTTOCONTI", QStringLiteral("NUMEROCONTO = '14' AND NUMEROSOTTOCONTO = 'D-Amico001' "
                                                     "AND DESCRIZIONE = 'D''Amico Anna'")),
              1);
    // Editing the first name adds no sub-account.
    const int before = committed("SOTTOCONTI");
    ASSERT_TRUE(controller->modify());
    controller->persons().setValue(QStringLiteral("NOME"), QStringLiteral("Bice"));
    ASSERT_TRUE(controller->save());
    EXPECT_EQ(committed("SOTTOCONTI"), before);

    typeNew(QStringLiteral("Rossi"));
    ASSERT_TRUE(controller->save());
    // The next save takes key 2, and no LOCK1 row is left.
    EXPECT_EQ(controller->persons().value(QStringLiteral("IDTRADUTTORE")).toInt(), 2);
    EXPECT_EQ(committed("LOCK1"), 0);
}

TEST_F(TranslatorsTest, MissingSurnameAndPairsOfANewTranslatorAreRefused)
{
    ASSERT_TRUE(controller->newPerson());
    // Saving with no surname is refused.
    EXPECT_FALSE(controller->save());
    EXPECT_EQ(prompter.last().text, QStringLiteral("Manca il nome del traduttore"));
    EXPECT_EQ(prompter.last().caption, QStringLiteral("Manca un valore"));
    // Pairs cannot be added to an unsaved translator. The pairs dataset stays empty.
    EXPECT_FALSE(controller->addPair());
    EXPECT_EQ(prompter.last().text, QStringLiteral("Salvare e poi modificare il traduttore prima di inserire le lingue!"));
    EXPECT_EQ(prompter.last().caption, QStringLiteral("Eliminazione"));
    EXPECT_EQ(prompter.last().icon, ui::MessageIcon::Information);
    EXPECT_TRUE(controller->pairs().isEmpty());
    controller->cancel();
}

TEST_F(TranslatorsTest, CancelDropsPairsSectorsAndRateLinksAddedDuringTheEdit)
{
    fill();
    controller->search(translatorSearch({}));
    // O'NEIL, key 2, starts with no pairs, sectors or rates.
    ASSERT_TRUE(controller->persons().locate(QStringLiteral("IDTRADUTTORE"), 2));
    // Stands in for the rate dialog: it checks that rates of type T are asked for, and picks T1.
    controller->setRateChooser([](const QString &type) -> std::optional<QString> {
        EXPECT_EQ(type, QStringLiteral("T"));
        return QStringLiteral("T1");
    });
    ASSERT_TRUE(controller->modify());
    ASSERT_TRUE(controller->addPair());
    controller->pairs().setValue(QStringLiteral("LINGUAS"), QStringLiteral("FRENCH"));
    controller->pairs().setValue(QStringLiteral("LINGUAT"), QStringLiteral("ITALIAN"));
    ASSERT_TRUE(controller->addSector()); // posts the pair
    controller->sectors().setValue(QStringLiteral("SETTORE"), QStringLiteral("MEDICO"));
    ASSERT_TRUE(controller->addRate());
    // The new link takes ELEMENTO from rate T1.
    EXPECT_EQ(controller->rates().value(QStringLiteral("ELEMENTO")).toString(), QStringLiteral("PAROLA"));
    // Cancel drops the pair, sector and rate link added since modify. Nothing is committed, and
    // the pair and rate datasets are empty.
    controller->cancel();
    EXPECT_EQ(committed("LINGUETRADUTTORI", QStringLiteral("IDTRADUTTORE = 2")), 0);
    EXPECT_EQ(committed("TRADUTTORISETTORI", QStringLiteral("IDTRADUTTORE = 2")), 0);
    EXPECT_EQ(committed("TARIFFETRADUTTORI", QStringLiteral("IDTRADUTTORE = 2")), 0);
    EXPECT_TRUE(controller->pairs().isEmpty());
    EXPECT_TRUE(controller->rates().isEmpty());

    // The same edits kept by "Salva".
    ASSERT_TRUE(controller->modify());
    ASSERT_TRUE(controller->addPair());
    controller->pairs().setValue(QStringLiteral("LINGUAS"), QStringLiteral("FRENCH"));
    controller->pairs().setValue(QStringLiteral("LINGUAT"), QStringLiteral("ITALIAN"));
    ASSERT_TRUE(controller->addSector());
    controller->sectors().setValue(QStringLiteral("SETTORE"), QStringLiteral("MEDICO"));
    ASSERT_TRUE(controller->addRate());
    // The same three additions made again are committed by save.
    ASSERT_TRUE(controller->save());
    EXPECT_EQ(committed("LINGUETRADUTTORI", QStringLiteral("IDTRADUTTORE = 2")), 1);
    EXPECT_EQ(committed("TRADUTTORISETTORI", QStringLiteral("IDTRADUTTORE = 2 AND SETTORE = 'MEDICO'")), 1);
    EXPECT_EQ(committed("TARIFFETRADUTTORI", QStringLiteral("IDTRADUTTORE = 2 AND TARIFFA = 'T1'")), 1);

    // Removing a link asks first, and the removal is also dropped by "Annulla".
    ASSERT_TRUE(controller->modify());
    prompter.answerYes();
    // The removal asks first. The cancel after it brings back the committed link.
    EXPECT_TRUE(controller->deleteRate());
    EXPECT_EQ(prompter.questions().back().text, QStringLiteral("ELIMINARE L'ASSOCIAZIONE ALLA TARIFFA?"));
    controller->cancel();
    EXPECT_EQ(committed("TARIFFETRADUTTORI", QStringLiteral("IDTRADUTTORE = 2")), 1);
}

TEST_F(TranslatorsTest, PairsAndSectorsMustBeRowsOfTheirTables)
{
    fill();
    controller->search(translatorSearch({}));
    ASSERT_TRUE(controller->persons().locate(QStringLiteral("IDTRADUTTORE"), 2));
    ASSERT_TRUE(controller->modify());
    // The first two cases fail on letter case and on a name missing from LINGUE. The third case is
    // a lower-case sector.
    const struct {
        const char *source, *target, *sector, *refusal;
    } cases[] = {
        {"english", "ITALIAN", nullptr,
         "La lingua «english» non è nell'anagrafica delle lingue: sceglierla dall'elenco."},
        {"ENGLISH", "ITALIANO", nullptr,
         "La lingua «ITALIANO» non è nell'anagrafica delle lingue: sceglierla dall'elenco."},
        {nullptr, nullptr, "medico", "Il settore «medico» non è nell'anagrafica dei settori: sceglierlo dall'elenco."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.refusal);
        if (c.source) {
            ASSERT_TRUE(controller->addPair());
            controller->pairs().setValue(QStringLiteral("LINGUAS"), QString::fromUtf8(c.source));
            controller->pairs().setValue(QStringLiteral("LINGUAT"), QString::fromUtf8(c.target));
        } else {
            ASSERT_TRUE(controller->addSector());
            controller->sectors().setValue(QStringLiteral("SETTORE"), QString::fromUtf8(c.sector));
        }
        // Each refusal shows as the save-failed status and keeps the translator in editing.
        EXPECT_FALSE(controller->save());
        EXPECT_EQ(view.status, QStringLiteral("Salvataggio non riuscito: ") + QString::fromUtf8(c.refusal));
        EXPECT_TRUE(controller->persons().isEditing());   // nothing typed is lost
        (c.source ? controller->pairs() : controller->sectors()).cancel();
    }
    ASSERT_TRUE(controller->addPair());
    controller->pairs().setValue(QStringLiteral("LINGUAS"), QStringLiteral("ENGLISH"));
    controller->pairs().setValue(QStringLiteral("LINGUAT"), QStringLiteral("FRENCH"));
    // A pair of two known languages saves.
    EXPECT_TRUE(controller->save());
    EXPECT_EQ(committed("LINGUETRADUTTORI", QStringLiteral("IDTRADUTTORE = 2")), 1);
}

TEST_F(TranslatorsTest, ClosingResetsTheListAndRefusesWhileEditing)
{
    fill();
    TranslatorCriteria name;
    name.fullList = false;
    name.surname = QStringLiteral("VER");
    controller->search(translatorSearch(name));
    ASSERT_TRUE(controller->modify());
    // Closing is refused while the translator is being edited.
    EXPECT_FALSE(controller->canClose());
    EXPECT_EQ(prompter.last().caption, QStringLiteral("ATTENZIONE"));
    controller->cancel();
    // Once closing is allowed, the list is back to all three translators, not the VER search
    // result.
    EXPECT_TRUE(controller->canClose());
    EXPECT_EQ(column(controller->persons(), QStringLiteral("COGNOME")).size(), 3);
}

TEST_F(TranslatorsTest, PrintListsEachTranslatorWithPairsAndRates)
{
    fill();
    // Only BIANCHI is linked to rate T1.
    exec("INSERT INTO TARIFFETRADUTTORI (IDTRADUTTORE, TARIFFA) VALUES (1, 'T1')");
    controller->search(translatorSearch({}));
    const auto rows = controller->printRows();
    ASSERT_EQ(rows.size(), 3u);
    // The printed name is surname then first name. BIANCHI's two pairs and one rate are carried
    // over.
    EXPECT_EQ(rows[0].name, QStringLiteral("BIANCHI A"));
    EXPECT_EQ(rows[0].pairs.size(), 2u);
    ASSERT_EQ(rows[0].rates.size(), 1u);
    // The 0.08 price compares equal to Money::fromParts(0, 800).
    EXPECT_EQ(rows[0].rates[0].price, Money::fromParts(0, 800));
    EXPECT_EQ(rows[1].name, QStringLiteral("O'NEIL B"));
    const auto doc = controller->listReport().run();
    ASSERT_FALSE(doc.pages.empty());
    EXPECT_FALSE(doc.pages[0].textsContaining(QStringLiteral("O'NEIL B")).empty());
    // The report prints the price with a decimal comma, and comes with a table.
    EXPECT_FALSE(doc.pages[0].textsContaining(QStringLiteral("0,08")).empty());
    EXPECT_TRUE(doc.table.has_value());
}

// No shared setup: its test builds the designers controller after its own insert.
class DesignersTest : public test::PartiesTest {};

TEST_F(DesignersTest, KeyIsMaximumPlusOneAndNoSubAccount)
{
    // The existing designer's key 41 sets the maximum used for the next key.
    exec("INSERT INTO GRAFICI (IDGRAFICO, COGNOME, SOFTWARE) VALUES (41, 'NERI', 'INDESIGN CS6')");
    PersonRegisterController c(Kind::Designers, data(), prompter);
    c.setView(&view);
    c.open();
    const int accounts = committed("SOTTOCONTI");
    ASSERT_TRUE(c.newPerson());
    // An empty save is refused with the designer wording.
    EXPECT_FALSE(c.save());
    EXPECT_EQ(prompter.last().text, QStringLiteral("Manca il nome del grafico"));
    c.persons().setValue(QStringLiteral("COGNOME"), QStringLiteral("GIALLI"));
    ASSERT_TRUE(c.save());
    // The new designer gets 41 plus 1, and no sub-account is added.
    EXPECT_EQ(committed("GRAFICI", QStringLiteral("IDGRAFICO = 42 AND COGNOME = 'GIALLI'")), 1);
    EXPECT_EQ(committed("SOTTOCONTI"), accounts);

    DesignerCriteria software;
    software.fullList = false;
    // DESIGN sits inside INDESIGN CS6, so the software is matched anywhere in the text. GIALLI has
    // no software and is left out.
    software.software = QStringLiteral("DESIGN");
    c.search(designerSearch(software));
    EXPECT_EQ(column(c.persons(), QStringLiteral("COGNOME")), QStringList{"NERI"});
}

} // namespace
