// The fees window's operations on a real database.
#include "FeeFixture.h"

#include "db/Connection.h"
#include "db/DatabaseError.h"
#include "reports/Spreadsheet.h"

#include <QDir>
#include <QFile>

using namespace versatio;
using namespace versatio::test;

namespace {

// The current year matches fees->open(kYear), so the setup lines dated kDay, 10 February, are in
// the opened list.
const int kYear = QDate::currentDate().year();
const QDate kDay(kYear, 2, 10);

class FeesControllerTest : public FeeTest {
protected:
    void SetUp() override
    {
        FeeTest::SetUp();
        // One element worked by translator 1 and graphic designer 1, one more for translator 1,
        // one for translator 2.
        card(1, kDay);
        element(1, 1, 1, 1, kDay, kDay);
        element(1, 2, 1, 0, kDay, {});
        element(1, 3, 2, 0, kDay, {});
        feeLine(1, 1, 1, 1, 0, "600.00", kDay, QStringLiteral("PROFESSIONISTA"));
        feeLine(2, 1, 2, 1, 0, "400.00", kDay, QStringLiteral("PROFESSIONISTA"));
        feeLine(3, 1, 1, 0, 1, "120.00", kDay);
        feeLine(4, 1, 3, 2, 0, "500.00", kDay);
        fees->open(kYear);
    }
};

} // namespace

TEST_F(FeesControllerTest, GatheringOnePersonsLinesMakesATotalledDocumentInEdit)
{
    ASSERT_TRUE(searchLinesOf(1, 0));
    EXPECT_EQ(fees->lines().rowCount(), 2);
    EXPECT_EQ(fees->lines().value(0, "COGNOM").toString(), "VERDI LUCA");
    EXPECT_EQ(fees->lines().value(0, "TIPOSOGGETTO").toString(), "TRADUTTORE");
    ASSERT_TRUE(fees->gatherDocument());
    EXPECT_EQ(shownPage, fees::FeesController::Page::Document);
    ASSERT_TRUE(fees->isEditing());
    db::Dataset &doc = documents();
    EXPECT_EQ(doc.value("COGNOM").toString(), "VERDI LUCA");
    EXPECT_EQ(doc.value("CF").toString(), "VRDLCU70A01A944X");
    EXPECT_EQ(doc.value("TIPOCOMPENSO").toString(), "FATTURA");
    EXPECT_EQ(doc.value("STATOPAGAMENTO").toString(), "NO");
    // The number stays empty until save asks for it.
    EXPECT_TRUE(doc.value("NUMEROCOMPENSO").isNull());
    // 1000.00 at 4 % recharge, 22 % VAT, 20 % withholding.
    EXPECT_EQ(doc.value("TOTALELAVORI").toMoney(), money("1000.00"));
    EXPECT_EQ(doc.value("RIVALSA").toMoney(), money("40.00"));
    EXPECT_EQ(doc.value("IMPONIBILE").toMoney(), money("1040.00"));
    EXPECT_EQ(doc.value("IVA").toMoney(), money("228.80"));
    EXPECT_EQ(doc.value("INPS").toMoney(), money("208.00"));
    // 1040.00 + 228.80 VAT − 208.00 withholding = 1060.80.
    EXPECT_EQ(doc.value("TOTALE").toMoney(), money("1060.80"));
    EXPECT_EQ(fees->documentLines().rowCount(), 2);

    // "Annulla": the document and the lines' link go.
    fees->cancel();
    EXPECT_FALSE(fees->isEditing());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM COMPENSI").toInt(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTECOMPENSI WHERE IDCOMPENSO IS NOT NULL OR STATOGENERATO <> 'NO'").toInt(), 0);
}

TEST_F(FeesControllerTest, GatheringRefusesMixedPeopleAndLinesOfOtherDocuments)
{
    // The year's whole list holds three people.
    ASSERT_TRUE(fees->lines().isOpen());
    // The opened year list holds lines of translators 1 and 2 and of designer 1, so gathering it
    // is refused.
    EXPECT_EQ(fees->lines().rowCount(), 4);
    EXPECT_FALSE(fees->gatherDocument());
    EXPECT_TRUE(prompter.last().text.startsWith("La ricerca contiene note compenso di più soggetti"));
    EXPECT_EQ(prompter.last().icon, ui::MessageIcon::Warning);
    EXPECT_FALSE(fees->isEditing());

    ASSERT_TRUE(saveDocumentOf(2, 0, "1"));
    // Translator 2's line is in a document now: listing everything of his refuses again.
    ASSERT_TRUE(searchLinesOf(2, 0, kYear, "VISUALIZZA TUTTI"));
    EXPECT_FALSE(fees->gatherDocument());
    EXPECT_TRUE(prompter.last().text.startsWith("La ricerca contiene note compenso già raccolte"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM COMPENSI").toInt(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTECOMPENSI WHERE IDCOMPENSO IS NOT NULL").toInt(), 1);
}

