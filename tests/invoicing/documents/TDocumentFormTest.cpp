/*
 * Drives the document windows through their widgets as a user would: the immediate invoice, the
 * credit note and the self-invoice, each opened new or on a saved document, and also reached from
 * the main window. Each test builds a window on the fixture's data and scripted prompter, types
 * into fields and clicks buttons found by object name. It then checks both what the widgets show
 * and what the window's controller holds in its header, lines and installments datasets. Answers
 * are scripted on the prompter before the call that asks the question. Windows left in editing are
 * cancelled so that destroying them asks nothing.
 */
#include "DocumentFixture.h"

#include "app/LoginController.h"
#include "app/TMainForm.h"
#include "invoicing/documents/DocumentWindows.h"
#include "invoicing/documents/TDocumentForm.h"
#include "ui/SearchPicker.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>

using namespace versatio;
using namespace versatio::test;

namespace {

// VERSATIO_SCREENSHOTS=<folder> keeps a picture of each page looked at.
void keepPicture(QWidget &w, const char *name)
{
    // Nothing is saved when the variable is unset or empty; otherwise the grabbed widget is
    // written to <folder>/<name>.png.
    const QByteArray folder = qgetenv("VERSATIO_SCREENSHOTS");
    if (!folder.isEmpty())
        w.grab().save(QString::fromUtf8(folder) + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

class TDocumentFormTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        // The fixture's own controller is dropped so the only controller working on the data is
        // the one each window builds; a test that must save first creates one and resets it again
        // before opening its window.
        controller.reset();   // the window has its own
    }
    // Mode "N" with id -1 opens a new invoice; mode "E" with the id of a saved FATTURE row opens
    // that invoice for editing. The window is sized and shown before it is returned, since the
    // tests check visibility in it and grab pictures of it.
    std::unique_ptr<invoicing::TFatturaImmediataForm> openInvoiceWindow(const QString &mode = QStringLiteral("N"),
                                                                         int id = -1)
    {
        auto form = std::make_unique<invoicing::TFatturaImmediataForm>(data(), prompter, invoicing::DocumentServices{},
                                                                       mode, id);
        form->resize(1400, 860);
        form->show();
        return form;
    }
    // Returns null when the named field is missing or is not a QLineEdit, so a renamed field fails
    // at its first use.
    static QLineEdit *edit(invoicing::TDocumentForm &form, const char *name)
    {
        return qobject_cast<QLineEdit *>(form.field(QString::fromLatin1(name)));
    }
    // Types the start of the name and takes the first customer offered.
    static void pickCustomer(invoicing::TDocumentForm &form, const char *typed)
    {
        // Showing the popup after the text is set fills the list offered for that text. A failed
        // ASSERT here leaves only this helper, not the calling test.
        auto *picker = qobject_cast<ui::SearchPicker *>(form.field("IDCLIENTE"));
        picker->lineEdit()->setText(QString::fromLatin1(typed));
        picker->showPopup();
        ASSERT_GE(picker->offeredRows(), 1);
        picker->chooseOffered(0);
    }
};

TEST_F(TDocumentFormTest, PagesLineEditorAndTotals)
{
    auto form = openInvoiceWindow();
    EXPECT_EQ(form->windowTitle(), "Gestione Fatture");
    EXPECT_EQ(form->title(), " INSERIMENTO NUOVO FATTURA");
    pickCustomer(*form, "ross");
    EXPECT_EQ(form->findChild<QLabel *>("ClienteRAGIONE")->text(), "ROSSI SPA");
    EXPECT_EQ(form->findChild<QLabel *>("ClientePIVA")->text(), "01234567897");
    keepPicture(*form, "fattura-cliente");

    // Pagina1 is the lines page and Nuovo starts a new line there.
    form->button("Pagina1")->click();
    EXPECT_EQ(form->pages()->currentIndex(), 1);
    form->button("Nuovo")->click();
    // While a line is edited: its own buttons, the grid and the pages locked.
    EXPECT_TRUE(form->button("SalvaRiga")->isVisibleTo(form.get()));
    EXPECT_FALSE(form->button("Nuovo")->isVisibleTo(form.get()));
    EXPECT_FALSE(form->findChild<QTableView *>("GrigliaRighe")->isEnabled());
    EXPECT_FALSE(form->button("Pagina2")->isEnabled());

    QTest::keyClicks(edit(*form, "CODICEP"), "CL01-1");
    // The unit: one of the register's, or any text.
    auto *unit = qobject_cast<QComboBox *>(form->field("UM"));
    // The typed unit reaches the lines dataset at once, before the line is saved.
    QTest::keyClicks(unit->lineEdit(), "PAROLE");
    EXPECT_EQ(form->controller().lines().value("UM").toString(), "PAROLE");
    QTest::keyClicks(form->findChild<QPlainTextEdit *>("NOMEP"), "TARIFFA PIENA INGLESE -> ITALIANO");
    // Price, quantity and discount take digits and one decimal comma; "." becomes ",".
    QLineEdit *price = edit(*form, "PREZZO");
    price->setFocus();
    price->clear();
    // Trace: "." turns into the decimal comma, "a" and "-" are dropped and the second comma is
    // refused, which leaves 0,0825.
    QTest::keyClicks(price, "0.08a2,5-");
    EXPECT_EQ(price->text(), "0,0825");
    QLineEdit *qty = edit(*form, "QTI");
    qty->setFocus();
    qty->clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("1,2,3"));
    // Text with more than one comma is refused whole, so pasting 1,2,3 leaves the field empty.
    qty->paste();
    EXPECT_EQ(qty->text(), "");
    QTest::keyClicks(qty, "1250");
    QLineEdit *discount = edit(*form, "PERCSCONTO");
    discount->setFocus();
    // Selecting all first makes the typed 10 replace the existing discount instead of being added
    // to it.
    discount->selectAll();
    QTest::keyClicks(discount, "10");
    // 1250 × 0,0825 is 103,125. The expected 92,82 follows when that is rounded to 103,13 first
    // and the 10 % discount of 10,31 is then taken off; discounting 103,125 itself would give
    // 92,81.
    EXPECT_EQ(edit(*form, "PREZZONETTOCALC")->text(), "92,82");
    form->button("SalvaRiga")->click();
    EXPECT_TRUE(form->button("Nuovo")->isVisibleTo(form.get()));
    EXPECT_EQ(form->controller().lines().rowCount(), 1);
    EXPECT_EQ(form->controller().lines().value("PREZZO").toMoney(), money("0,0825"));
    // The customer's VAT code is 10 %.
    EXPECT_EQ(edit(*form, "TOTALE")->text(), "102,10");
    QLineEdit *spese = edit(*form, "SPESE");
    spese->setFocus();
    spese->selectAll();
    QTest::keyClicks(spese, "7,18");
    // Expenses join the line net before VAT: 92,82 + 7,18 = 100,00, and 10 % on that gives the
    // total of 110,00.
    EXPECT_EQ(edit(*form, "IMPONIBILE")->text(), "100,00");
    EXPECT_EQ(edit(*form, "TOTALE")->text(), "110,00");
    keepPicture(*form, "fattura-righe");

