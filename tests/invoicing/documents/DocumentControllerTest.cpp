/*
 * Exercises the document controller behind the invoice window without widgets. The DocumentTest
 * fixture supplies the controller, its header, line and installment datasets, and a scripted
 * prompter whose answers are queued before each call. It also exposes values recording the title,
 * focused field, page, printed id and close count. Tests follow the order the window uses: openNew
 * or openExisting, then customer, payment and VAT choices, lines through newLine or modifyLine and
 * saveLine, installments, and finally save, which asks for the number and writes header, lines and
 * installments together. SQL run directly shows what was committed.
 */
#include "DocumentFixture.h"

#include "db/Locks.h"
#include "invoicing/documents/DocumentLists.h"

using namespace versatio;
using namespace versatio::test;

namespace {

using Kind = ScriptedPrompter::Kind;

TEST_F(DocumentTest, NewInvoiceStartsWithTodayTheDefaultsAndTheCustomerShown)
{
    controller->openNew();
    EXPECT_EQ(title, " INSERIMENTO NUOVO FATTURA");
    EXPECT_EQ(header().state(), db::Dataset::State::Insert);
    // The new header already has a positive id, while its lines use -1 as their invoice id until
    // saved.
    EXPECT_GT(field("IDFATTURA").toInt(), 0);
    EXPECT_EQ(field("TIPO").toString(), "I");
    EXPECT_EQ(field("ESTERA").toString(), "NO");
    // The default date is the day the test runs, so it is compared with QDate::currentDate rather
    // than a fixed date.
    EXPECT_EQ(field("DATAFAT").toDate(), QDate::currentDate());
    EXPECT_EQ(field("SPESE").toMoney(), Money());
    // The first customer of the list (the agency itself) with its own rules.
    EXPECT_EQ(field("IDCLIENTE").toInt(), 77);
    EXPECT_EQ(field("NUMEROCONTO").toString(), "01");
    EXPECT_EQ(field("NUMEROSOTTOCONTO").toString(), "VRK0000000");
    EXPECT_EQ(field("CODICEIVA").toString(), "20AF");
    EXPECT_EQ(field("CODICEPAGAMENTO").toString(), "NESSUNO");
    EXPECT_EQ(controller->customer().ragione, "AGENZIA DI TRADUZIONI");
}

TEST_F(DocumentTest, CustomerAndBankRules)
{
    controller->openNew();
    // Bank receipt at the customer's bank, with the customer's VAT code.
    controller->chooseCustomer(42);
    // Customer 42 fills in one step the payment code, the VAT code with its rate 10 and taxable
    // flag, the ledger sub-account and the customer's bank details.
    EXPECT_EQ(field("CODICEPAGAMENTO").toString(), "RIBA3");
    EXPECT_EQ(field("CODICEIVA").toString(), "10");
    EXPECT_EQ(field("ALIQUOTAIVA").toMoney(), Money(10));
    EXPECT_EQ(field("ISIMPONIBILE").toString(), "S");
    EXPECT_EQ(field("NUMEROCONTO").toString(), "01");
    EXPECT_EQ(field("NUMEROSOTTOCONTO").toString(), "ROS0000042");
    EXPECT_EQ(field("BANCA").toString(), "BANCA DI BOLOGNA");
    EXPECT_EQ(field("AGENZIA").toString(), "");
    EXPECT_EQ(field("CONTO").toString(), "123456789012345678901234567890");
    EXPECT_EQ(field("ABI").toString(), "05387");
    EXPECT_EQ(controller->customer().ragione, "ROSSI SPA");
    EXPECT_EQ(controller->customer().provincia, "BO");

    // Bank transfer into the agency's account; no VAT code of its own: the
    // one chosen stays.
    controller->chooseCustomer(43);
    // Customer 43 pays by transfer, so the bank fields, IBAN included, now describe the agency's
    // account instead of the customer's.
    EXPECT_EQ(field("CODICEPAGAMENTO").toString(), "BB30");
    EXPECT_EQ(field("CODICEIVA").toString(), "10");
    EXPECT_EQ(field("BANCA").toString(), "BANCA AGENZIA");
    EXPECT_EQ(field("AGENZIA").toString(), "FILIALE 3");
    EXPECT_EQ(field("IBAN").toString(), "IT60X0542811101000000123456");
    EXPECT_EQ(field("NUMEROSOTTOCONTO").toString(), "BIA0000043");

    // Neither: the bank fields are emptied.
    controller->choosePaymentTerms(QStringLiteral("RD"));
    // Every bank field must be blank; the streamed name tells which one failed.
    for (const char *f : {"BANCA", "AGENZIA", "CONTO", "ABI", "CAB", "CIN", "IBAN"})
        EXPECT_EQ(field(f).toString(), "") << f;

    // A VAT code picked in the list replaces rate, wording and flag.
    controller->chooseVatCode(QStringLiteral("NI7TER"));
    // NI7TER is non-taxable: the rate is zero, Money() being zero, and the flag is N.
    EXPECT_EQ(field("ALIQUOTAIVA").toMoney(), Money());
    EXPECT_EQ(field("ISIMPONIBILE").toString(), "N");
    EXPECT_EQ(field("DESCCODICEIVA").toString(), "Operazione non imponibile art. 7-ter DPR 633/72");
}

TEST_F(DocumentTest, LinesAndTotals)
{
    controller->openNew();
    controller->chooseCustomer(43);   // VAT 22 %
    // newLine focuses the product code and gives the line the provisional invoice id -1, position
    // 0 and the default revenue accounts 23 and 37.
    ASSERT_TRUE(controller->newLine());
    EXPECT_EQ(focused, "CODICEP");
    EXPECT_EQ(lines().value("IDFATTURA").toInt(), -1);
    EXPECT_EQ(lines().value("LINEA").toInt(), 0);
    EXPECT_EQ(lines().value("NUMEROCONTO").toString(), "23");
    EXPECT_EQ(lines().value("NUMEROSOTTOCONTO").toString(), "37");
    lines().setValue("PREZZO", money("0,0825"));
    // A price alone is not enough: saveLine refuses, focuses QTI and keeps the line in edit so it
    // can be completed.
    EXPECT_FALSE(controller->saveLine());   // no quantity
    EXPECT_EQ(prompter.last().text, "Manca la quantit\u00E0!");
    EXPECT_EQ(prompter.last().caption, "Manca un valore");
    EXPECT_EQ(focused, "QTI");
    EXPECT_TRUE(controller->isEditingLine());
    lines().setValue("QTI", money("1250"));
    lines().setValue("PERCSCONTO", money("10"));
    // The computed net updates while editing: 0,0825 × 1250 = 103,125, less 10 %, gives 92,82
    // before the line is saved.
    EXPECT_EQ(lines().value("PREZZONETTOCALC").toMoney(), money("92,82"));
    ASSERT_TRUE(controller->saveLine());
    // On save each stored amount is rounded: 103,125 becomes 103,13, the discount 10,3125 becomes
    // 10,31, and 103,13 − 10,31 = 92,82.
    EXPECT_EQ(lines().value("PREZZOXQTI").toMoney(), money("103,13"));
    EXPECT_EQ(lines().value("SCONTO").toMoney(), money("10,31"));
    EXPECT_EQ(lines().value("PREZZONETTO").toMoney(), money("92,82"));
    // The second line, 150 × 1, goes to position 1; the net becomes 92,82 + 150 = 242,82.
    typeLine("B", "Revisione", "150", "1");
    EXPECT_EQ(lines().value("LINEA").toInt(), 1);
    EXPECT_EQ(field("NETTO").toMoney(), money("242,82"));

    // Rounding and expenses recompute the totals as they change.
    header().setValue("TOTSCONTO", money("2,82"));
    // The net 242,82, less the rounding 2,82, plus expenses 10, gives 250; VAT at 22 % is 55 and
    // the total 305.
    header().setValue("SPESE", money("10"));
    EXPECT_EQ(field("IMPONIBILE").toMoney(), money("250"));
    EXPECT_EQ(field("TOTIVA").toMoney(), money("55"));
    EXPECT_EQ(field("TOTALE").toMoney(), money("305"));

    // Deleting a line recomputes; a line edit cancelled leaves the line as it was.
    lines().first();
    // The edit of the first line is cancelled, so QTI returns to 1250 from before the edit.
    ASSERT_TRUE(controller->modifyLine());
    lines().setValue("QTI", money("2"));
    controller->cancelLine();
    EXPECT_EQ(lines().value("QTI").toMoney(), money("1250"));
    // Without line A: 150 − 2,82 + 10 = 157,18, VAT 22 % = 34,5796 rounded to 34,58, total 191,76.
    ASSERT_TRUE(controller->deleteLine());
    EXPECT_EQ(field("NETTO").toMoney(), money("150"));
    EXPECT_EQ(field("TOTALE").toMoney(), money("191,76"));   // 157.18 + 34.58
}

TEST_F(DocumentTest, SaveNumbersTheInvoiceAndWritesEverythingTogether)
{
    // Existing numbers 250 of 2025 and a credit note 8 of 2026 must not affect the 2026 invoice
    // sequence.
    exec("INSERT INTO FATTURE (IDFATTURA, TIPO, ESTERA, NUMERO, DATAFAT) VALUES (9001, 'I', 'NO', 250, '2025-12-30')");
    exec("INSERT INTO FATTURE (IDFATTURA, TIPO, ESTERA, NUMERO, DATAFAT) VALUES (9002, 'N', 'NO', 8, '2026-02-01')");
    controller->openNew();
    controller->chooseCustomer(42);
    header().setValue("DATAFAT", QDate(2026, 3, 10));
    // 0,10 × 1000 = 100, plus 50, is 150 net; with customer 42's VAT at 10 % the total is 165.
    typeLine("A", "Traduzione manuale", "0,10", "1000");
    typeLine("B", "Impaginazione", "50", "1");
    // Computed before save so that the installment rows are written too and add up to 165.
    ASSERT_TRUE(controller->computeInstallments());
    const int id = static_cast<int>(field("IDFATTURA").toInt());

    // Queued before save because save asks for the number through the prompter.
    prompter.answerNumber(QStringLiteral("1"));
    ASSERT_TRUE(controller->save());
    // The first invoice of 2026 is proposed 1, whatever 2025 and the credit notes hold.
    const auto numberDialog = prompter.log().front();
    EXPECT_EQ(numberDialog.kind, Kind::Number);
    EXPECT_EQ(numberDialog.text, "Inserire il numero di Fattura");
    EXPECT_EQ(numberDialog.caption, "1");
    // A successful save hands the id to printing and closes the window exactly once.
    EXPECT_EQ(printedId, id);
    EXPECT_EQ(closed, 1);

    // The saved header keeps the customer's name, first name, province, postcode and VAT number,
    // the payment wording and the total, joined here into one string.
    EXPECT_EQ(scalar(QStringLiteral("SELECT NUMERO || '|' || RAGIONE || '|' || NOME || '|' || PROVINCIA || '|' || CAP || "
                                    "'|' || PIVA || '|' || DESCPAGAMENTO || '|' || TOTALE FROM FATTURE WHERE IDFATTURA = %1")
                         .arg(id))
                  .toString(),
              "1|ROSSI SPA|MARIO|BO|40100|01234567897|RI.BA. 30-60-90 GG D.F.F.M.|165.0000");
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM FATPROD WHERE IDFATTURA = %1").arg(id)).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(VALORERATA) FROM RATESCADENZA WHERE IDFATTURA = %1").arg(id)).toMoney(),
              money("165"));
    // No line or installment row is left behind with the provisional id -1.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM FATPROD WHERE IDFATTURA = -1").toInt(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RATESCADENZA WHERE IDFATTURA = -1").toInt(), 0);

    // The next one is proposed 2; typing a number already used is refused.
    controller->openNew();
    controller->chooseCustomer(43);
    header().setValue("DATAFAT", QDate(2026, 3, 11));
    typeLine("A", "Traduzione", "10", "1");
    prompter.answerNumber(QStringLiteral("1"));
    // Number 1 now belongs to the first 2026 invoice, so the save fails; the dialog before the
    // message had proposed 2.
    EXPECT_FALSE(controller->save());
    EXPECT_EQ(prompter.log().back().text, "Il numero di documento scelto esiste gi\u00E0");
    EXPECT_EQ(prompter.log().back().caption, "Attenzione!");
    EXPECT_EQ(prompter.log().back().icon, ui::MessageIcon::Information);
    EXPECT_EQ(prompter.log()[prompter.log().size() - 2].caption, "2");
    EXPECT_TRUE(header().isEditing());
    EXPECT_EQ(field("NUMERO").toInt(), 1);   // the number typed stays until the next attempt
    // The credit note's 8 and last year's 250 do not stand in the way.
    prompter.answerNumber(QStringLiteral("8"));
    // 8 is free among invoices of 2026 although a credit note of 2026 has it.
    EXPECT_TRUE(controller->save());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM FATTURE WHERE TIPO = 'I' AND NUMERO = 8").toInt(), 1);
    // No row is left in LOCK1 once the save is done.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM LOCK1").toInt(), 0);
}

