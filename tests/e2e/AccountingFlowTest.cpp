// A supplier's purchase invoice followed through the accounts on the small
// demo database, by the accountant: the journal entry and its VAT
// registration with two rates, one partly non-deductible, its payables, one
// of them paid, and the entry found again in the archive and changed.
#include "DemoDesk.h"

#include "accounting/entry/EntryController.h"
#include "accounting/entry/JournalArchivePage.h"
#include "accounting/entry/JournalEntryController.h"
#include "accounting/entry/JournalEntryPage.h"
#include "accounting/entry/TUnicoPDForm.h"
#include "accounting/payables/PayablesController.h"
#include "accounting/payables/TCreaScadenzePassiveForm.h"
#include "accounting/payables/TScadenzeSempliciForm.h"
#include "accounting/vat/VatRegistrationController.h"
#include "accounting/vat/VatRegistrationPage.h"
#include "db/Dataset.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QStackedWidget>
#include <QTableView>

using namespace versatio;
using namespace versatio::accounting;

namespace {

// Fixture for the accounting flow: the demo database is built once for the whole suite in the
// "accounting" subfolder of the test folder, and every test in the suite reads and writes that
// same database.
class AccountingFlowTest : public ::testing::Test {
protected:
    // A failed build does not throw here. It is left in failure, and SetUp turns it into an
    // assertion, so each test reports the reason instead of crashing.
    static void SetUpTestSuite() { s_demo = std::make_unique<test::DemoDatabase>(testsupport::testFolder() + QStringLiteral("/accounting")); }
    static void TearDownTestSuite() { s_demo.reset(); }
    void SetUp() override
    {
        // A fatal assertion in SetUp stops the test before its body runs, and prints the reason
        // the demo database could not be built.
        ASSERT_TRUE(s_demo->failure.isEmpty()) << s_demo->failure.toStdString();
        // The test body later reads this user with users.at(), which would throw if the user were
        // missing. Checking first turns that into a readable failure.
        ASSERT_TRUE(s_demo->users.count(QStringLiteral("CONTABILITA'"))) << "no accountant among the demo users";
    }

    // Runs one scalar query in its own read-committed transaction and rolls it back, so the checks
    // see only committed data and leave nothing behind. Each map entry is bound by name, and the
    // default empty map binds nothing.
    static db::Value value(app::TData &data, const QString &sql, const std::map<QString, db::Value> &params = {})
    {
        db::Transaction tr(data.database(), QStringLiteral("FlowReadTR"), db::Isolation::ReadCommitted);
        db::Statement s(tr, sql);
        for (const auto &[name, v] : params)
            s.bind(name, v);
        const db::Value v = s.scalar();
        // The cursor is closed before the rollback ends the transaction it belongs to.
        s.closeCursor();
        tr.rollback();
        return v;
    }

    // Owned for the whole suite and released in TearDownTestSuite. Test instances only borrow it.
    static std::unique_ptr<test::DemoDatabase> s_demo;
};

// Out-of-class definition of the static member, starting empty until SetUpTestSuite fills it.
std::unique_ptr<test::DemoDatabase> AccountingFlowTest::s_demo;

// One row typed as the user types it: "Nuovo Movimento", the fields, "Salva".
void typeRow(JournalEntryPage &page, JournalEntryController &journal, const char *conto, const QString &sottoconto,
             const char *dare, const char *avere)
{
    // A new row is started only when the rows dataset is not already in edit mode, so a row that
    // is still open gets filled instead of a second one being added.
    if (!journal.rows().isEditing())
        page.button(QStringLiteral("NuovoMovimento"))->click();
    db::Dataset &rows = journal.rows();
    rows.setValue(QStringLiteral("CONTO"), QString::fromLatin1(conto));
    rows.setValue(QStringLiteral("SOTTOCONTO"), sottoconto);
    // An empty string leaves the amount null rather than zero. For example, typeRow(..., "1500",
    // "") sets DARE to 1500 and leaves AVERE null.
    rows.setValue(QStringLiteral("DARE"), *dare ? db::Value(Money::parse(dare)) : db::Value());
    rows.setValue(QStringLiteral("AVERE"), *avere ? db::Value(Money::parse(avere)) : db::Value());
    page.button(QStringLiteral("SalvaMovimento"))->click();
}

// Adds one VAT line: it sets the code, runs the code lookup as leaving the field would, then types
// the taxable amount and the non-deductible percentage, and saves the line.
void typeVatRow(VatRegistrationPage &page, VatRegistrationController &vat, const char *code, const char *taxable,
                const char *nonDeductible)
{
    page.button(QStringLiteral("NuovaRiga"))->click();
    vat.rows().setValue(QStringLiteral("CODICEIVA"), QString::fromLatin1(code));
    vat.vatCodeLookup();
    vat.rows().setValue(QStringLiteral("IMPONIBILE"), Money::parse(taxable));
    // The percentage is parsed as Money. "40" means 40 percent of that line's VAT is
    // non-deductible.
    vat.rows().setValue(QStringLiteral("PERCINDETRAIBILE"), Money::parse(nonDeductible));
    page.button(QStringLiteral("SalvaRiga"))->click();
}

} // namespace

