/*
 * Tests the price lists. It covers the current list name, the default-list and customer-list
 * datasets that follow it, copying the default list into one customer's list, the rate picker and
 * its window, the rate choosers, and the default-list window. SetUp adds a second list, ZETA, and
 * customers 500 and 501. It then re-reads the shared lists and installs the price-list rules, so
 * every test starts with two list names and two customers. The helpers write rows straight into
 * LISTINODEFAULT and LISTINOCLIENTI with SQL, and the tests then check either the datasets or the
 * committed rows.
 */
#include "CodesFixture.h"

#include "db/Dataset.h"
#include "masterdata/codes/PriceListChooser.h"
#include "masterdata/codes/PriceLists.h"
#include "masterdata/codes/PricePicker.h"
#include "masterdata/codes/RateChoice.h"
#include "masterdata/codes/TGetListinoForm.h"
#include "masterdata/codes/TListinoDefaultForm.h"
#include "masterdata/codes/TRateChoosers.h"
#include "ui/DatasetModel.h"

#include <QComboBox>
#include <QTableView>
#include <QTest>

using namespace versatio;
using namespace versatio::masterdata;
using db::Dataset;

namespace {

class PriceListsTest : public test::CodesTest {
protected:
    // The base SetUp runs first so exec has a database. The lists are re-read after the inserts,
    // so they include ZETA and both customers. Only then are the rules installed on them.
    void SetUp() override
    {
        CodesTest::SetUp();
        // Together with STANDARD this gives two names, which the tests need: the list chooser is
        // shown, and rows of another list must be left alone.
        exec("INSERT INTO LISTINI (NOMELISTINO) VALUES ('ZETA')");
        for (int id : {500, 501})
            exec(QStringLiteral("INSERT INTO CLIENTI (CODICECLIENTE, CODICENUMERICO, IDCLIENTE, RAGIONE) "
                                "VALUES ('C%1', '01', %1, 'CLIENTE %1')").arg(id));
        data().reopenSharedLists();
        installPriceListRules(data());
    }