TEST_F(DocumentTest, NumberDialogRefusalsSaveNothing)
{
    // name labels the trace, typed is the dialog answer with nullopt for a cancelled dialog, and
    // message tells whether a message box is expected.
    struct Case {
        const char *name;
        std::optional<QString> typed;
        bool message;
    };
    const Case cases[] = {
        {"cancelled", std::nullopt, false},
        {"empty", QString(), false},
        {"zero", QStringLiteral("0"), false},
        {"text", QStringLiteral("abc"), true},
        {"negative", QStringLiteral("-3"), true},
    };
    controller->openNew();
    controller->chooseCustomer(43);
    typeLine("A", "Traduzione", "10", "1");
    // One open document is reused for every case, so each refusal must leave it intact for the
    // next.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the log makes messages() count only this case.
        prompter.clear();
        prompter.answerNumber(c.typed);
        EXPECT_FALSE(controller->save());
        // Cancelled, empty and zero answers are refused silently; text and a negative number raise
        // one message.
        EXPECT_EQ(prompter.messages().size(), c.message ? 1u : 0u);
        EXPECT_TRUE(header().isEditing());
        EXPECT_EQ(lines().rowCount(), 1);
        EXPECT_EQ(closed, 0);
        EXPECT_FALSE(printedId);
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM FATTURE").toInt(), 0);
}

