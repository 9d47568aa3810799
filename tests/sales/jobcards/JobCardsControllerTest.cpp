/*
 * Drives JobCardsController end to end against the fixture database. It covers new card defaults,
 * copying customer data, numbering per customer and year, and a failed save that releases its
 * lock. It also covers element numbering, pricing and cost rows feeding the card totals, cancel
 * and delete, search criteria, creating a card from a quote, list export, and the invoice and
 * quote columns of the list. Answers are queued on the scripted prompter before the call that
 * asks, and its log is checked afterwards. scalar reads committed state through a separate
 * transaction.
 */
#include "JobCardFixture.h"

#include "db/Locks.h"
#include "sales/jobcards/JobCardData.h"

#include <QFileInfo>
#include <QTemporaryDir>

using namespace versatio;
using namespace versatio::test;
using sales::CostKind;

TEST_F(JobCardTest, NewCardDefaultsCustomerCopyAndNumbering)
{
    controller->newCard();
    EXPECT_EQ(cards().value("STATO").toString(), "APERTO");
    EXPECT_EQ(cards().value("FATTURATO").toString(), "NO");
    EXPECT_EQ(cards().value("OMAGGIO").toString(), "NO");
    EXPECT_EQ(cards().value("COMPENSIGENERATI").toString(), "NO");
    EXPECT_EQ(cards().value("TIPOOPERAZIONE").toInt(), 1);
    EXPECT_EQ(cards().value("DATAINIZIO").toDate(), QDate::currentDate());
    // IDSCHEDA is assigned as soon as the card is created, before any save.
    EXPECT_FALSE(cards().value("IDSCHEDA").isNull());

    // Without a customer the save is refused and nothing is numbered.
    EXPECT_FALSE(controller->save());
    EXPECT_EQ(prompter.last().text, "Assegnare il cliente!");
    EXPECT_EQ(prompter.last().caption, "Manca un valore");

    // Setting the customer id copies that customer's codes, name, administrative contact and
    // e-mail, the e-mail going into REFERENTE.
    cards().setValue("IDCLIENTE", 42);
    EXPECT_EQ(cards().value("CODICECLIENTE").toString(), "ROSSI");
    EXPECT_EQ(cards().value("CODICENUMERICO").toString(), "05");
    EXPECT_EQ(cards().value("REFERENTE").toString(), "info@rossi.it");
    EXPECT_EQ(cards().value("RAGIONECLIENTE").toString(), "ROSSI SPA");
    EXPECT_EQ(cards().value("REFERENTEAMMINISTRATIVO").toString(), "ANNA");
    cards().setValue("DATAINIZIO", QDate(2024, 3, 1));
    ASSERT_TRUE(controller->save());
    // The first card of customer 42 in 2024 gets progressive 1, hence the order number ending in
    // "_1_0001".
    EXPECT_EQ(cards().value("PROGRESSIVO").toInt(), 1);
    EXPECT_EQ(cards().value("NUMEROORDINE").toString(), "CL00004205_1_0001");

    // Same customer and year: 2; another customer: 1; next year: 1 again.
    ASSERT_TRUE(saveNewCard(42, QDate(2024, 11, 30)));
    EXPECT_EQ(cards().value("NUMEROORDINE").toString(), "CL00004205_1_0002");
    ASSERT_TRUE(saveNewCard(43, QDate(2024, 5, 2)));
    EXPECT_EQ(cards().value("NUMEROORDINE").toString(), "CL00004301_1_0001");
    // A start date in 2025 restarts customer 42 at 1, so numbering follows the year of DATAINIZIO.
    ASSERT_TRUE(saveNewCard(42, QDate(2025, 1, 2)));
    EXPECT_EQ(cards().value("NUMEROORDINE").toString(), "CL00004205_1_0001");

    // A later save keeps the progressive. Committed: another attachment sees it.
    const auto id = cards().value("IDSCHEDA").toInt();
    // A card already saved must be put into edit mode before it is changed and saved again.
    ASSERT_TRUE(controller->modify());
    cards().setValue("DESCRIZIONE", "MANUALE");
    ASSERT_TRUE(controller->save());
    EXPECT_EQ(scalar(QString("SELECT NUMEROORDINE FROM SCHEDE WHERE IDSCHEDA = %1").arg(id)).toString(),
              "CL00004205_1_0001");
    // Four cards in all: three for customer 42 and one for customer 43.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SCHEDE").toInt(), 4);
}