    // Values are pasted into the SQL text. Text values are quoted, while rate is written unquoted
    // as a numeric literal such as "0.1".
    void addDefault(const QString &list, const QString &s, const QString &t, const QString &e, const QString &rate)
    {
        exec(QStringLiteral("INSERT INTO LISTINODEFAULT (LINGUASOURCE, LINGUATARGET, ELEMENTO, TARIFFA, NOMELISTINO) "
                            "VALUES ('%1', '%2', '%3', %4, '%5')").arg(s, t, e, rate, list));
    }
    // Every row is an INGLESE→ITALIANO pair. minimum is pasted as-is, so the default "NULL" leaves
    // COMPETENZAMINIMA null. arg(id) fills every %1, then %2..%5 take e, rate, minimum and list.
    // For example, addOwn(500, "STANDARD", "PAROLA", "0.1") gives 'C500', 500, 'PAROLA', 0.1,
    // NULL, 'STANDARD'.
    void addOwn(int id, const QString &list, const QString &e, const QString &rate, const QString &minimum = "NULL")
    {
        exec(QStringLiteral("INSERT INTO LISTINOCLIENTI (CODICECLIENTE, CODICENUMERICO, IDCLIENTE, LINGUASOURCE, "
                            "LINGUATARGET, ELEMENTO, TARIFFA, COMPETENZAMINIMA, NOMELISTINO) VALUES ('C%1', '01', %1, "
                            "'INGLESE', 'ITALIANO', '%2', %3, %4, '%5')").arg(id).arg(e, rate, minimum, list));
    }
    // Builds the same keys addOwn and SetUp use: code "C<id>", numeric code "01" and the id
    // itself.
    static PriceListCustomer customer(int id) { return {QStringLiteral("C%1").arg(id), QStringLiteral("01"), id}; }
};

TEST_F(PriceListsTest, CurrentListIsTheFirstNameAndTheDefaultListFollowsIt)
{
    addDefault("STANDARD", "INGLESE", "ITALIANO", "PAROLA", "0.1");
    addDefault("ZETA", "TEDESCO", "ITALIANO", "CARTELLA", "20");
    addDefault("ZETA", "FRANCESE", "ITALIANO", "CARTELLA", "18");
    data().reopenSharedLists();
    Dataset &def = data().dataset("ListinoDefault");
    // With no choice made, the current list is the first name, STANDARD. The default list then
    // shows only STANDARD's single row.
    EXPECT_EQ(currentPriceList(data()), "STANDARD");
    EXPECT_EQ(priceListNames(data()), QStringList({"STANDARD", "ZETA"}));
    EXPECT_EQ(def.rowCount(), 1);

    // Switching to ZETA re-filters the same dataset to ZETA's two rows, with FRANCESE before
    // TEDESCO.
    ASSERT_TRUE(setCurrentPriceList(data(), "ZETA"));
    def.fetchAll();
    ASSERT_EQ(def.rowCount(), 2);
    EXPECT_EQ(def.value(0, "LINGUASOURCE").toString(), "FRANCESE");

    // A new row belongs to the current list, with zero rates and no minimum fee.
    def.append();
    EXPECT_EQ(def.value("NOMELISTINO").toString(), "ZETA");
    for (const char *f : {"TARIFFA", "TARIFFA100", "TARIFFA7599", "TARIFFALESS75", "RIPETIZIONI"})
        EXPECT_EQ(def.value(f).toMoney(), Money()) << f;
    EXPECT_TRUE(def.value("COMPETENZAMINIMA").isNull());
    // Without its languages and element the row is refused by the dataset.
    EXPECT_THROW(def.post(), db::RequiredFieldError);
    def.setValue("LINGUASOURCE", "SPAGNOLO");
    def.setValue("LINGUATARGET", "ITALIANO");
    def.setValue("ELEMENTO", "CARTELLA");
    def.post();
    EXPECT_EQ(committed("LISTINODEFAULT", "NOMELISTINO = 'ZETA' AND LINGUASOURCE = 'SPAGNOLO' AND TARIFFA = 0"), 1);
}

// The customer list shows only the rows of the current customer in Clienti for the current list.
// Customer 500 has a STANDARD and a ZETA row, and customer 501 has one STANDARD row.
TEST_F(PriceListsTest, CustomersListFollowsTheCustomerAndTheCurrentList)
{
    addOwn(500, "STANDARD", "PAROLA", "0.1");
    addOwn(500, "ZETA", "CARTELLA", "20");
    addOwn(501, "STANDARD", "RIGA", "1");
    Dataset &clienti = data().dataset("Clienti");
    Dataset &own = data().dataset("ListinoClienti");
    ASSERT_TRUE(clienti.locate("IDCLIENTE", 500));
    own.open();
    ASSERT_EQ(own.rowCount(), 1);
    EXPECT_EQ(own.value("ELEMENTO").toString(), "PAROLA");
    // Changing the list and then the customer re-filters the already open dataset each time,
    // always leaving one row.
    ASSERT_TRUE(setCurrentPriceList(data(), "ZETA"));
    ASSERT_EQ(own.rowCount(), 1);
    EXPECT_EQ(own.value("ELEMENTO").toString(), "CARTELLA");
    ASSERT_TRUE(setCurrentPriceList(data(), "STANDARD"));
    ASSERT_TRUE(clienti.locate("IDCLIENTE", 501));
    ASSERT_EQ(own.rowCount(), 1);
    EXPECT_EQ(own.value("ELEMENTO").toString(), "RIGA");

    // A new row: the customer's keys, the current list, zero rates.
    own.append();
    EXPECT_EQ(own.value("CODICECLIENTE").toString(), "C501");
    EXPECT_EQ(own.value("CODICENUMERICO").toString(), "01");
    EXPECT_EQ(own.value("IDCLIENTE").toInt(), 501);
    EXPECT_EQ(own.value("NOMELISTINO").toString(), "STANDARD");
    EXPECT_EQ(own.value("TARIFFA100").toMoney(), Money());
    own.setValue("LINGUASOURCE", "INGLESE");
    own.setValue("LINGUATARGET", "TEDESCO");
    own.setValue("ELEMENTO", "PAROLA");
    own.post();
    EXPECT_EQ(committed("LISTINOCLIENTI", "IDCLIENTE = 501 AND LINGUATARGET = 'TEDESCO'"), 1);
}

TEST_F(PriceListsTest, ImportReplacesOnlyTheCustomersRowsOfTheCurrentList)
{
    addDefault("STANDARD", "INGLESE", "ITALIANO", "PAROLA", "0.12");
    addDefault("STANDARD", "INGLESE", "TEDESCO", "PAROLA", "0.15");
    // Only the TEDESCO default row gets a minimum fee and a TARIFFA100 value, so the check below
    // can show that every column is copied.
    exec("UPDATE LISTINODEFAULT SET COMPETENZAMINIMA = 30, TARIFFA100 = 0.03 WHERE LINGUATARGET = 'TEDESCO'");
    addDefault("ZETA", "INGLESE", "ITALIANO", "PAROLA", "9");
    addOwn(500, "STANDARD", "VECCHIO", "1");         // replaced
    addOwn(500, "ZETA", "ALTRO LISTINO", "2");       // another list: kept
    addOwn(501, "STANDARD", "ALTRO CLIENTE", "3");   // another customer: kept

    test::ScriptedPrompter p;
    // Importing for 500 deletes its STANDARD rows and copies both STANDARD default rows. Its ZETA
    // row and customer 501's rows stay, which gives the counts 2, 0, 1 and 1.
    ASSERT_TRUE(ImportDefaultPriceList(data(), p, customer(500)));
    EXPECT_TRUE(p.empty());
    EXPECT_EQ(committed("LISTINOCLIENTI", "IDCLIENTE = 500 AND NOMELISTINO = 'STANDARD'"), 2);
    EXPECT_EQ(committed("LISTINOCLIENTI", "IDCLIENTE = 500 AND ELEMENTO = 'VECCHIO'"), 0);
    EXPECT_EQ(committed("LISTINOCLIENTI", "IDCLIENTE = 500 AND NOMELISTINO = 'ZETA'"), 1);
    EXPECT_EQ(committed("LISTINOCLIENTI", "IDCLIENTE = 501"), 1);
    // Every column of the default row is copied, with the customer's keys.
    EXPECT_EQ(committed("LISTINOCLIENTI", "IDCLIENTE = 500 AND CODICECLIENTE = 'C500' AND CODICENUMERICO = '01' "
                                          "AND LINGUATARGET = 'TEDESCO' AND TARIFFA = 0.15 AND TARIFFA100 = 0.03 "
                                          "AND COMPETENZAMINIMA = 30 AND ELEMENTO = 'PAROLA'"),
              1);

    // The customer's copy keeps its own values when the default list changes.
    exec("UPDATE LISTINOCLIENTI SET TARIFFA = 0.2 WHERE IDCLIENTE = 500 AND LINGUATARGET = 'ITALIANO' "
         "AND NOMELISTINO = 'STANDARD'");
    // Changing the default rate after the import leaves the customer's copy at 0.2, so the copied
    // rows do not follow the default list.
    exec("UPDATE LISTINODEFAULT SET TARIFFA = 0.5 WHERE LINGUATARGET = 'ITALIANO'");
    EXPECT_EQ(committed("LISTINOCLIENTI", "IDCLIENTE = 500 AND LINGUATARGET = 'ITALIANO' AND TARIFFA = 0.2 "
                                          "AND NOMELISTINO = 'STANDARD'"),
              1);
}

TEST_F(PriceListsTest, ImportOfAnEmptyDefaultListLeavesNoRowsOfThatList)
{
    addOwn(500, "STANDARD", "VECCHIO", "1");
    test::ScriptedPrompter p;
    // With no STANDARD default rows, the import still succeeds. It only deletes, leaving 500 with
    // no rows.
    ASSERT_TRUE(ImportDefaultPriceList(data(), p, customer(500)));
    EXPECT_EQ(committed("LISTINOCLIENTI", "IDCLIENTE = 500"), 0);
}

TEST_F(PriceListsTest, ImportFailureSaysErroreAndKeepsWhatWasCommitted)
{
    addDefault("STANDARD", "INGLESE", "ITALIANO", "AAA", "1");
    addDefault("STANDARD", "INGLESE", "ITALIANO", "BBB", "2");
    addDefault("STANDARD", "INGLESE", "ITALIANO", "ZZZ", "3");
    addOwn(500, "STANDARD", "VECCHIO", "1");
    // The third copy is refused by the database.
    exec("CREATE TRIGGER LISTINO_ROTTO FOR LISTINOCLIENTI BEFORE INSERT AS "
         "BEGIN IF (NEW.ELEMENTO = 'ZZZ') THEN NEW.TARIFFA = 1 / 0; END");

    test::ScriptedPrompter p;
    // The import fails with a single "ERRORE!" message. The delete and the AAA and BBB copies were
    // already committed, and ZZZ never arrives. ClientiTR is left with nothing uncommitted.
    EXPECT_FALSE(ImportDefaultPriceList(data(), p, customer(500)));
    ASSERT_EQ(p.messages().size(), 1u);
    EXPECT_EQ(p.last().text, "ERRORE!");
    EXPECT_EQ(committed("LISTINOCLIENTI", "IDCLIENTE = 500 AND ELEMENTO IN ('AAA', 'BBB')"), 2);
    EXPECT_EQ(committed("LISTINOCLIENTI", "IDCLIENTE = 500 AND ELEMENTO IN ('ZZZ', 'VECCHIO')"), 0);
    EXPECT_FALSE(data().transaction("ClientiTR").holdsUncommittedWork());

    // When the very first copy fails, the delete is rolled back with it.
    exec("DELETE FROM LISTINODEFAULT WHERE ELEMENTO <> 'ZZZ'");
    addOwn(501, "STANDARD", "VECCHIO", "1");
    EXPECT_FALSE(ImportDefaultPriceList(data(), p, customer(501)));
    EXPECT_EQ(committed("LISTINOCLIENTI", "IDCLIENTE = 501 AND ELEMENTO = 'VECCHIO'"), 1);
}

TEST_F(PriceListsTest, PickerReturnsTheClickedRateAndIgnoresTextColumns)
{
    addOwn(500, "STANDARD", "PAROLA", "0.12", "45.5");
    addOwn(500, "STANDARD", "CARTELLA", "22");
    addOwn(500, "ZETA", "PAROLA", "9");
    addOwn(501, "STANDARD", "PAROLA", "7");
    // The picker shows customer 500's rows of the current list. ZETA's row and customer 501's row
    // are not shown, which leaves 2 rows.
    PricePicker picker(data(), 500);
    ASSERT_EQ(picker.rows().rowCount(), 2);
    // A click on a text column picks nothing. With no earlier pick, pick() stays empty.
    EXPECT_FALSE(picker.pickCell(1, "ELEMENTO"));
    EXPECT_FALSE(picker.pick());

    // Row 1 is the PAROLA row. Its minimum fee of 45.5 comes back with the field name, its
    // caption, the element and the language pair.
    ASSERT_TRUE(picker.pickCell(1, "COMPETENZAMINIMA"));
    const PricePick first = *picker.pick();
    EXPECT_EQ(first.field, "COMPETENZAMINIMA");
    EXPECT_EQ(first.title, "Comp. Minima");
    EXPECT_EQ(first.value, *Money::tryParse("45,5"));
    EXPECT_EQ(first.elemento, "PAROLA");
    EXPECT_EQ(first.linguaSource, "INGLESE");
    EXPECT_EQ(first.linguaTarget, "ITALIANO");

    // A later click on a text column leaves the last pick.
    EXPECT_FALSE(picker.pickCell(0, "LINGUASOURCE"));
    EXPECT_EQ(picker.pick()->field, "COMPETENZAMINIMA");
    // Row 0 is CARTELLA. addOwn never sets RIPETIZIONI, so the picked value equals an empty Money
    // and the caption is "Repetition".
    ASSERT_TRUE(picker.pickCell(0, "RIPETIZIONI"));
    EXPECT_EQ(picker.pick()->title, "Repetition");
    EXPECT_EQ(picker.pick()->value, Money());
    EXPECT_EQ(picker.pick()->elemento, "CARTELLA");

    // Another current list: the same customer's rows of that list.
    ASSERT_TRUE(setCurrentPriceList(data(), "ZETA"));
    // The picker does not follow the list on its own. After reload it shows 500's single ZETA row,
    // with rate 9.
    picker.reload();
    ASSERT_EQ(picker.rows().rowCount(), 1);
    EXPECT_EQ(picker.rows().value(0, "TARIFFA").toMoney(), *Money::tryParse("9"));
}

TEST_F(PriceListsTest, PickerWindowPicksByClickOnRateCellsOnly)
{
    addOwn(500, "STANDARD", "PAROLA", "0.12", "45");
    TGetListinoForm form(data(), 500);
    form.show();
    // The list choice is visible because SetUp left two list names.
    EXPECT_TRUE(form.listChooser()->isVisible()); // two lists exist: the choice is shown
    QTableView *list = form.list();
    // Finds the cell by field name and clicks its centre in the view's viewport, as a user would.
    const auto click = [&](const QString &field) {
        const QModelIndex cell = form.model()->index(0, form.model()->columnOf(field));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(cell).center());
    };
    click("ELEMENTO");
    EXPECT_FALSE(form.pick());
    // Clicking TARIFFA picks the full rate, titled "Tariffa Piena". Clicking ELEMENTO above left
    // no pick.
    click("TARIFFA");
    ASSERT_TRUE(form.pick());
    EXPECT_EQ(form.pick()->title, "Tariffa Piena");
    EXPECT_EQ(form.model()->headerData(8, Qt::Horizontal).toString(), "Comp. Minima");
    if (qEnvironmentVariableIsSet("VERSATIO_SCREENSHOTS"))
        form.grab().save(qEnvironmentVariable("VERSATIO_SCREENSHOTS") + "/TGetListinoForm.png");
}