TEST_F(DocumentTest, SaveChecksComeBeforeTheLock)
{
    controller->openNew();
    controller->chooseCustomer(43);
    // Without lines the save is refused with a message before any number is asked.
    EXPECT_FALSE(controller->save());
    EXPECT_EQ(prompter.last().text, "Non \u00E8 stato inserito nessun articolo in fattura!");
    EXPECT_EQ(prompter.last().caption, "Manca un valore");
    typeLine("A", "Traduzione", "10", "1");
    // With a line but no date the save is refused, the customer page is shown and the date field
    // gets focus.
    header().setValue("DATAFAT", db::Value());
    EXPECT_FALSE(controller->save());
    EXPECT_EQ(prompter.last().text, "Manca la data della fattura!");
    EXPECT_EQ(page, invoicing::DocumentPage::Customer);
    EXPECT_EQ(focused, "DATAFAT");
    // Neither refusal wrote a row.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM FATTURE").toInt(), 0);
}

// A database error in the middle of the save: the database's text is shown,
// nothing is committed, the lock is free again and the document is still on
// screen, so that saving again after the correction works.
TEST_F(DocumentTest, FailedSaveCommitsNothingAndKeepsTheDocument)
{
    controller->openNew();
    controller->chooseCustomer(42);
    typeLine("A", "Traduzione", "10", "1");
    typeLine("B", "Revisione", "20", "1");
    lines().last();
    ASSERT_TRUE(controller->modifyLine());
    lines().setValue("UM", QStringLiteral("UNA UNITA DI MISURA TROPPO LUNGA"));   // longer than the column
    // saveLine accepts the long unit; only the database rejects it during the save.
    ASSERT_TRUE(controller->saveLine());
    ASSERT_TRUE(controller->computeInstallments());

    prompter.answerNumber(QStringLiteral("5"));
    EXPECT_FALSE(controller->save());
    EXPECT_EQ(prompter.last().icon, ui::MessageIcon::Error);
    // The database's own error text is passed on, here one mentioning truncation.
    EXPECT_TRUE(prompter.last().text.contains(QLatin1String("truncation"))) << prompter.last().text.toStdString();
    EXPECT_FALSE(printedId);
    EXPECT_TRUE(header().isEditing());
    EXPECT_EQ(lines().rowCount(), 2);
    // Lines and the three installments stay in memory, so the user can correct and save again.
    EXPECT_EQ(installments().rowCount(), 3);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM FATTURE").toInt(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM FATPROD").toInt(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RATESCADENZA").toInt(), 0);
    {
        // Another workstation can take the allocation lock at once.
        auto other = openSecondConnection();
        // Built on a second connection inside this block, before the retry below.
        db::AllocationLock lock(*other);
    }

    // Only the unit is corrected; the same number 5 is then accepted and all three tables get
    // their rows.
    ASSERT_TRUE(controller->modifyLine());
    lines().setValue("UM", QStringLiteral("NR"));
    ASSERT_TRUE(controller->saveLine());
    prompter.answerNumber(QStringLiteral("5"));
    EXPECT_TRUE(controller->save());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM FATTURE WHERE NUMERO = 5").toInt(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM FATPROD").toInt(), 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RATESCADENZA").toInt(), 3);
}

