/*
 * Tests the grid-based code-table windows for languages, sectors, fiscal categories, tariff
 * elements and tariffs. The first fixture drives every window by name through TCodeTableForm and
 * its controller, with a ScriptedPrompter that records each message and supplies scripted answers.
 * The widget fixture shows real forms and types into their grids. It checks that values are stored
 * in capitals and reach the shared lists, that duplicate keys are refused, and how columns are
 * formatted. Rows are seeded with exec, and the tables are then checked with committed.
 */
#include "CodesFixture.h"

#include "db/Dataset.h"
#include "masterdata/codes/GridCodeTables.h"
#include "ui/DatasetModel.h"
#include "ui/RegisterButtons.h"

#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace versatio;
using namespace versatio::masterdata;
using test::ScriptedPrompter;

namespace {

// Adds nothing to CodesTest; every case gets its data and prompter from that fixture.
class GridCodeTablesTest : public test::CodesTest {};

// Each register's key check, delete question and captions, for every window.
TEST_F(GridCodeTablesTest, EachWindowNamesItsRowsInItsOwnWords)
{
    // One row per window: the form name passed to TCodeTableForm, the caption it must show, its
    // table, an insert that seeds a row keyed 'AAA', and the exact texts of the delete question,
    // the delete caption and the missing-key message.
    struct Case {
        const char *window, *caption, *table, *insert, *deleteQuestion, *deleteCaption, *missing;
    };
    const Case cases[] = {
        {"TLingueForm", "Anagrafica Lingue", "LINGUE", "INSERT INTO LINGUE (LINGUA) VALUES ('AAA')",
         "ELIMINARE LA LINGUA: AAA ?", "Eliminazione lingua", "Manca la lingua"},
        {"TSettoriForm", "Anagrafica Settori", "SETTORI", "INSERT INTO SETTORI (SETTORE) VALUES ('AAA')",
         "ELIMINARE IL SETTORE: AAA ?", "Eliminazione settore", "Manca il settore"},
        {"TCategorieFiscaliForm", "Anagrafica Categorie Fiscali", "CATEGORIEFISCALI",
         "INSERT INTO CATEGORIEFISCALI (CATEGORIA, CAMPONOTE) VALUES ('AAA', '0')", "ELIMINARE LA CATEGORIA: AAA ?",
         "Eliminazione categoria", "Manca la categorie"},
        {"TElementiTariffeForm", "Anagrafica Elementi Tariffe", "ELEMENTITARIFFE",
         "INSERT INTO ELEMENTITARIFFE (ELEMENTO) VALUES ('AAA')", "ELIMINARE L'ELEMENTO: AAA ?",
         "Eliminazione elemento", "Manca l'elemento"},
        {"TTariffeForm", "Anagrafica Tariffe", "TARIFFE", "INSERT INTO TARIFFE (TARIFFA, TIPO) VALUES ('AAA', 'C')",
         "ELIMINARE LA TARIFFA: AAA ?", "Eliminazione tariffa", "Manca la tariffa"},
    };
    // Each window works on its own table and deletes its own 'AAA' row at the end, so the cases
    // cannot see each other's rows.
    for (const Case &c : cases) {
        // Failures inside the loop are labelled with the window name, because all five cases share
        // one test.
        SCOPED_TRACE(c.window);
        exec(QString::fromLatin1(c.insert));
        // The row was written straight to the database, so the shared lists are re-read before the
        // form is built; otherwise locate('AAA') below could miss it.
        data().reopenSharedLists();
        ScriptedPrompter p;
        // One generic form class serves every register, picked by the window name, e.g.
        // "TSettoriForm" gives the "Anagrafica Settori" caption.
        TCodeTableForm form(data(), p, QString::fromLatin1(c.window));
        EXPECT_EQ(form.windowTitle(), QString::fromUtf8(c.caption));
        auto &controller = form.controller();
        db::Dataset &ds = controller.dataset();

        // A new row without its key is refused and stays open.
        ASSERT_TRUE(controller.newRow());
        // Saving with an empty key must fail with the register's own "Manca ..." text under the
        // shared caption "Manca un valore", shown as an error.
        EXPECT_FALSE(controller.save());
        EXPECT_EQ(p.last().text, QString::fromUtf8(c.missing));
        EXPECT_EQ(p.last().caption, "Manca un valore");
        EXPECT_EQ(p.last().icon, ui::MessageIcon::Error);
        // The refused row stays in Insert state so the user can fill in the key. Cancel is needed
        // before locate, which would otherwise run on the unsaved row.
        EXPECT_EQ(ds.state(), db::Dataset::State::Insert);
        controller.cancel();

        // The delete question names the row; "no" keeps it.
        ASSERT_TRUE(ds.locate(controller.config().keyField, "AAA"));
        // Scripts the reply to the next question. With "no", remove returns false and the
        // committed count stays at 1.
        p.answerNo();
        EXPECT_FALSE(controller.remove());
        EXPECT_EQ(p.last().text, QString::fromUtf8(c.deleteQuestion));
        EXPECT_EQ(p.last().caption, QString::fromUtf8(c.deleteCaption));
        EXPECT_EQ(committed(QString::fromLatin1(c.table), controller.config().keyField + " = 'AAA'"), 1);
        // With "yes" the same remove succeeds and the row's committed count drops from 1 to 0.
        p.answerYes();
        EXPECT_TRUE(controller.remove());
        EXPECT_EQ(committed(QString::fromLatin1(c.table), controller.config().keyField + " = 'AAA'"), 0);
    }
}

} // namespace