TEST_F(FeesControllerTest, SavingNumbersTheDocumentMarksTheElementsAndCommits)
{
    ASSERT_TRUE(searchLinesOf(1, 0));
    ASSERT_TRUE(fees->gatherDocument());
    documents().setValue("NUMFATTSOGG", "12/A");
    // Queues the answer for the number dialog. Its caption, checked below, carries the proposal: 1
    // as the first of the year.
    prompter.answerNumber(QStringLiteral("1"));
    ASSERT_TRUE(fees->save());
    EXPECT_EQ(prompter.log().front().text, "Numero del Compenso:");
    EXPECT_EQ(prompter.log().front().caption, "1") << "the proposal";
    EXPECT_FALSE(fees->isEditing());
    // The total is stored with four decimals.
    EXPECT_EQ(column("SELECT NUMEROCOMPENSO || ' ' || TOTALE || ' ' || IVADESC || ' ' || NUMFATTSOGG FROM COMPENSI"),
              (QStringList{"1 1060.8000 IVA 22% 12/A"}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTECOMPENSI N JOIN COMPENSI C ON C.IDCOMPENSO = N.IDCOMPENSO "
                     "WHERE N.STATOGENERATO = 'SI'").toInt(),
              2);
    // Only elements 1 and 2, whose lines were saved, get "T". Element 3 belongs to translator 2
    // and stays "NO".
    EXPECT_EQ(marks(1, 1), "T");
    EXPECT_EQ(marks(1, 2), "T");
    EXPECT_EQ(marks(1, 3), "NO");
    // The allocation lock row is gone once the save has committed.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM LOCK1").toInt(), 0);

    // The next document of the year is proposed as 2.
    ASSERT_TRUE(searchLinesOf(0, 1));
    ASSERT_TRUE(fees->gatherDocument());
    prompter.answerNumber(std::nullopt); // "Annulla" in the number dialog: nothing written
    EXPECT_FALSE(fees->save());
    EXPECT_EQ(prompter.log().back().caption, "2");
    // A refused or cancelled number keeps the document in edit with no number, so save can simply
    // be called again.
    EXPECT_TRUE(fees->isEditing());
    EXPECT_TRUE(documents().value("NUMEROCOMPENSO").isNull());
    prompter.answerNumber(QStringLiteral("0")); // so does 0
    EXPECT_FALSE(fees->save());
    prompter.answerNumber(QStringLiteral("2"));
    ASSERT_TRUE(fees->save());
    // Element 1 already had "T", and the designer's save adds "G".
    EXPECT_EQ(marks(1, 1), "TG");
}

TEST_F(FeesControllerTest, NumberSevenRefusedInTheSameYearAcceptedInThePreviousOne)
{
    // Translator 2's document takes number 7 in the current year.
    ASSERT_TRUE(saveDocumentOf(2, 0, "7", kDay));
    prompter.clear();
    ASSERT_TRUE(searchLinesOf(1, 0));
    ASSERT_TRUE(fees->gatherDocument());
    documents().setValue("DATACOMPENSO", QDate(kYear, 12, 31));
    prompter.answerNumber(QStringLiteral("7"));
    EXPECT_FALSE(fees->save());
    // A duplicate number in the same year is refused with an information icon. Nothing is written:
    // still one numbered document, and element 1 unmarked.
    EXPECT_EQ(prompter.last().text, "Il numero di documento scelto esiste già");
    EXPECT_EQ(prompter.last().caption, "Attenzione!");
    EXPECT_EQ(prompter.last().icon, ui::MessageIcon::Information);
    EXPECT_TRUE(fees->isEditing());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM COMPENSI WHERE NUMEROCOMPENSO IS NOT NULL").toInt(), 1);
    EXPECT_EQ(marks(1, 1), "NO");

    // The same 7 dated in the previous year is accepted, so numbers only have to be unique within
    // the year of DATACOMPENSO.
    documents().setValue("DATACOMPENSO", QDate(kYear - 1, 12, 31));
    prompter.answerNumber(QStringLiteral("7"));
    ASSERT_TRUE(fees->save());
    EXPECT_EQ(column("SELECT EXTRACT(YEAR FROM DATACOMPENSO) || '/' || NUMEROCOMPENSO FROM COMPENSI ORDER BY 1"),
              (QStringList{QStringLiteral("%1/7").arg(kYear - 1), QStringLiteral("%1/7").arg(kYear)}));

    // A numbered document moved into a year that has its number is refused as well.
    ASSERT_TRUE(fees->modify());
    documents().setValue("DATACOMPENSO", kDay);
    EXPECT_FALSE(fees->save());
    EXPECT_EQ(prompter.last().text, "Il numero di documento scelto esiste già");
    fees->cancel();
}

