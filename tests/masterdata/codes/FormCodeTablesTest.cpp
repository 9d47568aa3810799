/*
 * Checks the code-table windows for units of measure, payment terms and VAT codes, together with
 * the payment-term rules they apply. Each window is driven by function keys, buttons or its
 * controller, with the controller's dataset as the current row, and a ScriptedPrompter answers and
 * records its messages. Results are read from the dataset's state and from committed rows counted
 * through another attachment. Typed codes reach the table upper-cased. A failed save shows the
 * database's message and leaves the row in editing.
 */
#include "CodesFixture.h"

#include "db/Dataset.h"
#include "masterdata/codes/PaymentTerms.h"
#include "masterdata/codes/TFormCodeTables.h"
#include "masterdata/codes/VatCodes.h"
#include "ui/DatasetModel.h"

#include <QAction>
#include <algorithm>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace versatio;
using namespace versatio::masterdata;
using db::Dataset;
using test::ScriptedPrompter;

namespace {

class FormCodeTablesTest : public test::CodesTest {
protected:
    // Waits until the window is active so that function keys and typed text reach it; a failed
    // ASSERT ends only this helper.
    static void showActive(QWidget *w)
    {
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    // Saves a picture of the window only when VERSATIO_SCREENSHOTS is set.
    static void shot(QWidget *w, const char *name)
    {
        if (qEnvironmentVariableIsSet("VERSATIO_SCREENSHOTS"))
            w->grab().save(qEnvironmentVariable("VERSATIO_SCREENSHOTS") + "/" + name + ".png");
    }
};

TEST(PaymentTermRules, RibaNeedsAtLeastOneInstallment)
{
    struct Case {
        const char *riba;
        std::optional<int> before, after;
    };
    // Clicking RIBA "S" gives a term with no installment count exactly 1. Existing counts are
    // kept, 0 included, and any other RIBA value leaves the count unset.
    const Case cases[] = {
        {"S", std::nullopt, 1}, {"S", 3, 3}, {"S", 0, 0}, {"N", std::nullopt, std::nullopt}, {"", std::nullopt, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(installmentsAfterOptionClick(c.riba, c.before), c.after) << c.riba;
    EXPECT_TRUE(isReservedPaymentTerm("NESSUNO"));
    EXPECT_FALSE(isReservedPaymentTerm("RIBA 30"));
}

TEST_F(FormCodeTablesTest, UnitsWindowWorksByFunctionKeysAndRefusesToCloseWhileEditing)
{
    ScriptedPrompter p;
    TUMForm form(data(), p);
    EXPECT_EQ(form.windowTitle(), "Gestione Unità di Misura");
    showActive(&form);
    // F1 opens a new row and focuses the code field. New stays disabled and Save enabled until the
    // row is saved or cancelled.
    QTest::keyClick(&form, Qt::Key_F1);
    Dataset &um = data().dataset("UM");
    ASSERT_EQ(um.state(), Dataset::State::Insert);
    EXPECT_FALSE(form.button(ui::FormRegisterWindow::New)->isEnabled());
    EXPECT_TRUE(form.button(ui::FormRegisterWindow::Save)->isEnabled());
    auto *code = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(code, nullptr);
    QTest::keyClicks(code, "kg");
    QTest::keyClick(code, Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), "chilogrammi");

    // Closing with an open row is refused with a warning, and the window stays visible.
    form.reject();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(p.last().text, "Stai modificando i dati, devi salvare o annullare!");
    EXPECT_EQ(p.last().caption, "Attenzione");
    EXPECT_EQ(p.last().icon, ui::MessageIcon::Warning);

    QTest::keyClick(&form, Qt::Key_F9);
    EXPECT_EQ(um.state(), Dataset::State::Browse);
    // F9 saves; "kg" and "chilogrammi" were committed upper-cased.
    EXPECT_EQ(committed("UM", "UM = 'KG' AND DESCRIZIONE = 'CHILOGRAMMI'"), 1);
    EXPECT_TRUE(form.button(ui::FormRegisterWindow::New)->isEnabled());
    shot(&form, "TUMForm");

    // A duplicate code is refused with the database's text; the row stays open.
    QTest::keyClick(&form, Qt::Key_F1);
    um.setValue("UM", "KG");
    // Saving the same code again fails with an error icon and the row stays in insert, so it is
    // cancelled before the window is destroyed.
    QTest::keyClick(&form, Qt::Key_F9);
    EXPECT_EQ(um.state(), Dataset::State::Insert);
    EXPECT_EQ(p.last().icon, ui::MessageIcon::Error);
    form.controller().cancel();
}

TEST_F(FormCodeTablesTest, ReservedPaymentTermCannotBeEditedOrDeleted)
{
    exec("INSERT INTO PAGAMENTI (CODICEPAGAMENTO, DESCRIZIONE, NUMERORATE, RIBA, BONIFICO) "
         "VALUES ('RIMESSA', 'RIMESSA DIRETTA', 1, 'N', 'N')");
    // The row was written directly to the table, so the shared lists are reopened to include it
    // before the window reads them.
    data().reopenSharedLists();
    ScriptedPrompter p;
    TPagamentiForm form(data(), p);
    auto &controller = form.controller();
    Dataset &pagamenti = controller.dataset();

    ASSERT_TRUE(pagamenti.locate("CODICEPAGAMENTO", "NESSUNO"));
    // NESSUNO is reserved: modify and delete are both refused with an information message, and the
    // row is still committed.
    EXPECT_FALSE(controller.modify());
    EXPECT_EQ(pagamenti.state(), Dataset::State::Browse);
    EXPECT_EQ(p.last().text, "Il pagamento selezionato viene utilizzato dal sistema!");
    EXPECT_EQ(p.last().caption, "Impossibile modificare");
    EXPECT_EQ(p.last().icon, ui::MessageIcon::Information);
    form.deleteAction()->trigger();
    EXPECT_EQ(p.last().caption, "Impossibile cancellare");
    EXPECT_EQ(committed("PAGAMENTI", "CODICEPAGAMENTO = 'NESSUNO'"), 1);

    ASSERT_TRUE(pagamenti.locate("CODICEPAGAMENTO", "RIMESSA"));
    ASSERT_TRUE(controller.modify());
    pagamenti.setValue("DESCRIZIONE", "RIMESSA DIRETTA VISTA FATTURA");
    ASSERT_TRUE(controller.save());
    EXPECT_EQ(committed("PAGAMENTI", "DESCRIZIONE = 'RIMESSA DIRETTA VISTA FATTURA'"), 1);
    // The "yes" is queued before the delete so that the confirmation question finds its answer.
    p.answerYes();
    form.deleteAction()->trigger();
    EXPECT_EQ(p.last().text, "Eliminare l'elemento selezionato?");
    EXPECT_EQ(p.last().caption, "Attenzione");
    EXPECT_EQ(committed("PAGAMENTI", "CODICEPAGAMENTO = 'RIMESSA'"), 0);
}

TEST_F(FormCodeTablesTest, NewPaymentTermStartsWithoutRibaAndRibaGetsOneInstallment)
{
    ScriptedPrompter p;
    TPagamentiForm form(data(), p);
    showActive(&form);
    Dataset &pagamenti = form.controller().dataset();
    form.button(ui::FormRegisterWindow::New)->click();
    // A new term starts with RIBA and BONIFICO both "N", and the typed code "riba 60" is stored as
    // "RIBA 60".
    EXPECT_EQ(pagamenti.value("RIBA").toString(), "N");
    EXPECT_EQ(pagamenti.value("BONIFICO").toString(), "N");
    QTest::keyClicks(QApplication::focusWidget(), "riba 60");
    QRadioButton *ribaYes = nullptr;
    // The radio button is identified by its text and the title of its parent group, since more
    // than one group may offer "SI".
    for (auto *b : form.findChildren<QRadioButton *>())
        if (b->text() == "SI" && b->parentWidget()->property("title").toString() == "RIBA")
            ribaYes = b;
    ASSERT_NE(ribaYes, nullptr);
    // The click lands a few pixels from the left edge, mid-height, on the button's indicator; it
    // sets RIBA to "S" and gives the term one installment.
    QTest::mouseClick(ribaYes, Qt::LeftButton, {}, QPoint(6, ribaYes->height() / 2));
    EXPECT_EQ(pagamenti.value("RIBA").toString(), "S");
    EXPECT_EQ(pagamenti.value("NUMERORATE").toInt(), 1);
    shot(&form, "TPagamentiForm");
    form.button(ui::FormRegisterWindow::Save)->click();
    EXPECT_EQ(committed("PAGAMENTI", "CODICEPAGAMENTO = 'RIBA 60' AND RIBA = 'S' AND NUMERORATE = 1"), 1);

    // A term with three installments keeps them.
    ASSERT_TRUE(form.controller().modify());
    // applyRibaRule leaves an existing count of 3 unchanged.
    pagamenti.setValue("NUMERORATE", 3);
    applyRibaRule(pagamenti);
    EXPECT_EQ(pagamenti.value("NUMERORATE").toInt(), 3);
    form.controller().cancel();
}

TEST_F(FormCodeTablesTest, OnlyTheLastSavedVatCodeStaysDefault)
{
    ScriptedPrompter p;
    TCodiciIvaForm form(data(), p);
    EXPECT_EQ(form.button(ui::FormRegisterWindow::New)->text(), "Nuovo");
    auto &controller = form.controller();
    Dataset &codes = controller.dataset();
    ASSERT_TRUE(controller.newRow());
    // New VAT codes start as not default and taxable, with the listed values for the two list
    // fields. Printing stays disabled while the row is being inserted.
    EXPECT_EQ(codes.value("PREDEFINITO").toString(), "0");
    EXPECT_EQ(codes.value("IMPONIBILE").toString(), "S");
    EXPECT_EQ(codes.value("ESCLUDILISTACF").toString(), "NO");
    EXPECT_EQ(codes.value("TIPOLISTACF").toString(), "I");
    EXPECT_FALSE(form.printButton()->isEnabled());
    codes.setValue("CODICEIVA", "10");
    codes.setValue("VALORE", 10);
    codes.setValue("PREDEFINITO", "1");
    ASSERT_TRUE(controller.save());
    EXPECT_TRUE(form.printButton()->isEnabled());
    // Saving a code as default clears the flag on every other code, so exactly one row is default
    // afterwards.
    EXPECT_EQ(committed("CODICIIVA", "PREDEFINITO = '1'"), 1);
    EXPECT_EQ(committed("CODICIIVA", "PREDEFINITO = '1' AND CODICEIVA = '10'"), 1);

    ASSERT_TRUE(codes.locate("CODICEIVA", "22"));
    ASSERT_TRUE(controller.modify());
    codes.setValue("PREDEFINITO", "1");
    ASSERT_TRUE(controller.save());
    EXPECT_EQ(committed("CODICIIVA", "PREDEFINITO = '1'"), 1);
    EXPECT_EQ(committed("CODICIIVA", "PREDEFINITO = '1' AND CODICEIVA = '22'"), 1);
    // The "Pred." column marks that code alone.
    codes.fetchAll();
    const int pred = form.model()->columnOf("PRED");
    int marked = 0;
    for (int r = 0; r < codes.rowCount(); ++r)
        if (form.model()->data(form.model()->index(r, pred)).toString() == "X") {
            ++marked;
            EXPECT_EQ(codes.value(r, "CODICEIVA").toString(), "22");
        }
    EXPECT_EQ(marked, 1);
    // After the save the dataset is back on the saved row.
    EXPECT_EQ(codes.value("CODICEIVA").toString(), "22"); // back on the saved row
}

TEST_F(FormCodeTablesTest, VatCodeTextsAreParametersAndFailedSaveRollsBack)
{
    // A code with a quote cannot break the single-default update.
    ScriptedPrompter p;
    TCodiciIvaForm form(data(), p);
    auto &controller = form.controller();
    Dataset &codes = controller.dataset();
    ASSERT_TRUE(controller.newRow());
    // The code carries a quote, and the save that clears the other defaults still succeeds and
    // leaves one default row.
    codes.setValue("CODICEIVA", "X'1");
    codes.setValue("PREDEFINITO", "1");
    ASSERT_TRUE(controller.save()) << p.last().text.toStdString();
    EXPECT_EQ(committed("CODICIIVA", "PREDEFINITO = '1'"), 1);

    // A duplicate: the database's text, the row stays in editing, nothing pending.
    ASSERT_TRUE(controller.newRow());
    codes.setValue("CODICEIVA", "22");
    // The duplicate save fails but leaves the window's transaction with no uncommitted work, so
    // the earlier code is not lost with it.
    EXPECT_FALSE(controller.save());
    EXPECT_EQ(p.last().icon, ui::MessageIcon::Error);
    EXPECT_EQ(codes.state(), Dataset::State::Insert);
    EXPECT_FALSE(form.table().transaction().holdsUncommittedWork());
    controller.cancel();

    // Closing ends the window's own transaction; the shared list sees the new code.
    form.reject();
    EXPECT_FALSE(form.table().transaction().isActive());
    EXPECT_TRUE(data().dataset("CodiciIva").locate("CODICEIVA", "X'1"));
}

TEST_F(FormCodeTablesTest, VatCodePrintTakesEveryRowOfTheList)
{
    ScriptedPrompter p;
    TCodiciIvaForm form(data(), p);
    std::vector<reports::templates::VatCodeRow> printed;
    // The print hook is replaced so the rows are captured instead of shown; they must match the
    // dataset's row count.
    form.showPrint = [&](const std::vector<reports::templates::VatCodeRow> &rows) { printed = rows; };
    showActive(&form);
    shot(&form, "TCodiciIvaForm");
    form.printButton()->click();
    ASSERT_EQ(static_cast<int>(printed.size()), form.controller().dataset().rowCount());
    ASSERT_GE(printed.size(), 2u);
    const auto it = std::find_if(printed.begin(), printed.end(), [](const auto &r) { return r.code == "22"; });
    ASSERT_NE(it, printed.end());
    // Rates are compared as Money parsed from text, so code 22 must carry exactly 22.
    EXPECT_EQ(it->rate, *Money::tryParse("22"));
    // The print itself: the title and the codes are on the page.
    const reports::Document doc = reports::templates::vatCodeList(printed).run();
    ASSERT_FALSE(doc.pages.empty());
    EXPECT_NE(doc.pages.front().text("Lista Codici IVA"), nullptr);
    EXPECT_TRUE(doc.pages.front().contains("20AF"));
}

} // namespace

// The electronic invoice's codes typed in the two windows that hold them.
TEST_F(FormCodeTablesTest, NatureAndPaymentMethodAreTypedInTheirWindows)
{
    // The inner block destroys the VAT window before the payment window opens on the same data
    // module and prompter.
    ScriptedPrompter p;
    {
        TCodiciIvaForm form(data(), p);
        showActive(&form);
        Dataset &codes = form.controller().dataset();
        ASSERT_TRUE(codes.locate("CODICEIVA", "22"));
        ASSERT_TRUE(form.controller().modify());
        // The nature field is found by object name; the save commits the typed text as "N2.1".
        auto *nature = form.findChild<QLineEdit *>("NATURA");
        ASSERT_NE(nature, nullptr);
        nature->setFocus();
        QTest::keyClicks(nature, "n2.1x");   // upper case, four characters at most
        form.button(ui::FormRegisterWindow::Save)->click();
        EXPECT_EQ(committed("CODICIIVA", "CODICEIVA = '22' AND NATURA = 'N2.1'"), 1);
    }
    TPagamentiForm form(data(), p);
    showActive(&form);
    form.button(ui::FormRegisterWindow::New)->click();
    QTest::keyClicks(QApplication::focusWidget(), "contanti");
    auto *method = form.findChild<QLineEdit *>("MODALITAPAGAMENTO");
    ASSERT_NE(method, nullptr);
    method->setFocus();
    // The code and payment method typed in lower case are committed upper-cased as "CONTANTI" and
    // "MP01".
    QTest::keyClicks(method, "mp01");
    form.button(ui::FormRegisterWindow::Save)->click();
    EXPECT_EQ(committed("PAGAMENTI", "CODICEPAGAMENTO = 'CONTANTI' AND MODALITAPAGAMENTO = 'MP01'"), 1);
}
