/*
 * Tests PickerSearch, the query behind a picker, against a real table of parties, and then the
 * SearchPicker widget that uses it. The fixture creates PARTIES with two computed indexes that
 * collate NAME and CODE without case or accents, and commits six rows whose names differ in case
 * and accents. parties() describes which columns a picker shows and searches. The widget tests
 * show a real window with a second line edit that can take focus, and send keys to the open popup
 * list when there is one. Results are compared as joined name strings, so a failure prints what
 * was offered.
 */
#include "ScriptedPrompter.h"
#include "UiFixture.h"

#include "ui/FieldBinder.h"
#include "ui/SearchPicker.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QCoreApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QVBoxLayout>

using namespace versatio;
using namespace versatio::ui;
using db::Value;

namespace {

// A table of parties with the two case- and accent-insensitive indexes a
// picker needs, and a few names that differ in case and accents.
class PickerFixture : public test::UiFixture {
protected:
    void SetUp() override
    {
        db::Connection &c = database.connection();
        c.executeImmediate("CREATE TABLE PARTIES (ID INTEGER NOT NULL PRIMARY KEY, CODE VARCHAR(10), "
                           "NAME VARCHAR(60), ACTIVE VARCHAR(2))");
        // Searches must use these expression indexes: ReadsThroughTheIndexesNeverTheWholeTable
        // checks for both names in the plan.
        c.executeImmediate("CREATE INDEX IX_PARTIES_NAME_AI ON PARTIES COMPUTED BY (NAME COLLATE UNICODE_CI_AI)");
        c.executeImmediate("CREATE INDEX IX_PARTIES_CODE_AI ON PARTIES COMPUTED BY (CODE COLLATE UNICODE_CI_AI)");
        // Rows 1 and 2 share a prefix in different case, and row 3 has an accented letter. Row 4
        // is inactive, row 5's code CIV is also a prefix of its name, and row 6 starts with % to
        // show that wildcard characters are taken literally.
        const struct {
            int id;
            const char *code, *name, *active;
        } rows[] = {
            {1, "ACC1", "Acciai Lombarda S.r.l.", "SI"},   {2, "BRT", "acciaierie bertolini", "SI"},
            {3, "CIT", "Città di Torino", "SI"},           {4, "ZZ9", "Zeta Traduzioni", "NO"},
            {5, "CIV", "CIVICA SCUOLA", "SI"},             {6, "PCT", "100% Lingue", "SI"},
        };
        for (const auto &r : rows)
            addParty(r.id, r.code, r.name, r.active);
        // commitRetaining keeps tr open, so every test goes on using the same transaction.
        commit();
    }

    void addParty(int id, const QString &code, const QString &name, const QString &active = "SI")
    {
        db::Statement s(tr, "INSERT INTO PARTIES (ID, CODE, NAME, ACTIVE) VALUES (:i, :c, :n, :a)");
        s.bind("i", id).bind("c", code).bind("n", name).bind("a", active).execute();
    }

    // Because CODE is shown before NAME, texts.at(1) is the name, which names() and offeredNames()
    // rely on. Searching both columns lets a prefix of either one match.
    static PickerSource parties()
    {
        PickerSource s;
        s.table = "PARTIES";
        s.key = "ID";
        s.shown = {"CODE", "NAME"};
        s.searched = {"NAME", "CODE"};
        return s;
    }

