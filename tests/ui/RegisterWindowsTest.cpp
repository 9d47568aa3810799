/*
 * Tests the two register windows through their widgets. The grid window edits in a table with
 * RegisterButtons. KindFormWindow binds line edits to fields in the form window. The tests click
 * buttons, press function keys and type into the grid or fields. They then check which buttons are
 * shown or enabled, the dataset state, the committed rows and the prompter's messages. The last
 * test only saves pictures of both windows when its environment variable names a folder.
 */
#include "ScriptedPrompter.h"
#include "UiFixture.h"

#include "ui/DatasetModel.h"
#include "ui/FieldBinder.h"
#include "ui/FormRegisterWindow.h"
#include "ui/GridRegisterWindow.h"
#include "ui/LookupComboBox.h"
#include "ui/RegisterButtons.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

using namespace versatio;
using namespace versatio::ui;
using db::Dataset;

namespace {

GridRegisterConfig kindGrid()
{
    GridRegisterConfig c;
    c.caption = "Anagrafica Tipi";
    c.columns = {GridColumn("CODE", "CODICE"), GridColumn("DESCRIPTION")};
    // register_ carries the controller settings. The grid sets the key and its messages, and the
    // form sets only the close refusal.
    c.register_.keyField = "CODE";
    c.register_.namingField = "CODE";
    c.register_.missingKeyMessage = "Manca il tipo";
    c.register_.deletePrefix = "ELIMINARE IL TIPO: ";
    c.register_.deleteCaption = "Eliminazione tipo";
    return c;
}

FormRegisterConfig kindForm()
{
    FormRegisterConfig c;
    c.caption = "Gestione Tipi";
    c.listColumns = {GridColumn("CODE", "Codice").centred(), GridColumn("DESCRIPTION", "Descrizione")};
    c.register_.closeRefusal = "Stai modificando i dati, devi salvare o annullare!";
    return c;
}

class RegisterWindowsTest : public test::UiFixture {
protected:
    test::ScriptedPrompter prompter;
    std::unique_ptr<Dataset> ds = kinds();

