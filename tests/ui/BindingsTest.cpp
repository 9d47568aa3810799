/*
 * Tests `FieldBinder` with real widgets in a shown window. Edits reach the dataset only in edit
 * mode, and values that cannot be read are refused with a message rather than stored. Typing while
 * browsing goes through the begin-edit callback. Lookup combos re-read their list before they drop
 * down.
 */
#include "ScriptedPrompter.h"
#include "UiFixture.h"

#include "ui/FieldBinder.h"
#include "ui/LookupComboBox.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace versatio;
using namespace versatio::ui;
using db::Value;

namespace {

// A shown window holding the widgets under test, so focus moves are real.
class BindingsTest : public test::UiFixture {
protected:
    // `host` owns the layout and, through it, every widget a test adds. `prompter` records each
    // message the binder shows.
    QWidget host;
    QVBoxLayout *layout = new QVBoxLayout(&host);
    test::ScriptedPrompter prompter;

    // Returns the widget with its own type, so a test can add a widget and keep its pointer in one
    // step.
    template <class W> W *add(W *w)
    {
        layout->addWidget(w);
        return w;
    }
    // Focus events only arrive in an active window, which the leave-the-field checks depend on.
    void showHost()
    {
        host.show();
        host.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    }
    // Moves the focus away, as a user leaving the field does.
    void leave(QWidget *)
    {
        // Moves focus to the sink field made in `SetUp`. `processEvents` delivers the focus
        // change, so the left field's binding checks its text before the test goes on.
        auto *sink = host.findChild<QLineEdit *>("sink");
        sink->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }
    // A click on the button's indicator (its middle may be past the label).
    static void click(QAbstractButton *b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2)); }
    // The sink is added first so that every test has a field to move the focus to.
    void SetUp() override
    {
        auto *sink = add(new QLineEdit);
        sink->setObjectName("sink");
    }
};

// The check box shares `NOTE` with the memo. A null `NOTE` shows it unticked, and a click in edit
// mode stores "SI", which the memo then shows.
TEST_F(BindingsTest, FieldsAreReadOnlyWhileBrowsingAndFollowTheRow)
{
    addItem(1, "UNO");
    addItem(2, "DUE");
    auto ds = items();
    ds->open();
    FieldBinder binder(*ds, &prompter);
    auto *name = add(new QLineEdit);
    auto *note = add(new QPlainTextEdit);
    auto *flag = add(new QCheckBox("Flag"));
    binder.bindText(name, "NAME");
    binder.bindMemo(note, "NOTE");
    binder.bindCheck(flag, "NOTE", "SI", "NO");
    showHost();

    EXPECT_EQ(name->text(), "UNO");
    EXPECT_TRUE(name->isReadOnly());
    EXPECT_TRUE(note->isReadOnly());
    QTest::keyClicks(name, "xyz");
    click(flag);
    EXPECT_EQ(ds->value("NAME").toString(), "UNO");
    EXPECT_TRUE(ds->value("NOTE").isNull());
    EXPECT_FALSE(flag->isChecked());

    // Moving to the second row refreshes every bound widget.
    ds->moveTo(1);
    EXPECT_EQ(name->text(), "DUE");

    ds->edit();
    EXPECT_FALSE(name->isReadOnly());
    name->selectAll();
    QTest::keyClicks(name, "Tre");
    EXPECT_EQ(ds->value("NAME").toString(), "Tre");
    click(flag);
    EXPECT_EQ(ds->value("NOTE").toString(), "SI");
    EXPECT_EQ(note->toPlainText(), "SI"); // the memo on the same field follows the change
    ds->post();
    EXPECT_TRUE(name->isReadOnly());
    // Reads the row back through the fixture's transaction to show that `post` wrote it.
    EXPECT_EQ(db::Statement(tr, "SELECT NAME FROM ITEMS WHERE ID = 2").scalar().toString(), "Tre");
}