TEST_F(DocumentTest, ExistingInvoiceIsSavedAgainWithItsNumberAndLosesItsStaleEntries)
{
    // The only invoice in the table, number 3 of 10/02/2026 for customer 42, so its id is read
    // back with a plain SELECT.
    ASSERT_TRUE(saveInvoice(42, "100", QStringLiteral("3"), QDate(2026, 2, 10)));
    const int id = static_cast<int>(scalar("SELECT IDFATTURA FROM FATTURE").toInt());
    // Stale accounting rows of the invoice (number 3 of 10/02/2026) and of another.
    for (const char *number : {"3", "4"}) {
        // Journal and VAT-register rows keyed 3 and 4, both dated 10/02/2026; after re-saving only
        // those keyed 4 must remain.
        exec(QStringLiteral("INSERT INTO GIORNALE (IDGIORNALE, NUMEROREGISTRAZIONE, DATAREGISTRAZIONE, RIGA, TIPO, "
                            "NUMEROCAUSALE, CODICEOPERAZIONE) VALUES (%1, 1, '2026-02-10', 1, 'V', '100', %1)")
                 .arg(QString::fromLatin1(number)));
        exec(QStringLiteral("INSERT INTO REGISTROIVA (IDMOVIVA, TIPOREGISTRO, DATAREG, NUMPROTOCOLLO, REGISTRO, "
                            "TIPOMOVIMENTO) VALUES (%1, 'V', '2026-02-10', %1, 'NORMALE', 'FATTURA')")
                 .arg(QString::fromLatin1(number)));
    }

    // An unknown id fails with a message and opens nothing.
    EXPECT_FALSE(controller->openExisting(123456));
    EXPECT_EQ(prompter.last().text, "Errore nella ricera della fattura!");
    EXPECT_EQ(prompter.last().caption, "Manca un valore");

    ASSERT_TRUE(controller->openExisting(id));
    // An existing document opens in edit state with its number and date in the title.
    EXPECT_EQ(title, " MODIFICA FATTURA N. 3 DEL 10/02/2026");
    EXPECT_EQ(header().state(), db::Dataset::State::Edit);
    EXPECT_EQ(lines().rowCount(), 1);
    EXPECT_EQ(controller->customer().ragione, "ROSSI SPA");
    // Another customer changes the ledger account, not the terms or the VAT code.
    controller->chooseCustomer(43);
    EXPECT_EQ(field("NUMEROSOTTOCONTO").toString(), "BIA0000043");
    EXPECT_EQ(field("CODICEPAGAMENTO").toString(), "RIBA3");
    EXPECT_EQ(field("CODICEIVA").toString(), "10");
    typeLine("C", "Spedizione", "12", "1");

    prompter.clear();
    prompter.answerNumber(QStringLiteral("3"));
    ASSERT_TRUE(controller->save());
    // Its own number is proposed and accepted, so the invoice is not counted as a duplicate of
    // itself.
    EXPECT_EQ(prompter.log().front().caption, "3");   // its own number is proposed and accepted
    EXPECT_EQ(scalar(QStringLiteral("SELECT RAGIONE FROM FATTURE WHERE IDFATTURA = %1").arg(id)).toString(),
              "BIANCHI SRL");
    // The one saved line plus Spedizione gives two lines.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM FATPROD WHERE IDFATTURA = %1").arg(id)).toInt(), 2);
    // LIST joins the remaining values: only the other document's entries survive.
    EXPECT_EQ(scalar("SELECT LIST(CODICEOPERAZIONE) FROM GIORNALE").toString(), "4");
    EXPECT_EQ(scalar("SELECT LIST(NUMPROTOCOLLO) FROM REGISTROIVA").toString(), "4");
}

