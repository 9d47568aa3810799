/*
 * GUI tests that drive the double-entry window as a user would: they type into named line edits,
 * click named buttons, and then check three things: the journal controller's dataset, the
 * prompter's last message and the rows committed to the database. The first test carries a
 * purchase from the journal page through its VAT registration and the payables dialog, ending with
 * the rows written to GIORNALE, REGISTROIVA and SCADENZE. The second posts a cash entry through a
 * separate EntryController and finds it again on the archive page. The fixture drops its own
 * controller, so a test that needs one creates and resets it itself.
 */
#include "EntryFixture.h"

#include "accounting/entry/JournalArchivePage.h"
#include "accounting/entry/JournalEntryPage.h"
#include "accounting/entry/TUnicoPDForm.h"
#include "accounting/payables/TCreaScadenzePassiveForm.h"
#include "accounting/vat/VatRegistrationPage.h"

#include <QApplication>
#include <QComboBox>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>

using namespace versatio;
using namespace versatio::test;
using namespace versatio::accounting;

namespace {

// VERSATIO_SCREENSHOTS=<folder> keeps a picture of each page looked at.
void keepPicture(QWidget &w, const char *name)
{
    // An unset or empty variable saves nothing, so ordinary runs write no files; otherwise the
    // page is saved as folder/name.png.
    const QString folder = qEnvironmentVariable("VERSATIO_SCREENSHOTS");
    if (!folder.isEmpty())
        w.grab().save(folder + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".png"));
}

class TUnicoPDFormTest : public EntryTest {
protected:
    void SetUp() override
    {
        EntryTest::SetUp();
        entry.reset();  // the window has its own
    }
    QLineEdit *edit(EntryPage *page, const char *name)
    {
        // The cast yields null when the page has no such field or it is not a QLineEdit; EXPECT
        // rather than ASSERT, since gtest's ASSERT only works in functions returning void.
        auto *e = qobject_cast<QLineEdit *>(page->field(QString::fromLatin1(name)));
        EXPECT_NE(e, nullptr) << name;
        return e;
    }
    // Types into a field as a user does: in, keys, out with Tab.
    void type(EntryPage *page, const char *name, const QString &keys)
    {
        QLineEdit *e = edit(page, name);
        // Focus first and let events run so the page's entry handling fires; selectAll makes the
        // keys replace the old text instead of adding to it.
        e->setFocus();
        QApplication::processEvents();
        e->selectAll();
        QTest::keyClicks(e, keys);
        // Tab leaves the field, which is where the page checks and formats the value; the second
        // processEvents lets prompts and dataset writes finish before the caller asserts.
        QTest::keyClick(e, Qt::Key_Tab);
        QApplication::processEvents();
    }
};

} // namespace