// With `upper()`, typed letters are raised. The length 8 cuts "lower case text" to "lower ca".
TEST_F(BindingsTest, UpperCaseAndMaximumLength)
{
    addKind("AA");
    auto ds = kinds();
    ds->open();
    FieldBinder binder(*ds, &prompter);
    auto *code = add(new QLineEdit);
    auto *description = add(new QLineEdit);
    binder.bindText(code, "CODE", FieldFormat::upper());
    binder.bindText(description, "DESCRIPTION", {}, 8);
    ds->edit();
    code->clear();
    QTest::keyClicks(code, "ab-12z");
    EXPECT_EQ(code->text(), "AB-12"); // the column holds 5 characters
    EXPECT_EQ(ds->value("CODE").toString(), "AB-12");
    QTest::keyClicks(description, "lower case text");
    EXPECT_EQ(ds->value("DESCRIPTION").toString(), "lower ca");
    ds->post();

    // A value longer than its field is shown from its beginning.
    auto *narrow = add(new QLineEdit);
    narrow->setFixedWidth(40);
    binder.bindText(narrow, "DESCRIPTION");
    addKind("BB", "ITALIANO>PORTOGHESE");
    ds->refresh();
    ds->last();
    EXPECT_EQ(narrow->text(), "ITALIANO>PORTOGHESE");
    EXPECT_EQ(narrow->cursorPosition(), 0);
}

// While typing, the longest prefix that parses is stored: "12,5" as 12,5000. Leaving with "12,5x"
// shows one error and keeps the text. Each refused `commit` shows another message. After posting,
// "1.234,5" is shown as "1.234,5000".
TEST_F(BindingsTest, AmountThatDoesNotParseIsRefusedNeverReadAsZero)
{
    addItem(1, "UNO", Money(7));
    auto ds = items();
    ds->open();
    FieldBinder binder(*ds, &prompter);
    auto *amount = add(new QLineEdit);
    binder.bindMoney(amount, "AMOUNT", {"###,###,##0.0000", "0.0000"});
    showHost();
    EXPECT_EQ(amount->text(), "7,0000");

    ds->edit();
    amount->setFocus();
    QCoreApplication::processEvents();
    amount->selectAll();
    QTest::keyClicks(amount, "12,5x");
    EXPECT_EQ(ds->value("AMOUNT").toMoney(), Money::fromParts(12, 5000)); // "12,5" was a value; "x" is not
    leave(amount);
    ASSERT_EQ(prompter.messages().size(), 1u);
    EXPECT_TRUE(prompter.last().text.contains("12,5x"));
    EXPECT_EQ(prompter.last().caption, "Valore non valido");
    EXPECT_EQ(prompter.last().icon, MessageIcon::Error);
    EXPECT_EQ(amount->text(), "12,5x"); // left for the user to correct
    EXPECT_FALSE(binder.commit());
    EXPECT_EQ(prompter.messages().size(), 2u);

    amount->setText("");
    QTest::keyClicks(amount, "1.234,5");
    EXPECT_TRUE(binder.commit());
    EXPECT_EQ(ds->value("AMOUNT").toMoney(), Money::fromParts(1234, 5000));
    ds->post();
    EXPECT_EQ(amount->text(), "1.234,5000");
}

// The mask is dd/mm/yy. A blanked mask stores null, and so does the impossible 31/02/26, which
// `commit` also refuses. "010380" is read as 1 March 1980.
TEST_F(BindingsTest, MaskedDateUntouchedIsNullImpossibleIsRefused)
{
    addItem(1, "UNO", {}, QDate(2026, 3, 5));
    auto ds = items();
    ds->open();
    FieldBinder binder(*ds, &prompter);
    auto *due = add(new QLineEdit);
    binder.bindDate(due, "DUEDATE");
    EXPECT_EQ(DateEditBinding::maskedText(due), "05/03/26");

    ds->edit();
    due->setFocus();
    due->selectAll();
    QTest::keyClick(due, Qt::Key_Delete);
    EXPECT_EQ(DateEditBinding::maskedText(due), "  /  /  ");
    EXPECT_TRUE(ds->value("DUEDATE").isNull());

    due->setCursorPosition(0);
    QTest::keyClicks(due, "310226");
    EXPECT_EQ(DateEditBinding::maskedText(due), "31/02/26");
    EXPECT_TRUE(ds->value("DUEDATE").isNull());
    EXPECT_FALSE(binder.commit());
    EXPECT_TRUE(prompter.last().text.contains("31/02/26"));

    due->setCursorPosition(0);
    QTest::keyClicks(due, "010380");
    EXPECT_TRUE(binder.commit());
    EXPECT_EQ(ds->value("DUEDATE").toDate(), QDate(1980, 3, 1));
    ds->post();
    EXPECT_EQ(db::Statement(tr, "SELECT DUEDATE FROM ITEMS").scalar().toDate(), QDate(1980, 3, 1));
}