TEST_F(FeesControllerTest, AProposalTakenWhileTheDialogIsOpenGivesTheNextNumberAndTheLockStaysFree)
{
    // The callback runs while the number dialog is open with the proposal. It records whether the
    // allocation lock is free at that moment, then saves document 900 of translator 2 under the
    // proposed number.
    NumberTakenMeanwhile workstation;
    bool lockFree = false;
    workstation.meanwhile = [&](const QString &proposed) {
        lockFree = allocationLockFree();
        // Another workstation saves a document of translator 2 with the number proposed here.
        exec(QStringLiteral("INSERT INTO COMPENSI (IDCOMPENSO, NUMEROCOMPENSO, DATACOMPENSO, IDTRADUTTORE) VALUES "
                            "(900, %1, '%2', 2)")
                 .arg(proposed, kDay.toString(Qt::ISODate)));
    };
    fees::FeesController other(data(), workstation);
    fees::FeeLineCriteria c;
    c.listaCompleta = false;
    c.year = kYear;
    c.idTraduttore = 1;
    ASSERT_TRUE(other.searchLines(c));
    ASSERT_TRUE(other.gatherDocument());
    other.documents().setValue(QStringLiteral("DATACOMPENSO"), kDay);
    ASSERT_TRUE(other.save());
    EXPECT_TRUE(lockFree) << "the allocation lock was held while the number dialog was open";
    // The proposal was taken meanwhile, so the save moves on to 2 instead of failing.
    EXPECT_EQ(other.documents().value(QStringLiteral("NUMEROCOMPENSO")).toInt(), 2);
    // Both documents exist: the other workstation's and this one.
    EXPECT_EQ(column("SELECT IDCOMPENSO || ':' || NUMEROCOMPENSO FROM COMPENSI ORDER BY NUMEROCOMPENSO").size(), 2);
    ASSERT_FALSE(workstation.messages().empty());
    EXPECT_EQ(workstation.messages().back().text, "Il numero proposto è stato usato nel frattempo da un'altra "
                                                  "postazione: il compenso è stato salvato con il numero 2.");
}

TEST_F(FeesControllerTest, DeletingTakesBackOnlyItsOwnMarksAndFreesTheLines)
{
    // Element 1 holds translator 1's and designer 1's lines, so after both saves it carries "TG".
    ASSERT_TRUE(saveDocumentOf(1, 0, "1"));
    ASSERT_TRUE(saveDocumentOf(0, 1, "2"));
    ASSERT_EQ(marks(1, 1), "TG");

    fees::FeeDocumentCriteria all;
    all.year = kYear;
    ASSERT_TRUE(fees->searchDocuments(all));
    ASSERT_TRUE(documents().locate("NUMEROCOMPENSO", 1));
    prompter.answerYes();
    ASSERT_TRUE(fees->deleteDocument());
    EXPECT_EQ(prompter.questions().back().text, "ELIMINARE IL COMPENSO SELEZIONATO?");
    EXPECT_EQ(prompter.questions().back().caption, "Eliminazione compenso");
    // Deleting document 1 takes back only its own "T": "TG" becomes "G" and "T" becomes "NO".
    EXPECT_EQ(marks(1, 1), "G");
    EXPECT_EQ(marks(1, 2), "NO");
    // The lines wait to be gathered again.
    EXPECT_EQ(column("SELECT IDNOTA FROM NOTECOMPENSI WHERE IDCOMPENSO IS NULL AND STATOGENERATO = 'NO' ORDER BY 1"),
              (QStringList{"1", "2", "4"}));

    ASSERT_TRUE(documents().locate("NUMEROCOMPENSO", 2));
    prompter.answerYes();
    ASSERT_TRUE(fees->deleteDocument());
    EXPECT_EQ(marks(1, 1), "NO");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM COMPENSI").toInt(), 0);
}

