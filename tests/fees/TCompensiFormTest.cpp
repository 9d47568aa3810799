// The fees window, its dialogs and the job cards window's fee commands, offscreen.
#include "FeeFixture.h"

#include "fees/notes/JobCardFees.h"
#include "fees/notes/TCompensiForm.h"
#include "fees/notes/TDataCompensoForm.h"
#include "fees/notes/TRigaCompensoForm.h"
#include "sales/jobcards/JobCardFeeCommands.h"
#include "sales/jobcards/TSchedeForm.h"
#include "ui/SearchPicker.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace versatio;
using namespace versatio::test;

namespace {

// VERSATIO_SCREENSHOTS=<folder> keeps a picture of each page looked at.
void keepPicture(QWidget &w, const char *name)
{
    // An unset or empty variable makes this do nothing; otherwise the widget's current rendering
    // is written as <folder>/<name>.png.
    const QByteArray folder = qgetenv("VERSATIO_SCREENSHOTS");
    if (!folder.isEmpty())
        w.grab().save(QString::fromUtf8(folder) + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

// The cast is unchecked, so callers must pass a widget that really is a QLineEdit.
QString text(QWidget *w)
{
    return static_cast<QLineEdit *>(w)->text();
}

// Starts from FeeTest without its shared fee objects, then seeds one job card dated 10 February of
// the current year, with two elements and three fee lines. The fees window lists all three lines
// at start and two once a single translator is searched.
class TCompensiFormTest : public FeeTest {
protected:
    void SetUp() override
    {
        FeeTest::SetUp();
        fees.reset(); // the windows have their own
        controller.reset();
        const QDate day(QDate::currentDate().year(), 2, 10);
        card(1, day);
        element(1, 1, 1, 1, day, day);
        element(1, 2, 1, 0, day, {});
        feeLine(1, 1, 1, 1, 0, "600.00", day, QStringLiteral("PROFESSIONISTA"));
        feeLine(2, 1, 2, 1, 0, "400.00", day, QStringLiteral("PROFESSIONISTA"));
        feeLine(3, 1, 1, 0, 1, "120.00", day);
    }
};

} // namespace

// Takes one fee document from lines to archive. It searches by translator, generates the document
// page in edit mode, refuses leaving or closing while editing, refuses an impossible date, saves
// with a number, then finds the document in the archive and marks it paid.
TEST_F(TCompensiFormTest, GatherSaveAndTheDocumentPage)
{
    fees::TCompensiForm form(data(), prompter, QStringLiteral("NC"));
    form.resize(1180, 760);
    form.show();
    EXPECT_EQ(form.windowTitle(), "Gestione Compensi");
    EXPECT_EQ(form.title(), " GESTIONE COMPENSI");
    EXPECT_EQ(form.Pagine->currentIndex(), 0) << "\"NC\" opens on the lines";
    EXPECT_EQ(form.controller().lines().rowCount(), 3);
    keepPicture(form, "compensi-note");

    // The translator chosen by typing the first letters of his surname, any case.
    auto *picker = form.findChild<ui::SearchPicker *>("NotePickerTraduttore");
    ASSERT_TRUE(picker);
    picker->lineEdit()->setText(QStringLiteral("ver"));
    picker->showPopup();
    // Asserted rather than expected, so chooseOffered(0) never runs on an empty offer list.
    ASSERT_EQ(picker->offeredRows(), 1);
    picker->chooseOffered(0);
    EXPECT_EQ(picker->lineEdit()->text(), "VERDI LUCA");
    // Choosing a name ticks the translator filter and leaves the complete-list box unticked, so
    // the next search keeps only his lines: three become two.
    EXPECT_TRUE(form.check("NoteTraduttore")->isChecked());
    EXPECT_FALSE(form.check("NoteListaCompleta")->isChecked());
    form.button("CercaNote")->click();
    EXPECT_EQ(form.controller().lines().rowCount(), 2);

    // Generating opens page 2 in edit mode. While in edit, page changes snap back to it and
    // close() returns false, both times with the same prompt.
    form.button("GeneraDocumento")->click();
    EXPECT_EQ(form.Pagine->currentIndex(), 2);
    form.Pagine->setCurrentIndex(0);
    EXPECT_EQ(form.Pagine->currentIndex(), 2) << "the pages cannot be left while editing";
    EXPECT_EQ(prompter.last().text, "Salvare o annulla le modifiche apportate!");
    // Save is visible and Print hidden while editing; after a successful save Print becomes
    // visible.
    EXPECT_TRUE(form.button("Salva")->isVisibleTo(&form));
    EXPECT_FALSE(form.button("Stampa")->isVisibleTo(&form));
    EXPECT_EQ(text(form.field("COGNOM")), "VERDI LUCA");
    // Amounts show a dot between thousands and a comma before the cents.
    EXPECT_EQ(text(form.field("TOTALE")), "1.060,80");
    EXPECT_FALSE(form.close());
    EXPECT_EQ(prompter.last().text, "Salvare o annulla le modifiche apportate!");

    // A date that does not exist is refused and the document stays in edit.
    auto *date = static_cast<QLineEdit *>(form.field("DATACOMPENSO"));
    // Focus and select-all make the typed characters replace the whole date instead of being
    // inserted into it.
    date->setFocus();
    date->selectAll();
    QTest::keyClicks(date, "31/02/26");
    form.button("Salva")->click();
    EXPECT_EQ(prompter.last().caption, "Valore non valido");
    EXPECT_TRUE(form.controller().isEditing());
    // No COMPENSI row has a number yet, so the refused save wrote nothing.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM COMPENSI WHERE NUMEROCOMPENSO IS NOT NULL").toInt(), 0);
    date->selectAll();
    QTest::keyClicks(date, QDate::currentDate().toString("dd/MM/yy"));

    // The numeric answer is queued before Save, and the saved document then shows 1 as its
    // NUMEROCOMPENSO.
    prompter.answerNumber(QStringLiteral("1"));
    form.button("Salva")->click();
    ASSERT_FALSE(form.controller().isEditing());
    EXPECT_EQ(text(form.field("NUMEROCOMPENSO")), "1");
    EXPECT_TRUE(form.button("Stampa")->isVisibleTo(&form));
    keepPicture(form, "compensi-documento");

    form.button("Archivio")->click();
    EXPECT_EQ(form.Pagine->currentIndex(), 1);
    form.button("CercaDocumenti")->click();
    EXPECT_EQ(form.controller().documents().rowCount(), 1);
    form.button("PagaCompenso")->click();
    EXPECT_EQ(scalar("SELECT STATOPAGAMENTO FROM COMPENSI").toString(), "SI");
    keepPicture(form, "compensi-archivio");
    EXPECT_TRUE(form.close());
}

// The line dialog refuses bad input on accept and stays open, and it recomputes the taxable amount
// from quantity and price while they are typed.
TEST_F(TCompensiFormTest, LineDialogRefusesLettersAndShowsTheNewTaxable)
{
    // A consistent starting line: 1000 × 0.08 = 80.
    fees::LineEdit line{QStringLiteral("TRADUZIONE"), QStringLiteral("PAROLA"), Money(1000), Money::parse("0.08"),
                        Money(80)};
    // The units offered do not include the line's own PAROLA, yet the combo is expected to show
    // it.
    fees::TRigaCompensoForm dialog(line, {QStringLiteral("NR"), QStringLiteral("ORA")}, prompter);
    EXPECT_EQ(dialog.windowTitle(), "Dettaglio Riga");
    EXPECT_EQ(dialog.UM->currentText(), "PAROLA");
    dialog.Quantita->clear();
    QTest::keyClicks(dialog.Quantita, "mille");
    dialog.accept();
    EXPECT_EQ(prompter.last().text, "Valore non valido!");
    // A dialog that was never accepted keeps QDialog's initial Rejected result, which is how
    // "still open" is told apart here.
    EXPECT_EQ(dialog.result(), QDialog::Rejected) << "still open";

    dialog.Quantita->clear();
    // A dot separates thousands and a comma the decimals: 1.500 × 0,1 gives 150,00, which shows as
    // soon as the price is typed.
    QTest::keyClicks(dialog.Quantita, "1.500");
    dialog.Prezzo->clear();
    QTest::keyClicks(dialog.Prezzo, "0,1");
    EXPECT_EQ(dialog.Imponibile->text(), "150,00");
    dialog.Prezzo->setText(QStringLiteral("0,1x"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    dialog.Prezzo->setText(QStringLiteral("0,1"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The accepted line carries the typed values back: quantity 1500, taxable 150.
    EXPECT_EQ(dialog.line().quantity, Money(1500));
    EXPECT_EQ(dialog.line().taxable, Money(150));
}

TEST(TDataCompensoForm, ProposesToday)
{
    fees::TDataCompensoForm dialog;
    EXPECT_EQ(dialog.windowTitle(), "Data Compensi");
    EXPECT_EQ(dialog.date(), QDate::currentDate());
}

// With the fee commands lent, the job cards window enables its two fee buttons, and its summary
// lists the selected card's three fee lines.
TEST_F(TCompensiFormTest, TheJobCardsWindowGetsItsFeeCommandsAndTheCardsLines)
{
    // The commands are lent before the window is built and withdrawn at the end by lending an
    // empty set, so later tests start without them.
    fees::lendFeeCommandsToJobCards();
    sales::TSchedeForm form(data(), prompter);
    form.resize(1180, 760);
    form.show();
    EXPECT_TRUE(form.button("CompensiTraduttori")->isEnabled());
    EXPECT_TRUE(form.button("CompensiGrafici")->isEnabled());
    // The card is located first so that the two buttons act on card 1.
    ASSERT_TRUE(form.controller().cards().locate("IDSCHEDA", 1));
    form.button("Visualizza")->click();
    form.button("Riepilogo")->click();
    auto *lines = form.findChild<QTableView *>("NoteCompensi");
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->model()->rowCount(), 3);
    // The rows are expected in this order: NERI ADA's GRAFICO line first and VERDI LUCA's after
    // it.
    EXPECT_EQ(lines->model()->index(0, 0).data().toString(), "NERI ADA");
    EXPECT_EQ(lines->model()->index(0, 1).data().toString(), "GRAFICO");
    EXPECT_EQ(lines->model()->index(1, 0).data().toString(), "VERDI LUCA");
    keepPicture(form, "schede-riepilogo-compensi");
    EXPECT_TRUE(form.close());
    sales::lendJobCardFeeCommands({});
}