    form->button("Pagina2")->click();
    form->button("CalcolaRate")->click();
    EXPECT_EQ(form->controller().installments().rowCount(), 3);
    keepPicture(*form, "fattura-pagamento");
}

TEST_F(TDocumentFormTest, ADateThatDoesNotExistIsRefusedAndNothingIsSaved)
{
    auto form = openInvoiceWindow();
    pickCustomer(*form, "bian");
    form->button("Pagina1")->click();
    form->button("Nuovo")->click();
    QLineEdit *qty = edit(*form, "QTI");
    qty->setFocus();
    // A line with quantity 1 is saved first, so that the document has a line when the save is
    // tried.
    QTest::keyClicks(qty, "1");
    form->button("SalvaRiga")->click();
    form->button("Pagina0")->click();
    QLineEdit *date = edit(*form, "DATAFAT");
    date->setFocus();
    date->selectAll();
    // Six digits are read as day, month and two-digit year, so 310226 is 31/02/26, a date that
    // does not exist.
    QTest::keyClicks(date, "310226");
    form->button("Pagina2")->click();
    form->button("SalvaDocumento")->click();
    EXPECT_EQ(prompter.last().caption, "Valore non valido");
    EXPECT_TRUE(prompter.last().text.contains(QLatin1String("31/02/26")));
    // The refusal comes before anything is written: FATTURE stays empty and the header is still
    // being edited, so the date can be corrected.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM FATTURE").toInt(), 0);
    EXPECT_TRUE(form->controller().header().isEditing());

    // Closing without saving asks first.
    prompter.answerNo();
    // The scripted No answers the question about unsaved changes and keeps the window open; the
    // scripted Yes then lets it close.
    EXPECT_FALSE(form->close());
    prompter.answerYes();
    EXPECT_TRUE(form->close());
}

