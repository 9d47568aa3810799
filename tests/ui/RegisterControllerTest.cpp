/*
 * Tests RegisterController, which runs new, modify, save, delete, cancel and close on a dataset
 * within a transaction. It reports through a Prompter and calls back to a RegisterView for focus
 * and pending input. The fixture builds the controller over the KINDS dataset with a counting view
 * and a scripted prompter. It also creates a USES table that references KINDS, so the database
 * refuses to delete a code that is in use. Each test sets config messages or hooks, drives the
 * controller, and checks message text, caption and icon, the dataset state, and what was
 * committed.
 */
#include "ScriptedPrompter.h"
#include "UiFixture.h"

#include "ui/FormRegisterWindow.h"
#include "ui/RegisterController.h"

using namespace versatio;
using namespace versatio::ui;
using db::Dataset;

namespace {

// Counts the focus requests and lets a test refuse the view's pending input.
class CountingView : public RegisterView {
public:
    int focused = 0;
    bool accept = true;
    void focusFirstField() override { ++focused; }
    // Returning false stands for an editor whose text cannot be written, which must stop a save.
    bool commitPendingInput() override { return accept; }
};

// The tests compare these messages word for word with what the prompter received.
RegisterConfig kindRegister()
{
    RegisterConfig c;
    c.keyField = "CODE";
    c.namingField = "CODE";
    c.missingKeyMessage = "Manca il tipo";
    c.deletePrefix = "ELIMINARE IL TIPO: ";
    c.deleteCaption = "Eliminazione tipo";
    c.closeRefusal = "Stai modificando i tipi, devi salvare o annullare!";
    return c;
}

class RegisterControllerTest : public test::UiFixture {
protected:
    test::ScriptedPrompter prompter;
    CountingView view;
    std::unique_ptr<Dataset> ds = kinds();

