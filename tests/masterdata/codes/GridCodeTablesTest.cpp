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

class GridCodeTablesTest : public test::CodesTest {};

// Each register's key check, delete question and captions, for every window.
TEST_F(GridCodeTablesTest, EachWindowNamesItsRowsInItsOwnWords)
{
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
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        exec(QString::fromLatin1(c.insert));
        data().reopenSharedLists();
        ScriptedPrompter p;
        TCodeTableForm form(data(), p, QString::fromLatin1(c.window));
        EXPECT_EQ(form.windowTitle(), QString::fromUtf8(c.caption));
        auto &controller = form.controller();
        db::Dataset &ds = controller.dataset();

        // A new row without its key is refused and stays open.
        ASSERT_TRUE(controller.newRow());
        EXPECT_FALSE(controller.save());
        EXPECT_EQ(p.last().text, QString::fromUtf8(c.missing));
        EXPECT_EQ(p.last().caption, "Manca un valore");
        EXPECT_EQ(p.last().icon, ui::MessageIcon::Error);
        EXPECT_EQ(ds.state(), db::Dataset::State::Insert);
        controller.cancel();

        // The delete question names the row; "no" keeps it.
        ASSERT_TRUE(ds.locate(controller.config().keyField, "AAA"));
        p.answerNo();
        EXPECT_FALSE(controller.remove());
        EXPECT_EQ(p.last().text, QString::fromUtf8(c.deleteQuestion));
        EXPECT_EQ(p.last().caption, QString::fromUtf8(c.deleteCaption));
        EXPECT_EQ(committed(QString::fromLatin1(c.table), controller.config().keyField + " = 'AAA'"), 1);
        p.answerYes();
        EXPECT_TRUE(controller.remove());
        EXPECT_EQ(committed(QString::fromLatin1(c.table), controller.config().keyField + " = 'AAA'"), 0);
    }
}

} // namespace
