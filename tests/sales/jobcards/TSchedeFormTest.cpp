/*
 * Drives the job card window as a user would: a card is created from a quote, edited, checked on
 * its summary page, and the window closes only when no edit is open. Each case inserts rows with
 * exec() and resets the fixture's controller so the form builds its own over data(). It then reads
 * results back through form.field(), form.button() and form.controller(). Dialogs go to the
 * prompter, whose answers are queued before the click that asks and whose last() returns the
 * latest message. A last case checks the print options dialog's starting choice.
 */
#include "JobCardFixture.h"

#include "sales/jobcards/TOpzStampaSchedeForm.h"
#include "sales/jobcards/TSchedeForm.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

using namespace versatio;
using namespace versatio::test;

namespace {

// VERSATIO_SCREENSHOTS=<folder> keeps a picture of each page looked at.
void keepPicture(QWidget &w, const char *name)
{
    // A picture is saved only when the variable is set and not empty; each name becomes a .png
    // file inside that folder.
    const QByteArray folder = qgetenv("VERSATIO_SCREENSHOTS");
    if (!folder.isEmpty())
        w.grab().save(QString::fromUtf8(folder) + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

} // namespace

// Empty fixture class, so the TEST_F cases share JobCardTest's setup, with data(), prompter,
// controller and exec().
class TSchedeFormTest : public JobCardTest {};

TEST_F(TSchedeFormTest, CardFromQuoteThenSummaryAndCloseRefusedWhileEditing)
{
    // Quote 5 for customer 42 has one translation row of 1000 units at 0.10; its IDCLIENTE 42,
    // CODICENUMERICO '05' and TIPOPREVENTIVO '1' reappear in the order number checked after the
    // card is created.
    exec("INSERT INTO PREVENTIVI (IDPREVENTIVO, CODICECLIENTE, CODICENUMERICO, IDCLIENTE, TIPOPREVENTIVO, STATO, "
         "OGGETTO, TIPODOC, SCONTOLAVORI, SCONTOTOTALE, PERCENTUALEURGENZA, TOTALEIMPAGINAZIONE, ARROTONDAMENTO, "
         "CODICEPREV) VALUES (5, 'ROSSI', '05', 42, '1', 'APPROVATO', 'MANUALE USO', 'TRADUZIONE', 10, 0, 0, 50, 0.5, "
         "'AB_05_0001')");
    exec("INSERT INTO PREVPROD (RIGA, IDPREVENTIVO, TIPO, DESCTARIFFA, TIPOTARIFFA, TARIFFA, QUANTITA, ELEMENTOTARIFFA) "
         "VALUES (1, 5, 'Traduzione', 'INGLESE>ITALIANO', 'TARIFFA', 0.10, 1000, 'PAROLA')");
    controller.reset(); // the window has its own

    sales::TSchedeForm form(data(), prompter);
    form.resize(1180, 760);
    form.show();
    EXPECT_EQ(form.windowTitle(), "Gestione Schede");
    EXPECT_EQ(form.title(), " GESTIONE SCHEDE");
    EXPECT_EQ(form.Pages->currentIndex(), 0);
    EXPECT_FALSE(form.button("FatturaRicerca")->isEnabled());
    EXPECT_FALSE(form.button("Add")->isEnabled());
    keepPicture(form, "schede-archivio");

    // CreateFromQuote is called by name through the meta-object system, so it must stay a slot or
    // invokable; with a wrong name invokeMethod returns false and the page index check that
    // follows fails. The argument is IDPREVENTIVO 5 inserted above.
    QMetaObject::invokeMethod(&form, "CreateFromQuote", Q_ARG(int, 5));
    EXPECT_EQ(form.Pages->currentIndex(), 1);
    // The expected number reads as customer 42 in six digits, CODICENUMERICO 05, type 1 and
    // progressive 0001, the same pattern as CL00004301_1_0003 in the third case.
    EXPECT_EQ(form.controller().cards().value("NUMEROORDINE").toString(), "CL00004205_1_0001");
    EXPECT_EQ(static_cast<QLineEdit *>(form.field("TotaleCliente"))->text(), "140,00");
    keepPicture(form, "schede-scheda");

    // Modifica opens editing: Salva takes its place, and Add, disabled on the archive page,
    // becomes usable.
    form.button("Modifica")->click();
    EXPECT_TRUE(form.button("Salva")->isVisibleTo(&form));
    EXPECT_FALSE(form.button("Modifica")->isVisibleTo(&form));
    EXPECT_TRUE(form.button("Add")->isEnabled());

    // A quantity typed as text is refused, never read as 0; a number prices the element.
    form.findChild<QTabWidget *>("PagineLavoro")->setCurrentIndex(3);
    auto *quantity = static_cast<QLineEdit *>(form.field("QUANTITATARIFFA"));
    quantity->setFocus();
    quantity->selectAll();
    QTest::keyClicks(quantity, "dieci");
    QTest::keyClick(quantity, Qt::Key_Return);
    // After Return the element still holds 1000; the refusal only comes at Salva, with the caption
    // 'Valore non valido', and editing stays open so the user can correct the value.
    EXPECT_EQ(form.controller().elements().value("QUANTITATARIFFA").toMoney(), Money(1000));
    form.button("Salva")->click();
    EXPECT_EQ(prompter.last().caption, "Valore non valido");
    EXPECT_TRUE(form.controller().isEditing());
    quantity->selectAll();
    QTest::keyClicks(quantity, "2000");
    QTest::keyClick(quantity, Qt::Key_Return);
    // Going from 1000 to 2000 units raises the total by 90,00, from 140,00 to 230,00, for the
    // extra 1000 units at 0.10.
    EXPECT_EQ(static_cast<QLineEdit *>(form.field("TotaleCliente"))->text(), "230,00");
    keepPicture(form, "schede-cliente");
    // close() returns false while an edit is open and the prompter gets the reminder; Annulla then
    // drops the 2000, so the summary is built from the saved card.
    EXPECT_FALSE(form.close());
    EXPECT_EQ(prompter.last().text, "Salvare o annulla le modifiche apportate!");
    form.button("Annulla")->click();

    form.button("Riepilogo")->click();
    EXPECT_EQ(form.Pages->currentIndex(), 2);
    // 139,50 is 140,00 less 0,50, the quote's ARROTONDAMENTO, so the cancelled quantity no longer
    // counts.
    EXPECT_EQ(static_cast<QLineEdit *>(form.field("TOTALEARROTONDATO"))->text(), "139,50");
    keepPicture(form, "schede-riepilogo");

    // The discount through the amount dialog, on a double click.
    prompter.answerAmount(Money(10));
    // answerAmount must come before the double click because the dialog is asked during it; the
    // summary then drops by exactly the 10 answered, from 139,50 to 129,50.
    QTest::mouseDClick(form.field("SCONTO"), Qt::LeftButton);
    EXPECT_EQ(static_cast<QLineEdit *>(form.field("TOTALEARROTONDATO"))->text(), "129,50");
    form.button("TornaScheda")->click();
    EXPECT_EQ(form.Pages->currentIndex(), 1);
    form.button("Archivio")->click();
    keepPicture(form, "schede-archivio-risultato");
    // Closing now succeeds because Annulla left nothing in editing.
    EXPECT_TRUE(form.close());
}

// The list's columns as wide as their titles and the rows they show: no
// clipped title, no clipped date or order number.
TEST_F(TSchedeFormTest, ListColumnsFitTheirTitlesAndRows)
{
    // One saved card for customer 42 late in the current year; the update gives it a delivery date
    // and OMAGGIO so those columns hold text to measure.
    ASSERT_TRUE(saveNewCard(42, QDate(QDate::currentDate().year(), 12, 28)));
    // No WHERE clause: every card is updated, here only the one just saved.
    exec("UPDATE SCHEDE SET DATACONSEGNA = DATE '2026-12-30', OMAGGIO = 'SI'");
    controller.reset();
    sales::TSchedeForm form(data(), prompter);
    form.resize(1180, 760);
    form.show();
    // Lets the shown form lay out and size its columns before any width is read.
    QApplication::processEvents();
    auto *grid = form.findChild<QTableView *>("GrigliaSchede");
    ASSERT_NE(grid, nullptr);
    const QFontMetrics cell(grid->font());
    // Each column must be at least its header's size hint and, for every row, the cell's text
    // width plus one pixel, capped at 180: a 250-pixel text needs 180, a 60-pixel date needs 61.
    auto expectFitting = [&](int rows = 1) {
        ASSERT_EQ(grid->model()->rowCount(), rows);
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            const QString title = grid->model()->headerData(c, Qt::Horizontal).toString();
            EXPECT_GE(grid->columnWidth(c), grid->horizontalHeader()->sectionSizeHint(c)) << title.toStdString();
            for (int r = 0; r < rows; ++r) {
                const QString text = grid->model()->index(r, c).data().toString();
                // A long text within 180 pixels, the rest whole.
                EXPECT_GE(grid->columnWidth(c), std::min(cell.horizontalAdvance(text) + 1, 180))
                    << title.toStdString() << ": " << text.toStdString();
            }
        }
    };
    expectFitting();
    // The last column must keep its fitted width instead of filling the rest of the view.
    EXPECT_FALSE(grid->horizontalHeader()->stretchLastSection());

    // Another search with a longer customer name: the column follows it.
    const int before = grid->columnWidth(1);
    // Only the database changes here; the form sees the longer RAGIONECLIENTE through the new
    // search, and column 1 must grow past the width measured before.
    exec("UPDATE SCHEDE SET RAGIONECLIENTE = 'Traduzioni Tecniche S.r.l.'");
    sales::JobCardCriteria all;
    all.year = QDate::currentDate().year();
    ASSERT_TRUE(form.controller().search(all));
    expectFitting();
    EXPECT_GT(grid->columnWidth(1), before);

    // A card added to an empty list: the columns follow it as well.
    all.year = QDate::currentDate().year() + 1;
    // Next year holds no card, so expectFitting(0) checks the titles only.
    ASSERT_TRUE(form.controller().search(all));
    expectFitting(0);
    // The new card is dated in the searched year, so once saved it becomes the list's single row
    // and the columns must refit to it.
    form.controller().newCard();
    form.controller().cards().setValue(QStringLiteral("IDCLIENTE"), 42);
    form.controller().cards().setValue(QStringLiteral("DATAINIZIO"), QDate(all.year, 1, 7));
    form.controller().cards().setValue(QStringLiteral("DESCRIZIONE"), QStringLiteral("MANUALE D'USO E MANUTENZIONE"));
    ASSERT_TRUE(form.controller().save());
    expectFitting();
}

// The card and summary pages come the first time they are needed: they show
// the card chosen in the list before, and follow the list from then on.
TEST_F(TSchedeFormTest, CardPagesShowTheCardChosenBeforeTheyOpened)
{
    const QDate day(QDate::currentDate().year(), 1, 15);
    // Contact 9 belongs to customer 43, so card 2 can show it by name; card 1 gets the word NULL
    // unquoted, an SQL null, and shows an empty contact.
    exec("INSERT INTO REFERENTI (IDREFERENTE, IDCLIENTE, NOMINATIVO) VALUES (9, 43, 'CARLA BIANCHI')");
    const struct {
        int id, cliente, progressivo;
        const char *codice, *software, *stato, *referente;
    } rows[] = {{1, 42, 1, "ROSSI", "WORD", "APERTO", "NULL"}, {2, 43, 3, "BIANCHI", "INDESIGN", "CHIUSO", "9"}};
    // The second arg() fills %2 and %3 at once: customer 42 gets CODICENUMERICO 05, the other 01,
    // which gives the 4205 and 4301 in the order numbers.
    for (const auto &r : rows)
        exec(QStringLiteral("INSERT INTO SCHEDE (IDSCHEDA, CODICECLIENTE, CODICENUMERICO, IDCLIENTE, TIPOOPERAZIONE, "
                            "PROGRESSIVO, DATAINIZIO, SOFTWARE, STATO, IDREFERENTE) "
                            "VALUES (%1, '%2', '%3', %4, 1, %5, '%6', '%7', '%8', %9)")
                 .arg(r.id)
                 .arg(QLatin1String(r.codice), r.cliente == 42 ? "05" : "01")
                 .arg(r.cliente)
                 .arg(r.progressivo)
                 .arg(day.toString(Qt::ISODate), QLatin1String(r.software), QLatin1String(r.stato),
                      QLatin1String(r.referente)));
    controller.reset();

    sales::TSchedeForm form(data(), prompter);
    form.show();
    // The current card becomes 2 while only the list exists; Visualizza must open pages that show
    // card 2, not the first row.
    ASSERT_TRUE(form.controller().cards().locate("IDSCHEDA", 2));
    form.button("Visualizza")->click();
    ASSERT_EQ(form.Pages->currentIndex(), 1);
    auto shows = [&](const char *software, const char *stato, const char *contatto, const char *ordine) {
        EXPECT_EQ(static_cast<QLineEdit *>(form.field("SOFTWARE"))->text(), software);
        EXPECT_EQ(form.findChild<QComboBox *>("STATO")->currentText(), stato);
        EXPECT_EQ(form.findChild<QComboBox *>("IDREFERENTE")->currentText(), contatto);
        EXPECT_EQ(form.findChild<QLabel *>("NumeroOrdine")->text(), ordine);
    };
    shows("INDESIGN", "CHIUSO", "CARLA BIANCHI", "CL00004301_1_0003");
    form.button("Riepilogo")->click();
    EXPECT_EQ(form.findChild<QLabel *>("TitoloRiepilogo")->text(), " RIEPILOGO CONTI - CL00004301_1_0003");

    form.button("TornaScheda")->click();
    // Once the pages exist, moving the list must update them directly, without another Visualizza.
    ASSERT_TRUE(form.controller().cards().locate("IDSCHEDA", 1));
    shows("WORD", "APERTO", "", "CL00004205_1_0001");
    EXPECT_TRUE(form.close());
}

// The print options dialog starts on choice 0, and a value given to setChoice is read back
// unchanged.
TEST(TOpzStampaSchedeForm, FirstChoiceByDefault)
{
    sales::TOpzStampaSchedeForm options;
    EXPECT_EQ(options.windowTitle(), "Opzioni di Stampa");
    EXPECT_EQ(options.choice(), 0);
    options.setChoice(2);
    EXPECT_EQ(options.choice(), 2);
}
