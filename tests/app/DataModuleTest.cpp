/*
 * Exercises the data module against a fresh database. The tests cover which shared lists are open
 * after connecting, whether a posted row is committed and reaches the pick lists, rereading lists
 * after another connection commits, lists opened on first request together with their master, the
 * messages for a missing database file, and what closing the module does to each pending
 * transaction. Rows "from another workstation" are written through the test's own connection in a
 * ReadCommitted transaction and committed before the module looks. A test builds its own TData on
 * the same path when it needs lists not yet read, or a module it destroys itself.
 */
#include "AppFixture.h"

#include "app/Startup.h"
#include "db/Dataset.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <QDir>
#include <QTemporaryDir>

using namespace versatio;

namespace {

// An empty subclass, so these tests report under their own suite name while using AppTest's
// connected module and prompter.
class DataModuleTest : public test::AppTest {};

TEST_F(DataModuleTest, SharedListsAreOpenAndUsersGetTheirDefaultType)
{
    // The `<< name` on each check names the list whose dataset was not open.
    for (const char *name : {"Privato", "UM", "Lingue", "LingueList1", "LingueList2", "Settori", "Utenti",
                             "UtentiList", "CodiciIva", "Pagamenti"})
        EXPECT_TRUE(data().dataset(name).isOpen()) << name;
    db::Dataset &utenti = data().dataset("Utenti");
    // Appending is enough to see the default TIPO, and cancel() then drops the row so nothing
    // reaches the table.
    utenti.append();
    EXPECT_EQ(utenti.value("TIPO").toString(), "NORMALE");
    utenti.cancel();
}

TEST_F(DataModuleTest, NewLanguageIsCommittedAndAppearsInBothPickLists)
{
    db::Dataset &lingue = data().dataset("Lingue");
    lingue.append();
    lingue.setValue("LINGUA", "ZULU");
    lingue.post();
    // One post into Lingue has to show up in both pick lists built on LINGUE.
    for (const char *list : {"LingueList1", "LingueList2"})
        EXPECT_TRUE(data().dataset(list).locate("LINGUA", "ZULU")) << list;
    // Committed: another workstation sees it.
    db::Transaction t(connection(), "Other", db::Isolation::ReadCommitted);
    // A separate ReadCommitted transaction sees only committed rows, so a count of 1 proves post()
    // committed rather than just buffering the row.
    EXPECT_EQ(db::Statement(t, "SELECT COUNT(*) FROM LINGUE WHERE LINGUA = 'ZULU'").scalar().toInt(), 1);
}

TEST_F(DataModuleTest, ReopenSharedListsShowsRowsOfOtherUsers)
{
    // Asking for the list here reads it now, so the row committed below is missing from it until
    // the lists are reread.
    db::Dataset &settori = data().dataset("Settori");   // read as a window asks for it
    {
        db::Transaction t(connection(), "Other", db::Isolation::ReadCommitted);
        db::Statement(t, "INSERT INTO SETTORI (SETTORE) VALUES ('MEDICO')").execute();
        t.commit();
    }
    EXPECT_FALSE(settori.locate("SETTORE", "MEDICO"));
    data().reopenSharedLists();
    EXPECT_TRUE(settori.locate("SETTORE", "MEDICO"));
}

// A shared list is read when first asked for (a connection does not read
// thirty lists it may never show): it has what others wrote until then, and
// a detail list comes with its master, following the master's row.
TEST_F(DataModuleTest, SharedListsAreReadWhenFirstAskedForWithTheirMaster)
{
    // A module of its own, whose lists have not been read before the rows below are committed.
    app::TData module(testsupport::settingsFor(databasePath()));
    module.connectDatabase();
    {
        db::Transaction t(connection(), "Other", db::Isolation::ReadCommitted);
        db::Statement(t, "INSERT INTO SETTORI (SETTORE) VALUES ('LEGALE')").execute();
        // This client is meant to be the row Clienti stands on once opened, which the ASSERT below
        // checks. Its one referente is then the detail row that Referenti shows.
        db::Statement(t, "INSERT INTO CLIENTI (IDCLIENTE, CODICECLIENTE, CODICENUMERICO, RAGIONE) "
                         "VALUES (98765, 'AAA', '01', '!PRIMO CLIENTE IN ORDINE')")
            .execute();
        db::Statement(t, "INSERT INTO REFERENTI (IDREFERENTE, IDCLIENTE, NOMINATIVO) VALUES (98765, 98765, 'ELISA')")
            .execute();
        t.commit();
    }
    db::Dataset &settori = module.dataset("Settori");
    ASSERT_TRUE(settori.isOpen());
    EXPECT_TRUE(settori.locate("SETTORE", "LEGALE"));

    // Referenti is asked for before Clienti, so opening the detail list must bring its master with
    // it.
    db::Dataset &referenti = module.dataset("Referenti");
    ASSERT_TRUE(referenti.isOpen());
    db::Dataset &clienti = module.dataset("Clienti");
    ASSERT_TRUE(clienti.isOpen());
    // ASSERT rather than EXPECT: the NOMINATIVO check only means something if the master stands on
    // client 98765.
    ASSERT_EQ(clienti.value("IDCLIENTE").toInt(), 98765);
    EXPECT_EQ(referenti.value("NOMINATIVO").toString(), "ELISA");
}

TEST_F(DataModuleTest, MissingDatabaseShowsTheErrorThenTheConnectionMessage)
{
    // The temporary directory has no Database folder, so the path below names a file that cannot
    // exist.
    QTemporaryDir empty; // a working directory without a Database folder
    db::ConnectionSettings s = testsupport::settingsFor(QDir(empty.path()).filePath("Database/RidoDE.GDB"));
    app::TData missing(s);
    // Failure gives two messages: first the database's own error with no icon, then the fixed
    // connection message with an error icon.
    EXPECT_FALSE(app::connectOrReport(missing, prompter));
    ASSERT_EQ(prompter.messages().size(), 2u);
    const auto first = prompter.messages()[0];
    // Either the file name or the system's "No such file" text is accepted, since the exact error
    // wording varies.
    EXPECT_TRUE(first.text.contains("RidoDE.GDB") || first.text.contains("No such file")) << first.text.toStdString();
    EXPECT_EQ(first.icon, ui::MessageIcon::None);
    EXPECT_EQ(prompter.last().text, "Errore nella connessione al Database!");
    EXPECT_EQ(prompter.last().caption, "Errore connessione");
    EXPECT_EQ(prompter.last().icon, ui::MessageIcon::Error);
}

TEST_F(DataModuleTest, ClosingRollsBackUncommittedWorkButCommitsTheUsersTransaction)
{
    {
        // The module is scoped so that its destruction at the closing brace happens before the
        // checks below.
        app::TData module(testsupport::settingsFor(databasePath()));
        module.connectDatabase();
        // ClientiTR is never committed, so 'LOST' must be rolled back on close. The UtentiTR row
        // 'KEPT' must be committed on close.
        db::Statement(module.transaction("ClientiTR"), "INSERT INTO SETTORI (SETTORE) VALUES ('LOST')").execute();
        db::Statement(module.transaction("UtentiTR"),
                      "INSERT INTO UTENTI (CODICEUTENTE, TIPO) VALUES ('KEPT', 'GUEST')")
            .execute();
    }
    db::Transaction t(connection(), "Check", db::Isolation::ReadCommitted);
    EXPECT_EQ(db::Statement(t, "SELECT COUNT(*) FROM SETTORI WHERE SETTORE = 'LOST'").scalar().toInt(), 0);
    EXPECT_EQ(db::Statement(t, "SELECT COUNT(*) FROM UTENTI WHERE CODICEUTENTE = 'KEPT'").scalar().toInt(), 1);
}

} // namespace
