/*
 * Tests the table model that shows an open dataset to Qt views, one GridColumn per model column.
 * The tests cover cell text in the display and edit roles, alignment and headers, batch fetching,
 * editing allowed only on the edited row, rows that follow append, cancel and remove, the current
 * row shared with a view, column fitting, row colours, lookup columns and the delegate's editors.
 * Each test fills tables through the fixture, opens a dataset and builds the model over it. It
 * then drives one side, the dataset or the model and view, and checks the other. Numbers use a
 * comma decimal and dot grouping: 1234567.5 shows as "1.234.567,5000" and edits as "1234567,5000".
 */
#include "ScriptedPrompter.h"
#include "UiFixture.h"

#include "ui/CurrentRowSync.h"
#include "ui/DatasetDelegate.h"
#include "ui/LookupComboBox.h"
#include "ui/DatasetModel.h"
#include "ui/Look.h"
#include "ui/RowColours.h"

#include <QCoreApplication>
#include <QComboBox>
#include <QFont>
#include <QLineEdit>
#include <QSignalSpy>
#include <QHeaderView>
#include <QTableView>
#include <QTest>

using namespace versatio;
using namespace versatio::ui;
using db::Dataset;
using db::Value;

namespace {

class DatasetModelTest : public test::UiFixture {};

// The order here fixes the model column indexes the tests use: 0 NAME, 1 AMOUNT, 2 PCT, 3 DUEDATE,
// 4 QTY.
std::vector<GridColumn> itemColumns()
{
    return {
        GridColumn("NAME").upperCase(),
        GridColumn("AMOUNT", "Importo").formatted("###,###,##0.0000", "0.0000"),
        GridColumn("PCT").formatted("0.00 %", "0.00"),
        GridColumn("DUEDATE"),
        GridColumn("QTY").centred(),
    };
}

TEST_F(DatasetModelTest, CellsAreFormattedAndAlignedByColumn)
{
    exec("INSERT INTO ITEMS (ID, NAME, AMOUNT, PCT, DUEDATE, QTY) "
         "VALUES (1, 'Uno', 1234567.5, 10, '2026-03-05', 3)");
    // The second row leaves PCT, DUEDATE and QTY NULL, so the cases below can check that a missing
    // value is not formatted as zero.
    exec("INSERT INTO ITEMS (ID, NAME, AMOUNT) VALUES (2, 'Due', -0.25)");
    auto ds = items();
    ds->open();
    DatasetModel model(*ds, itemColumns());

    // The display text uses the column's first pattern and the edit text its second, so grouping
    // dots appear only in the display text.
    struct Case {
        int row, column;
        QString display, edit;
    } cases[] = {
        {0, 0, "Uno", "Uno"},
        {0, 1, "1.234.567,5000", "1234567,5000"},
        {0, 2, "10,00 %", "10,00"},
        {0, 3, "05/03/2026", "05/03/2026"},
        {0, 4, "3", "3"},
        {1, 1, "-0,2500", "-0,2500"},
        {1, 2, "", ""}, // NULL shows nothing, never "0,00 %"
        {1, 3, "", ""},
    };
    // The row and column are streamed into each failure message so a failing case can be told
    // apart.
    for (const Case &c : cases) {
        const QModelIndex i = model.index(c.row, c.column);
        EXPECT_EQ(i.data(Qt::DisplayRole).toString(), c.display) << c.row << "," << c.column;
        EXPECT_EQ(i.data(Qt::EditRole).toString(), c.edit) << c.row << "," << c.column;
    }
    const auto align = [&](int column) {
        // Only the horizontal bits are compared. Formatted number columns are expected
        // right-aligned, centred() ones centred and plain text left-aligned.
        return model.index(0, column).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask;
    };
    EXPECT_EQ(align(0), Qt::AlignLeft);
    EXPECT_EQ(align(1), Qt::AlignRight);
    EXPECT_EQ(align(4), Qt::AlignHCenter);
    // A column with no title heads with its field name, and a column with a title uses the title.
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "NAME");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Importo");
}