TEST_F(JobCardTest, FailedSaveShowsTheDatabaseMessageAndKeepsTheCard)
{
    controller->newCard();
    cards().setValue("IDCLIENTE", 42);
    // 600 characters are more than the column holds. The database error is shown word for word in
    // one message.
    cards().setValue("DESCRIZIONE", QString(600, QChar('X'))); // longer than the column
    EXPECT_FALSE(controller->save());
    ASSERT_EQ(prompter.messages().size(), 1u);
    EXPECT_TRUE(prompter.last().text.contains("truncation", Qt::CaseInsensitive)) << prompter.last().text.toStdString();
    // The card stays in insert mode, so the user can correct it and save again.
    EXPECT_TRUE(controller->isInserting());
    // The lock was released: another workstation takes it at once.
    auto other = openSecondConnection();
    { db::AllocationLock lock(*other); }
    cards().setValue("DESCRIZIONE", "BREVE");
    EXPECT_TRUE(controller->save());
    // The failed attempt used up no progressive.
    EXPECT_EQ(cards().value("PROGRESSIVO").toInt(), 1);
}

TEST_F(JobCardTest, ElementsAreNumberedOnlyOnSavedCards)
{
    controller->newCard();
    cards().setValue("IDCLIENTE", 42);
    // An unsaved card refuses elements with an information message.
    EXPECT_FALSE(controller->addElement());
    EXPECT_EQ(prompter.last().text, "Prima di aggiungere dei lavori salvare la scheda appena creata!");
    EXPECT_EQ(prompter.last().caption, "ATTENZIONE");
    EXPECT_EQ(prompter.last().icon, ui::MessageIcon::Information);
    ASSERT_TRUE(controller->save());

    ASSERT_TRUE(controller->addElement());
    ASSERT_TRUE(controller->addElement());
    EXPECT_EQ(elements().rowCount(), 2);
    // The second element gets number 2 and copies the customer code and the card's progressive.
    // Its minimum charge flag starts at "NO".
    EXPECT_EQ(elements().value("NUMEROELEMENTO").toInt(), 2);
    EXPECT_EQ(elements().value("CODICECLIENTE").toString(), "ROSSI");
    EXPECT_EQ(elements().value("PROGRESSIVO").toInt(), 1);
    EXPECT_EQ(elements().value("STATOCOMPETENZAMINIMA").toString(), "NO");

    // Deleting the last element frees its number for the next one.
    prompter.answerYes();
    ASSERT_TRUE(controller->removeElement());
    EXPECT_EQ(prompter.questions().back().text, "ELIMINARE IL LAVORO: 2 ?");
    ASSERT_TRUE(controller->addElement());
    // Number 2 again, not 3.
    EXPECT_EQ(elements().value("NUMEROELEMENTO").toInt(), 2);
}

