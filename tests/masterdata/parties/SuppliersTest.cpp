/*
 * Drives the suppliers controller against the test database through the parties fixture. SetUp
 * builds the controller on the fixture's data and prompter, attaches the recording view, copies
 * each shownSupplierChanged value into shown and opens it. Each test then works through
 * newSupplier, modify, save and cancel, and checks committed rows, prompter messages and shown.
 */
#include "PartiesFixture.h"

#include "masterdata/parties/FornitoriController.h"
#include "masterdata/parties/SubAccountRule.h"

using namespace versatio;
using namespace versatio::masterdata;

namespace {

class SuppliersTest : public test::PartiesTest {
protected:
    void SetUp() override
    {
        PartiesTest::SetUp();
        controller = std::make_unique<FornitoriController>(data(), prompter);
        controller->setView(&view);
        QObject::connect(controller.get(), &FornitoriController::shownSupplierChanged,
                         [this](const db::Value &id) { shown = id; });
        controller->open();
    }
    void TearDown() override
    {
        // The controller is destroyed before the base fixture tears down, since it was built on
        // that fixture's data and prompter.
        controller.reset();
        PartiesTest::TearDown();
    }
    std::unique_ptr<FornitoriController> controller;
    db::Value shown;
};

TEST_F(SuppliersTest, NewSupplierGetsNextKeyMailListNAndOneSubAccountUnder12)
{
    // The key a new supplier is expected to get, read before it is created.
    const qint64 next = committedText(QStringLiteral("SELECT MAX(IDFORNITORE) + 1 FROM FORNITORI")).toLongLong();
    ASSERT_TRUE(controller->newSupplier());
    EXPECT_TRUE(shown.isNull()); // the drop-down is detached while the new one is typed
    EXPECT_EQ(view.focused, QStringLiteral("RAGIONE"));
    db::Dataset &f = controller->fornitori();
    // Saving with no company name is refused with a message naming the missing field.
    EXPECT_FALSE(controller->save());
    EXPECT_EQ(prompter.last().text, QStringLiteral("Manca il Cognome / Ragione del fornitore."));
    f.setValue(QStringLiteral("RAGIONE"), QStringLiteral("CARTA & C'"));
    ASSERT_TRUE(controller->save());
    const QString code = subAccountCode(QStringLiteral("CARTA & C'"), next);
    EXPECT_EQ(committed("FORNITORI", QStringLiteral("IDFORNITORE = %1 AND MAILLIST = 'N' AND CODICEFPD = '%2'")
                                         .arg(next)
                                         .arg(code)),
              1);
    // The sub-account goes under account 12 with the company name as description; the doubled
    // quote is SQL for the single apostrophe in the name.
    EXPECT_EQ(committed("SOTTOCONTI", QStringLiteral("NUMEROCONTO = '12' AND NUMEROSOTTOCONTO = '%1' "
                                                     "AND DESCRIZIONE = 'CARTA & C'''").arg(code)),
              1);
    EXPECT_EQ(shown.toInt(), next); // the saved supplier is shown in the drop-down

    // Modifying and saving an existing supplier must neither add a sub-account nor change its
    // code.
    const int accounts = committed("SOTTOCONTI");
    ASSERT_TRUE(controller->modify());
    f.setValue(QStringLiteral("NOME"), QStringLiteral("X"));
    ASSERT_TRUE(controller->save());
    EXPECT_EQ(committed("SOTTOCONTI"), accounts);
    EXPECT_EQ(committed("FORNITORI", QStringLiteral("IDFORNITORE = %1 AND CODICEFPD = '%2' AND NOME = 'X'")
                                         .arg(next)
                                         .arg(code)),
              1);
}

TEST_F(SuppliersTest, FailedSaveIsShownRolledBackAndStaysInEditing)
{
    const qint64 next = committedText(QStringLiteral("SELECT MAX(IDFORNITORE) + 1 FROM FORNITORI")).toLongLong();
    // A sub-account with the code the new supplier will get is put in first, so the save is
    // expected to fail.
    exec(QStringLiteral("INSERT INTO SOTTOCONTI (NUMEROSOTTOCONTO, NUMEROCONTO) VALUES ('%1', '12')")
             .arg(subAccountCode(QStringLiteral("DUP"), next)));
    ASSERT_TRUE(controller->newSupplier());
    controller->fornitori().setValue(QStringLiteral("RAGIONE"), QStringLiteral("DUP"));
    EXPECT_FALSE(controller->save());
    EXPECT_EQ(prompter.last().icon, ui::MessageIcon::Error);
    EXPECT_FALSE(prompter.last().text.isEmpty());
    EXPECT_TRUE(controller->fornitori().isEditing());
    // No supplier row is committed, so the failed save left nothing behind.
    EXPECT_EQ(committed("FORNITORI", QStringLiteral("RAGIONE = 'DUP'")), 0);
}

TEST_F(SuppliersTest, CancelOfANewSupplierShowsThePreviousOne)
{
    const db::Value before = shown;
    ASSERT_FALSE(before.isNull());
    ASSERT_TRUE(controller->newSupplier());
    controller->cancel();
    EXPECT_EQ(shown.toInt(), before.toInt());
    EXPECT_FALSE(controller->fornitori().isEditing());
}

} // namespace