TEST_F(DatasetModelTest, RowsAreReadOnDemand)
{
    db::Statement insert(tr, "INSERT INTO BIG (ID, NAME, AMOUNT) VALUES (:i, :n, :a)");
    for (int i = 1; i <= 300; ++i)
        insert.bind("i", i).bind("n", QStringLiteral("RIGA %1").arg(i)).bind("a", Money(i)).execute();
    auto ds = dataset("BIG", "ID", "ID");
    // The dataset reads 50 rows at open and the model asks for 100 per fetchMore, so the row count
    // goes 50, then 150, then 250, then 300.
    ds->setFetchBatch(50);
    ds->open();
    DatasetModel model(*ds, {GridColumn("ID"), GridColumn("NAME")});
    model.setFetchBatch(100);

    // Only the rows already read by the dataset are exposed before any fetch.
    EXPECT_EQ(model.rowCount(), 50);
    ASSERT_TRUE(model.canFetchMore({}));
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    model.fetchMore({});
    EXPECT_EQ(model.rowCount(), 150);
    ASSERT_EQ(inserted.count(), 1);
    // rowsInserted carries parent, first and last. One signal for rows 50 to 149 means one fetch
    // added exactly 100 rows.
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 50);
    EXPECT_EQ(inserted.at(0).at(2).toInt(), 149);
    EXPECT_EQ(model.index(120, 1).data().toString(), "RIGA 121");

    // A view scrolled to the end keeps asking until every row is there.
    QTableView view;
    view.resize(400, 300);
    view.setModel(&model);
    view.show();
    // The guard ends the loop after ten rounds, so a model that always reports more rows fails the
    // count check instead of hanging. The 150 rows still left need two fetches of 100.
    for (int guard = 0; guard < 10 && model.canFetchMore({}); ++guard) {
        view.scrollToBottom();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(model.rowCount(), 300);
    EXPECT_FALSE(model.canFetchMore({}));
    EXPECT_EQ(model.index(299, 1).data().toString(), "RIGA 300");
}

TEST_F(DatasetModelTest, CellsAreEditableOnlyOnTheEditedRow)
{
    addItem(1, "UNO", Money(5));
    addItem(2, "DUE");
    auto ds = items();
    ds->open();
    DatasetModel model(*ds, itemColumns());
    // After open, row 0 is the dataset's current row, which is the row edit() will act on.
    const QModelIndex name0 = model.index(0, 0), amount0 = model.index(0, 1), name1 = model.index(1, 0);

    // Browsing: nothing editable, nothing written.
    EXPECT_FALSE(model.flags(name0) & Qt::ItemIsEditable);
    // In browse state setData refuses the write and the field keeps its value.
    EXPECT_FALSE(model.setData(name0, "altro"));
    EXPECT_EQ(ds->value("NAME").toString(), "UNO");

    // Editing the current row 0 makes only that row's cells editable. Writes to row 1 are refused.
    ds->edit();
    EXPECT_TRUE(model.flags(name0) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(name1) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(name1, "X"));

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    EXPECT_TRUE(model.setData(name0, "nuovo nome"));
    // NAME is an upperCase() column, so lowercase input is stored in capitals.
    EXPECT_EQ(ds->value("NAME").toString(), "NUOVO NOME");
    EXPECT_GE(changed.count(), 1);

    // The cases run in order on one cell, so each refused entry is checked against the value left
    // by the last accepted one.
    struct Case {
        QString typed;
        bool accepted;
        Money stored;
    } amounts[] = {
        {"1.234,56", true, Money::fromParts(1234, 5600)},
        {"12,5x", false, Money::fromParts(1234, 5600)}, // refused, the last value stays
        {"abc", false, Money::fromParts(1234, 5600)},
        {"-3", true, Money(-3)},
    };
    for (const Case &c : amounts) {
        EXPECT_EQ(model.setData(amount0, c.typed), c.accepted) << c.typed.toStdString();
        EXPECT_EQ(ds->value("AMOUNT").toMoney(), c.stored) << c.typed.toStdString();
    }
    // An empty text is accepted and stores NULL, not zero.
    EXPECT_TRUE(model.setData(amount0, ""));
    EXPECT_TRUE(ds->value("AMOUNT").isNull());

    // Posting returns the row to browse state, and its cells stop being editable.
    ds->post();
    EXPECT_FALSE(model.flags(name0) & Qt::ItemIsEditable);
}