TEST_F(JobCardTest, PricingCostRowsAndTotals)
{
    ASSERT_TRUE(saveNewCard(42));
    ASSERT_TRUE(controller->addElement());
    controller->setElementAssignment("LINGUASOURCE", "INGLESE");
    controller->setElementAssignment("LINGUATARGET", "ITALIANO");
    // Translator 1 is offered because the English to Italian pair matches his row in
    // LINGUETRADUTTORI. RAGNOM shows surname then name.
    EXPECT_EQ(controller->offeredTranslators().rowCount(), 1);
    EXPECT_EQ(controller->offeredTranslators().value("RAGNOM").toString(), "VERDI LUCA");
    controller->setElementAssignment("IDTRADUTTORE", 1);
    // Written at once (committed with the card).
    EXPECT_EQ(db::Statement(data().transaction("SchedeTR"), "SELECT IDTRADUTTORE FROM ELEMENTISCHEDA").scalar().toInt(), 1);

    // No quantities are typed yet, so the rates give 0 and the minimum of 100 applies, flagged
    // "SI".
    controller->loadCustomerRates({"PAROLA", money("0,10"), money("0,05"), money("0,07"), money("0,08"),
                                   money("0,02"), money("100")});
    EXPECT_EQ(elements().value("TOTALE").toMoney(), money("100")); // nothing typed: the minimum
    EXPECT_EQ(elements().value("STATOCOMPETENZAMINIMA").toString(), "SI");
    elements().edit();
    elements().setValue("QUANTITATARIFFA", money("1000"));
    elements().setValue("QUANTITATARIFFA100", money("500"));
    // 1000 × 0,10 + 500 × 0,05 = 125, above the minimum, so the flag goes back to "NO".
    controller->priceElement();
    EXPECT_EQ(elements().value("TOTALE").toMoney(), money("125"));
    EXPECT_EQ(elements().value("STATOCOMPETENZAMINIMA").toString(), "NO");

    ASSERT_TRUE(controller->addCostRow(CostKind::Translator, {"TRADUZIONE", "PAROLA", money("0,04")}));
    controller->costs(CostKind::Translator).setValue("QUANTITA", money("1500"));
    // The row total is recomputed when the quantity is set: 1500 × 0,04 = 60.
    EXPECT_EQ(controller->costs(CostKind::Translator).value("TOTALE").toMoney(), money("60"));
    ASSERT_TRUE(controller->saveCostRow(CostKind::Translator));
    // Saving the cost row writes its total into the element's translator total.
    EXPECT_EQ(elements().value("TOTALETRADUTTORE").toMoney(), money("60"));
    // A second row with the same rate name is refused with an error, even at a different price.
    EXPECT_FALSE(controller->addCostRow(CostKind::Translator, {"TRADUZIONE", "PAROLA", money("0,05")}));
    EXPECT_EQ(prompter.last().text, "Tariffa già presente!");
    EXPECT_EQ(prompter.last().icon, ui::MessageIcon::Error);
    ASSERT_TRUE(controller->addCostRow(CostKind::Designer, {"IMPAGINAZIONE", "PAGINA", money("5")}));
    controller->costs(CostKind::Designer).setValue("QUANTITA", money("4"));
    ASSERT_TRUE(controller->saveCostRow(CostKind::Designer));
    // 4 pages × 5 = 20.
    EXPECT_EQ(elements().value("TOTALEGRAFICO").toMoney(), money("20"));

    // The card totals with a discount typed in the amount dialog.
    prompter.answerAmount(money("5"));
    // A discount of 5 gives 125 - 5 = 120. Costs are 60 + 20 = 80, revenue 40, and margins 40 /
    // 120 = 33,33 % and 40 / 80 = 50 %. The last check reads the committed value from SCHEDE.
    ASSERT_TRUE(controller->changeAmount("S"));
    EXPECT_EQ(prompter.log().back().kind, ScriptedPrompter::Kind::Amount);
    EXPECT_EQ(cards().value("TOTALE").toMoney(), money("125"));
    EXPECT_EQ(cards().value("TOTALECOSTI").toMoney(), money("80"));
    EXPECT_EQ(cards().value("TOTALEARROTONDATO").toMoney(), money("120"));
    EXPECT_EQ(cards().value("RICAVO").toMoney(), money("40"));
    EXPECT_EQ(cards().value("MARGINERICAVO").toMoney(), money("33,33"));
    EXPECT_EQ(cards().value("MARGINECOSTO").toMoney(), money("50"));
    EXPECT_EQ(scalar("SELECT TOTALEARROTONDATO FROM SCHEDE").toMoney(), money("120"));
    prompter.answerAmount(std::nullopt);
    // A cancelled amount dialog changes nothing and returns false.
    EXPECT_FALSE(controller->changeAmount("A"));

    // Deleting a cost row takes its amount off the element.
    prompter.answerYes();
    // Moves to the translator's only cost row, which is the one removed below.
    controller->costs(CostKind::Translator).first();
    ASSERT_TRUE(controller->removeCostRow(CostKind::Translator));
    EXPECT_EQ(prompter.questions().back().caption, "Eliminazione Tariffa");
    EXPECT_EQ(elements().value("TOTALETRADUTTORE").toMoney(), Money());
}

TEST_F(JobCardTest, CancelRollsBackElementsWrittenDuringTheEdit)
{
    ASSERT_TRUE(saveNewCard(42));
    ASSERT_TRUE(controller->modify());
    // The element is written to the database while the card is still being edited.
    ASSERT_TRUE(controller->addElement());
    EXPECT_EQ(elements().rowCount(), 1);
    // Closing is refused, with a message, while the edit is open.
    EXPECT_FALSE(controller->mayClose());
    EXPECT_EQ(prompter.last().text, "Salvare o annulla le modifiche apportate!");
    // Cancelling rolls back the element written during the edit.
    controller->cancel();
    EXPECT_EQ(elements().rowCount(), 0);
    EXPECT_TRUE(controller->mayClose());
}