TEST_F(TUnicoPDFormTest, PurchaseTypedOnTheJournalPageGoesOnToItsVatRegistration)
{
    // The prompter records each message instead of showing a box, so the test reads
    // prompter.last() to see what the user would have been told.
    TUnicoPDForm form(data(), prompter, QStringLiteral("M"));
    form.show();
    // Focus changes made by type() only take effect in the active window.
    QApplication::setActiveWindow(&form);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Gestione Partita Doppia"));
    EXPECT_EQ(form.pages()->currentWidget(), form.journalPage());
    JournalEntryPage *page = form.journalPage();
    // Assertions read the dataset's current row rather than the widgets, showing what the page
    // actually stored.
    db::Dataset &rows = form.controller().journal().rows();

    page->button(QStringLiteral("Nuovo"))->click();
    EXPECT_TRUE(page->button(QStringLiteral("Salva"))->isVisibleTo(&form));
    // Dates are six digits: day, month and a two-digit year. Here 080325 falls two days before
    // this registration and 110325 one day after it, which is why the second is refused.
    type(page, "DATAREGISTRAZIONE", QStringLiteral("100325"));
    // Only the type letters reach "Tipo"; "a" presets a purchase.
    type(page, "TIPO", QStringLiteral("x"));
    EXPECT_TRUE(rows.value(QStringLiteral("TIPO")).isNull());
    edit(page, "TIPO")->setFocus();
    // A single key press with no Tab: the cause number, its description and account 12 are preset
    // by the key itself.
    QTest::keyClick(edit(page, "TIPO"), Qt::Key_A);
    QApplication::processEvents();
    EXPECT_EQ(rows.value(QStringLiteral("TIPO")).toString(), QStringLiteral("A"));
    EXPECT_EQ(rows.value(QStringLiteral("NUMEROCAUSALE")).toString(), QStringLiteral("004"));
    EXPECT_EQ(rows.value(QStringLiteral("DESCRIZIONECAUSALE")).toString(), QStringLiteral("FATTURA DI ACQUISTO"));
    EXPECT_EQ(rows.value(QStringLiteral("CONTO")).toString(), QStringLiteral("12"));

    // The purchase's description: only the number is typed.
    type(page, "DESCRIZIONE", QStringLiteral("4711"));
    EXPECT_EQ(rows.value(QStringLiteral("DESCRIZIONE")).toString(), QStringLiteral("FATT N. 4711"));
    EXPECT_EQ(edit(page, "DESCRIZIONE")->text(), QStringLiteral("FATT N. 4711"));
    type(page, "SOTTOCONTO", QStringLiteral("CartaSp007"));
    // The sub-account is looked up under CONTO 12, which the type preset.
    EXPECT_EQ(page->accountDescription()->text(), QStringLiteral("CARTA SPA"));
    type(page, "DATAOPERAZIONE", QStringLiteral("080325"));
    // A document after its registration is refused and cleared.
    type(page, "DATAOPERAZIONE", QStringLiteral("110325"));
    EXPECT_TRUE(prompter.last().text.startsWith(QStringLiteral("Data del documento errata!")));
    EXPECT_TRUE(rows.value(QStringLiteral("DATAOPERAZIONE")).isNull());
    type(page, "DATAOPERAZIONE", QStringLiteral("080325"));
    // "." is the decimal comma and a second comma goes nowhere.
    type(page, "AVERE", QStringLiteral("122.6,1"));
    EXPECT_EQ(rows.value(QStringLiteral("AVERE")).toMoney(), money("122,61"));
    page->button(QStringLiteral("SalvaMovimento"))->click();
    // ASSERT, since every later step needs the first row saved; the message shows why a save was
    // refused.
    ASSERT_FALSE(rows.isEditing()) << prompter.last().text.toStdString();

    // Amounts with letters are refused, never read as 0.
    page->button(QStringLiteral("NuovoMovimento"))->click();
    type(page, "CONTO", QStringLiteral("30"));
    type(page, "SOTTOCONTO", QStringLiteral("01"));
    // Cleared so that the next prompt can only be the refusal of this amount.
    prompter.clear();
    type(page, "DARE", QStringLiteral("100,4x"));
    EXPECT_EQ(prompter.last().caption, QStringLiteral("Valore non valido"));
    page->button(QStringLiteral("SalvaMovimento"))->click();
    EXPECT_TRUE(rows.isEditing()) << "the row is not kept with a refused amount";
    type(page, "DARE", QStringLiteral("100,5"));
    page->button(QStringLiteral("SalvaMovimento"))->click();
    page->button(QStringLiteral("NuovoMovimento"))->click();
    type(page, "CONTO", QStringLiteral("47"));
    type(page, "SOTTOCONTO", QStringLiteral("IVAA"));
    type(page, "DARE", QStringLiteral("22,11"));
    // Expected: closing is refused while a movement row is in edit.
    EXPECT_FALSE(form.close()) << "a row being typed keeps the window open";
    EXPECT_EQ(prompter.last().text, QStringLiteral("Stai modificando un inserimento in partita doppia, devi salvare o annullare!"));
    keepPicture(form, "journal-entry");
    page->button(QStringLiteral("SalvaMovimento"))->click();
    // The entry balances: 100,5 + 22,11 in DARE equals the 122,61 in AVERE on the supplier's
    // account.
    EXPECT_EQ(page->grid()->model()->rowCount(), 3);
    EXPECT_TRUE(page->grid()->isEnabled());

    page->button(QStringLiteral("Salva"))->click();
    // ASSERT because the rest of the test works on the VAT page.
    ASSERT_EQ(form.pages()->currentWidget(), form.vatPage()) << prompter.last().text.toStdString();
    VatRegistrationPage *vatPage = form.vatPage();
    // The subject's name and DF come over from the supplier sub-account typed on the journal page.
    EXPECT_EQ(edit(vatPage, "NOMINATIVO")->text(), QStringLiteral("CARTA SPA"));
    EXPECT_EQ(edit(vatPage, "DF")->text(), QStringLiteral("09876543210"));
    type(vatPage, "NUMERODOC", QStringLiteral("4711"));
    vatPage->button(QStringLiteral("NuovaRiga"))->click();
    type(vatPage, "CODICEIVA", QStringLiteral("22"));
    EXPECT_EQ(edit(vatPage, "ASSOGGETTAMENTO")->text(), QStringLiteral("IVA ORDINARIA 22%"));
    type(vatPage, "IMPONIBILE", QStringLiteral("100,5"));
    // 22% of 100,5 is 22,11, the same VAT amount posted in the journal.
    EXPECT_EQ(edit(vatPage, "IMPORTO")->text(), QStringLiteral("22,11"));
    vatPage->button(QStringLiteral("SalvaRiga"))->click();
    EXPECT_EQ(edit(vatPage, "TOTALE")->text(), QStringLiteral("122,61"));
    keepPicture(form, "vat-registration");

    // Saving a purchase's registration opens the payables dialog first; then
    // both are written, numbered, and the journal page comes back.
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<TCreaScadenzePassiveForm *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Dialog"));
        EXPECT_EQ(dialog->documentNumber()->text(), QStringLiteral("4711"));
        dialog->paymentTerms()->setCurrentIndex(dialog->paymentTerms()->findData(QStringLiteral("RIBA306090")));
        dialog->computeButton()->click();
        EXPECT_EQ(dialog->installments()->model()->rowCount(), 3);
        dialog->findChild<QPushButton *>(QStringLiteral("Salva"))->click();
    });
    vatPage->button(QStringLiteral("Salva"))->click();
    // Checked after the modal loop has ended; the three installments together make up the 122,61
    // total.
    EXPECT_EQ(count("SCADENZE", "NUMERODOC = '4711' AND MASTRO = '12'"), 3);
    EXPECT_EQ(committed("SELECT SUM(VALORERATA) FROM SCADENZE").toMoney(), money("122,61"));
    EXPECT_EQ(form.pages()->currentWidget(), form.journalPage());
    // CODICEOPERAZIONE holds the protocol number, so this matches the three movement rows of
    // registration 1, protocol 1.
    EXPECT_EQ(count("GIORNALE", "NUMEROREGISTRAZIONE = 1 AND CODICEOPERAZIONE = 1"), 3);
    EXPECT_EQ(count("REGISTROIVA", "NUMPROTOCOLLO = 1 AND NUMERODOC = 4711"), 1);
    EXPECT_EQ(page->findChild<QLabel *>(QStringLiteral("RegistrazioneInterna"))->text(), QStringLiteral("1"));
    EXPECT_TRUE(page->button(QStringLiteral("Nuovo"))->isVisibleTo(&form));
    // Nothing is in edit now, so the close goes through.
    EXPECT_TRUE(form.close());
}