TEST_F(TDocumentFormTest, AnExistingInvoiceOpensInEditWithItsTitle)
{
    // A controller of the invoice kind saves one invoice, number 12 of 7 April 2026, and is then
    // dropped so the window's controller is the only one.
    controller = std::make_unique<invoicing::DocumentController>(data(), prompter, invoicing::invoiceKind());
    ASSERT_TRUE(saveInvoice(42, "100", QStringLiteral("12"), QDate(2026, 4, 7)));
    controller.reset();
    const int id = static_cast<int>(scalar("SELECT IDFATTURA FROM FATTURE").toInt());
    auto form = openInvoiceWindow(QStringLiteral("E"), id);
    // In edit mode the title carries the saved number and date, and the number field, the customer
    // label and the lines are loaded from the database.
    EXPECT_EQ(form->title(), " MODIFICA FATTURA N. 12 DEL 07/04/2026");
    EXPECT_EQ(edit(*form, "NUMERO")->text(), "12");
    EXPECT_EQ(form->findChild<QLabel *>("ClienteRAGIONE")->text(), "ROSSI SPA");
    EXPECT_EQ(form->controller().lines().rowCount(), 1);
    prompter.answerYes();
    EXPECT_TRUE(form->close());
}

} // namespace

TEST_F(TDocumentFormTest, CreditNoteWindowTakesLineAccountsAndHasNoInstallments)
{
    invoicing::DocumentServices services;
    int searches = 0;
    // The account search counts its calls and always answers account 23 with sub-account 05, so a
    // search shows up both in the counter and in the changed sub-account.
    services.chooseAccount = [&searches](QWidget *) -> std::optional<std::pair<QString, QString>> {
        ++searches;
        return std::pair{QStringLiteral("23"), QStringLiteral("05")};
    };
    invoicing::TNotaAccreditoForm form(data(), prompter, services, QStringLiteral("N"), -1);
    form.resize(1400, 860);
    form.show();
    EXPECT_EQ(form.windowTitle(), "Gestione Note di Accredito");
    EXPECT_EQ(form.title(), " INSERIMENTO NUOVO NOTA DI ACCREDITO");
    EXPECT_EQ(form.button("Pagina1")->text(), "Elementi Nota");
    EXPECT_EQ(form.button("SalvaDocumento")->text(), "Salva Nota Acc.");
    // Credit notes have no installments section, and their header TIPO is N.
    EXPECT_FALSE(form.findChild<QWidget *>("Scadenze")->isVisibleTo(&form));
    EXPECT_EQ(form.controller().header().value("TIPO").toString(), "N");

    form.button("Pagina1")->click();
    // "?" works on the line being edited only.
    EXPECT_FALSE(form.button("CercaContoRiga")->isEnabled());
    form.button("Nuovo")->click();
    // A new line starts with account 23 and sub-account 37 before any search.
    EXPECT_EQ(edit(form, "NUMEROCONTO")->text(), "23");
    EXPECT_EQ(edit(form, "NUMEROSOTTOCONTO")->text(), "37");
    ASSERT_TRUE(form.button("CercaContoRiga")->isEnabled());
    form.button("CercaContoRiga")->click();
    EXPECT_EQ(searches, 1);
    // The account was already 23, so only the sub-account shows what the search changed.
    EXPECT_EQ(edit(form, "NUMEROSOTTOCONTO")->text(), "05");
    QTest::keyClicks(edit(form, "QTI"), "1");
    form.button("SalvaRiga")->click();
    EXPECT_EQ(form.controller().lines().value("NUMEROCONTO").toString(), "23");
    EXPECT_EQ(form.controller().lines().value("NUMEROSOTTOCONTO").toString(), "05");
    keepPicture(form, "nota-accredito-righe");
    form.controller().header().cancel();   // closing asks nothing
}

