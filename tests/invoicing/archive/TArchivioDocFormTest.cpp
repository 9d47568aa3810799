/*
 * Drives the document archive window through its widgets and checks what the grid, the criteria
 * fields and the scripted prompter show. The fixture class opens the form on the shared test data
 * and records every document the form hands back through its callback. Its helpers read the grid's
 * model by row and column. Most tests use the form alone, while one builds the main window with
 * login and the registered windows, so that Modifica is followed from the menu command to the
 * document window it opens. Closed windows delete themselves later, so tests flush deferred
 * deletes before checking what remains.
 */
#include "ArchiveFixture.h"

#include "app/LoginController.h"
#include "app/TMainForm.h"
#include "invoicing/archive/TArchivioDocForm.h"
#include "invoicing/documents/DocumentWindows.h"
#include "invoicing/documents/TDocumentForm.h"
#include "ui/DateEditBinding.h"
#include "ui/SearchPicker.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace versatio;
using namespace versatio::invoicing;

namespace {

// VERSATIO_SCREENSHOTS=<folder> keeps a picture of the window looked at.
void keepPicture(QWidget &w, const char *name)
{
    // Without the variable nothing is written, so ordinary runs leave no files; the name passed in
    // becomes the file name.
    const QByteArray folder = qgetenv("VERSATIO_SCREENSHOTS");
    if (!folder.isEmpty())
        w.grab().save(QString::fromUtf8(folder) + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

// The colour inside a field, away from its text and frame.
QColor fieldColour(QWidget *field)
{
    // Reads the pixel six from the right edge at half height; tests compare it with grey
    // 192,192,192 for a switched-off field and white for a live one.
    const QImage image = field->grab().toImage();
    return image.pixelColor(image.width() - 6, image.height() / 2);
}

// Adds to the archive fixture a way to open the form and a record of what the form opens.
class TArchivioDocFormTest : public test::ArchiveTest {
protected:
    std::unique_ptr<TArchivioDocForm> openArchive()
    {
        // Each document handed over is recorded as its type followed by its id, so type N and id 6
        // give "N6" and tests compare a plain string list.
        auto form = std::make_unique<TArchivioDocForm>(data(), prompter, [this](int id, const QString &tipo) {
            opened << tipo + QString::number(id);
        });
        // Shown at once because fieldColour grabs rendered widgets and one test checks that
        // Modifica hides the window.
        form->show();
        return form;
    }
    static int rows(TArchivioDocForm &form) { return form.grid()->model()->rowCount(); }
    static QString cell(TArchivioDocForm &form, int row, int column)
    {
        return form.grid()->model()->index(row, column).data().toString();
    }
    // Filled only by the callback above, in the order documents are handed over.
    QStringList opened;
};

TEST_F(TArchivioDocFormTest, CriteriaSwitchOnAndOffWithTheirColours)
{
    auto form = openArchive();
    EXPECT_EQ(form->cbTipoFatture()->currentText(), "FATTURA");
    EXPECT_TRUE(form->allDocuments()->isChecked());
    // With "FATTURA" and all documents as defaults, four rows are listed, newest first.
    ASSERT_EQ(rows(*form), 4);
    EXPECT_EQ(cell(*form, 0, 0), "3");
    EXPECT_EQ(cell(*form, 0, 2), "Fat. Immediata");
    EXPECT_EQ(cell(*form, 0, 4), "ROSSI SPA");
    EXPECT_EQ(cell(*form, 1, 7), "610,00");
    // The customer list opens on the current customer of the shared list.
    EXPECT_EQ(form->ragioneFattureCB()->currentKey(),
              data().dataset("Clienti").value("IDCLIENTE"));
    // All three criterion fields start disabled because allDocuments is on.
    for (QWidget *w : std::initializer_list<QWidget *>{form->DataIniziale(), form->DataFinale(), form->ragioneFattureCB()})
        EXPECT_FALSE(w->isEnabled());
    EXPECT_EQ(fieldColour(form->DataIniziale()), QColor(192, 192, 192));

    // Turning on the date criterion turns off allDocuments and enables only the date fields,
    // leaving the customer list disabled.
    form->dateCriterion()->click();
    EXPECT_FALSE(form->allDocuments()->isChecked());
    EXPECT_TRUE(form->DataIniziale()->isEnabled());
    EXPECT_EQ(fieldColour(form->DataIniziale()), QColor(Qt::white));
    EXPECT_FALSE(form->ragioneFattureCB()->isEnabled());
    form->customerCriterion()->click();
    EXPECT_TRUE(form->ragioneFattureCB()->isEnabled());
    form->dateCriterion()->click();   // off again: its fields grey, the customer stays
    EXPECT_FALSE(form->DataIniziale()->isEnabled());
    EXPECT_TRUE(form->ragioneFattureCB()->isEnabled());
    EXPECT_FALSE(form->allDocuments()->isChecked());

    // A date is typed and then allDocuments clicked: both criteria go off and the date mask is
    // emptied, not merely greyed.
    form->dateCriterion()->click();
    QTest::keyClicks(form->DataIniziale(), "100126");
    form->allDocuments()->click();
    EXPECT_TRUE(form->allDocuments()->isChecked());
    EXPECT_FALSE(form->dateCriterion()->isChecked());
    EXPECT_FALSE(form->customerCriterion()->isChecked());
    EXPECT_FALSE(form->DataIniziale()->isEnabled());
    EXPECT_EQ(ui::DateEditBinding::maskedText(form->DataIniziale()), "  /  /  ");
    // None of these toggles raised a message.
    EXPECT_TRUE(prompter.empty());
}

TEST_F(TArchivioDocFormTest, CercaReadsTheCriteriaAsShown)
{
    auto form = openArchive();
    form->dateCriterion()->click();
    // Only the end date is filled, so Cerca refuses with a message and leaves the four rows as
    // they were.
    QTest::keyClicks(form->DataFinale(), "310126");
    form->button("Cerca")->click();
    EXPECT_EQ(prompter.last().text, "Inserire almeno una data!");
    EXPECT_EQ(rows(*form), 4);

    QTest::keyClicks(form->DataIniziale(), "100126");
    form->button("Cerca")->click();
    // With both dates set, 10/01/26 to 31/01/26, two rows match.
    EXPECT_EQ(rows(*form), 2);

    form->cbTipoFatture()->setCurrentText("NOTA DI ACCREDITO");
    // allDocuments drops the date range, so only the type filter applies and one credit note
    // matches.
    form->allDocuments()->click();
    form->button("Cerca")->click();
    ASSERT_EQ(rows(*form), 1);
    EXPECT_EQ(cell(*form, 0, 2), "Nota di Accredito");
    form->resize(1280, 640);
    keepPicture(*form, "archive-credit-notes");

    // "Modifica" hands the document over; the window closes itself.
    form->button("Modifica")->click();
    EXPECT_EQ(opened, (QStringList{"N6"}));
    EXPECT_FALSE(form->isVisible());
    // The form deletes itself on close, so the unique_ptr gives up ownership to avoid a second
    // delete.
    form.release();   // closed, it deletes itself
    // Runs the pending deletion now, so the window is gone before the fixture is torn down.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(TArchivioDocFormTest, EliminaDeletesTheRowChosenInTheGrid)
{
    auto form = openArchive();
    QTableView *grid = form->grid();
    grid->setCurrentIndex(grid->model()->index(2, 4));   // invoice 1 of ROSSI, third newest
    // Queued before the click because the confirmation is asked during it.
    prompter.answerYes();
    form->button("Elimina")->click();
    EXPECT_EQ(prompter.questions().back().text, "ELIMINARE DOCUMENTO N. 1 DEL 10/01/2026 ?");
    ASSERT_EQ(rows(*form), 3);
    EXPECT_EQ(cell(*form, 2, 0), "1");   // the 2025 invoice moved up
    // The current row stays at index 2, which now holds the next older document.
    EXPECT_EQ(grid->currentIndex().row(), 2);
    // The fixture's job-card state string is compared as a whole after the delete.
    EXPECT_EQ(jobCardState(), "101:NO:- 102:NO:- 103:SI:2 104:NO:-");
}

// Through the main window, as the menu opens it.
TEST_F(TArchivioDocFormTest, ModificaClosesTheArchiveAndOpensTheInvoice)
{
    app::LoginController login(data().dataset("Utenti"), prompter);
    app::TMainForm main(QStringLiteral("1.0"), login);
    // Registering the invoicing windows is what makes the "Archivio Documenti" command exist and
    // enabled.
    invoicing::registerInvoicingWindows(main, data(), prompter);
    ASSERT_TRUE(main.command("Archivio Documenti"));
    EXPECT_TRUE(main.command("Archivio Documenti")->isEnabled());
    main.command("Archivio Documenti")->trigger();
    auto *archive = qobject_cast<TArchivioDocForm *>(main.documentWindow("ArchivioDocumenti"));
    ASSERT_TRUE(archive);
    main.command("Archivio Documenti")->trigger();   // a second command only shows it
    EXPECT_EQ(main.documentWindow("ArchivioDocumenti"), archive);

    // Modifica acts on the archive controller's current document, so the list cursor is moved to
    // id 2 directly.
    ASSERT_TRUE(archive->controller().list().locate("IDFATTURA", 2));
    archive->button("Modifica")->click();
    // The archive closed itself on Modifica; flushing deletes lets the lookup below see it gone.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(main.documentWindow("ArchivioDocumenti"));
    auto *invoice = qobject_cast<TFatturaImmediataForm *>(main.documentWindow("Fatture"));
    ASSERT_TRUE(invoice);
    EXPECT_EQ(invoice->controller().header().value("IDFATTURA").toInt(), 2);
    EXPECT_EQ(invoice->controller().header().value("RAGIONE").toString(), "BIANCHI SRL");

    prompter.answerYes();   // the document opened for editing is left unsaved
    // Closing the subwindow asks about the unsaved document; the queued Yes lets it close.
    qobject_cast<QMdiSubWindow *>(invoice->parentWidget())->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A self-invoice opens the self-invoice window, a credit note the credit note window.
    for (const auto &[item, id, kind, tipo] : {std::tuple{"AUTOFATTURA", 5, "Autofattura", "U"},
                                                std::tuple{"NOTA DI ACCREDITO", 6, "NotaAccredito", "N"}}) {
        // Each case names the menu item, the expected id, the window name and the kind letter; the
        // trace tags failures with the window name.
        SCOPED_TRACE(kind);
        main.command("Archivio Documenti")->trigger();
        archive = qobject_cast<TArchivioDocForm *>(main.documentWindow("ArchivioDocumenti"));
        ASSERT_TRUE(archive);
        archive->cbTipoFatture()->setCurrentText(QString::fromLatin1(item));
        archive->button("Cerca")->click();
        // Cerca leaves the only matching document current, so Modifica opens that one.
        ASSERT_EQ(archive->controller().currentDocument(), std::optional<int>(id));
        archive->button("Modifica")->click();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(main.documentWindow("ArchivioDocumenti"));
        auto *window = qobject_cast<TDocumentForm *>(main.documentWindow(QString::fromLatin1(kind)));
        ASSERT_TRUE(window);
        EXPECT_EQ(window->controller().header().value("IDFATTURA").toInt(), id);
        EXPECT_EQ(window->controller().kind().tipo, QString::fromLatin1(tipo));
        prompter.answerYes();
        qobject_cast<QMdiSubWindow *>(window->parentWidget())->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace

TEST_F(TArchivioDocFormTest, FatturaElettronicaActsOnTheRowChosenInTheGrid)
{
    auto form = openArchive();
    // Both the single and the batch electronic-invoice buttons must exist before the single one is
    // used.
    ASSERT_TRUE(form->button("Fattura Elettronica"));
    ASSERT_TRUE(form->button("Fatture Elettroniche"));
    QTableView *grid = form->grid();
    grid->setCurrentIndex(grid->model()->index(2, 4));   // invoice 1 of ROSSI
    form->button("Fattura Elettronica")->click();
    // The fixture's agency has no VAT number: refused, with the document's own reasons.
    EXPECT_EQ(prompter.last().icon, ui::MessageIcon::Error);
    // The message opens with a fixed heading line and then lists one reason per line, each after a
    // dash.
    EXPECT_TRUE(prompter.last().text.startsWith("La fattura elettronica non è stata creata:\n"));
    EXPECT_TRUE(prompter.last().text.contains("- Manca la partita IVA dell'agenzia (Impostazioni)"));
    EXPECT_FALSE(prompter.last().text.contains("- Il documento non ha righe"));   // invoice 1 has its two lines
}