TEST_F(JobCardTest, DeleteUnlinksTheQuote)
{
    ASSERT_TRUE(saveNewCard(42));
    const auto id = cards().value("IDSCHEDA").toInt();
    exec(QString("INSERT INTO PREVENTIVI (IDPREVENTIVO, IDCLIENTE, IDSCHEDA) VALUES (9, 42, %1)").arg(id));
    // Answering no keeps the card and returns false. The yes that follows lets the delete go
    // through.
    prompter.answerNo();
    EXPECT_FALSE(controller->removeCard());
    prompter.answerYes();
    ASSERT_TRUE(controller->removeCard());
    EXPECT_EQ(prompter.questions().back().text, "ELIMINARE LA SCHEDA: CL00004205_1_0001 ?");
    EXPECT_EQ(prompter.questions().back().caption, "Eliminazione scheda");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SCHEDE").toInt(), 0);
    // The quote survives the delete and only loses its link to the card.
    EXPECT_TRUE(scalar("SELECT IDSCHEDA FROM PREVENTIVI WHERE IDPREVENTIVO = 9").isNull());
}

TEST_F(JobCardTest, SearchCriteria)
{
    ASSERT_TRUE(saveNewCard(42));
    ASSERT_TRUE(controller->addElement());
    ASSERT_TRUE(controller->addElement());
    controller->setElementAssignment("IDTRADUTTORE", 1);
    ASSERT_TRUE(saveNewCard(43));
    ASSERT_TRUE(controller->addElement());
    elements().edit();
    elements().setValue("COMPENSIGENERATI", "TG");
    elements().post();
    // Committed with retaining, so the search below sees these rows while the transaction stays
    // open.
    cards().transaction().commitRetaining();

    const int year = QDate::currentDate().year();
    sales::JobCardCriteria c;
    c.listaCompleta = false;
    c.year = year;
    // Expects only customer 42's card, which has no fees generated. The card with "TG" on its
    // element is left out.
    c.feeState = "NESSUN COMPENSO";
    ASSERT_TRUE(controller->search(c));
    // Every row is fetched first, so rowCount counts them all.
    cards().fetchAll();
    ASSERT_EQ(cards().rowCount(), 1); // two matching elements, one card
    EXPECT_EQ(cards().value("IDCLIENTE").toInt(), 42);

    c.feeState.reset();
    c.idTraduttore = 1;
    // Only the card of customer 42 has an element assigned to translator 1.
    ASSERT_TRUE(controller->search(c));
    EXPECT_EQ(cards().rowCount(), 1);

    // A typed quote in a text criterion stays a value.
    c.idTraduttore.reset();
    c.stato = "APERTO' OR 'A'='A";
    ASSERT_TRUE(controller->search(c));
    EXPECT_EQ(cards().rowCount(), 0);

    c.stato.reset();
    // An empty interval has no start and is refused with the same message as in the builder.
    c.orderDates = sales::DateInterval{};
    EXPECT_FALSE(controller->search(c));
    EXPECT_EQ(prompter.last().text, "Inserire almeno una data!");
    EXPECT_EQ(prompter.last().caption, "Attenzione");
    // Both cards started today, so a start of today with no end finds both.
    c.orderDates = sales::DateInterval{QDate::currentDate(), {}};
    ASSERT_TRUE(controller->search(c));
    EXPECT_EQ(cards().rowCount(), 2);

    // Cleared criteria on the previous year find nothing, since every card here starts in the
    // current year.
    c = {};
    c.year = year - 1;
    ASSERT_TRUE(controller->search(c));
    EXPECT_EQ(cards().rowCount(), 0);
}