TEST_F(FeesControllerTest, ADatabaseErrorWhileSavingIsShownAndLeavesNothingWritten)
{
    ASSERT_TRUE(searchLinesOf(1, 0));
    ASSERT_TRUE(fees->gatherDocument());
    // Another workstation holds element 1 in an edit it has not committed.
    auto other = openSecondConnection();
    auto busy = std::make_unique<db::Transaction>(*other, QStringLiteral("Other"), db::Isolation::ReadCommitted);
    db::Statement(*busy, QStringLiteral("UPDATE ELEMENTISCHEDA SET ISTRUZIONI = 'x' WHERE IDSCHEDA = 1 AND "
                                        "NUMEROELEMENTO = 1"))
        .execute();

    prompter.answerNumber(QStringLiteral("1"));
    EXPECT_FALSE(fees->save());
    EXPECT_EQ(prompter.last().icon, ui::MessageIcon::Error);
    EXPECT_TRUE(prompter.last().text.contains("lock conflict") || prompter.last().text.contains("deadlock"))
        << prompter.last().text.toStdString();
    // After the error the document stays in edit and its number is cleared, so the next save asks
    // for one again.
    EXPECT_TRUE(fees->isEditing());
    EXPECT_TRUE(documents().value("NUMEROCOMPENSO").isNull()) << "the number is asked again";
    // The allocation lock is free: another workstation takes it at once.
    {
        db::Transaction probe(*other, QStringLiteral("Probe"), db::Isolation::ReadCommitted);
        // This insert into LOCK1 from the other connection succeeds only if the failed save left
        // no lock row. The rollback keeps the table empty.
        EXPECT_NO_THROW(db::Statement(probe, QStringLiteral("INSERT INTO LOCK1 (LOCK1) VALUES (1)")).execute());
        probe.rollback();
    }
    // Element 2 was not held by the other connection, yet it is unmarked too: the failed save
    // wrote nothing at all.
    EXPECT_EQ(marks(1, 2), "NO");

    // Once the other edit is rolled back, the same number 1 can be saved, because the failed
    // attempt never used it.
    busy->rollback();
    prompter.answerNumber(QStringLiteral("1"));
    ASSERT_TRUE(fees->save());
    EXPECT_EQ(marks(1, 1), "T");
    EXPECT_EQ(scalar("SELECT TOTALE FROM COMPENSI WHERE NUMEROCOMPENSO = 1").toMoney(), money("1060.80"));
    // The transaction is destroyed before its connection is closed.
    busy.reset();
    other->close();
}

TEST_F(FeesControllerTest, PayingAndUnpaying)
{
    ASSERT_TRUE(saveDocumentOf(2, 0, "1"));
    const QDate paid(kYear, 3, 15);
    // Pays the current document, the one just saved, with the given date.
    ASSERT_TRUE(fees->pay(paid));
    EXPECT_EQ(column("SELECT STATOPAGAMENTO || ' ' || DATAPAGAMENTO FROM COMPENSI"),
              (QStringList{"SI " + paid.toString(Qt::ISODate)}));
    fees::FeeDocumentCriteria paidOnes;
    paidOnes.year = kYear;
    paidOnes.paymentState = QStringLiteral("SI");
    ASSERT_TRUE(fees->searchDocuments(paidOnes));
    EXPECT_EQ(documents().rowCount(), 1);
    // Unpaying sets the state back to "NO" and empties the date, shown as "-" through COALESCE, so
    // the paid search finds nothing.
    ASSERT_TRUE(fees->unpay());
    EXPECT_EQ(column("SELECT STATOPAGAMENTO || ' ' || COALESCE(DATAPAGAMENTO, '-') FROM COMPENSI"),
              (QStringList{"NO -"}));
    ASSERT_TRUE(fees->searchDocuments(paidOnes));
    EXPECT_TRUE(documents().isEmpty());
}