    // The names in one line, readable in a failure.
    static std::string names(const std::vector<PickerRow> &rows)
    {
        // Takes the second shown text of each row, which is NAME in the order parties() sets.
        QStringList n;
        for (const PickerRow &r : rows)
            n << r.texts.at(1);
        return n.join(" | ").toStdString();
    }
    static std::string joined(const QStringList &names) { return names.join(" | ").toStdString(); }
};

using PickerSearchTest = PickerFixture;

// The expected lists also fix the order: names sorted without regard to case or accents, with
// "100% Lingue" first. An empty text offers all six rows, including the inactive one, since
// parties() sets no condition.
TEST_F(PickerSearchTest, FindsByThePrefixOfNameOrCodeWhateverTheCaseAndAccents)
{
    PickerSearch search(tr, parties());
    const struct {
        const char *typed;
        QStringList expected;
    } cases[] = {
        {"acc", {"Acciai Lombarda S.r.l.", "acciaierie bertolini"}},
        {"ACCIAIE", {"acciaierie bertolini"}},
        {"  acc  ", {"Acciai Lombarda S.r.l.", "acciaierie bertolini"}},   // blanks around do not count
        {"citta", {"Città di Torino"}},                                    // accents do not count
        {"CITTÀ DI", {"Città di Torino"}},
        {"civ", {"CIVICA SCUOLA"}},                                        // the code CIV matches this one too
        {"brt", {"acciaierie bertolini"}},                                 // by code
        {"lombarda", {}},                                                  // a prefix, not a piece
        {"100%", {"100% Lingue"}},                                         // no wildcard in a prefix
        {"1_0", {}},
        {"%", {}},
        {"", {"100% Lingue", "Acciai Lombarda S.r.l.", "acciaierie bertolini", "Città di Torino",
              "CIVICA SCUOLA", "Zeta Traduzioni"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(names(search.find(QString::fromUtf8(c.typed))), joined(c.expected)) << c.typed;
}

// With limit 2 and the ACTIVE condition, five rows qualify for an empty text. Two are returned and
// more is set. "acc" has exactly two matches, so a result that only fills the limit does not
// report more.
TEST_F(PickerSearchTest, OffersAtMostItsLimitAndTellsWhenRowsWereLeftOut)
{
    PickerSource s = parties();
    s.limit = 2;
    s.condition = "ACTIVE = 'SI'";
    PickerSearch search(tr, s);
    bool more = false;
    EXPECT_EQ(names(search.find("", &more)), "100% Lingue | Acciai Lombarda S.r.l.");
    EXPECT_TRUE(more);
    EXPECT_EQ(search.find("acc", &more).size(), 2u);
    EXPECT_FALSE(more);
    // ZZ9 Zeta Traduzioni matches the prefix but has ACTIVE 'NO'.
    EXPECT_TRUE(search.find("zeta").empty());   // the program's condition holds too
}

// plan() returns the access plan text. An empty text must read in name-index order alone; typed
// text must use both indexes and no NATURAL scan.
TEST_F(PickerSearchTest, ReadsThroughTheIndexesNeverTheWholeTable)
{
    PickerSearch search(tr, parties());
    // The first rows come in the order of the name index, without a sort.
    EXPECT_EQ(search.plan(""), "PLAN (PARTIES ORDER IX_PARTIES_NAME_AI)");
    // Typed text: the rows of both indexes, sorted among themselves only.
    const QString typed = search.plan("acc");
    EXPECT_TRUE(typed.contains("IX_PARTIES_NAME_AI") && typed.contains("IX_PARTIES_CODE_AI")) << typed.toStdString();
    EXPECT_FALSE(typed.contains("NATURAL")) << typed.toStdString();
}

// Row 3 is read once and kept. The UPDATE is not seen until forget() drops what was read. An
// unknown key and a null Value both give no row.
TEST_F(PickerSearchTest, ReadsARowByKeyOnceUntilToldToForget)
{
    PickerSearch search(tr, parties());
    const auto row = search.row(3);
    ASSERT_TRUE(row);
    EXPECT_EQ(search.displayText(*row), "CIT - Città di Torino");
    EXPECT_FALSE(search.row(99));
    EXPECT_FALSE(search.row(Value()));

    exec("UPDATE PARTIES SET NAME = 'Comune di Torino' WHERE ID = 3");
    EXPECT_EQ(search.row(3)->texts.at(1), "Città di Torino");   // the screenful already read
    search.forget();
    EXPECT_EQ(search.row(3)->texts.at(1), "Comune di Torino");
}

TEST_F(PickerSearchTest, RefusesNamesThatWouldChangeTheStatement)
{
    // Member pointers let one loop put the same injected text first into the table name and then
    // into the key.
    for (auto bad : {&PickerSource::table, &PickerSource::key}) {
        PickerSource s = parties();
        s.*bad = "PARTIES; DROP TABLE ITEMS";
        EXPECT_THROW(PickerSearch(tr, s), std::invalid_argument);
    }
    PickerSource s = parties();
    // An expression among the shown columns must be refused as well, at construction.
    s.shown << "NAME || (SELECT 1 FROM RDB$DATABASE)";
    EXPECT_THROW(PickerSearch(tr, s), std::invalid_argument);
}

// ---------------------------------------------------------------- the widget

class SearchPickerTest : public PickerFixture {
protected:
    QWidget host;
    QVBoxLayout *layout = new QVBoxLayout(&host);
    // A second focusable widget, so a test can move focus away from the picker.
    QLineEdit *sink = new QLineEdit;
    test::ScriptedPrompter prompter;

    // The layout parents the picker to host, which deletes it.
    SearchPicker *addPicker()
    {
        auto *p = new SearchPicker;
        p->setSource(tr, parties());
        layout->addWidget(p);
        return p;
    }
    // Waits for activation because key clicks and focus changes need an active window. Since this
    // helper returns void, a failed ASSERT leaves only the helper, not the test.
    void showHost()
    {
        layout->addWidget(sink);
        host.resize(500, 120);
        host.show();
        host.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    }
    // Keys as a user types them: to the field, or to the list while it is open
    // (the list passes them on to the field).
    static void type(QWidget *field, const QString &keys)
    {
        for (const QChar c : keys) {
            // While the completer's popup is open it takes the keyboard, so keys go there as they
            // would for a user. toLatin1 fits the ASCII keys typed in these tests.
            QWidget *to = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : field;
            QTest::keyClick(to, c.toLatin1());
        }
    }
    static void press(QWidget *field, Qt::Key key)
    {
        QTest::keyClick(QApplication::activePopupWidget() ? QApplication::activePopupWidget() : field, key);
    }

    // The names offered (or the note) in one line.
    static std::string offeredNames(SearchPicker *p)
    {
        QStringList n;
        for (int r = 0; r < p->offered()->rowCount(); ++r)
            n << p->offered()->item(r, r < p->offeredRows() ? 1 : 0)->text();
        return n.join(" | ").toStdString();
    }
};

TEST_F(SearchPickerTest, TypingOffersTheMatchesAndAClickChoosesOne)
{
    SearchPicker *picker = addPicker();
    showHost();
    QSignalSpy chosen(picker, &SearchPicker::keyChosen);
    picker->setFocus();
    type(picker, "acc");
    EXPECT_TRUE(picker->isPopupVisible());
    EXPECT_EQ(offeredNames(picker), "Acciai Lombarda S.r.l. | acciaierie bertolini");

    // The popup is reached through the completer inside the picker. The click lands at the centre
    // of row 1, acciaierie bertolini, whose ID is 2.
    auto *list = picker->findChild<QCompleter *>()->popup();
    const QModelIndex second = list->model()->index(1, 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(second).center());
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).value<Value>().toInt(), 2);
    EXPECT_EQ(picker->currentKey().toInt(), 2);
    EXPECT_EQ(picker->lineEdit()->text().toStdString(), "BRT - acciaierie bertolini");
    EXPECT_FALSE(picker->isPopupVisible());
}

TEST_F(SearchPickerTest, EnterTakesTheFirstMatchAndNothingFoundIsSaid)
{
    SearchPicker *picker = addPicker();
    showHost();
    picker->setFocus();
    type(picker, "xyz");
    EXPECT_EQ(picker->offeredRows(), 0);
    EXPECT_EQ(offeredNames(picker), "Nessun risultato");
    // Row 0 exists in the model but is the note, so choosing it must leave the key null.
    picker->chooseOffered(0);   // the note is not a row
    EXPECT_TRUE(picker->currentKey().isNull());

    picker->lineEdit()->clear();
    type(picker, "citt");
    // "citt" matches only Città di Torino, so Return takes ID 3.
    press(picker, Qt::Key_Return);
    EXPECT_EQ(picker->currentKey().toInt(), 3);
    EXPECT_EQ(picker->lineEdit()->text().toStdString(), "CIT - Città di Torino");
}

// Six rows and a limit of 3 give three rows plus the "more" note. setCurrentKey(3) puts "CIT -
// Città di Torino" in the field, but the list does not search for that text.
TEST_F(SearchPickerTest, TheArrowListsTheFirstRowsAndSaysWhenThereAreMore)
{
    PickerSource s = parties();
    s.limit = 3;
    auto *picker = new SearchPicker;
    picker->setSource(tr, s);
    layout->addWidget(picker);
    showHost();
    picker->setCurrentKey(3);
    picker->showPopup();   // the field shows the chosen row: the list starts from the top
    EXPECT_EQ(offeredNames(picker), "100% Lingue | Acciai Lombarda S.r.l. | acciaierie bertolini | "
                                    "Altri risultati: scrivere altre lettere per restringere la ricerca");
    EXPECT_EQ(picker->offeredRows(), 3);
    picker->hidePopup();
}

// Bound to a field: the row of each record shows, read by key; typing while
// browsing starts the edit; the choice is written; text that chose nothing
// gives way to the field's row when the user leaves.
TEST_F(SearchPickerTest, OnAFieldItShowsEachRecordsRowAndWritesTheChosenKey)
{
    // Detail 1 points to party 1 and detail 2 to party 3, so moving between records changes the
    // shown row.
    exec("INSERT INTO DETAILS (IDDETAIL, IDMASTER) VALUES (1, 1)");
    exec("INSERT INTO DETAILS (IDDETAIL, IDMASTER) VALUES (2, 3)");
    commit();
    db::Dataset details(tr, "Details");
    details.setSelectSql("SELECT * FROM DETAILS ORDER BY IDDETAIL");
    details.setUpdateTable("DETAILS", {"IDDETAIL"});
    details.open();
    FieldBinder binder(details, &prompter);
    int editsStarted = 0;
    // Counts the edits the binder starts and puts the dataset into edit mode.
    binder.setBeginEdit([&] {
        ++editsStarted;
        details.edit();
        return true;
    });
    SearchPicker *picker = addPicker();
    binder.bindPicker(picker, "IDMASTER");
    showHost();

    EXPECT_EQ(picker->lineEdit()->text().toStdString(), "ACC1 - Acciai Lombarda S.r.l.");
    // While the dataset is browsing, the picker is read-only. Typing is what starts the edit,
    // through the callback above, so editsStarted becomes 1.
    EXPECT_TRUE(picker->isReadOnly());
    details.next();
    EXPECT_EQ(picker->lineEdit()->text().toStdString(), "CIT - Città di Torino");

    picker->setFocus();
    // Selecting all first lets the typed text replace the shown row.
    picker->lineEdit()->selectAll();
    type(picker, "civ");
    EXPECT_EQ(editsStarted, 1);
    ASSERT_TRUE(details.isEditing());
    // For "civ", CIVICA SCUOLA is the only row whose name or code begins with it, so Return writes
    // 5.
    press(picker, Qt::Key_Return);
    EXPECT_EQ(details.value("IDMASTER").toInt(), 5);

    // Typed text that chose nothing does not stay once the user leaves.
    picker->setFocus();
    picker->lineEdit()->selectAll();
    // "zzz" matches nothing. After the popup closes and focus moves to sink, processEvents
    // delivers the focus change, and the field returns to the row for key 5 without writing.
    type(picker, "zzz");
    picker->hidePopup();
    sink->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(picker->lineEdit()->text().toStdString(), "CIV - CIVICA SCUOLA");
    EXPECT_EQ(details.value("IDMASTER").toInt(), 5);

    // Posting ends the edit, so the picker is read-only again.
    details.post();
    EXPECT_TRUE(picker->isReadOnly());
    details.first();
    EXPECT_EQ(picker->lineEdit()->text().toStdString(), "ACC1 - Acciai Lombarda S.r.l.");
}

} // namespace