TEST_F(DocumentTest, ADateMovedToAnotherYearIsCheckedInThatYear)
{
    ASSERT_TRUE(saveInvoice(43, "10", QStringLiteral("1"), QDate(2025, 6, 1)));
    // Number 1 now exists in both 2025 and 2026.
    ASSERT_TRUE(saveInvoice(43, "10", QStringLiteral("1"), QDate(2026, 6, 1)));
    const int id2025 = static_cast<int>(scalar("SELECT IDFATTURA FROM FATTURE WHERE DATAFAT = '2025-06-01'").toInt());
    ASSERT_TRUE(controller->openExisting(id2025));
    // Moved into 2026, the 2025 invoice's number 1 collides with the 2026 invoice, while 2 is
    // free.
    header().setValue("DATAFAT", QDate(2026, 7, 1));
    prompter.answerNumber(QStringLiteral("1"));
    EXPECT_FALSE(controller->save());
    EXPECT_EQ(prompter.last().text, "Il numero di documento scelto esiste gi\u00E0");
    prompter.answerNumber(QStringLiteral("2"));
    EXPECT_TRUE(controller->save());
}

TEST_F(DocumentTest, ClosingUnsavedAsksAndLeavesNothingBehind)
{
    controller->openNew();
    controller->chooseCustomer(43);
    typeLine("A", "Traduzione", "10", "1");
    // No keeps the document open for editing; the Yes after it lets it close and discards it,
    // leaving both tables empty.
    prompter.answerNo();
    EXPECT_FALSE(controller->mayClose());
    EXPECT_EQ(prompter.last().text, "Uscire senza salvare?");
    EXPECT_EQ(prompter.last().caption, "Uscire?");
    EXPECT_TRUE(header().isEditing());
    prompter.answerYes();
    EXPECT_TRUE(controller->mayClose());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM FATTURE").toInt(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM FATPROD").toInt(), 0);
}

