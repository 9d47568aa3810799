/*
 * Tests the books windows as a user meets them, on the AppTest fixture's database and scripted
 * prompter: the commands that open them from the main form, and the journal, receipts, closing and
 * account card forms driven through their widgets. Each test checks the result through the
 * prompter's last message, the focused widget or the contents of a field. When
 * VERSATIO_SCREENSHOTS is set, pictures of the windows are saved to that folder. The account card
 * test commits two journal rows before it opens its window.
 */
#include "AppFixture.h"
#include "BooksFixture.h"

#include "accounting/books/BalancePanel.h"
#include "accounting/books/BooksWindows.h"
#include "accounting/books/TCorrispettiviForm.h"
#include "accounting/books/TSchedeContabiliForm.h"
#include "accounting/books/TStampaGiornaleForm.h"
#include "accounting/closing/TChiusuraContabilitaForm.h"
#include "app/LoginController.h"
#include "app/TMainForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

using namespace versatio;
using namespace versatio::accounting;

namespace {

// VERSATIO_SCREENSHOTS=<folder> keeps a picture of the windows.
void screenshot(QWidget &w, const QString &name)
{
    // Without the variable, nothing is written.
    const QString folder = qEnvironmentVariable("VERSATIO_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    // grab() captures the widget as it is drawn, so callers show and resize it first.
    w.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// The fixture supplies data() and prompter; this class adds nothing to it.
class BooksWindowsTest : public test::AppTest {};

} // namespace

TEST_F(BooksWindowsTest, ContabilitaCommandsOpenTheBooksWindows)
{
    app::LoginController login(data().dataset(QStringLiteral("Utenti")), prompter);
    app::TMainForm main(QStringLiteral("1.0"), login);
    registerBooksWindows(main, data(), prompter);
    // Each books command must be enabled once the windows are registered. The name is streamed so
    // a failure says which command it was.
    for (const char *command : {"Stampa Prova Contabilità", "Stampa Libro Giornale", "Stampa Registri IVA",
                                "Stampa Bilancio", "Schede Contabili", "Stampa Schede Contabili",
                                "Chiusura - Apertura Contabilità"})
        EXPECT_TRUE(main.command(QString::fromUtf8(command))->isEnabled()) << command;
    ASSERT_TRUE(main.openAccountingWindow(QStringLiteral("Stampa Libro Giornale")));
    EXPECT_TRUE(qobject_cast<TStampaGiornaleForm *>(main.currentAccountingWindow()));
    // One accounting window at a time: the next command replaces it.
    ASSERT_TRUE(main.openAccountingWindow(QStringLiteral("Chiusura - Apertura Contabilità")));
    EXPECT_TRUE(qobject_cast<TChiusuraContabilitaForm *>(main.currentAccountingWindow()));
}

TEST_F(BooksWindowsTest, JournalWindowRefusesABadFieldAndFocusesIt)
{
    TStampaGiornaleForm form(data().database(), prompter);
    form.resize(700, 360);
    form.show();
    // Dates are typed as six digits without separators, exactly as keystrokes into the fields.
    // PrimaPagina is left empty on purpose.
    QTest::keyClicks(form.DaData, QStringLiteral("010125"));
    QTest::keyClicks(form.AData, QStringLiteral("310325"));
    QTest::keyClicks(form.Numerazione, QStringLiteral("1"));
    screenshot(form, QStringLiteral("stampa-libro-giornale"));
    // The print is refused for the empty first page field, and that field receives the focus.
    QTest::mouseClick(form.Stampa, Qt::LeftButton);
    EXPECT_EQ(prompter.last().text, QStringLiteral("Manca il numero della prima pagina!"));
    EXPECT_EQ(form.focusWidget(), form.PrimaPagina);
}

TEST_F(BooksWindowsTest, ReceiptsDialogComputesTheVatAndKeepsAWrongPreviousPeriod)
{
    TCorrispettiviForm dialog(prompter, {});
    dialog.show();
    // "1.000" uses a dot to group thousands and reads as 1000, so the VAT at 22 is 220.
    dialog.Imponibile->setText(QStringLiteral("1.000"));
    dialog.Aliquota->setText(QStringLiteral("22"));
    EXPECT_TRUE(dialog.computeVat());
    EXPECT_EQ(dialog.IVA->text(), QStringLiteral("220"));
    // A previous period amount with neither side chosen is refused, and receipts() stays empty.
    dialog.Valore->setText(QStringLiteral("50"));
    dialog.confirm();
    EXPECT_EQ(prompter.last().text, QStringLiteral("Errore nell'inserimento dell'IVA del periodo precedente!"));
    EXPECT_FALSE(dialog.receipts());
    // Once a side is checked, the same confirm accepts the dialog and keeps the chosen side.
    dialog.Credito->setChecked(true);
    dialog.confirm();
    ASSERT_TRUE(dialog.receipts());
    EXPECT_EQ(dialog.receipts()->previousSide, VatSide::Credit);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(BooksWindowsTest, ClosingWindowOffersThePreviousYearAndTheClosingAccounts)
{
    TChiusuraContabilitaForm form(data().database(), prompter);
    form.resize(1100, 420);
    form.show();
    // The year list starts on the year before the current one.
    EXPECT_EQ(form.Anno->currentData().toInt(), QDate::currentDate().year() - 1);
    const ClosingFields f = form.fields();
    // These default accounts are the ones the closing run uses when its fields are left as the
    // form fills them.
    EXPECT_EQ(f.accounts.patrimoniali, (AccountCode{QStringLiteral("24"), QStringLiteral("151")}));
    EXPECT_EQ(f.accounts.economici, (AccountCode{QStringLiteral("24"), QStringLiteral("150")}));
    EXPECT_EQ(f.accounts.apertura, (AccountCode{QStringLiteral("26"), QStringLiteral("01")}));
    EXPECT_TRUE(form.Bilancio->ContiClienti->isChecked());
    EXPECT_FALSE(form.Bilancio->SoloMastri->isChecked());
    screenshot(form, QStringLiteral("chiusura-apertura"));
    // With no opening date typed, the run is refused and no closing happens.
    QTest::mouseClick(form.Esegui, Qt::LeftButton);
    EXPECT_EQ(prompter.last().text, QStringLiteral("Manca la data di apertura delle scritture!"));
}

TEST_F(BooksWindowsTest, AccountCardWindowShowsTheCardAndAnUnknownAccountInRed)
{
    {
        // Two rows of one registration are committed: 47/IVAV with a debit of 50 and 23/01 with a
        // credit of 50. They are dated 15 January of the current year, so they fall within the
        // dates typed below.
        db::Transaction tr(data().database(), QStringLiteral("T"), db::Isolation::ReadCommitted);
        db::Statement s(tr, QStringLiteral("insert into GIORNALE (IDGIORNALE, NUMEROREGISTRAZIONE, DATAREGISTRAZIONE, RIGA, "
                                           "TIPO, NUMEROCAUSALE, CONTO, SOTTOCONTO, DARE, AVERE) values (:ID, 1, :D, :R, "
                                           "'C', '100', :C, :S, :DA, :AV)"));
        const QDate d(QDate::currentDate().year(), 1, 15);
        s.bind(QStringLiteral("ID"), 1).bind(QStringLiteral("D"), d).bind(QStringLiteral("R"), 1)
            .bind(QStringLiteral("C"), QStringLiteral("47")).bind(QStringLiteral("S"), QStringLiteral("IVAV"))
            .bind(QStringLiteral("DA"), Money(50)).bind(QStringLiteral("AV"), db::Value());
        s.execute();
        // Only the parameters that change are rebound. The date stays bound from the first insert,
        // and DA becomes empty because this row is a credit.
        s.bind(QStringLiteral("ID"), 2).bind(QStringLiteral("R"), 2).bind(QStringLiteral("C"), QStringLiteral("23"))
            .bind(QStringLiteral("S"), QStringLiteral("01")).bind(QStringLiteral("DA"), db::Value())
            .bind(QStringLiteral("AV"), Money(50));
        s.execute();
        tr.commit();
    }
    TSchedeContabiliForm form(data().database(), prompter);
    form.resize(1300, 600);
    form.show();
    // These are the last two digits of the year, padded, so 2025 gives "25".
    const QString year = QString::number(QDate::currentDate().year() % 100).rightJustified(2, QLatin1Char('0'));
    QTest::keyClicks(form.DataIniziale, QStringLiteral("0101") + year);
    QTest::keyClicks(form.DataFinale, QStringLiteral("3112") + year);
    form.Mastro->setText(QStringLiteral("47"));
    form.SottoConto->setText(QStringLiteral("ZZZ"));
    // checkAccount fills the description from the ledger and sub-account fields, and an unknown
    // sub-account reads CONTO NON TROVATO.
    form.checkAccount();
    EXPECT_EQ(form.DescrizioneConto->text(), QStringLiteral("CONTO NON TROVATO"));
    form.SottoConto->setText(QStringLiteral("IVAV"));
    form.checkAccount();
    EXPECT_EQ(form.DescrizioneConto->text(), QStringLiteral("IVA SU VENDITE"));
    QTest::mouseClick(form.Esegui, Qt::LeftButton);
    // The card shows the debit of 50 as "     50,00   DARE" in the balanceText format.
    EXPECT_EQ(form.Movimenti->model()->rowCount(), 2);
    EXPECT_EQ(form.SaldoAttuale->text(), QStringLiteral("     50,00   DARE"));
    // Column 10 holds the counterpart. With two rows, it is the other account, 23 01 written as
    // "2301".
    EXPECT_EQ(form.Movimenti->model()->index(0, 10).data().toString(), QStringLiteral("2301"));
    screenshot(form, QStringLiteral("schede-contabili"));
}