TEST_F(DatasetModelTest, FollowsAppendCancelAndRemove)
{
    addItem(1, "UNO");
    addItem(2, "DUE");
    auto ds = items();
    ds->open();
    DatasetModel model(*ds, itemColumns());
    // The appended row is added at the end as row 2 and is editable at once. Cancelling takes it
    // away again.
    ds->append();
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_TRUE(model.flags(model.index(2, 0)) & Qt::ItemIsEditable);
    ds->cancel();
    EXPECT_EQ(model.rowCount(), 2);
    // Removing row 0 shifts DUE up to row 0.
    ds->moveTo(0);
    ds->remove();
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.index(0, 0).data().toString(), "DUE");
}

TEST_F(DatasetModelTest, ViewAndDatasetShareTheCurrentRow)
{
    for (int i = 1; i <= 8; ++i)
        addItem(i, QStringLiteral("R%1").arg(i));
    auto ds = items();
    ds->open();
    DatasetModel model(*ds, itemColumns());
    QTableView view;
    view.setModel(&model);
    // Links the view's current index and the dataset's current row. The test checks the link in
    // both directions.
    new CurrentRowSync(&view, &model);
    view.show();
    // The dataset starts on row 0, and the view shows the same row once shown.
    EXPECT_EQ(view.currentIndex().row(), 0);

    ds->moveTo(3);
    EXPECT_EQ(view.currentIndex().row(), 3);

    view.setCurrentIndex(model.index(5, 1));
    EXPECT_EQ(ds->currentRow(), 5);
    EXPECT_EQ(ds->value("NAME").toString(), "R6");

    // While a row is edited the view cannot leave it.
    ds->edit();
    // The view's move is refused. processEvents lets any queued reaction run before both sides are
    // checked to be still on row 5.
    view.setCurrentIndex(model.index(1, 0));
    QCoreApplication::processEvents();
    EXPECT_EQ(ds->currentRow(), 5);
    EXPECT_EQ(view.currentIndex().row(), 5);
    ds->cancel();

    // An appended row becomes the view's current row.
    ds->append();
    // With eight rows (0 to 7), the appended row is row 8.
    EXPECT_EQ(view.currentIndex().row(), 8);
    ds->cancel();

    // After a delete, the row that followed the deleted one is current in both.
    for (const bool selectedRows : {false, true}) {
        SCOPED_TRACE(selectedRows ? "whole rows selected" : "cells selected");
        view.setSelectionBehavior(selectedRows ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
        view.setCurrentIndex(model.index(2, 0));
        // This overload reads row 3 without moving the current row.
        const QString next = ds->value(3, QStringLiteral("NAME")).toString();
        ds->remove();
        EXPECT_EQ(ds->currentRow(), 2);
        EXPECT_EQ(ds->value("NAME").toString(), next);
        EXPECT_EQ(view.currentIndex().row(), 2);
    }
}

// Every column starts at 30 pixels, so fitColumns must widen them. Column 0 must fit its long
// value, and column 1 must fit its long title rather than its short ID values.
TEST_F(DatasetModelTest, ColumnsAreWideEnoughForTheirTitlesAndValues)
{
    addItem(1, QStringLiteral("UN NOME PIUTTOSTO LUNGO DA LEGGERE PER INTERO"));
    auto ds = items();
    ds->open();
    DatasetModel model(*ds, {GridColumn(QStringLiteral("NAME"), QStringLiteral("N")).sized(30),
                             GridColumn(QStringLiteral("ID"), QStringLiteral("Trados 75% - 99%")).sized(30),
                             GridColumn(QStringLiteral("AMOUNT"), QStringLiteral("Ultima"))});
    QTableView view;
    view.setModel(&model);
    for (int i = 0; i < 3; ++i)
        view.setColumnWidth(i, 30);
    fitColumns(&view);
    const QFontMetrics fm(view.font());
    EXPECT_GE(view.columnWidth(0), fm.horizontalAdvance(ds->value(QStringLiteral("NAME")).toString()));
    EXPECT_GE(view.columnWidth(1), view.horizontalHeader()->sectionSizeHint(1));

    QTableView capped;   // a long value does not take the whole window
    capped.setModel(&model);
    capped.setColumnWidth(0, 30);
    // The second argument caps the width: the long name needs more than 100 pixels but gets
    // exactly 100.
    fitColumns(&capped, 100);
    EXPECT_EQ(capped.columnWidth(0), 100);
}

TEST_F(DatasetModelTest, FormRegisterRowColours)
{
    for (int i = 1; i <= 4; ++i)
        addItem(i, QStringLiteral("R%1").arg(i));
    auto ds = items();
    ds->open();
    DatasetModel model(*ds, itemColumns());
    QTableView view;
    view.setModel(&model);
    // Sets both the model's per-row roles and the view's palette.
    RowColours::apply(&model, &view);
    ds->moveTo(2);

    const auto background = [&](int row) { return model.index(row, 1).data(Qt::BackgroundRole).value<QColor>(); };
    // Row 0 gets its own tint, other rows are white, and the current row 2 gets a stronger colour
    // with bold black text. The view's inactive highlight is set to the same current-row colour.
    EXPECT_EQ(background(0), QColor(228, 228, 241)); // record number 1
    EXPECT_EQ(background(1), QColor(Qt::white));
    EXPECT_EQ(background(3), QColor(Qt::white));
    EXPECT_EQ(background(2), QColor(198, 198, 255)); // the current row
    EXPECT_TRUE(model.index(2, 0).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(model.index(2, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
    // Rows that are not current return no font, so the view's default font applies.
    EXPECT_FALSE(model.index(0, 0).data(Qt::FontRole).isValid());
    EXPECT_EQ(view.palette().color(QPalette::Inactive, QPalette::Highlight), QColor(198, 198, 255));
}

TEST_F(DatasetModelTest, LookupColumnShowsTheListFieldOfTheKey)
{
    addKind("EN", "INGLESE");
    addKind("DE", "TEDESCO");
    addItem(1, "DE");
    addItem(2, "XX");
    auto list = kinds();
    list->open();
    auto ds = items();
    ds->open();
    // The NAME value is looked up in the list's CODE field and shown as its DESCRIPTION, while
    // ValueRole still returns the stored key.
    DatasetModel model(*ds, {GridColumn("NAME").lookingUp(list.get(), "DESCRIPTION", "CODE")});
    EXPECT_EQ(model.index(0, 0).data().toString(), "TEDESCO");
    EXPECT_EQ(model.index(1, 0).data().toString(), "XX"); // unknown key: the key itself
    EXPECT_EQ(model.index(0, 0).data(DatasetModel::ValueRole).toString(), "DE");
}

TEST_F(DatasetModelTest, DelegateEditorsFollowTheColumn)
{
    addKind("EN", "INGLESE");
    addKind("DE", "TEDESCO");
    addItem(1, "uno", Money(3));
    auto list = kinds();
    list->open();
    auto ds = items();
    ds->open();
    // One column per editor kind: a pick list, a formatted number, a lookup and a plain field.
    // Each is checked for its editor class and for what it writes back.
    DatasetModel model(*ds, {GridColumn("NAME").picking({"C", "G", "T"}),
                             GridColumn("AMOUNT").formatted("###,##0.00", "0.0000"),
                             GridColumn("NOTE").lookingUp(list.get(), "DESCRIPTION", "CODE"),
                             GridColumn("QTY")});
    DatasetDelegate delegate;
    delegate.setUpperCaseAll(true);
    QWidget parent;
    ds->edit();
    // Creates and fills each editor as a view would, with a default style option.
    const auto editor = [&](int column) {
        QWidget *w = delegate.createEditor(&parent, {}, model.index(0, column));
        delegate.setEditorData(w, model.index(0, column));
        return w;
    };

    auto *pick = qobject_cast<QComboBox *>(editor(0));
    ASSERT_NE(pick, nullptr);
    EXPECT_EQ(pick->count(), 3);
    // Index 1 is the second listed choice, so "G" is written.
    pick->setCurrentIndex(1);
    delegate.setModelData(pick, &model, model.index(0, 0));
    EXPECT_EQ(ds->value("NAME").toString(), "G");

    auto *amount = qobject_cast<QLineEdit *>(editor(1));
    ASSERT_NE(amount, nullptr);
    // The editor text uses the column's edit pattern "0.0000", not the display pattern.
    EXPECT_EQ(amount->text(), "3,0000");
    amount->setText("12,5x");
    EXPECT_FALSE(amount->hasAcceptableInput()); // the view will not commit it
    amount->setText("1.234,5");
    EXPECT_TRUE(amount->hasAcceptableInput());
    delegate.setModelData(amount, &model, model.index(0, 1));
    EXPECT_EQ(ds->value("AMOUNT").toMoney(), Money::fromParts(1234, 5000));

    auto *lookup = qobject_cast<LookupComboBox *>(editor(2));
    ASSERT_NE(lookup, nullptr);
    // The lookup editor lists descriptions but writes the code. The cell then shows the
    // description again.
    lookup->setCurrentIndex(lookup->findText("TEDESCO"));
    delegate.setModelData(lookup, &model, model.index(0, 2));
    EXPECT_EQ(ds->value("NOTE").toString(), "DE");
    EXPECT_EQ(model.index(0, 2).data().toString(), "TEDESCO");

    auto *qty = qobject_cast<QLineEdit *>(editor(3));
    ASSERT_NE(qty, nullptr);
    qty->setText("7");
    delegate.setModelData(qty, &model, model.index(0, 3));
    // A column with no format still converts the typed text to the field's integer.
    EXPECT_EQ(ds->value("QTY").toInt(), 7);
}

TEST_F(DatasetModelTest, APriceThatIsNotOneIsRefusedWithAMessageAndTheCellStaysOpen)
{
    addItem(1, "UNO", Money(5));
    auto ds = items();
    ds->open();
    DatasetModel model(*ds, {GridColumn("NAME"), GridColumn("AMOUNT").formatted("###,##0.00", "0.0000")});
    QTableView view;
    view.setModel(&model);
    DatasetDelegate delegate;
    // ScriptedPrompter records each message instead of showing a dialog, so caption and text can
    // be checked.
    test::ScriptedPrompter prompter;
    delegate.setPrompter(&prompter);
    view.setItemDelegate(&delegate);
    view.show();
    ds->edit();
    const QModelIndex amount = model.index(0, 1);
    view.setCurrentIndex(amount);
    view.edit(amount);
    // indexWidget returns the editor that view.edit opened on the cell.
    auto *editor = qobject_cast<QLineEdit *>(view.indexWidget(amount));
    ASSERT_NE(editor, nullptr);

    editor->setText("1.234,5x");
    // A bad text makes the commit fail with a message, keeps the editor open with the typed text,
    // and leaves the field unchanged.
    EXPECT_FALSE(delegate.commitOpenEditor(&view));
    EXPECT_EQ(prompter.last().caption, "Valore non valido");
    EXPECT_FALSE(prompter.last().text.isEmpty());
    EXPECT_EQ(view.indexWidget(amount), editor);          // still open on what was typed
    EXPECT_EQ(editor->text(), "1.234,5x");
    EXPECT_EQ(ds->value("AMOUNT").toMoney(), Money(5));   // the old value, never 0

    prompter.clear();
    // Enter takes the same path: exactly one new message, and the editor stays open.
    QTest::keyClick(editor, Qt::Key_Return);              // Enter refuses it as well
    EXPECT_EQ(prompter.messages().size(), 1u);
    EXPECT_EQ(view.indexWidget(amount), editor);

    editor->setText("1.234,5");
    EXPECT_TRUE(delegate.commitOpenEditor(&view));
    EXPECT_EQ(ds->value("AMOUNT").toMoney(), Money::fromParts(1234, 5000));
}

TEST_F(DatasetModelTest, ACodeDropDownShowsEachCodeWithItsDescription)
{
    addKind("BB30", "BONIFICO 30 GG");
    addKind("RD", "RIMESSA DIRETTA");
    addKind("X1");
    auto list = kinds();
    list->open();
    LookupComboBox box;
    // Both the key field and the shown field are CODE, and the description is appended as "CODE -
    // DESCRIPTION". X1 has no description and shows the code alone.
    box.setLookup(list.get(), "CODE", "CODE");
    box.setDescriptionField("DESCRIPTION");
    QStringList shown;
    for (int i = 0; i < box.count(); ++i)
        shown << box.itemText(i);
    EXPECT_EQ(shown, QStringList({"BB30 - BONIFICO 30 GG", "RD - RIMESSA DIRETTA", "X1"}));
    box.setCurrentKey(db::Value(QStringLiteral("RD")));
    EXPECT_EQ(box.currentText(), "RD - RIMESSA DIRETTA");
    EXPECT_EQ(box.currentKey().toString(), "RD");   // the key written is the code alone
}

} // namespace