TEST_F(DocumentTest, InstallmentsFromThePaymentTerms)
{
    controller->openNew();
    controller->chooseCustomer(42);   // RIBA3: three, end of month, the first a month later
    // With NI7TER the rate is zero, so the total is just the line's 100.
    controller->chooseVatCode(QStringLiteral("NI7TER"));
    header().setValue("DATAFAT", QDate(2019, 1, 15));
    typeLine("A", "Traduzione", "100", "1");
    ASSERT_TRUE(controller->computeInstallments());
    // A second computation replaces the rows instead of adding three more.
    ASSERT_TRUE(controller->computeInstallments());   // twice: the same rows
    ASSERT_EQ(installments().rowCount(), 3);
    // 100 / 3 gives 33,33 twice and the last takes the remainder, 100 − 66,66 = 33,34; the dates
    // fall at month ends: 28/02, 31/03 and 30/04/2019.
    const char *amounts[] = {"33,33", "33,33", "33,34"};
    const QDate dates[] = {QDate(2019, 2, 28), QDate(2019, 3, 31), QDate(2019, 4, 30)};
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(installments().value(r, "NUMRATA").toInt(), r + 1);
        EXPECT_EQ(installments().value(r, "VALORERATA").toMoney(), money(amounts[r]));
        EXPECT_EQ(installments().value(r, "DATARATA").toDate(), dates[r]);
        EXPECT_EQ(installments().value(r, "CODICEPD").toString(), "ROS0000042");
        EXPECT_EQ(installments().value(r, "CODICEPAGAMENTO").toString(), "RIBA3");
        EXPECT_EQ(installments().value(r, "PAGATA").toString(), "N");
        // Each row carries the customer's sub-account, the terms code, unpaid flag N and the
        // provisional id -1.
        EXPECT_EQ(installments().value(r, "IDFATTURA").toInt(), -1);
    }

    // Terms without a number of installments: a message, the old ones stay.
    controller->choosePaymentTerms(QStringLiteral("SENZARATE"));
    EXPECT_FALSE(controller->computeInstallments());
    EXPECT_EQ(prompter.last().icon, ui::MessageIcon::Error);
    EXPECT_EQ(installments().rowCount(), 3);

    // Six installments by the same monthly rule, adding up to the total.
    controller->choosePaymentTerms(QStringLiteral("SEI"));
    ASSERT_TRUE(controller->computeInstallments());
    ASSERT_EQ(installments().rowCount(), 6);
    // Whatever the split, the six amounts must add up to exactly 100.
    Money sum;
    for (int r = 0; r < 6; ++r)
        sum += installments().value(r, "VALORERATA").toMoney();
    EXPECT_EQ(sum, money("100"));
    // The sixth date, 15/06/2019, keeps the invoice's day rather than a month end.
    EXPECT_EQ(installments().value(5, "DATARATA").toDate(), QDate(2019, 6, 15));
}

} // namespace