TEST_F(TDocumentFormTest, SelfInvoiceWindowShowsTheHeaderAccountsInPlaceOfTheCustomer)
{
    invoicing::DocumentServices services;
    services.chooseAccount = [](QWidget *) -> std::optional<std::pair<QString, QString>> {
        return std::pair{QStringLiteral("47"), QStringLiteral("IVAVAF")};
    };
    invoicing::TAutoFatturaForm form(data(), prompter, services, QStringLiteral("N"), -1);
    form.resize(1400, 860);
    form.show();
    EXPECT_EQ(form.windowTitle(), "Gestione Fatture");
    // In place of the customer panel, the self-invoice shows an accounting panel whose sub-account
    // starts as VRK0000000.
    EXPECT_FALSE(form.findChild<QWidget *>("DatiCliente")->isVisibleTo(&form));
    ASSERT_NE(form.findChild<QWidget *>("Contabilita"), nullptr);
    EXPECT_EQ(edit(form, "NUMEROSOTTOCONTO")->text(), "VRK0000000");
    EXPECT_EQ(form.button("SalvaDocumento")->text(), "Salva Autofattura");
    // The document-level search writes the account into the header dataset and the sub-account
    // into the visible field.
    form.button("CercaContoDocumento")->click();
    EXPECT_EQ(form.controller().header().value("NUMEROCONTO").toString(), "47");
    EXPECT_EQ(edit(form, "NUMEROSOTTOCONTO")->text(), "IVAVAF");
    keepPicture(form, "autofattura-cliente");
    form.controller().header().cancel();
}

// The main window's "Documenti" commands and the archive's OpenDocument reach both windows.
TEST_F(TDocumentFormTest, TheMainWindowOpensCreditNotesAndSelfInvoices)
{
    // A self-invoice (TIPO U) with id 9101 is inserted straight into the table, for OpenDocument
    // to load below.
    exec("INSERT INTO FATTURE (IDFATTURA, TIPO, ESTERA, NUMERO, DATAFAT, IDCLIENTE) "
         "VALUES (9101, 'U', 'NO', 3, '2026-04-02', 77)");
    app::LoginController login(data().dataset("Utenti"), prompter);
    app::TMainForm main(QStringLiteral("1.0"), login);
    // Registering the invoicing windows lets the main window open them by kind and find them again
    // by name.
    invoicing::registerInvoicingWindows(main, data(), prompter);

    const app::DocumentCommand command = app::documentCommandFor(QStringLiteral("Nota di Accredito"));
    main.showDocumentWindow(command.kind, command.args);
    auto *note = qobject_cast<invoicing::TNotaAccreditoForm *>(main.documentWindow("NotaAccredito"));
    ASSERT_TRUE(note);
    EXPECT_EQ(note->title(), " INSERIMENTO NUOVO NOTA DI ACCREDITO");

    // OpenDocument picks the window from the document type: U opens the self-invoice window in
    // edit mode on row 9101.
    main.OpenDocument(9101, QStringLiteral("U"));
    auto *self = qobject_cast<invoicing::TAutoFatturaForm *>(main.documentWindow("Autofattura"));
    ASSERT_TRUE(self);
    EXPECT_EQ(self->title(), " MODIFICA AUTOFATTURA N. 3 DEL 02/04/2026");
    for (invoicing::TDocumentForm *w : {static_cast<invoicing::TDocumentForm *>(note),
                                        static_cast<invoicing::TDocumentForm *>(self)})
        w->controller().header().cancel();   // closing asks nothing
}