// Row 1 holds NAME 'N', QTY 2 and NOTE '1', so it ticks "NO", the third month button (value 2),
// and the box. Row 2 holds '?', 9 and 'X', which no choice stands for.
TEST_F(BindingsTest, OptionGroupsAndCheckBoxesStoreTheirCodes)
{
    exec("INSERT INTO ITEMS (ID, NAME, QTY, NOTE) VALUES (1, 'N', 2, '1')");
    exec("INSERT INTO ITEMS (ID, NAME, QTY, NOTE) VALUES (2, '?', 9, 'X')");
    auto ds = items();
    ds->open();
    FieldBinder binder(*ds, &prompter);

    auto *yesNo = add(new QGroupBox("RIBA"));
    auto *yes = new QRadioButton("SI"), *no = new QRadioButton("NO");
    auto *yesNoLayout = new QHBoxLayout(yesNo);
    yesNoLayout->addWidget(yes);
    yesNoLayout->addWidget(no);
    auto *months = add(new QGroupBox("Prima Scadenza"));
    auto *monthLayout = new QHBoxLayout(months);
    std::vector<OptionGroupBinding::Choice> monthChoices;
    for (int m = 0; m <= 4; ++m) {
        monthChoices.emplace_back(new QRadioButton(QString::number(m)), Value(m));
        monthLayout->addWidget(monthChoices.back().first);
    }
    std::vector<OptionGroupBinding::Choice> yesNoChoices;
    yesNoChoices.emplace_back(yes, Value("S"));
    yesNoChoices.emplace_back(no, Value("N"));
    auto *yesNoBinding = binder.bindOptions(yesNo, "NAME", yesNoChoices);
    auto *monthBinding = binder.bindOptions(months, "QTY", monthChoices);
    auto *box = add(new QCheckBox("Predefinito"));
    binder.bindCheck(box, "NOTE", "1", "0");
    showHost();

    EXPECT_EQ(yesNoBinding->checkedButton(), no);
    EXPECT_EQ(monthBinding->checkedButton(), monthChoices[2].first);
    EXPECT_TRUE(box->isChecked());

    // Clicks while browsing change nothing.
    click(yes);
    EXPECT_EQ(ds->value("NAME").toString(), "N");
    EXPECT_EQ(yesNoBinding->checkedButton(), no);

    ds->edit();
    // Only the yes/no group is spied on, so the single count comes from the click on "SI".
    QSignalSpy clicked(yesNoBinding, &OptionGroupBinding::clicked);
    click(yes);
    click(monthChoices[4].first);
    click(box);
    EXPECT_EQ(ds->value("NAME").toString(), "S");
    EXPECT_EQ(ds->value("QTY").toInt(), 4);
    EXPECT_EQ(ds->value("NOTE").toString(), "0");
    EXPECT_EQ(clicked.count(), 1);
    ds->post();

    // Values no choice stands for: nothing ticked.
    ds->moveTo(1);
    EXPECT_EQ(yesNoBinding->checkedButton(), nullptr);
    EXPECT_EQ(monthBinding->checkedButton(), nullptr);
    EXPECT_FALSE(box->isChecked());
}