namespace {

// Adds a helper that shows a form and waits until it is the active window, so typed keys and
// clicks reach it.
class GridCodeTablesWidgetTest : public test::CodesTest {
protected:
    static void showActive(QWidget *w)
    {
        w->show();
        w->activateWindow();
        // A fatal assertion in a helper returns only from the helper. The failure is recorded, but
        // the calling test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
};

TEST_F(GridCodeTablesWidgetTest, NewLanguageIsStoredInCapitalsAndReachesBothLanguageLists)
{
    ScriptedPrompter p;
    TLingueForm form(data(), p);
    showActive(&form);
    // New appends an empty row. The first key typed into the grid below opens the editor on its
    // current cell with that letter.
    form.buttons()->button(ui::RegisterButtons::New)->click();
    QTableView *grid = form.grid();
    QTest::keyClicks(grid, "t");
    // The remaining letters go to the open editor, which now has focus, giving "tedesco". Tab
    // moves to the next column, where "de" is the short code.
    QTest::keyClicks(QApplication::focusWidget(), "edesco");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), "de");
    form.buttons()->button(ui::RegisterButtons::Save)->click();
    // An empty prompter means no error or warning was shown. The streamed text only helps read a
    // failure.
    EXPECT_TRUE(p.empty()) << p.last().text.toStdString();
    // Typed in lower case, the row must be committed as 'TEDESCO' / 'DE'.
    EXPECT_EQ(committed("LINGUE", "LINGUA = 'TEDESCO' AND SIGLA = 'DE'"), 1);
    // Both language lists must hold the new language after the save, without being reopened by the
    // test.
    for (const char *list : {"LingueList1", "LingueList2"}) {
        db::Dataset &ds = data().dataset(list);
        EXPECT_TRUE(ds.locate("LINGUA", "TEDESCO")) << list;
    }
    // Optional: a screenshot is written only when VERSATIO_SCREENSHOTS names a directory.
    if (qEnvironmentVariableIsSet("VERSATIO_SCREENSHOTS"))
        form.grab().save(qEnvironmentVariable("VERSATIO_SCREENSHOTS") + "/TLingueForm.png");
}