    // The keyboard tests need an active window for focus. An ASSERT here ends only this helper,
    // not the calling test.
    static void showActive(QWidget *w)
    {
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    // isHidden follows show and hide on the button itself, so button groups can be checked without
    // showing the window.
    static bool shown(QWidget *w) { return !w->isHidden(); }
};

TEST_F(RegisterWindowsTest, GridButtonGroupsReplaceEachOther)
{
    addKind("AA");
    GridRegisterWindow window(*ds, tr, prompter, kindGrid());
    RegisterButtons *b = window.buttons();
    // Browsing shows New, Modify and Delete and hides Save and Cancel. Editing is the reverse.
    const auto browsing = [&] {
        return shown(b->button(RegisterButtons::New)) && shown(b->button(RegisterButtons::Modify))
            && shown(b->button(RegisterButtons::Delete)) && !shown(b->button(RegisterButtons::Save))
            && !shown(b->button(RegisterButtons::Cancel));
    };
    const auto editing = [&] {
        return !shown(b->button(RegisterButtons::New)) && !shown(b->button(RegisterButtons::Modify))
            && !shown(b->button(RegisterButtons::Delete)) && shown(b->button(RegisterButtons::Save))
            && shown(b->button(RegisterButtons::Cancel));
    };
    EXPECT_TRUE(browsing());
    b->button(RegisterButtons::Modify)->click();
    EXPECT_TRUE(editing());
    b->button(RegisterButtons::Cancel)->click();
    EXPECT_TRUE(browsing());
    b->button(RegisterButtons::New)->click();
    EXPECT_TRUE(editing());
    EXPECT_EQ(ds->state(), Dataset::State::Insert);
}

TEST_F(RegisterWindowsTest, GridStoresTypedLettersAsCapitals)
{
    addKind("AA", "PRIMO");
    commit();
    GridRegisterWindow window(*ds, tr, prompter, kindGrid());
    showActive(&window);
    window.buttons()->button(RegisterButtons::New)->click();
    QTableView *grid = window.grid();
    // With one existing row, New puts the cursor on the new row 1 in the first column.
    ASSERT_EQ(grid->currentIndex(), window.model()->index(1, 0)); // the cursor in the first column

    // The first letter opens the editor and goes into it, so the code typed is "xyz".
    QTest::keyClicks(grid, "x"); // opens the cell editor
    QWidget *editor = QApplication::focusWidget();
    ASSERT_NE(editor, grid);
    QTest::keyClicks(editor, "yz");
    QTest::keyClick(editor, Qt::Key_Tab); // on to the next column's editor
    ASSERT_EQ(grid->currentIndex().column(), 1);
    // Lowercase typing is expected back in capitals in the committed row.
    QTest::keyClicks(QApplication::focusWidget(), "nuovo tipo 2");

    // Salva while the editor is still open: its text goes into the row.
    window.buttons()->button(RegisterButtons::Save)->click();
    EXPECT_TRUE(prompter.empty()) << prompter.last().text.toStdString();
    EXPECT_EQ(committedCount("KINDS", "CODE = 'XYZ' AND DESCRIPTION = 'NUOVO TIPO 2'"), 1);
    EXPECT_EQ(ds->value("CODE").toString(), "XYZ");
}

TEST_F(RegisterWindowsTest, GridRefusesToCloseWhileEditing)
{
    addKind("AA");
    GridRegisterWindow window(*ds, tr, prompter, kindGrid());
    window.show();
    window.buttons()->button(RegisterButtons::Modify)->click();
    // The close is refused with a warning, so the window stays visible until cancel.
    window.close();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(prompter.last().caption, "Attenzione");
    window.buttons()->button(RegisterButtons::Cancel)->click();
    window.close();
    EXPECT_FALSE(window.isVisible());
}

class KindFormWindow : public FormRegisterWindow {
public:
    // The line edits start without a parent. Adding them to the form layout places them in
    // fieldArea.
    QLineEdit *code = new QLineEdit;
    QLineEdit *description = new QLineEdit;