TEST_F(PriceListsTest, RateChoosersShowOnlyTheirRates)
{
    exec("INSERT INTO TARIFFE (TARIFFA, ELEMENTO, TIPO, PREZZO) VALUES ('TRAD EN', 'PAROLA', 'T', 0.08)");
    exec("INSERT INTO TARIFFE (TARIFFA, ELEMENTO, TIPO, PREZZO) VALUES ('IMPAGINAZIONE', 'PAGINA', 'G', 5)");
    exec("INSERT INTO TARIFFE (TARIFFA, ELEMENTO, TIPO, PREZZO) VALUES ('CLIENTE', 'PAROLA', 'C', 0.2)");
    exec("INSERT INTO TARIFFE (TARIFFA, ELEMENTO, TIPO, PREZZO) VALUES ('TRAD DE', 'CARTELLA', 'T', 12)");
    exec("INSERT INTO TRADUTTORI (IDTRADUTTORE, COGNOME) VALUES (1, 'ROSSI')");
    exec("INSERT INTO TARIFFETRADUTTORI (IDTRADUTTORE, TARIFFA) VALUES (1, 'TRAD DE')");
    exec("INSERT INTO GRAFICI (IDGRAFICO, COGNOME) VALUES (1, 'BIANCHI')");
    exec("INSERT INTO TARIFFEGRAFICI (IDGRAFICO, TARIFFA) VALUES (1, 'IMPAGINAZIONE')");

    // The type "T" chooser lists only translator rates, TRAD DE and then TRAD EN. The 'G' and 'C'
    // rates are left out.
    TListaTariffeForm chooser(data(), "T");
    Dataset &list = data().dataset("TariffeList");
    list.fetchAll();
    ASSERT_EQ(list.rowCount(), 2);
    EXPECT_EQ(list.value(0, "TARIFFA").toString(), "TRAD DE");
    // chosen() reads the list's current row, so moving to row 1 chooses TRAD EN at 0,08.
    list.moveTo(1);
    EXPECT_EQ(chooser.chosen()->tariffa, "TRAD EN");
    EXPECT_EQ(chooser.chosen()->prezzo, *Money::tryParse("0,08"));
    EXPECT_EQ(chooser.windowTitle(), "Aggiungi Tariffa");

    // Type plus id selects the rates linked to one party. Translator 1 has only TRAD DE, designer
    // 1 has only IMPAGINAZIONE, and designer 2 has none.
    TTariffeSoggettiForm translator(data(), "T", 1);
    ASSERT_EQ(translator.rates().rowCount(), 1);
    EXPECT_EQ(translator.chosen()->elemento, "CARTELLA");
    EXPECT_EQ(translator.chosen()->prezzo, *Money::tryParse("12"));
    TTariffeSoggettiForm designer(data(), "G", 1);
    ASSERT_EQ(designer.rates().rowCount(), 1);
    EXPECT_EQ(designer.chosen()->tariffa, "IMPAGINAZIONE");
    EXPECT_EQ(TTariffeSoggettiForm(data(), "G", 2).rates().rowCount(), 0);
    // A type other than those used above makes openPartyRates throw std::invalid_argument.
    EXPECT_THROW(openPartyRates(data(), "X", 1), std::invalid_argument);
}