TEST_F(FeesControllerTest, EditingALineRecomputesItAndTheDocument)
{
    ASSERT_TRUE(saveDocumentOf(1, 0, "1"));
    fees->documentLines().first();
    // The hook fills the values of the line dialog. 1200 × 0.5 = 600, the old amount, so the total
    // stays 1000.
    lineEdit = [](fees::LineEdit &line) {
        line.description = QStringLiteral("REVISIONE");
        line.quantity = Money(1200);
        line.price = money("0.5");
    };
    ASSERT_TRUE(fees->editLine());
    EXPECT_TRUE(fees->isEditing());
    EXPECT_EQ(fees->documentLines().value("IMPONIBILE").toMoney(), money("600.00"));
    EXPECT_EQ(documents().value("TOTALELAVORI").toMoney(), money("1000.00")) << "600 + 400 as before";
    lineEdit = [](fees::LineEdit &line) { line.price = money("0.75"); };
    ASSERT_TRUE(fees->editLine());
    EXPECT_EQ(documents().value("TOTALELAVORI").toMoney(), money("1300.00"));
    EXPECT_EQ(documents().value("TOTALE").toMoney(), money("1379.04"));
    ASSERT_TRUE(fees->save());
    EXPECT_EQ(column("SELECT DESCRIZIONE || ' ' || QUANTITA || ' ' || IMPONIBILE FROM NOTECOMPENSI WHERE IDNOTA = 1"),
              (QStringList{"REVISIONE 1200.0000 900.0000"}));
    EXPECT_EQ(scalar("SELECT TOTALE FROM COMPENSI").toMoney(), money("1379.04"));

    // Cancelled edits leave line and document as saved.
    lineEdit = [](fees::LineEdit &line) { line.quantity = Money(1); };
    ASSERT_TRUE(fees->editLine());
    fees->cancel();
    // After cancel the database still holds the saved 900 and the document shows 1379.04 again, so
    // line edits are kept only until save or cancel.
    EXPECT_EQ(scalar("SELECT IMPONIBILE FROM NOTECOMPENSI WHERE IDNOTA = 1").toMoney(), money("900.00"));
    EXPECT_EQ(documents().value("TOTALE").toMoney(), money("1379.04"));
}