    KindFormWindow(Dataset &ds, db::Transaction &tr, Prompter &prompter)
        : FormRegisterWindow(ds, tr, prompter, kindForm())
    {
        // The upper format stores typed text in capitals, so "bb" is saved as BB.
        binder().bindText(code, "CODE", FieldFormat::upper());
        binder().bindText(description, "DESCRIPTION", FieldFormat::upper());
        auto *form = new QFormLayout(fieldArea());
        form->addRow("Codice:", code);
        form->addRow("Descrizione:", description);
    }
};

TEST_F(RegisterWindowsTest, FormButtonsFunctionKeysAndTypingIntoFields)
{
    addKind("AA", "PRIMO");
    commit();
    KindFormWindow window(*ds, tr, prompter);
    showActive(&window);
    const auto enabled = [&](FormRegisterWindow::Button b) { return window.button(b)->isEnabled(); };
    // Each button label carries its function key, which the window handles directly.
    EXPECT_EQ(window.button(FormRegisterWindow::New)->text(), "F1   Nuovo");
    EXPECT_EQ(window.button(FormRegisterWindow::Save)->text(), "F9  Salva");
    EXPECT_TRUE(enabled(FormRegisterWindow::New));
    EXPECT_FALSE(enabled(FormRegisterWindow::Save));
    EXPECT_FALSE(enabled(FormRegisterWindow::Cancel));

    QTest::keyClick(&window, Qt::Key_F1);
    EXPECT_EQ(ds->state(), Dataset::State::Insert);
    EXPECT_EQ(QApplication::focusWidget(), window.code);
    EXPECT_FALSE(enabled(FormRegisterWindow::New));
    EXPECT_TRUE(enabled(FormRegisterWindow::Save));
    EXPECT_TRUE(enabled(FormRegisterWindow::Cancel));
    QTest::keyClicks(window.code, "bb");
    QTest::keyClick(&window, Qt::Key_F9);
    EXPECT_EQ(ds->state(), Dataset::State::Browse);
    EXPECT_EQ(committedCount("KINDS", "CODE = 'BB'"), 1);

    // Typing into a field of the current row starts its edit.
    ds->moveTo(0);
    window.description->setFocus();
    // The cursor moves to the end, so the typed x is appended: PRIMO becomes PRIMOX.
    window.description->end(false);
    QTest::keyClicks(window.description, "x");
    EXPECT_EQ(ds->state(), Dataset::State::Edit);
    EXPECT_EQ(ds->value("DESCRIPTION").toString(), "PRIMOX");
    // Reject goes through the same close check and is refused while the row is edited.
    window.reject();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(prompter.last().text, "Stai modificando i dati, devi salvare o annullare!");
    window.button(FormRegisterWindow::Cancel)->click();
    // Cancel restores the committed PRIMO.
    EXPECT_EQ(committedCount("KINDS", "DESCRIPTION = 'PRIMO'"), 1);
    window.button(FormRegisterWindow::Ok)->click();
    EXPECT_FALSE(window.isVisible());
}

TEST_F(RegisterWindowsTest, FormDeleteFromTheListMenu)
{
    addKind("AA");
    commit();
    KindFormWindow window(*ds, tr, prompter);
    EXPECT_EQ(window.deleteAction()->text(), "Cancella elemento");
    ASSERT_TRUE(window.deleteAction()->isEnabled());
    prompter.answerYes();
    // Deleting the only row leaves nothing to delete, so the action turns disabled.
    window.deleteAction()->trigger();
    EXPECT_EQ(prompter.last().text, "Eliminare l'elemento selezionato?");
    EXPECT_EQ(committedCount("KINDS"), 0);
    EXPECT_FALSE(window.deleteAction()->isEnabled()); // nothing left to delete
}

// Pictures of both windows for a look by eye: set VERSATIO_UI_SHOTS to a folder.
TEST_F(RegisterWindowsTest, Screenshots)
{
    const QString folder = qEnvironmentVariable("VERSATIO_UI_SHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "VERSATIO_UI_SHOTS not set";
    QDir().mkpath(folder);
    for (const char *k : {"EN", "DE", "FR", "ES", "AR"})
        addKind(k, QStringLiteral("LINGUA %1").arg(k));
    commit();
    auto grid = std::make_unique<GridRegisterWindow>(*ds, tr, prompter, kindGrid());
    showActive(grid.get());
    grid->buttons()->button(RegisterButtons::New)->click();
    // The first key opens the new row's editor and the second goes into it, so the picture shows
    // an open editor.
    QTest::keyClicks(grid->grid(), "i");
    QTest::keyClicks(QApplication::focusWidget(), "t");
    ASSERT_TRUE(grid->grab().save(folder + "/grid-register.png"));
    grid->buttons()->button(RegisterButtons::Cancel)->click();
    grid.reset();

    KindFormWindow form(*ds, tr, prompter);
    auto *box = new QCheckBox("Predefinito");
    auto *group = new QGroupBox("Detraibile");
    auto *yes = new QRadioButton("SI"), *no = new QRadioButton("NO");
    auto *row = new QHBoxLayout(group);
    row->addWidget(yes);
    row->addWidget(no);
    // An extra check box and radio group are bound to fields so the picture also shows those
    // widget kinds.
    form.binder().bindCheck(box, "DESCRIPTION", "LINGUA DE", "0");
    form.binder().bindOptions(group, "CODE", {{yes, "DE"}, {no, "EN"}});
    // The cast relies on the QFormLayout that KindFormWindow set on fieldArea.
    static_cast<QFormLayout *>(form.fieldArea()->layout())->addRow(box);
    static_cast<QFormLayout *>(form.fieldArea()->layout())->addRow(group);
    showActive(&form);
    ds->moveTo(1);
    form.description->setFocus();
    form.description->end(false);
    QTest::keyClicks(form.description, "x");
    QApplication::processEvents();
    ASSERT_TRUE(form.grab().save(folder + "/form-register.png"));
    // Cancel leaves the edit, so the appended x is never saved.
    form.button(FormRegisterWindow::Cancel)->click();
}

} // namespace