TEST_F(PriceListsTest, DefaultListWindowDeletesWithItsQuestionAndFollowsTheChosenList)
{
    addDefault("STANDARD", "INGLESE", "ITALIANO", "PAROLA", "0.1");
    addDefault("ZETA", "TEDESCO", "ITALIANO", "CARTELLA", "20");
    test::ScriptedPrompter p;
    TListinoDefaultForm form(data(), p);
    EXPECT_EQ(form.windowTitle(), "Listino di Default Clienti");
    Dataset &def = form.controller().dataset();
    // The window opens on the current list, STANDARD, with its single row. Its rate of 0.1 is
    // shown as "0,10".
    ASSERT_EQ(def.rowCount(), 1);
    EXPECT_EQ(form.model()->data(form.model()->index(0, 3)).toString(), "0,10");

    if (qEnvironmentVariableIsSet("VERSATIO_SCREENSHOTS")) {
        form.show();
        form.grab().save(qEnvironmentVariable("VERSATIO_SCREENSHOTS") + "/TListinoDefaultForm.png");
    }
    // Choosing ZETA in the combo re-filters the same dataset to ZETA's TEDESCO row.
    form.listChooser()->combo()->setCurrentText("ZETA");
    ASSERT_EQ(def.rowCount(), 1);
    EXPECT_EQ(def.value("LINGUASOURCE").toString(), "TEDESCO");

    // With a "yes" scripted, the delete action asks its question and removes the ZETA row.
    // STANDARD's row is the one that stays committed.
    p.answerYes();
    form.deleteAction()->trigger();
    EXPECT_EQ(p.last().text, "ELIMINARE LA VOCE DI LISTINO SELEZIONATA?");
    EXPECT_EQ(p.last().caption, "Eliminazione voce listino");
    EXPECT_EQ(committed("LISTINODEFAULT"), 1);
}

} // namespace