TEST_F(FeesControllerTest, DeletingLinesOnlyThoseWithoutDocument)
{
    ASSERT_TRUE(saveDocumentOf(2, 0, "3"));
    ASSERT_TRUE(searchLinesOf(2, 0, kYear, "VISUALIZZA TUTTI"));
    // A line inside a document cannot be deleted, and the message names its number. The delete-all
    // is refused as a whole if any line of the search is in a document.
    EXPECT_FALSE(fees->deleteLine());
    EXPECT_EQ(prompter.last().text,
              "La nota compenso fa parte del documento n. 3: per eliminarla eliminare prima il documento.");
    EXPECT_FALSE(fees->deleteAllLines());
    EXPECT_TRUE(prompter.last().text.startsWith("La ricerca contiene note compenso che fanno parte di un documento"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTECOMPENSI").toInt(), 4);

    ASSERT_TRUE(searchLinesOf(1, 0));
    prompter.answerYes();
    ASSERT_TRUE(fees->deleteLine());
    EXPECT_EQ(prompter.questions().back().text, "ELIMINARE LA NOTA SELEZIONATA?");
    // Translator 1's two free lines were listed, and one remains after the single delete.
    EXPECT_EQ(fees->lines().rowCount(), 1);
    prompter.answerYes();
    ASSERT_TRUE(fees->deleteAllLines());
    EXPECT_EQ(prompter.questions().back().text, "ELIMINARE TUTTE LE NOTE COMPENSI DELLA RICERCA?");
    EXPECT_EQ(column("SELECT IDNOTA FROM NOTECOMPENSI ORDER BY 1"), (QStringList{"3", "4"}));
}

TEST_F(FeesControllerTest, SearchesByEveryCriterionWithinTheYear)
{
    // A line of last year, and a card invoiced in March.
    feeLine(5, 1, 1, 1, 0, "10.00", QDate(kYear - 1, 12, 30));
    exec(QStringLiteral("INSERT INTO FATTURE (IDFATTURA, TIPO, NUMERO, DATAFAT) VALUES (1, 'I', 1, '%1-03-15')").arg(kYear));
    exec("UPDATE SCHEDE SET IDFATTURACLIENTE = 1, FATTURATO = 'SI' WHERE IDSCHEDA = 1");
    // Fetches every row before counting and sorts the ids, so the comparisons depend on neither
    // paging nor order.
    auto ids = [this] {
        QStringList out;
        fees->lines().fetchAll();
        for (int r = 0; r < fees->lines().rowCount(); ++r)
            out << fees->lines().value(r, "IDNOTA").toString();
        out.sort();
        return out;
    };
    fees::FeeLineCriteria c;
    c.year = kYear;
    c.state = QStringLiteral("VISUALIZZA TUTTI");
    ASSERT_TRUE(fees->searchLines(c));
    EXPECT_EQ(ids(), (QStringList{"1", "2", "3", "4"}));
    c.year = kYear - 1;
    ASSERT_TRUE(fees->searchLines(c));
    EXPECT_EQ(ids(), (QStringList{"5"}));

    c.listaCompleta = false;
    c.year = kYear;
    c.idGrafico = 1;
    ASSERT_TRUE(fees->searchLines(c));
    EXPECT_EQ(ids(), (QStringList{"3"}));
    c.idGrafico.reset();
    // Starting on kDay with no end finds all four lines, which are dated kDay. Starting the day
    // after with a 30-day end finds none.
    c.lineDates = fees::DateInterval{kDay, QDate()};
    ASSERT_TRUE(fees->searchLines(c));
    EXPECT_EQ(ids(), (QStringList{"1", "2", "3", "4"}));
    c.lineDates = fees::DateInterval{kDay.addDays(1), kDay.addDays(30)};
    ASSERT_TRUE(fees->searchLines(c));
    EXPECT_EQ(ids(), QStringList{});
    c.lineDates.reset();
    // The March interval holds 15 March, the invoice date of card 1, which carries all four lines.
    c.invoiceDates = fees::DateInterval{QDate(kYear, 3, 1), QDate(kYear, 3, 31)};
    ASSERT_TRUE(fees->searchLines(c));
    EXPECT_EQ(ids(), (QStringList{"1", "2", "3", "4"}));
    c.invoiceDates = fees::DateInterval{QDate(kYear, 4, 1), QDate()};
    ASSERT_TRUE(fees->searchLines(c));
    EXPECT_EQ(ids(), QStringList{});

    // An interval given with neither date is refused with the message and leaves the search
    // unchanged.
    c.invoiceDates = fees::DateInterval{};
    EXPECT_FALSE(fees->searchLines(c));
    EXPECT_EQ(prompter.last().text, "Inserire almeno una data!");
    EXPECT_EQ(prompter.last().caption, "Attenzione");
}

TEST_F(FeesControllerTest, PrintMailAndListExport)
{
    ASSERT_TRUE(saveDocumentOf(1, 0, "4"));
    // The print is one page. Amounts are shown with Italian separators and the euro sign, and "1 /
    // 1" is the page count.
    const reports::Document doc = fees->printDocument();
    ASSERT_EQ(doc.pages.size(), 1u);
    const reports::Page &page = doc.pages.front();
    for (const char *text : {"FORNITORE", "COMPENSO", "VERDI LUCA", "CF: VRDLCU70A01A944X  P.IVA: 01234567890",
                             "40121 Bologna (BO)", "N. ORDINE", "CL00004205_1_0001", "CONTRIB. PREVIDENZIALI",
                             "RITENUTA D'ACCONTO", "I.V.A. 22%", "TOTALE COMPENSO", "1.060,80 \u20AC", "228,80 \u20AC",
                             "IVA 22%", "1 / 1"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(text))) << text;

    QString to, attachment, subject, body;
    // The sender callback receives recipient, attachment, subject and body. Returning true reports
    // the mail as sent.
    ASSERT_TRUE(fees->sendDocument([&](const QString &r, const QString &a, const QString &s, const QString &b) {
        to = r;
        attachment = a;
        subject = s;
        body = b;
        return true;
    }));
    EXPECT_EQ(to, "luca@verdi.it");
    // The attachment is written in the start folder. In this call its name carries today's date,
    // as the pattern checked in FeeRulesTest expects.
    EXPECT_EQ(QFileInfo(attachment).fileName(),
              QStringLiteral("Compenso_%1_4_%2_VERDI LUCA.pdf").arg(kYear).arg(QDate::currentDate().toString("dd-MM-yyyy")));
    EXPECT_EQ(QFileInfo(attachment).absolutePath(), QDir(data().startFolder()).absolutePath());
    EXPECT_TRUE(QFile::exists(attachment));
    EXPECT_EQ(subject, "Documento Compenso");
    EXPECT_TRUE(body.startsWith("Trova in allegato la nota compenso per le traduzioni effettuate.\n"));
    QFile::remove(attachment);

    const QString sheet = QDir(testsupport::testFolder()).filePath(QStringLiteral("compensi.xlsx"));
    // Queues the file chosen in the save dialog. The export must then report success and leave a
    // non-empty file.
    prompter.answerFile(sheet);
    ASSERT_TRUE(fees->exportList());
    EXPECT_EQ(prompter.last().text, "Operazione eseguita!");
    EXPECT_EQ(prompter.last().caption, "Operazione eseguita");
    EXPECT_GT(QFileInfo(sheet).size(), 0);
}