    std::unique_ptr<RegisterController> controller(RegisterConfig config = kindRegister())
    {
        // The dataset is opened only once, so a test can add rows first and then build the
        // controller over them.
        if (!ds->isOpen())
            ds->open();
        auto c = std::make_unique<RegisterController>(*ds, tr, prompter, std::move(config));
        // Attaching the view lets focus and pending-input calls reach CountingView.
        c->setView(&view);
        return c;
    }
    // A table whose rows refer to KINDS: the database refuses to delete a used kind.
    RegisterControllerTest()
    {
        database.connection().executeImmediate(
            "CREATE TABLE USES (ID INTEGER NOT NULL PRIMARY KEY, CODE VARCHAR(5) REFERENCES KINDS (CODE))");
    }
    void addUse(const QString &code)
    {
        // The ID is always 1, so a test can call addUse only once.
        exec(QStringLiteral("INSERT INTO USES (ID, CODE) VALUES (1, '%1')").arg(code));
        commit();
    }
};

TEST_F(RegisterControllerTest, SaveWithoutKeyShowsTheMissingValueMessageAndStaysEditing)
{
    auto c = controller();
    // Starting a new row focuses the first field once.
    ASSERT_TRUE(c->newRow());
    EXPECT_EQ(view.focused, 1);
    ds->setValue("DESCRIPTION", "senza codice");
    // A key made only of blanks counts as missing.
    ds->setValue("CODE", "   ");

    EXPECT_FALSE(c->save());
    ASSERT_EQ(prompter.log().size(), 1u);
    EXPECT_EQ(prompter.last().text, "Manca il tipo");
    EXPECT_EQ(prompter.last().caption, "Manca un valore");
    EXPECT_EQ(prompter.last().icon, MessageIcon::Error);
    EXPECT_EQ(ds->state(), Dataset::State::Insert);
    // A failed save focuses the first field again (count 2), stays in insert and commits nothing.
    EXPECT_EQ(view.focused, 2);
    EXPECT_EQ(committedCount("KINDS"), 0);
}

TEST_F(RegisterControllerTest, DuplicateKeyShowsTheDatabaseTextThenACorrectedRowIsCommitted)
{
    addKind("AA", "primo");
    addKind("ZZ", "ultimo");
    commit();
    auto c = controller();
    c->newRow();
    ds->setValue("CODE", "AA");
    // The duplicate key fails in the database. That error text is shown with the Error icon and
    // the row stays in insert.
    EXPECT_FALSE(c->save());
    ASSERT_EQ(prompter.messages().size(), 1u);
    EXPECT_TRUE(prompter.last().text.contains("PRIMARY or UNIQUE KEY", Qt::CaseInsensitive))
        << prompter.last().text.toStdString();
    EXPECT_EQ(prompter.last().icon, MessageIcon::Error);
    EXPECT_EQ(ds->state(), Dataset::State::Insert);

    ds->setValue("CODE", "MM");
    EXPECT_TRUE(c->save());
    EXPECT_EQ(prompter.messages().size(), 1u);
    EXPECT_EQ(committedCount("KINDS", "CODE = 'MM'"), 1);
    // Reopened in key order, back on the saved row.
    EXPECT_EQ(ds->state(), Dataset::State::Browse);
    // In key order AA, MM, ZZ, the saved MM is row 1.
    EXPECT_EQ(ds->currentRow(), 1);
    EXPECT_EQ(ds->value("CODE").toString(), "MM");
}

TEST_F(RegisterControllerTest, DeleteAsksNamingTheRowAndDeletesOnlyOnYes)
{
    addKind("AA");
    addKind("BB");
    commit();
    auto c = controller();
    ds->moveTo(1);

    prompter.answerNo();
    // The question is the delete prefix, the naming field and " ?". A No answer leaves both rows.
    EXPECT_FALSE(c->remove());
    ASSERT_EQ(prompter.questions().size(), 1u);
    EXPECT_EQ(prompter.last().text, "ELIMINARE IL TIPO: BB ?");
    EXPECT_EQ(prompter.last().caption, "Eliminazione tipo");
    EXPECT_EQ(prompter.last().icon, MessageIcon::Question);
    EXPECT_EQ(ds->rowCount(), 2);

    prompter.answerYes();
    EXPECT_TRUE(c->remove());
    EXPECT_EQ(ds->rowCount(), 1);
    EXPECT_EQ(committedCount("KINDS"), 1);
    EXPECT_EQ(committedCount("KINDS", "CODE = 'BB'"), 0);
}

TEST_F(RegisterControllerTest, RefusedDeleteShowsTheDatabaseTextRollsBackAndKeepsTheRow)
{
    addKind("AA");
    addUse("AA");
    auto c = controller();
    // This is uncommitted work in the same transaction, used to prove that the failed delete rolls
    // back everything pending.
    exec("INSERT INTO ITEMS (ID, NAME) VALUES (9, 'pending')"); // work the rollback takes away
    prompter.answerYes();
    EXPECT_FALSE(c->remove());
    ASSERT_EQ(prompter.messages().size(), 1u);
    EXPECT_TRUE(prompter.last().text.contains("FOREIGN KEY", Qt::CaseInsensitive)) << prompter.last().text.toStdString();
    // The delete refusal is shown with no icon, unlike the Error icon of the save failures.
    EXPECT_EQ(prompter.last().icon, MessageIcon::None);
    EXPECT_EQ(ds->rowCount(), 1);
    EXPECT_EQ(ds->value("CODE").toString(), "AA");
    EXPECT_FALSE(tr.holdsUncommittedWork());
    EXPECT_EQ(db::Statement(tr, "SELECT COUNT(*) FROM ITEMS").scalar().toInt(), 0);
    EXPECT_EQ(committedCount("KINDS"), 1);
}

TEST_F(RegisterControllerTest, EmptyListHasNothingToModifyOrDelete)
{
    auto c = controller();
    // With no row to act on, modify and remove return false and the state stays browse.
    EXPECT_FALSE(c->modify());
    EXPECT_FALSE(c->remove()); // no question asked: the prompter would fail the test
    EXPECT_EQ(ds->state(), Dataset::State::Browse);
    EXPECT_TRUE(prompter.empty());
}

TEST_F(RegisterControllerTest, ClosingIsRefusedWhileEditing)
{
    addKind("AA");
    auto c = controller();
    // Closing is allowed while browsing. During an edit it is refused with one warning, and after
    // cancel it is allowed again with no new message.
    EXPECT_TRUE(c->canClose());
    ASSERT_TRUE(c->modify());
    EXPECT_EQ(view.focused, 1);
    EXPECT_FALSE(c->canClose());
    EXPECT_EQ(prompter.last().text, "Stai modificando i tipi, devi salvare o annullare!");
    EXPECT_EQ(prompter.last().caption, "Attenzione");
    EXPECT_EQ(prompter.last().icon, MessageIcon::Warning);
    c->cancel();
    EXPECT_TRUE(c->canClose());
    EXPECT_EQ(prompter.log().size(), 1u);
}

TEST_F(RegisterControllerTest, InputRefusedByTheViewStopsTheSave)
{
    auto c = controller();
    c->newRow();
    ds->setValue("CODE", "AA");
    // A view that refuses its pending input makes the save fail and keeps the insert. The same
    // save succeeds once the view accepts.
    view.accept = false;
    EXPECT_FALSE(c->save());
    EXPECT_EQ(ds->state(), Dataset::State::Insert);
    view.accept = true;
    EXPECT_TRUE(c->save());
}

TEST_F(RegisterControllerTest, FormRegisterFlavourFailsSilentlyAndCommitsOnBrowse)
{
    addKind("AA");
    addUse("AA");
    // With these defaults, failures stay silent, delete asks a generic question, and any return to
    // browse commits.
    auto c = controller(formRegisterDefaults());

    // A refused save: no message, still editing.
    c->newRow();
    ds->setValue("CODE", "AA");
    EXPECT_FALSE(c->save());
    EXPECT_TRUE(prompter.empty());
    EXPECT_EQ(ds->state(), Dataset::State::Insert);
    c->cancel();

    // A refused delete: the generic question, then no message.
    prompter.answerYes();
    EXPECT_FALSE(c->remove());
    EXPECT_EQ(prompter.last().text, "Eliminare l'elemento selezionato?");
    EXPECT_EQ(prompter.last().caption, "Attenzione");
    EXPECT_EQ(prompter.messages().size(), 0u);
    EXPECT_EQ(ds->rowCount(), 1);

    // Any return to browsing commits, also a post made outside the controller.
    ds->edit();
    ds->setValue("DESCRIPTION", "cambiato");
    ds->post();
    EXPECT_EQ(committedCount("KINDS", "DESCRIPTION = 'cambiato'"), 1);
    EXPECT_EQ(ds->value("CODE").toString(), "AA"); // rows kept in place
}

TEST_F(RegisterControllerTest, WindowRulesForNewRowsAndReservedRows)
{
    addKind("NESS");
    addKind("XX");
    commit();
    RegisterConfig config = kindRegister();
    config.afterSave = RegisterConfig::AfterSave::Refresh;
    config.newRowDefaults = [](Dataset &d) { d.setValue("DESCRIPTION", "NORMALE"); };
    // Refuses the NESS row with its own message. NESS sorts first and is current after open, so
    // modify and remove are both refused before any question, giving two messages.
    const auto reserved = [this](Dataset &d) {
        if (d.value("CODE").toString() != "NESS")
            return true;
        prompter.information("Il pagamento selezionato viene utilizzato dal sistema!", "Impossibile modificare");
        return false;
    };
    config.mayModify = reserved;
    config.mayRemove = reserved;
    auto c = controller(config);

    EXPECT_FALSE(c->modify());
    EXPECT_FALSE(c->remove()); // refused before any question
    EXPECT_EQ(ds->state(), Dataset::State::Browse);
    EXPECT_EQ(prompter.messages().size(), 2u);

    c->newRow();
    EXPECT_EQ(ds->value("DESCRIPTION").toString(), "NORMALE");
    ds->setValue("CODE", "AB");
    EXPECT_TRUE(c->save());
    // After a Refresh save, the dataset is positioned on the saved AB row.
    EXPECT_EQ(ds->value("CODE").toString(), "AB");
    EXPECT_EQ(committedCount("KINDS", "DESCRIPTION = 'NORMALE'"), 1);
}

} // namespace