// End to end, in one session: register the entry, check its rows in the database, pay one
// instalment, then reopen the entry and edit it.
TEST_F(AccountingFlowTest, AccountantRegistersAPurchaseItsVatAndPayablesThenPaysAndChangesIt)
{
    // The desk logs in as the demo's accountant user. The assertions below check that the login
    // worked and that the accounting menu is visible to this role.
    test::Desk desk(s_demo->path, testsupport::testFolder(), s_demo->users.at(QStringLiteral("CONTABILITA'")));
    ASSERT_TRUE(desk.login->isLoggedIn());
    ASSERT_TRUE(desk.main->contabilitaMenu()->menuAction()->isVisible());
    app::TData &data = *desk.data;

    // A demo supplier with its sub-account.
    db::Transaction pick(data.database(), QStringLiteral("FlowPickTR"), db::Isolation::ReadCommitted);
    // Takes the first supplier, by IDFORNITORE, that also has a sub-account under account 12. That
    // is the account the credit row uses, so the VAT page can find the supplier's name from it.
    // Code 'VRK0000000' is excluded.
    db::Statement supplier(pick, QStringLiteral("SELECT FIRST 1 F.CODICEFPD, F.RAGIONE FROM FORNITORI F JOIN SOTTOCONTI S "
                                                "ON S.NUMEROSOTTOCONTO = F.CODICEFPD AND S.NUMEROCONTO = '12' "
                                                "WHERE F.CODICEFPD <> 'VRK0000000' ORDER BY F.IDFORNITORE"));
    supplier.execute();
    ASSERT_TRUE(supplier.next());
    const QString code = supplier.value(0).toString();
    const QString name = supplier.value(1).toString();
    supplier.closeCursor();
    // Read-only lookup, rolled back.
    pick.rollback();
    // Today is the registration date and the operation date. It is also half of the key used in
    // every check below.
    const QDate today = QDate::currentDate();

    // ---- the purchase: journal entry, VAT registration, payables
    std::int64_t number = 0;
    // answerModal runs the first lambda to open the form and drives the form with the second. Its
    // result tells whether the modal form appeared at all.
    const bool opened = test::answerModal<TUnicoPDForm>(
        [&] { desk.main->command(QStringLiteral("Partita Doppia"))->trigger(); },
        [&](TUnicoPDForm &form) {
            EntryController &entry = form.controller();
            JournalEntryController &journal = entry.journal();
            JournalEntryPage &page = *form.journalPage();
            page.button(QStringLiteral("Nuovo"))->click();
            journal.rows().setValue(QStringLiteral("DATAREGISTRAZIONE"), today);
            // Type key "A" is the same letter the VAT register row is later checked against
            // (TIPOREGISTRO = 'A').
            journal.typeKey(QStringLiteral("A"));
            journal.leaveType();
            journal.rows().setValue(QStringLiteral("DESCRIZIONE"), QStringLiteral("FATT N. 4711"));
            journal.rows().setValue(QStringLiteral("DATAOPERAZIONE"), today);
            // The debits add up to the credit. At 22 percent, 1000 carries 220 of VAT, of which 40
            // percent (88) is non-deductible and is debited to account 30 with the goods. The
            // deductible 132 plus 50 (10 percent of 500) gives the 182 on account 47. So 1500 +
            // 182 + 88 = 1770.
            typeRow(page, journal, "30", QStringLiteral("01"), "1500", "");
            typeRow(page, journal, "47", QStringLiteral("IVAA"), "182", "");
            typeRow(page, journal, "30", QStringLiteral("01"), "88", "");
            typeRow(page, journal, "12", code, "", "1770");
            page.button(QStringLiteral("Salva"))->click();
            // If saving did not move the form to the VAT page, the assertion prints the last
            // message the prompter received.
            ASSERT_EQ(form.pages()->currentWidget(), form.vatPage()) << desk.prompter.last().text.toStdString();

            VatRegistrationPage &vatPage = *form.vatPage();
            VatRegistrationController &vat = entry.vat();
            // The registration's name is filled in from the supplier sub-account on the credit
            // row.
            EXPECT_EQ(vat.registrations().value(QStringLiteral("NOMINATIVO")).toString(), name);
            vat.registrations().setValue(QStringLiteral("NUMERODOC"), 4711);
            typeVatRow(vatPage, vat, "22", "1000", "40");  // partly non-deductible
            typeVatRow(vatPage, vat, "10", "500", "0");
            // 1000 + 220 + 500 + 50 = 1770, the same amount as the credit to the supplier.
            EXPECT_EQ(vat.registrations().value(QStringLiteral("TOTALE")).toMoney(), Money(1770));
            // Saving the VAT page is expected to open the payables dialog as a modal.
            const bool dialog = test::answerModal<TCreaScadenzePassiveForm>(
                [&] { vatPage.button(QStringLiteral("Salva"))->click(); },
                [](TCreaScadenzePassiveForm &d) {
                    // The payment terms are chosen by their item data, not by their visible text.
                    // Computing them is expected to give three instalments.
                    d.paymentTerms()->setCurrentIndex(d.paymentTerms()->findData(QStringLiteral("RIBA306090")));
                    d.computeButton()->click();
                    EXPECT_EQ(d.installments()->model()->rowCount(), 3);
                    d.findChild<QPushButton *>(QStringLiteral("Salva"))->click();
                });
            EXPECT_TRUE(dialog) << "the payables dialog did not appear";
            EXPECT_EQ(form.pages()->currentWidget(), form.journalPage());
            // The entry number is read before "Chiudi" closes the form.
            number = journal.rows().value(QStringLiteral("NUMEROREGISTRAZIONE")).toInt();
            page.button(QStringLiteral("Chiudi"))->click();
        });
    ASSERT_TRUE(opened);
    ASSERT_GT(number, 0);
    // Number plus registration date select exactly this entry's rows in GIORNALE.
    const std::map<QString, db::Value> entryKey = {{QStringLiteral("N"), db::Value(number)}, {QStringLiteral("D"), db::Value(today)}};
    // A balanced entry: total debits minus total credits is zero.
    EXPECT_EQ(value(data, QStringLiteral("SELECT SUM(DARE) - SUM(AVERE) FROM GIORNALE WHERE NUMEROREGISTRAZIONE = :N "
                                         "AND DATAREGISTRAZIONE = :D"), entryKey).toMoney(),
              Money());
    // Counting over the whole calendar year gives exactly the four rows typed above, so no other
    // entry in that year shares the number.
    EXPECT_EQ(value(data, QStringLiteral("SELECT COUNT(*) FROM GIORNALE WHERE NUMEROREGISTRAZIONE = :N AND "
                                         "DATAREGISTRAZIONE >= :F AND DATAREGISTRAZIONE < :X"),
                    {{QStringLiteral("N"), db::Value(number)}, {QStringLiteral("F"), db::Value(QDate(today.year(), 1, 1))},
                     {QStringLiteral("X"), db::Value(QDate(today.year() + 1, 1, 1))}})
                  .toInt(),
              4) << "the number is the entry's alone in its year";
    // The CODICEOPERAZIONE of any of the entry's rows, used below as the VAT protocol number.
    const db::Value protocol = value(data, QStringLiteral("SELECT FIRST 1 CODICEOPERAZIONE FROM GIORNALE WHERE "
                                                          "NUMEROREGISTRAZIONE = :N AND DATAREGISTRAZIONE = :D"), entryKey);
    // One registration header with two lines, one for the 22 percent code and one for the 10
    // percent code.
    EXPECT_EQ(value(data, QStringLiteral("SELECT COUNT(*) FROM REGISTROIVA R JOIN ELEMENTIREGISTROIVA E ON E.IDMOVIVA = "
                                         "R.IDMOVIVA AND E.TIPOREGISTRO = R.TIPOREGISTRO WHERE R.NUMPROTOCOLLO = :P AND "
                                         "R.NUMERODOC = 4711 AND R.TIPOREGISTRO = 'A' AND R.TOTALE = 1770"),
                    {{QStringLiteral("P"), protocol}})
                  .toInt(),
              2);
    // Only the 22 percent line has a non-deductible part: 40 percent of 220 = 88.
    EXPECT_EQ(value(data, QStringLiteral("SELECT SUM(IMPORTOINDETRAIBILE) FROM ELEMENTIREGISTROIVA E JOIN REGISTROIVA R ON "
                                         "R.IDMOVIVA = E.IDMOVIVA AND R.TIPOREGISTRO = E.TIPOREGISTRO WHERE "
                                         "R.NUMERODOC = 4711 AND R.NUMPROTOCOLLO = :P"),
                    {{QStringLiteral("P"), protocol}})
                  .toMoney(),
              Money(88));

    // ---- the payables window lists them and pays one
    desk.main->command(QStringLiteral("Scadenze Passive"))->trigger();
    // The command opens a document window rather than a modal, so it is looked up by name
    // afterwards.
    auto *payables = qobject_cast<TScadenzeSempliciForm *>(desk.main->documentWindow(QStringLiteral("ScadenzePassive")));
    ASSERT_NE(payables, nullptr);
    payables->byParty()->click();
    // Filters on the first eight characters of the supplier's name and on due dates from today,
    // typed as ddMMyy.
    payables->party()->setText(name.left(8));
    payables->byDates()->click();
    payables->firstDate()->setText(today.toString(QStringLiteral("ddMMyy")));
    payables->button(QStringLiteral("Cerca"))->click();
    db::Dataset &list = payables->controller().payables();
    // fetchAll makes rowCount count every row, not only the rows fetched so far.
    list.fetchAll();
    ASSERT_EQ(list.rowCount(), 3) << desk.prompter.last().text.toStdString();
    list.first();
    // "PagaRata" acts on the current row, the first instalment.
    payables->button(QStringLiteral("PagaRata"))->click();
    // Only one of the three instalments is marked paid.
    EXPECT_EQ(value(data, QStringLiteral("SELECT COUNT(*) FROM SCADENZE WHERE NUMERODOC = '4711' AND DATADOC = :D AND "
                                         "PAGATO = 'SI'"),
                    {{QStringLiteral("D"), db::Value(today)}})
                  .toInt(),
              1);
    // The three instalments together equal the invoice total of 1770.
    EXPECT_EQ(value(data, QStringLiteral("SELECT SUM(VALORERATA) FROM SCADENZE WHERE NUMERODOC = '4711' AND DATADOC = :D"),
                    {{QStringLiteral("D"), db::Value(today)}})
                  .toMoney(),
              Money(1770));
    payables->close();

    // ---- found again in the archive and changed
    const bool reopened = test::answerModal<TUnicoPDForm>(
        [&] { desk.main->command(QStringLiteral("Partita Doppia"))->trigger(); },
        [&](TUnicoPDForm &form) {
            form.journalPage()->button(QStringLiteral("ArchivioMovimenti"))->click();
            JournalArchivePage &archive = *form.journalArchivePage();
            // The archive is searched by entry number and year.
            static_cast<QLineEdit *>(archive.field(QStringLiteral("NUMEROREGISTRAZIONE")))->setText(QString::number(number));
            static_cast<QLineEdit *>(archive.field(QStringLiteral("ANNOINTERNO")))->setText(QString::number(today.year()));
            archive.button(QStringLiteral("Cerca"))->click();
            EXPECT_EQ(archive.grid()->model()->rowCount(), 4);
            archive.button(QStringLiteral("Visualizza"))->click();
            JournalEntryController &journal = form.controller().journal();
            ASSERT_EQ(journal.rows().rowCount(), 4);
            // Only the description of one row of the reopened entry is changed.
            journal.rows().moveTo(3);
            ASSERT_TRUE(journal.editRow());
            journal.rows().setValue(QStringLiteral("DESCRIZIONE"), QStringLiteral("FATT N. 4711/B"));
            form.journalPage()->button(QStringLiteral("SalvaMovimento"))->click();
            // Saving the row and then the entry is expected to leave no unsaved changes. If it
            // does, the last message is printed.
            form.journalPage()->button(QStringLiteral("Salva"))->click();
            EXPECT_FALSE(journal.hasUnsavedChanges()) << desk.prompter.last().text.toStdString();
            form.journalPage()->button(QStringLiteral("Chiudi"))->click();
        });
    ASSERT_TRUE(reopened);
    // Exactly one row carries the new description, so the edit reached only the row that was
    // changed.
    EXPECT_EQ(value(data, QStringLiteral("SELECT COUNT(*) FROM GIORNALE WHERE NUMEROREGISTRAZIONE = :N AND "
                                         "DATAREGISTRAZIONE = :D AND DESCRIZIONE = 'FATT N. 4711/B'"), entryKey)
                  .toInt(),
              1);
    // After the change, the entry's rows still share one CODICEOPERAZIONE, the protocol the VAT
    // registration was found by above.
    EXPECT_EQ(value(data, QStringLiteral("SELECT COUNT(DISTINCT CODICEOPERAZIONE) FROM GIORNALE WHERE "
                                         "NUMEROREGISTRAZIONE = :N AND DATAREGISTRAZIONE = :D"), entryKey)
                  .toInt(),
              1);
}