TEST_F(TUnicoPDFormTest, ArchiveFindsTheEntryAndShowsIt)
{
    TUnicoPDForm form(data(), prompter, QStringLiteral("M"));
    form.show();
    // A Manual-mode controller posts a two-row cash entry dated 15 January of the current year; it
    // is reset before the form's archive is used.
    entry = std::make_unique<EntryController>(data(), prompter, EntryMode::Manual);
    ASSERT_TRUE(cashEntry(QDate(QDate::currentDate().year(), 1, 15)));
    entry.reset();

    form.journalPage()->button(QStringLiteral("ArchivioMovimenti"))->click();
    JournalArchivePage *archive = form.journalArchivePage();
    ASSERT_EQ(form.pages()->currentWidget(), archive);
    // A number without its year is not searched.
    edit(archive, "NUMEROREGISTRAZIONE")->setText(QStringLiteral("1"));
    archive->button(QStringLiteral("Cerca"))->click();
    EXPECT_EQ(prompter.last().text, QStringLiteral("Inserire l'anno della registrazione da cercare!"));
    // Typing into another key's field empties this one's.
    QTest::keyClicks(edit(archive, "DATAREGISTRAZIONE"), QStringLiteral("1501") + QString::number(QDate::currentDate().year() % 100));
    EXPECT_TRUE(edit(archive, "NUMEROREGISTRAZIONE")->text().isEmpty());
    archive->button(QStringLiteral("Cerca"))->click();
    EXPECT_EQ(archive->grid()->model()->rowCount(), 2);
    // Visualizza loads the selected entry back into the journal page's grid.
    archive->button(QStringLiteral("Visualizza"))->click();
    EXPECT_EQ(form.pages()->currentWidget(), form.journalPage());
    EXPECT_EQ(form.journalPage()->grid()->model()->rowCount(), 2);
}