TEST_F(GridCodeTablesWidgetTest, DuplicateCodeIsRefusedWithTheDatabaseTextAndStaysInEditing)
{
    exec("INSERT INTO SETTORI (SETTORE) VALUES ('LEGALE')");
    ScriptedPrompter p;
    TSettoriForm form(data(), p);
    auto &controller = form.controller();
    ASSERT_TRUE(controller.newRow());
    // 'LEGALE' is already committed, so this insert breaks the table's key.
    controller.dataset().setValue("SETTORE", "LEGALE");
    EXPECT_FALSE(controller.save());
    ASSERT_EQ(p.messages().size(), 1u);
    EXPECT_EQ(p.last().icon, ui::MessageIcon::Error);
    // The message is the database's own text. Any of these three words is accepted, so the check
    // does not depend on one exact error wording.
    EXPECT_TRUE(p.last().text.contains("LEGALE") || p.last().text.contains("PRIMARY") ||
                p.last().text.contains("violation"))
        << p.last().text.toStdString();
    // After the failure the row stays in Insert and the original 'LEGALE' row is still the only
    // one.
    EXPECT_EQ(controller.dataset().state(), db::Dataset::State::Insert);
    EXPECT_EQ(committed("SETTORI", "SETTORE = 'LEGALE'"), 1);
    // While editing the window refuses to close.
    form.reject();
    EXPECT_EQ(p.last().caption, "Attenzione");
    controller.cancel();
}

TEST_F(GridCodeTablesWidgetTest, ColumnsShowTheirFormatsPickListsAndDropDowns)
{
    exec("INSERT INTO CATEGORIEFISCALI (CATEGORIA, CODICEIVA, ALIQUOTAINPS, RIVALSA, TIPO, CAMPONOTE) "
         "VALUES ('PROFESSIONISTA', '22', 20, 4, 'FATTURA', '1')");
    // PREZZO 1234.5 is used to check both the thousands separator and the two decimals in the
    // grid.
    exec("INSERT INTO TARIFFE (TARIFFA, ELEMENTO, TIPO, PREZZO) VALUES ('TRAD', 'PAROLA', 'C', 1234.5)");
    // A VAT code written by another workstation: the fiscal categories re-read every list.
    {
        // A separate, committed transaction stands for another workstation. Its 'ESE' row did not
        // exist when the shared lists were last read.
        db::Transaction other(connection(), "Other", db::Isolation::ReadCommitted);
        db::Statement(other, "INSERT INTO CODICIIVA (CODICEIVA, VALORE) VALUES ('ESE', 0)").execute();
        other.commit();
    }
    ScriptedPrompter p;
    TCategorieFiscaliForm categories(data(), p);
    // Opening the fiscal categories window re-reads the lists, so the CodiciIva list now finds
    // 'ESE'.
    EXPECT_TRUE(data().dataset("CodiciIva").locate("CODICEIVA", "ESE"));
    ui::DatasetModel *m = categories.model();
    ASSERT_TRUE(categories.controller().dataset().locate("CATEGORIA", "PROFESSIONISTA"));
    const int row = categories.controller().dataset().currentRow();
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "COD. IVA");
    // ALIQUOTAINPS 20 is shown with a decimal comma, two decimals and a percent sign, e.g. 20 →
    // "20,00 %", 4 → "4,00 %".
    EXPECT_EQ(m->data(m->index(row, 2)).toString(), "20,00 %");
    EXPECT_EQ(m->data(m->index(row, 3)).toString(), "4,00 %");
    // Column 4 (TIPO) offers a fixed pick list, while column 1 (the VAT code) is a lookup into the
    // VAT codes.
    EXPECT_EQ(m->gridColumn(4).pickList, QStringList({"ESTERO", "FATTURA", "RITENUTA ACCONTO"}));
    EXPECT_TRUE(m->gridColumn(1).hasLookup());

    TTariffeForm rates(data(), p);
    ASSERT_TRUE(rates.controller().dataset().locate("TARIFFA", "TRAD"));
    const int r = rates.controller().dataset().currentRow();
    // 1234.5 → "1.234,50": a dot groups the thousands and a comma marks the two decimals.
    EXPECT_EQ(rates.model()->data(rates.model()->index(r, 3)).toString(), "1.234,50");   // a rate with its own decimals
    EXPECT_EQ(rates.model()->gridColumn(2).pickList, QStringList({"C", "G", "T"}));
}

} // namespace
