/*
 * Drives the users register form through its controller against the fixture's database and checks
 * the prompts recorded by the fixture's prompter and the state of the Utenti dataset after each
 * action. The controller's newRow, save and remove act on Utenti, while the password button goes
 * through the form's askNewPassword hook. The fixture's existing user, found by
 * testsupport::testAdminCode(), is the row that is collided with, offered for deletion or given a
 * new password.
 */
#include "AppFixture.h"

#include "app/TUtentiForm.h"
#include "db/Dataset.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "schema/PasswordHash.h"
#include "ui/RegisterButtons.h"

#include <QPushButton>

using namespace versatio;

namespace {

// Adds only a shortcut to the dataset the form edits.
class UsersTest : public test::AppTest {
protected:
    db::Dataset &utenti() { return data().dataset("Utenti"); }
};

// Three saves in order on one new row: a missing code is refused, the fixture user's code collides
// on the primary key, and a fresh code saves; after each refusal the row must still be in edit
// mode.
TEST_F(UsersTest, SaveWithoutCodeThenDuplicateThenGood)
{
    app::TUtentiForm form(data(), prompter);
    ui::RegisterController &c = form.controller();
    c.newRow();
    // newRow pre-fills TIPO with NORMALE before anything is saved.
    EXPECT_EQ(utenti().value("TIPO").toString(), "NORMALE");
    c.save();
    EXPECT_EQ(prompter.last().text, "Manca il codice dell'utente");
    EXPECT_EQ(prompter.last().caption, "Manca un valore");
    EXPECT_TRUE(utenti().isEditing());

    utenti().setValue("CODICEUTENTE", testsupport::testAdminCode());
    c.save();
    // The duplicate message comes from the database, so either word is accepted, in any case.
    EXPECT_TRUE(prompter.last().text.contains("PRIMARY", Qt::CaseInsensitive)
                || prompter.last().text.contains("violation", Qt::CaseInsensitive))
        << prompter.last().text.toStdString();
    EXPECT_TRUE(utenti().isEditing());

    utenti().setValue("CODICEUTENTE", "NUOVO");
    utenti().setValue("NOME", "Nuovo Utente");
    c.save();
    EXPECT_FALSE(utenti().isEditing());
    form.done(QDialog::Accepted);
    // Committed, and the read-only list of other windows has it.
    EXPECT_TRUE(data().dataset("UtentiList").locate("CODICEUTENTE", "NUOVO"));
}

TEST_F(UsersTest, DeleteAsksWithTheUserName)
{
    app::TUtentiForm form(data(), prompter);
    utenti().locate("CODICEUTENTE", testsupport::testAdminCode());
    const QString name = utenti().value("NOME").toString();
    // With the confirmation answered no, remove must keep the row, which the final locate proves.
    prompter.answerNo();
    form.controller().remove();
    // The prompt embeds the NOME read before remove was called.
    EXPECT_EQ(prompter.last().text, "ELIMINARE L'UTENTE: " + name + " ?");
    EXPECT_EQ(prompter.last().caption, "Eliminazione utente");
    EXPECT_TRUE(utenti().locate("CODICEUTENTE", testsupport::testAdminCode()));
}

TEST_F(UsersTest, PasswordIsSetAsAHashAndNeverShown)
{
    app::TUtentiForm form(data(), prompter);
    // PASSWD must appear in none of the register's columns.
    for (const auto &col : app::usersRegisterConfig().columns)
        EXPECT_NE(col.field, "PASSWD");
    utenti().locate("CODICEUTENTE", testsupport::testAdminCode());
    // The hook returns a fixed password, so the click needs no dialog.
    form.askNewPassword = [] { return std::optional<QString>("nuova-Password"); };
    form.passwordButton()->click();
    EXPECT_FALSE(utenti().isEditing());
    // A separate ReadCommitted transaction sees only committed data, and verifyPassword against
    // the stored hash shows the typed text was hashed and saved.
    db::Transaction t(connection(), "Check", db::Isolation::ReadCommitted);
    db::Statement s(t, "SELECT PASSWORDHASH FROM UTENTI WHERE CODICEUTENTE = :c");
    s.bind("c", testsupport::testAdminCode());
    EXPECT_TRUE(schema::verifyPassword(s.scalar().toString(), "nuova-Password"));
}

} // namespace