TEST_F(JobCardTest, CardFromQuote)
{
    // English>Italian at the full rate and at 100 %, English>German at the
    // full rate, a single layout of 50.00; the total was cut from 1234.56.
    exec("INSERT INTO PREVENTIVI (IDPREVENTIVO, CODICECLIENTE, CODICENUMERICO, IDCLIENTE, TIPOPREVENTIVO, STATO, "
         "OGGETTO, TIPODOC, SCONTOLAVORI, SCONTOTOTALE, PERCENTUALEURGENZA, TOTALEIMPAGINAZIONE, ARROTONDAMENTO, "
         "TOTALESPEDIZIONE, CODICEPREV) VALUES (5, 'ROSSI', '05', 42, '1', 'APPROVATO', 'MANUALE USO', 'TRADUZIONE', "
         "10, 0, 0, 50, 0.56, 15, 'AB_05_0001')");
    // Rows 1 and 2 share a pair and a rate column, so their quantities add up to 1000. Row 5 only
    // carries the layout total of 50.
    exec("INSERT INTO PREVPROD (RIGA, IDPREVENTIVO, TIPO, DESCTARIFFA, TIPOTARIFFA, TARIFFA, QUANTITA, ELEMENTOTARIFFA) "
         "VALUES (1, 5, 'Traduzione', 'INGLESE>ITALIANO', 'TARIFFA', 0.10, 600, 'PAROLA')");
    exec("INSERT INTO PREVPROD (RIGA, IDPREVENTIVO, TIPO, DESCTARIFFA, TIPOTARIFFA, TARIFFA, QUANTITA, ELEMENTOTARIFFA) "
         "VALUES (2, 5, 'Traduzione', 'INGLESE>ITALIANO', 'TARIFFA', 0.10, 400, 'PAROLA')");
    exec("INSERT INTO PREVPROD (RIGA, IDPREVENTIVO, TIPO, DESCTARIFFA, TIPOTARIFFA, TARIFFA, QUANTITA, ELEMENTOTARIFFA) "
         "VALUES (3, 5, 'Traduzione', 'INGLESE>ITALIANO', 'TARIFFA100', 0.05, 500, 'PAROLA')");
    exec("INSERT INTO PREVPROD (RIGA, IDPREVENTIVO, TIPO, DESCTARIFFA, TIPOTARIFFA, TARIFFA, QUANTITA, ELEMENTOTARIFFA) "
         "VALUES (4, 5, 'Traduzione', 'INGLESE>TEDESCO', 'TARIFFA', 0.12, 1000, 'PAROLA')");
    exec("INSERT INTO PREVPROD (RIGA, IDPREVENTIVO, TIPO, DESCTARIFFA, TOTALEIMPAGINAZIONE) "
         "VALUES (5, 5, 'ZZ', '', 50)");

    // The quotes window shows the quote: its row learns the link too.
    db::Dataset &quotes = data().dataset("Preventivi");
    quotes.close();
    quotes.setSelectSql("SELECT * FROM PREVENTIVI");
    quotes.open();
    // The expected message log is empty: a card created from a quote raises no message.
    ASSERT_TRUE(controller->createFromQuote(5));
    EXPECT_TRUE(prompter.messages().empty()) << prompter.last().text.toStdString();
    EXPECT_EQ(cards().value("NUMEROORDINE").toString(), "CL00004205_1_0001");
    EXPECT_EQ(cards().value("DESCRIZIONE").toString(), "MANUALE USO");
    EXPECT_EQ(cards().value("RAGIONECLIENTE").toString(), "ROSSI SPA");
    EXPECT_EQ(cards().value("IDPREVENTIVO").toInt(), 5);
    // The quote's rounding of 0,56 is stored on the card with its sign reversed, as -0,56.
    EXPECT_EQ(cards().value("ARROTONDAMENTO").toMoney(), money("-0,56"));
    const auto id = cards().value("IDSCHEDA").toInt();
    EXPECT_EQ(scalar("SELECT IDSCHEDA FROM PREVENTIVI WHERE IDPREVENTIVO = 5").toInt(), id);
    EXPECT_EQ(quotes.value("IDSCHEDA").toInt(), id);

    elements().fetchAll();
    ASSERT_EQ(elements().rowCount(), 2);
    elements().first();
    EXPECT_EQ(elements().value("LINGUATARGET").toString(), "ITALIANO");
    EXPECT_EQ(elements().value("QUANTITATARIFFA").toMoney(), money("1000"));
    EXPECT_EQ(elements().value("TOTALEDTP").toMoney(), money("50"));
    EXPECT_EQ(elements().value("PERCSCONTOTARIFFE").toMoney(), money("10"));
    // (100 + 25) - 10 % = 112.50, + 50 layout
    EXPECT_EQ(elements().value("TOTALE").toMoney(), money("162,5"));
    elements().next();
    EXPECT_EQ(elements().value("LINGUATARGET").toString(), "TEDESCO");
    EXPECT_EQ(elements().value("TOTALEDTP").toMoney(), Money());
    EXPECT_EQ(elements().value("PERCSCONTOTARIFFE").toMoney(), money("10"));
    // 1000 × 0,12 = 120, less the 10 % works discount = 108.
    EXPECT_EQ(elements().value("TOTALE").toMoney(), money("108"));
    // 270.50 + 15 shipping - 0.56
    EXPECT_EQ(cards().value("TOTALE").toMoney(), money("270,5"));
    EXPECT_EQ(cards().value("TOTALEARROTONDATO").toMoney(), money("284,94"));
    EXPECT_EQ(scalar(QString("SELECT TOTALEARROTONDATO FROM SCHEDE WHERE IDSCHEDA = %1").arg(id)).toMoney(),
              money("284,94"));
}

