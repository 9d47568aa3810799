/*
 * Tests ClientiController against a fresh database seeded with four customers, using a scripted
 * prompter and a RecordingView. Each test drives the controller as the customer window would:
 * searching, entering and saving, cancelling, deleting, mailing, adding contacts, printing and
 * exporting. It then checks the controller's datasets, the messages and questions the prompter
 * recorded, and what the view was told. Rows written by the controller are checked with committed
 * and committedText, which see only committed data.
 */
#include "PartiesFixture.h"

#include "masterdata/parties/ClientiController.h"
#include "masterdata/parties/PartyPrints.h"
#include "masterdata/parties/SubAccountRule.h"

#include <QCoreApplication>

#include <QDir>
#include <QFile>

using namespace versatio;
using namespace versatio::masterdata;
using Kind = test::ScriptedPrompter::Kind;

namespace {

// Opens a ClientiController with the view attached once the seed rows are in place, and gives
// helpers for reading names and for typing a new customer.
class CustomersTest : public test::PartiesTest {
protected:
    void SetUp() override
    {
        PartiesTest::SetUp();
        // ROS and ROS2 share the ROSSI prefix. ROS and OBR share PIVA '0123'. OBR's apostrophe is
        // doubled for SQL. XROS contains ROSSI only after its first letter.
        exec("INSERT INTO CLIENTI (CODICECLIENTE, CODICENUMERICO, IDCLIENTE, RAGIONE, NOME, PIVA, CITTA, INDIRIZZO) "
             "VALUES ('ROS', '01', 1001, 'ROSSI SPA', 'B', '0123', 'ROMA', 'VIA A')");
        exec("INSERT INTO CLIENTI (CODICECLIENTE, CODICENUMERICO, IDCLIENTE, RAGIONE, NOME, PIVA) "
             "VALUES ('ROS2', '01', 1002, 'ROSSI ANNA', 'A', '0456')");
        exec("INSERT INTO CLIENTI (CODICECLIENTE, CODICENUMERICO, IDCLIENTE, RAGIONE, PIVA) "
             "VALUES ('OBR', '01', 1003, 'O''BRIEN LTD', '0123')");
        exec("INSERT INTO CLIENTI (CODICECLIENTE, CODICENUMERICO, IDCLIENTE, RAGIONE) "
             "VALUES ('XROS', '01', 1004, 'XROSSI')");
        // Created after the inserts, so open() sees the seeded customers.
        controller = std::make_unique<ClientiController>(data(), prompter);
        controller->setView(&view);
        controller->open();
    }
    void TearDown() override
    {
        // The controller is dropped before the base teardown runs.
        controller.reset();
        PartiesTest::TearDown();
    }
    // column fetches every row first, so the list holds the whole result and not only the rows
    // fetched so far.
    QStringList names() { return column(controller->clienti(), QStringLiteral("RAGIONE")); }
    // A new customer with the three required values.
    void typeNew(const QString &code, const QString &name)
    {
        // The values are set only if newCustomer succeeded. Code, number and name are the three
        // checked on save.
        ASSERT_TRUE(controller->newCustomer());
        db::Dataset &c = controller->clienti();
        c.setValue(QStringLiteral("CODICECLIENTE"), code);
        c.setValue(QStringLiteral("CODICENUMERICO"), QStringLiteral("01"));
        c.setValue(QStringLiteral("RAGIONE"), name);
    }
    std::unique_ptr<ClientiController> controller;
};

TEST_F(CustomersTest, SearchesByPrefixExactCodeAndCombinedCriteria)
{
    CustomerCriteria byName;
    byName.fullList = false;
    byName.name = QStringLiteral("ROSSI");
    ASSERT_TRUE(controller->search(byName));
    // The name prefix keeps both ROSSI rows and leaves out XROSSI, which has ROSSI only after an
    // X.
    EXPECT_EQ(names(), (QStringList{"ROSSI ANNA", "ROSSI SPA"})); // by name, then second line

    CustomerCriteria byCode;
    byCode.fullList = false;
    // A code is matched whole: ROS finds neither ROS2 nor XROS.
    byCode.code = QStringLiteral("ROS");
    controller->search(byCode);
    EXPECT_EQ(names(), QStringList{"ROSSI SPA"});

    CustomerCriteria both;
    both.fullList = false;
    both.name = QStringLiteral("ROSSI");
    // Name and VAT criteria combine. ROSSI SPA's PIVA '0123' starts with 01, but ROSSI ANNA's
    // '0456' does not.
    both.vatNumber = QStringLiteral("01");
    controller->search(both);
    EXPECT_EQ(names(), QStringList{"ROSSI SPA"});

    CustomerCriteria apostrophe;
    apostrophe.fullList = false;
    // Typed with a single apostrophe, as a user would type it, and still found.
    apostrophe.name = QStringLiteral("O'BRIEN");
    controller->search(apostrophe);
    EXPECT_EQ(names(), QStringList{"O'BRIEN LTD"});

    CustomerCriteria wildcard;   // a typed % is a character, not "anything"
    wildcard.fullList = false;
    wildcard.name = QStringLiteral("%ROSSI");
    controller->search(wildcard);
    EXPECT_TRUE(names().isEmpty());

    // With the full list off and no criterion, the search is refused and the dataset stays closed.
    CustomerCriteria none;
    none.fullList = false;
    EXPECT_FALSE(controller->search(none));
    EXPECT_FALSE(controller->clienti().isOpen());

    // Default criteria list everything: the four seeded rows and at least one more.
    EXPECT_TRUE(controller->search(CustomerCriteria{}));
    EXPECT_GE(controller->clienti().rowCount(), 5); // the agency's own row too
}

TEST_F(CustomersTest, AfterSavingANewCustomerTheWholeListShowsItAndTheCriteriaSaySo)
{
    CustomerCriteria byName;
    byName.fullList = false;
    byName.name = QStringLiteral("ROSSI");
    // Narrows the list to the two ROSSI rows before the new entry.
    controller->search(byName);
    typeNew(QStringLiteral("NEW"), QStringLiteral("NUOVA SRL"));
    EXPECT_EQ(controller->clienti().rowCount(), 1);   // entered on a list of itself
    ASSERT_TRUE(controller->save());
    // A save that adds a customer asks the view for the full list, and leaves the new row as the
    // current one.
    EXPECT_TRUE(view.fullListShown);
    EXPECT_EQ(controller->clienti().value(QStringLiteral("RAGIONE")).toString(), QStringLiteral("NUOVA SRL"));
    // Every row is fetched so the count covers the whole table.
    controller->clienti().fetchAll();
    EXPECT_GE(controller->clienti().rowCount(), 5);

    // The flag is cleared so the next save shows whether it asked again.
    view.fullListShown = false;
    ASSERT_TRUE(controller->modify());   // an edit keeps the list as it is
    ASSERT_TRUE(controller->save());
    EXPECT_FALSE(view.fullListShown);
}

TEST_F(CustomersTest, NewCustomerGetsItsCodeAndExactlyOneSubAccountAnEditNone)
{
    typeNew(QStringLiteral("AB"), QStringLiteral("Alfa Beta S.r.l."));
    // The key is read before saving. The assertion below shows the new row already has one.
    const qint64 id = controller->clienti().value(QStringLiteral("IDCLIENTE")).toInt();
    ASSERT_GT(id, 0); // from the generator at once
    ASSERT_TRUE(controller->save());
    const QString code = controller->clienti().value(QStringLiteral("SOTTOCONTO")).toString();
    // The code is the one subAccountCode gives for this name and key. The rows below show it was
    // stored on both the customer and the new sub-account.
    EXPECT_EQ(code, subAccountCode(QStringLiteral("Alfa Beta S.r.l."), id));
    EXPECT_EQ(committed("CLIENTI", QStringLiteral("IDCLIENTE = %1 AND SOTTOCONTO = '%2'").arg(id).arg(code)), 1);
    // Reached by the exchange system through its own channel until a code is typed.
    EXPECT_EQ(committed("CLIENTI", QStringLiteral("IDCLIENTE = %1 AND CODICEDESTINATARIO = '0000000'").arg(id)), 1);
    EXPECT_EQ(committed("SOTTOCONTI", QStringLiteral("NUMEROSOTTOCONTO = '%1'").arg(code)), 1);
    // Account 01, a description equal to the company name, and S in BILANCIO, joined with slashes
    // into one value.
    EXPECT_EQ(committedText(QStringLiteral("SELECT NUMEROCONTO || '/' || DESCRIZIONE || '/' || BILANCIO FROM "
                                           "SOTTOCONTI WHERE NUMEROSOTTOCONTO = '%1'").arg(code)),
              QStringLiteral("01/Alfa Beta S.r.l./S"));

    // Counts the sub-accounts before an edit, so the save of an existing customer can be shown to
    // add none and to keep SOTTOCONTO.
    const int before = committed("SOTTOCONTI");
    ASSERT_TRUE(controller->modify());
    controller->clienti().setValue(QStringLiteral("RAGIONE"), QStringLiteral("Gamma Delta"));
    ASSERT_TRUE(controller->save());
    EXPECT_EQ(committed("SOTTOCONTI"), before);
    EXPECT_EQ(committed("CLIENTI", QStringLiteral("IDCLIENTE = %1 AND SOTTOCONTO = '%2' AND RAGIONE = 'Gamma Delta'")
                                       .arg(id)
                                       .arg(code)),
              1);
}

TEST_F(CustomersTest, ApostropheInTheNameKeptInTheDescriptionHyphenInTheCode)
{
    typeNew(QStringLiteral("DA"), QStringLiteral("D'Amico"));
    ASSERT_TRUE(controller->save());
    const QString code = controller->clienti().value(QStringLiteral("SOTTOCONTO")).toString();
    // In the code the apostrophe becomes a hyphen. The sub-account description below keeps the
    // name as typed.
    EXPECT_TRUE(code.startsWith(QStringLiteral("D-Amico")));
    EXPECT_EQ(committedText(QStringLiteral("SELECT DESCRIZIONE FROM SOTTOCONTI WHERE NUMEROSOTTOCONTO = '%1'").arg(code)),
              QStringLiteral("D'Amico"));
}

TEST_F(CustomersTest, MissingValuesAreRefusedInOrder)
{
    // Each case leaves exactly one value empty: code, then number, then name. The name case uses a
    // single space, so a blank name counts as missing.
    struct Case {
        const char *code, *number, *name;
        const char *message, *field;
    } cases[] = {
        {"", "01", "X", "Manca il codice del cliente", "CODICECLIENTE"},
        {"C", "", "X", "Manca il numero di codifica del cliente", "CODICENUMERICO"},
        {"C", "01", " ", "Manca il nome del cliente", "RAGIONE"},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(controller->newCustomer());
        db::Dataset &d = controller->clienti();
        d.setValue(QStringLiteral("CODICECLIENTE"), QString::fromLatin1(c.code));
        d.setValue(QStringLiteral("CODICENUMERICO"), QString::fromLatin1(c.number));
        d.setValue(QStringLiteral("RAGIONE"), QString::fromLatin1(c.name));
        // Each refusal names the missing value, uses the "Manca un valore" caption and an error
        // icon, moves focus to that field, and keeps the row in editing.
        EXPECT_FALSE(controller->save());
        EXPECT_EQ(prompter.last().text, QString::fromUtf8(c.message));
        EXPECT_EQ(prompter.last().caption, QStringLiteral("Manca un valore"));
        EXPECT_EQ(prompter.last().icon, ui::MessageIcon::Error);
        EXPECT_EQ(view.focused, QString::fromLatin1(c.field));
        EXPECT_TRUE(d.isEditing());
        // Drops the refused row so the next case starts with a fresh newCustomer.
        controller->cancel();
    }
}

TEST_F(CustomersTest, FailedSaveStaysInEditingSaysWhyAndWritesNothing)
{
    typeNew(QStringLiteral("AB"), QStringLiteral("Taken"));
    const qint64 id = controller->clienti().value(QStringLiteral("IDCLIENTE")).toInt();
    const QString code = subAccountCode(QStringLiteral("Taken"), id);
    // A sub-account is inserted first with the very code this save will compute, so the save's own
    // insert collides.
    exec(QStringLiteral("INSERT INTO SOTTOCONTI (NUMEROSOTTOCONTO, NUMEROCONTO, DESCRIZIONE) VALUES ('%1', '01', 'X')")
             .arg(code));
    // Cleared so that only messages from the save itself are recorded.
    prompter.clear();
    EXPECT_FALSE(controller->save());
    EXPECT_TRUE(controller->clienti().isEditing());
    EXPECT_TRUE(view.status.startsWith(QStringLiteral("Salvataggio non riuscito: "))) << view.status.toStdString();
    // The prefix is 26 characters, so more than 30 means the status also carries a reason.
    EXPECT_GT(view.status.size(), 30);
    // The customer row was not written, and no LOCK1 row is left after the failure.
    EXPECT_EQ(committed("CLIENTI", QStringLiteral("IDCLIENTE = %1").arg(id)), 0);
    EXPECT_EQ(committed("LOCK1"), 0);

    // Corrected, the same card saves; the refused attempt left nothing behind.
    controller->clienti().setValue(QStringLiteral("RAGIONE"), QStringLiteral("Other"));
    // The new name gives a different sub-account code, so the save no longer collides. A
    // successful save clears the status.
    ASSERT_TRUE(controller->save());
    EXPECT_TRUE(view.status.isEmpty());
    // The pre-inserted row is still the only one with the old code.
    EXPECT_EQ(committed("SOTTOCONTI", QStringLiteral("NUMEROSOTTOCONTO = '%1'").arg(code)), 1);
    EXPECT_EQ(committed("CLIENTI", QStringLiteral("IDCLIENTE = %1").arg(id)), 1);
}

TEST_F(CustomersTest, CloseIsRefusedWhileEditingAndCancelDropsTheNewRow)
{
    typeNew(QStringLiteral("AB"), QStringLiteral("Pending"));
    // While a new row is being edited, closing is refused with a warning.
    EXPECT_FALSE(controller->canClose());
    EXPECT_EQ(prompter.last().text, QStringLiteral("Salvare o annulla le modifiche apportate!"));
    EXPECT_EQ(prompter.last().caption, QStringLiteral("ATTENZIONE"));
    EXPECT_EQ(prompter.last().icon, ui::MessageIcon::Warning);
    // Cancelling leaves editing mode and discards the unsaved row, so closing is allowed and
    // nothing was committed.
    controller->cancel();
    EXPECT_FALSE(controller->clienti().isEditing());
    EXPECT_TRUE(controller->canClose());
    EXPECT_EQ(committed("CLIENTI", QStringLiteral("RAGIONE = 'Pending'")), 0);
}

TEST_F(CustomersTest, DeleteAsksByNameAndRemoves)
{
    CustomerCriteria byCode;
    byCode.fullList = false;
    byCode.code = QStringLiteral("OBR");
    controller->search(byCode);
    // The yes answer is queued before remove, which asks a question that names the customer.
    prompter.answerYes();
    EXPECT_TRUE(controller->remove());
    EXPECT_EQ(prompter.questions().back().text, QStringLiteral("ELIMINARE IL CLIENTE: O'BRIEN LTD ?"));
    EXPECT_EQ(prompter.questions().back().caption, QStringLiteral("Eliminazione cliente"));
    EXPECT_EQ(committed("CLIENTI", QStringLiteral("IDCLIENTE = 1003")), 0);
}

TEST_F(CustomersTest, MailGoesToTheCustomerOrToNobody)
{
    QStringList sent;
    // Records each address the controller passes to the mail function.
    controller->setMailFunction([&](const QString &to) { sent << to; });
    exec("UPDATE CLIENTI SET EMAIL = 'rossi@example.com' WHERE IDCLIENTE = 1001");
    CustomerCriteria byCode;
    byCode.fullList = false;
    byCode.code = QStringLiteral("ROS");
    controller->search(byCode);
    // ROS has an address, so it is passed. XROS has none, and a missing contact gives no address
    // either, so an empty string is passed in both cases.
    controller->mailAdministration();
    byCode.code = QStringLiteral("XROS");
    controller->search(byCode);
    controller->mailAdministration();
    controller->mailContact(); // no contact at all
    EXPECT_EQ(sent, (QStringList{"rossi@example.com", "", ""}));
}

TEST_F(CustomersTest, ContactsCopyTheCustomerKeys)
{
    CustomerCriteria byCode;
    byCode.fullList = false;
    byCode.code = QStringLiteral("ROS");
    controller->search(byCode);
    EXPECT_TRUE(controller->mayOpenContacts());
    db::Dataset &r = controller->referenti();
    // Appending a contact while ROS is current copies its key, code and number into the new row,
    // and fills IDREFERENTE.
    r.append();
    EXPECT_EQ(r.value(QStringLiteral("IDCLIENTE")).toInt(), 1001);
    EXPECT_EQ(r.value(QStringLiteral("CODICECLIENTE")).toString(), QStringLiteral("ROS"));
    EXPECT_EQ(r.value(QStringLiteral("CODICENUMERICO")).toString(), QStringLiteral("01"));
    EXPECT_FALSE(r.value(QStringLiteral("IDREFERENTE")).isNull());
    r.setValue(QStringLiteral("NOMINATIVO"), QStringLiteral("MARIO"));
    // After post, the contact can be counted from the second attachment, so it has been committed.
    r.post();
    EXPECT_EQ(committed("REFERENTI", QStringLiteral("IDCLIENTE = 1001 AND NOMINATIVO = 'MARIO'")), 1);
}

TEST_F(CustomersTest, PrintAndExportTheSearchResult)
{
    CustomerCriteria byName;
    byName.fullList = false;
    // A name prefix with an apostrophe selects only O'BRIEN LTD for the list rows, the report and
    // the export.
    byName.name = QStringLiteral("O'B");
    controller->search(byName);
    const auto rows = controller->listRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, QStringLiteral("O'BRIEN LTD"));
    const reports::Document doc = controller->listReport().run();
    ASSERT_FALSE(doc.pages.empty());
    EXPECT_FALSE(doc.pages[0].textsContaining(QStringLiteral("LISTA CLIENTI")).empty());
    EXPECT_FALSE(doc.pages[0].textsContaining(QStringLiteral("O'BRIEN LTD")).empty());

    // The process id keeps the temporary name apart from other test runs. The export adds the
    // .xlsx suffix itself.
    const QString path = QDir::temp().filePath(QStringLiteral("clienti-%1").arg(QCoreApplication::applicationPid()));
    prompter.answerFile(path);
    ASSERT_TRUE(controller->exportList());
    EXPECT_TRUE(QFile::exists(path + QStringLiteral(".xlsx")));
    EXPECT_EQ(prompter.last().text, QStringLiteral("Operazione eseguita!"));
    QFile::remove(path + QStringLiteral(".xlsx"));

    // An empty file choice stands for a cancelled dialog: the export returns false and shows no
    // message.
    prompter.answerFile(QString()); // cancelled: nothing written, nothing said
    prompter.clear();
    EXPECT_FALSE(controller->exportList());
    EXPECT_EQ(prompter.messages().size(), 0u);
}

} // namespace