namespace {

TEST_F(DocumentTest, TheDocumentListLabelsEachKind)
{
    // Four documents of types I, U, D and N, dated today; each row string fills id, type and
    // number.
    for (const char *row : {"1, 'I', 1", "2, 'U', 1", "3, 'D', 2", "4, 'N', 1"})
        exec(QStringLiteral("INSERT INTO FATTURE (IDFATTURA, TIPO, NUMERO, DATAFAT, ESTERA) VALUES (%1, CURRENT_DATE, "
                            "'NO')")
                 .arg(QString::fromLatin1(row)));
    invoicing::installDocumentListRules(data());
    // Installing the rules twice must not change the labels or duplicate rows.
    invoicing::installDocumentListRules(data());   // once is enough
    db::Dataset &list = data().dataset("FattureList");
    list.open();
    list.fetchAll();
    QStringList labels;
    for (int r = 0; r < list.rowCount(); ++r)
        labels << list.value(r, "IDFATTURA").toString() + ':' + list.value(r, "TIPOCALC").toString();
    labels.sort();
    EXPECT_EQ(labels, (QStringList{"1:Fat. Immediata", "2:Autofattura", "3:Autofattura"}));
}

// The number dialog is open while another workstation saves: the allocation
// lock is free meanwhile, and the number accepted as proposed, now taken,
// becomes the next free one, which the user is told.
TEST_F(DocumentTest, AProposalTakenWhileTheDialogIsOpenGivesTheNextNumberAndTheLockStaysFree)
{
    // A scripted prompter whose meanwhile callback runs while the number dialog is open, given the
    // proposed number.
    NumberTakenMeanwhile workstation;
    bool lockFree = false;
    workstation.meanwhile = [&](const QString &proposed) {
        // Records whether the allocation lock is free at that moment.
        lockFree = allocationLockFree();
        // Another workstation saves its invoice with the number proposed here.
        exec(QStringLiteral("INSERT INTO FATTURE (IDFATTURA, TIPO, ESTERA, NUMERO, DATAFAT) VALUES (9100, 'I', 'NO', "
                            "%1, '2026-03-01')")
                 .arg(proposed));
    };
    // A second controller on the same data with this prompter, editing an invoice as another
    // workstation would.
    invoicing::DocumentController other(data(), workstation, invoicing::invoiceKind());
    other.openNew();
    other.chooseCustomer(42);
    other.header().setValue(QStringLiteral("DATAFAT"), QDate(2026, 3, 10));
    ASSERT_TRUE(other.newLine());
    other.lines().setValue(QStringLiteral("NOMEP"), QStringLiteral("Traduzione"));
    other.lines().setValue(QStringLiteral("PREZZO"), money("10"));
    other.lines().setValue(QStringLiteral("QTI"), money("1"));
    ASSERT_TRUE(other.saveLine());
    // The proposal, accepted as shown, was taken meanwhile by row 9100, so the save moves to the
    // next free number, 2.
    ASSERT_TRUE(other.save());
    EXPECT_TRUE(lockFree) << "the allocation lock was held while the number dialog was open";
    EXPECT_EQ(other.header().value(QStringLiteral("NUMERO")).toInt(), 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM FATTURE WHERE TIPO = 'I' AND NUMERO = 2").toInt(), 1);
    // Told before whatever the posting into the books has to say.
    ASSERT_FALSE(workstation.messages().empty());
    EXPECT_EQ(workstation.messages().front().text,
              "Il numero proposto \u00E8 stato usato nel frattempo da un'altra postazione: il documento \u00E8 stato "
              "salvato con il numero 2.");
}

} // namespace
