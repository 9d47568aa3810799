/*
 * Tests LoginController over the fixture's Utenti dataset: the test administrator's hashed
 * password, a plain-text password from older data, and the first user being chosen when none is
 * picked. On its first successful login the plain password is replaced by an Argon2id hash and
 * cleared. addUser writes through the module's own UtentiTR transaction, so the dataset the
 * controller reads shares that transaction.
 */
#include "AppFixture.h"

#include "app/LoginController.h"
#include "db/Dataset.h"
#include "db/Statement.h"
#include "db/Transaction.h"

using namespace versatio;

namespace {

class LoginTest : public test::AppTest {
protected:
    // A null plainPassword stores NULL in PASSWD.
    void addUser(const QString &code, const QString &type, const QVariant &plainPassword)
    {
        // Through the users' own (snapshot) transaction, as the user register writes them.
        db::Transaction &t = data().transaction("UtentiTR");
        db::Statement s(t, "INSERT INTO UTENTI (CODICEUTENTE, NOME, TIPO, PASSWD) VALUES (:c, :n, :t, :p)");
        s.bind("c", code).bind("n", code).bind("t", type);
        s.bind("p", plainPassword.isNull() ? db::Value() : db::Value(plainPassword.toString()));
        s.execute();
        // commitRetaining commits the row but keeps UtentiTR open for the dataset that works in
        // it.
        t.commitRetaining();
    }
    db::Dataset &utenti() { return data().dataset("Utenti"); }
};

TEST_F(LoginTest, HashedPasswordLogsInAndAWrongOneChangesNothing)
{
    app::LoginController login(utenti(), prompter);
    EXPECT_TRUE(login.userCodes().contains(testsupport::testAdminCode()));
    login.chooseUser(testsupport::testAdminCode());

    // A wrong password gives exactly one error message, leaves no one logged in and grants no
    // commands.
    EXPECT_FALSE(login.login("wrong"));
    ASSERT_EQ(prompter.messages().size(), 1u);
    EXPECT_EQ(prompter.last().text, "Password sbagliata!");
    EXPECT_EQ(prompter.last().caption, "Password sbagliata");
    EXPECT_EQ(prompter.last().icon, ui::MessageIcon::Error);
    EXPECT_FALSE(login.isLoggedIn());
    EXPECT_EQ(login.commands(), app::RoleCommands{});

    // The same controller still accepts the right password after a failure.
    EXPECT_TRUE(login.login(testsupport::testAdminPassword())); // unlimited retries
    EXPECT_TRUE(login.isLoggedIn());
    EXPECT_TRUE(login.commands().utenti);
    EXPECT_EQ(login.currentUser(), testsupport::testAdminCode());
}

TEST_F(LoginTest, LegacyPlainPasswordLogsInOnceAndIsReplacedByItsHash)
{
    addUser("ANNA", "PM", QStringLiteral("Segreta1"));
    app::LoginController login(utenti(), prompter);
    // The user codes are read before a user is chosen, the same order the first test follows.
    login.userCodes();
    login.chooseUser("ANNA");
    EXPECT_FALSE(login.login("segreta1")); // case-sensitive
    EXPECT_TRUE(login.login("Segreta1"));
    EXPECT_EQ(login.userType(), "PM");

    db::Transaction t(connection(), "Check", db::Isolation::ReadCommitted);
    db::Statement s(t, "SELECT PASSWD, PASSWORDHASH FROM UTENTI WHERE CODICEUTENTE = 'ANNA'");
    s.execute();
    ASSERT_TRUE(s.next());
    // This read runs on a separate ReadCommitted transaction, so a NULL PASSWD and the stored hash
    // prove the replacement was committed.
    EXPECT_TRUE(s.value(0).isNull()) << "the plain text must be gone";
    EXPECT_TRUE(s.value(1).toString().startsWith("$argon2id$"));

    // The next start checks the hash.
    app::LoginController again(utenti(), prompter);
    again.userCodes();
    again.chooseUser("ANNA");
    EXPECT_TRUE(again.login("Segreta1"));
}

TEST_F(LoginTest, FirstUserInCodeOrderIsCheckedWhenNoneIsChosen)
{
    // A NULL stored password is matched by an empty entry, as checked below.
    addUser("AAA", "NORMALE", QVariant()); // an empty stored password matches an empty entry
    // Rereading leaves Utenti on its first row in code order, AAA, which the controller takes as
    // current user.
    data().reopenSharedLists();            // as at start: the lists open on their first row
    app::LoginController login(utenti(), prompter);
    EXPECT_EQ(login.currentUser(), "AAA");
    EXPECT_TRUE(login.login(""));
    EXPECT_EQ(login.commands(), app::RoleCommands{}); // NORMALE sees only Exit
}

} // namespace