TEST_F(JobCardTest, ListExportAddsTheSpreadsheetExtensionToAPlainName)
{
    ASSERT_TRUE(saveNewCard(42));
    QTemporaryDir folder;
    // A plain name gets ".xlsx" added. A name that already ends in the extension, in any case, is
    // kept as typed.
    for (const QString &typed : {QStringLiteral("schede"), QStringLiteral("elenco.XLSX")}) {
        prompter.answerFile(folder.filePath(typed));
        ASSERT_TRUE(controller->exportList());
    }
    EXPECT_TRUE(QFileInfo(folder.filePath("schede.xlsx")).size() > 0);
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("schede")));
    EXPECT_TRUE(QFileInfo::exists(folder.filePath("elenco.XLSX")));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("elenco.XLSX.xlsx")));
}

// The invoice and the quote of each card in the list, read by key for the
// rows shown; a search shows what others changed meanwhile.
TEST_F(JobCardTest, ListShowsEachCardsOwnInvoiceAndQuote)
{
    // Cards start today, so a search on the current year finds them.
    const QDate today = QDate::currentDate();
    exec("INSERT INTO FATTURE (IDFATTURA, TIPO, NUMERO, DATAFAT) VALUES (7, 'I', 12, DATE '2026-02-03')");
    exec("INSERT INTO FATTURE (IDFATTURA, TIPO, NUMERO, DATAFAT) VALUES (8, 'I', 13, DATE '2026-02-04')");
    exec("INSERT INTO PREVENTIVI (IDPREVENTIVO, IDCLIENTE, CODICEPREV, DATAPREV) VALUES (5, 42, 'AB_05_0001', "
         "DATE '2026-01-10')");
    const struct {
        int id, progressivo;
        const char *fattura, *preventivo;
    } rows[] = {{1, 1, "8", "5"}, {2, 2, "NULL", "NULL"}, {3, 3, "7", "NULL"}, {4, 4, "99", "5"}};
    for (const auto &r : rows)
        exec(QStringLiteral("INSERT INTO SCHEDE (CODICECLIENTE, CODICENUMERICO, IDCLIENTE, TIPOOPERAZIONE, PROGRESSIVO, "
                            "DATAINIZIO, IDSCHEDA, IDFATTURACLIENTE, IDPREVENTIVO, FATTURATO) VALUES ('ROSSI', '05', 42, "
                            "1, %1, DATE '%2', %3, %4, %5, 'NO')")
                 .arg(r.progressivo)
                 .arg(today.toString(Qt::ISODate))
                 .arg(r.id)
                 .arg(QString::fromLatin1(r.fattura), QString::fromLatin1(r.preventivo)));
    sales::JobCardCriteria all;
    all.year = today.year();
    ASSERT_TRUE(controller->search(all));
    ASSERT_EQ(cards().rowCount(), 4);
    const struct {
        const char *numero, *data, *preventivo;
    } shown[] = {{"13", "2026-02-04", "AB_05_0001"}, {"", "", ""}, {"12", "2026-02-03", ""}, {"", "", "AB_05_0001"}};
    for (int r = 0; r < 4; ++r) {
        // Row r is read by position. Search order follows the progressive, so row r is card r + 1.
        EXPECT_EQ(cards().value(r, "NUMEROFATTURA").toString(), shown[r].numero) << r;
        EXPECT_EQ(cards().value(r, "DATAFATTURA").toDate().toString(Qt::ISODate), shown[r].data) << r;
        EXPECT_EQ(cards().value(r, "CODICEPREVENTIVO").toString(), shown[r].preventivo) << r;
    }
    EXPECT_EQ(cards().value(0, "DATAPREVENTIVO").toDate(), QDate(2026, 1, 10));

    // The invoice changes after the first search. A new search must show the new number rather
    // than a value kept from before.
    exec("UPDATE FATTURE SET NUMERO = 21 WHERE IDFATTURA = 8");
    ASSERT_TRUE(controller->search(all));
    EXPECT_EQ(cards().value(0, "NUMEROFATTURA").toString(), "21");
}