// The callback both decides and starts the edit. When it refuses, the keystroke is dropped and the
// dataset stays in browse mode. When it allows, the same keystroke is applied.
TEST_F(BindingsTest, TypingWhileBrowsingAsksToStartAnEdit)
{
    addItem(1, "UNO");
    addItem(2, "DUE");
    auto ds = items();
    ds->open();
    FieldBinder binder(*ds, &prompter);
    auto *name = add(new QLineEdit);
    auto *flag = add(new QCheckBox);
    binder.bindText(name, "NAME");
    binder.bindCheck(flag, "NOTE");
    bool allowed = false;
    int asked = 0;
    binder.setBeginEdit([&] {
        ++asked;
        if (allowed)
            ds->edit();
        return allowed;
    });
    showHost();

    QTest::keyClicks(name, "x");
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(ds->state(), db::Dataset::State::Browse);
    EXPECT_EQ(name->text(), "UNO");

    allowed = true;
    name->end(false);
    QTest::keyClicks(name, "!");
    EXPECT_EQ(ds->state(), db::Dataset::State::Edit);
    EXPECT_EQ(ds->value("NAME").toString(), "UNO!");
    ds->cancel();
    // After `cancel` the dataset is browsing again, so the click asks once more. The callback now
    // starts the edit, and the unticked box stores "SI".
    click(flag);
    EXPECT_EQ(ds->value("NOTE").toString(), "SI");
}

// A row committed by another connection appears only because `showPopup` re-reads the list. The
// current text and the list's current row ("EN") are kept. Choosing "ARABO" then stores its code
// "AR".
TEST_F(BindingsTest, LookupComboIsReReadBeforeItDropsDown)
{
    addKind("DE", "TEDESCO");
    addKind("EN", "INGLESE");
    addItem(1, "EN");
    commit();
    auto list = kinds();
    list->open();
    list->moveTo(1);
    auto ds = items();
    ds->open();
    FieldBinder binder(*ds, &prompter);
    auto *combo = add(new LookupComboBox);
    combo->setLookup(list.get(), "DESCRIPTION", "CODE");
    binder.bindLookup(combo, "NAME");
    showHost();
    EXPECT_EQ(combo->currentText(), "INGLESE");
    EXPECT_EQ(combo->count(), 2);

    {   // Another workstation adds a row.
        auto other = database.openAnother();
        db::Transaction t(*other, "Other", db::Isolation::ReadCommitted);
        db::Statement(t, "INSERT INTO KINDS (CODE, DESCRIPTION) VALUES ('AR', 'ARABO')").execute();
        t.commit();
    }
    ds->edit();
    combo->showPopup();
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->currentText(), "INGLESE");
    EXPECT_EQ(list->value("CODE").toString(), "EN"); // the list's current row is kept
    combo->hidePopup();

    const int arabo = combo->findText("ARABO");
    ASSERT_GE(arabo, 0);
    emit combo->activated(arabo);
    EXPECT_EQ(ds->value("NAME").toString(), "AR");
}

// Choosing an entry while browsing calls the begin-edit callback first, so the chosen key lands in
// the dataset.
TEST_F(BindingsTest, LookupChosenWhileBrowsingStartsTheEditAndKeepsTheChoice)
{
    addKind("DE", "TEDESCO");
    addKind("EN", "INGLESE");
    addItem(1, "EN");
    commit();
    auto list = kinds();
    list->open();
    auto ds = items();
    ds->open();
    FieldBinder binder(*ds, &prompter);
    binder.setBeginEdit([&] {
        ds->edit();
        return true;
    });
    auto *combo = add(new LookupComboBox);
    combo->setLookup(list.get(), "DESCRIPTION", "CODE");
    binder.bindLookup(combo, "NAME");
    // A window that saves the choice at once reads the key after the binding.
    db::Value seenByWindow;
    // Connected after `bindLookup`, so this slot runs after the binding has stored the key.
    QObject::connect(combo, &LookupComboBox::keyChosen, [&](const db::Value &key) { seenByWindow = key; });
    showHost();
    emit combo->activated(combo->findText("TEDESCO"));
    EXPECT_TRUE(ds->isEditing());
    EXPECT_EQ(ds->value("NAME").toString(), "DE");
    EXPECT_EQ(seenByWindow.toString(), "DE");
}

} // namespace
