// The books of a year on the small demo database, as the accounts office
// meets them: the final journal of a quarter, the sales VAT register, the
// quarter's settlement, a customer's account card and the balance, then the
// year closed and the next opened; the books' invariants checked on the result.
#include "ScriptedProgress.h"
#include "ScriptedPrompter.h"

#include "accounting/books/AccountCardController.h"
#include "accounting/books/BalancePanel.h"
#include "accounting/books/BalancePrint.h"
#include "accounting/books/BooksWindows.h"
#include "accounting/books/PrintOutput.h"
#include "accounting/books/TStampaGiornaleForm.h"
#include "accounting/books/TStampaIvaPeriodoForm.h"
#include "accounting/closing/TChiusuraContabilitaForm.h"
#include "admin/AdminCommand.h"
#include "app/LoginController.h"
#include "app/Roles.h"
#include "app/TData.h"
#include "app/TMainForm.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "core/Format.h"
#include "reports/Output.h"
#include "reports/XmlSchema.h"
#include "support/DatabaseTest.h"

#include <QDir>

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextStream>

#include <map>

using namespace versatio;
using namespace versatio::accounting;

namespace {

using Balances = std::map<QString, Money>;

// VERSATIO_SCREENSHOTS=<folder> keeps the first page of a print as a picture.
void keepFirstPage(const reports::Document &doc, int page, const QString &name)
{
    // Nothing is saved unless the variable names a folder and the document has a page at the given
    // index, so ordinary runs write no files.
    const QString folder = qEnvironmentVariable("VERSATIO_SCREENSHOTS");
    if (folder.isEmpty() || doc.pages.size() <= static_cast<size_t>(page))
        return;
    QDir().mkpath(folder);
    // The folder is created before the save. The picture is rendered by reports::renderPage and
    // written as <name>.png, so two calls with the same name overwrite each other.
    reports::renderPage(doc, page, 110).save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

class BooksFlowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The demo database is built once for the whole suite. Every test then connects to the
        // same file, so a test that commits changes leaves them for the tests after it.
        const QString folder = testsupport::testFolder() + QStringLiteral("/books-demo");
        QString out, err;
        QTextStream o(&out), e(&err);
        // The admin command's output and errors are collected in strings that the test never
        // reads; only its exit code of 0 is asserted.
        ASSERT_EQ(admin::runAdminCommand({QStringLiteral("create"), folder, QStringLiteral("--demo"), QStringLiteral("small"),
                                          QStringLiteral("--admin-password"), QStringLiteral("x")},
                                         o, e),
                  0);
        // Only the database path is kept; SetUp builds the settings for each test from it.
        s_path = folder + QStringLiteral("/Database/RidoDE.GDB");
    }

    void SetUp() override
    {
        // Each test gets its own TData and connection, created before the test body and dropped
        // with the fixture.
        data = std::make_unique<app::TData>(testsupport::settingsFor(s_path));
        data->connectDatabase();
    }

    Balances balances(QDate from, QDate to, bool openingOnly = false)
    {
        db::Transaction tr(data->database(), QStringLiteral("R"), db::Isolation::ReadCommitted);
        // Returns, for each "CONTO/SOTTOCONTO" key, the sum of DARE minus AVERE between the two
        // dates, with both dates included. coalesce makes an empty side count as zero, so a row
        // with DARE 50 and no AVERE adds +50, and a row with only AVERE 50 adds -50. A positive
        // result is a debit balance.
        db::Statement s(tr, QStringLiteral("select CONTO || '/' || SOTTOCONTO, sum(coalesce(DARE, 0) - coalesce(AVERE, 0)) "
                                           "from GIORNALE where DATAREGISTRAZIONE between :F and :T")
                                + (openingOnly ? QStringLiteral(" and NUMEROCAUSALE = '010'") : QString())
                                + QStringLiteral(" group by 1"));
        // The dates are bound as QDate values, while the queries in the test bodies use literal
        // 'YYYY-MM-DD' strings.
        s.bind(QStringLiteral("F"), from).bind(QStringLiteral("T"), to);
        s.execute();
        Balances out;
        // Each key appears once because of "group by 1". A key with no rows in the range is absent
        // from the map rather than zero.
        while (s.next())
            out[s.value(0).toString()] = s.value(1).toMoney();
        return out;
    }

    // Shared by every test of the suite and set only in SetUpTestSuite.
    static QString s_path;
    std::unique_ptr<app::TData> data;
    // The scripted prompter records the messages the code shows; the tests read the latest one
    // through last().
    test::ScriptedPrompter prompter;
    test::ScriptedProgress progress;
};

QString BooksFlowTest::s_path;

} // namespace

TEST_F(BooksFlowTest, AQuarterPrintedAndTheYearClosedOnTheDemoBooks)
{
    // The user type string must map to a command set with the contabilita flag set, or the books
    // windows are pointless to open.
    ASSERT_TRUE(app::commandsForType(QStringLiteral("CONTABILITA'")).contabilita);
    app::LoginController login(data->dataset(QStringLiteral("Utenti")), prompter);
    app::TMainForm main(QStringLiteral("1.0"), login);
    registerBooksWindows(main, *data, prompter);

    // The final journal of the first quarter, numbered from 1 on page 1.
    ASSERT_TRUE(main.openAccountingWindow(QStringLiteral("Stampa Libro Giornale")));
    auto *journal = qobject_cast<TStampaGiornaleForm *>(main.currentAccountingWindow());
    ASSERT_TRUE(journal);
    DocumentOutput journalPages;
    // The four fields are the date range, the starting number and the first page number. On
    // failure the prompter's last message is streamed into the assertion output.
    ASSERT_TRUE(journal->controller().printFinal({"01/01/25", "31/03/25", "1", "1"}, journalPages))
        << prompter.last().text.toStdString();
    const auto &pages = journalPages.document().pages;
    ASSERT_GT(pages.size(), 10u);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Pag. 1 / 2025")));
    keepFirstPage(journalPages.document(), 0, QStringLiteral("libro-giornale"));
    // The lambda runs after the final print and in its own read transaction, so it sees the
    // register numbers the print left in GIORNALE for the quarter.
    const int entries = static_cast<int>(
        [&] {
            db::Transaction tr(data->database(), QStringLiteral("R"), db::Isolation::ReadCommitted);
            db::Statement s(tr, QStringLiteral("select max(NUMEROREGISTRO), count(distinct NUMEROREGISTRO), count(distinct "
                                               "NUMEROREGISTRAZIONE) from GIORNALE where DATAREGISTRAZIONE between "
                                               "'2025-01-01' and '2025-03-31'"));
            s.execute();
            s.next();
            // With numbers counted from 1, a maximum equal to the count of distinct values means
            // the register numbers run from 1 to n with no gap. For example, numbers 1, 2, 3 give
            // max 3 and count 3, while 1, 2, 4 give max 4 and count 3.
            EXPECT_EQ(s.value(0).toInt(), s.value(1).toInt());
            // Equal distinct counts mean each registration received exactly one register number
            // and no two registrations share one.
            EXPECT_EQ(s.value(1).toInt(), s.value(2).toInt());
            return s.value(0).toInt();
        }());
    EXPECT_GT(entries, 100);

    // The sales register and the settlement of the quarter.
    ASSERT_TRUE(main.openAccountingWindow(QStringLiteral("Stampa Registri IVA")));
    auto *vat = qobject_cast<TStampaIvaPeriodoForm *>(main.currentAccountingWindow());
    ASSERT_TRUE(vat);
    // The receipts prompt is answered at once with an empty Receipts, so printing runs without a
    // dialog and with no receipts or previous period figures.
    vat->controller().setReceiptsDialog([](const Receipts &) { return std::optional<Receipts>(Receipts{}); });
    DocumentOutput registerPages, settlementPages;
    ASSERT_TRUE(vat->controller().print(VatPrintChoice::Vendite, "01/01/25", "31/03/25", registerPages));
    EXPECT_TRUE(registerPages.document().pages[0].contains(QStringLiteral("Registro delle Vendite dal 01/01/2025")));
    // Dichiarazione prints the settlement for the same dates. The test checks only its heading,
    // because the figures are checked in the second test.
    ASSERT_TRUE(vat->controller().print(VatPrintChoice::Dichiarazione, "01/01/25", "31/03/25", settlementPages));
    EXPECT_TRUE(settlementPages.document().pages[0].contains(QStringLiteral("IVA per il Periodo")));
    keepFirstPage(registerPages.document(), 0, QStringLiteral("registro-vendite"));
    keepFirstPage(settlementPages.document(), 0, QStringLiteral("liquidazione-iva"));

    // A customer's account card over the quarter: its progressive balance is its journal balance.
    QString customer;
    {
        db::Transaction tr(data->database(), QStringLiteral("R"), db::Isolation::ReadCommitted);
        // The customer chosen is the sub-account of ledger 01 with the most journal rows in the
        // quarter, which makes the card's running balance a meaningful check.
        db::Statement s(tr, QStringLiteral("select first 1 SOTTOCONTO from GIORNALE where CONTO = '01' and "
                                           "DATAREGISTRAZIONE between '2025-01-01' and '2025-03-31' group by SOTTOCONTO "
                                           "order by count(*) desc"));
        customer = s.scalar().toString();
    }
    AccountCardController cards(data->database(), prompter, progress);
    CardFields card;
    // The card starts on 1 February, yet its balance is compared with the journal from 1 January.
    // The card must therefore carry January's movements in as its starting balance.
    card.dataIniziale = QStringLiteral("01/02/25");
    card.dataFinale = QStringLiteral("31/03/25");
    card.anno = 2025;
    card.mastro = QStringLiteral("01");
    card.sottoconto = customer;
    const auto shown = cards.run(card);
    ASSERT_TRUE(shown);
    // If the customer had no rows, operator[] would return a default Money, which is zero, and the
    // card would have to show zero.
    EXPECT_EQ(shown->currentBalance(), balances(QDate(2025, 1, 1), QDate(2025, 3, 31))[QStringLiteral("01/") + customer]);

    // The balance of the year, then the closing of 2025 and the opening of 2026.
    ASSERT_TRUE(main.openAccountingWindow(QStringLiteral("Chiusura - Apertura Contabilità")));
    auto *closing = qobject_cast<TChiusuraContabilitaForm *>(main.currentAccountingWindow());
    ASSERT_TRUE(closing);
    DocumentOutput balancePages;
    // Empty options print the balance with the controller's defaults.
    ASSERT_TRUE(closing->Bilancio->controller().print("01/01/25", "31/12/25", {}, balancePages));
    EXPECT_GE(balancePages.pageCount(), 5);
    keepFirstPage(balancePages.document(), 0, QStringLiteral("bilancio-verifica"));
    // The loop saves the first page whose text contains ATTIVITA' as a second picture and stops
    // there. If no page matches, nothing is saved.
    for (int k = 0; k < balancePages.pageCount(); ++k)
        if (balancePages.document().pages[static_cast<size_t>(k)].text(QStringLiteral("ATTIVITA'"))) {
            keepFirstPage(balancePages.document(), k, QStringLiteral("stato-patrimoniale"));
            break;
        }

    // The year's balances are taken before the closing so that each account's own 2025 balance can
    // be compared with what the closing writes.
    const Balances before = balances(QDate(2025, 1, 1), QDate(2025, 12, 31));
    // The fields are the year to close, the opening date of the new year, and empty accounts, so
    // the run relies on its defaults.
    ClosingFields fields{2025, QStringLiteral("01/01/2026"), {}};
    ASSERT_TRUE(closing->controller().run(fields)) << prompter.last().text.toStdString();
    // Success is also asserted through the confirmation message, not only through the return value
    // of run.
    EXPECT_EQ(prompter.last().text, QStringLiteral("Operazione eseguita!"));

    db::Transaction tr(data->database(), QStringLiteral("R"), db::Isolation::ReadCommitted);
    std::map<QString, QString> types; // sub-account -> ledger type, for the balance accounts only
    {
        // Only sub-accounts flagged BILANCIO = 'S' enter the map. Accounts missing from it get an
        // empty type below and are skipped.
        db::Statement s(tr, QStringLiteral("select sc.NUMEROCONTO || '/' || sc.NUMEROSOTTOCONTO, c.TIPO from SOTTOCONTI sc "
                                           "join CONTI c on c.NUMEROCONTO = sc.NUMEROCONTO where sc.BILANCIO = 'S'"));
        s.execute();
        while (s.next())
            types[s.value(0).toString()] = s.value(1).toString();
    }
    // The same 2025 range is read again after the closing, so the closing entries must fall inside
    // 2025 for the E and P balances to reach zero.
    const Balances after = balances(QDate(2025, 1, 1), QDate(2025, 12, 31));
    // The true flag keeps only causale '010' rows of 2026, so other 2026 movements do not disturb
    // the opening check.
    const Balances opening = balances(QDate(2026, 1, 1), QDate(2026, 12, 31), true);
    int checked = 0;
    for (const auto &[account, balance] : before) {
        const QString type = types.count(account) ? types[account] : QString();
        // Every E and P account must net to zero over 2025 after the closing; at() throws if the
        // account vanished from GIORNALE.
        if (type == QLatin1String("E") || type == QLatin1String("P")) {
            EXPECT_EQ(after.at(account), Money()) << account.toStdString();
            ++checked;
        }
        // Only P accounts with a balance are expected in the opening, each with its 2025 balance
        // and the same sign. A missing opening row counts as zero, which fails unless the balance
        // was zero.
        if (type == QLatin1String("P") && !balance.isZero()) {
            EXPECT_EQ(opening.count(account) ? opening.at(account) : Money(), balance) << account.toStdString();
        }
    }
    // The check demands that more than 50 accounts were actually checked, so an empty type map
    // cannot pass it unnoticed.
    EXPECT_GT(checked, 50);
    // The trial balance of the closed year and of the opened one nets to zero.
    for (const int year : {2025, 2026}) {
        // Both the closed and the opened year must balance in total movements and in net balances.
        const TrialBalance t = buildTrialBalance(readBalances(tr, {QDate(year, 1, 1), QDate(year, 12, 31)}), {});
        EXPECT_EQ(t.saldoDare, t.saldoAvere) << year;
        EXPECT_EQ(t.dare, t.avere) << year;
    }
    // The read transaction is ended explicitly once every query has run.
    tr.rollback();
}

// The quarter's VAT communication on the demo books: the same figures as the
// printed settlement, with the previous period's credit typed in the receipts
// dialog, in a file the official schema accepts.
TEST_F(BooksFlowTest, TheQuarterCommunicationCarriesThePrintedSettlement)
{
    app::LoginController login(data->dataset(QStringLiteral("Utenti")), prompter);
    app::TMainForm main(QStringLiteral("1.0"), login);
    registerBooksWindows(main, *data, prompter);
    ASSERT_TRUE(main.openAccountingWindow(QStringLiteral("Stampa Registri IVA")));
    auto *vat = qobject_cast<TStampaIvaPeriodoForm *>(main.currentAccountingWindow());
    ASSERT_TRUE(vat);
    ASSERT_TRUE(vat->findChild<QPushButton *>(QStringLiteral("ComunicazioneIva")));
    Receipts typed;
    typed.previousSide = VatSide::Credit;
    // Money::parse reads "150,00" with a comma as the decimal mark. The same text is expected back
    // in CreditoPeriodoPrecedente.
    typed.previous = Money::parse("150,00");
    // The lambda captures typed by value, so every receipts prompt returns the same credit of 150.
    vat->controller().setReceiptsDialog([typed](const Receipts &) { return std::optional<Receipts>(typed); });

    DocumentOutput printed;
    ASSERT_TRUE(vat->controller().print(VatPrintChoice::Dichiarazione, "01/01/25", "31/03/25", printed));
    VatSettlementData settlement;
    {
        db::Transaction tr(data->database(), QStringLiteral("R"), db::Isolation::ReadCommitted);
        // readVatSettlement is given the same receipts the dialog returns, so its figures match
        // those the print used.
        settlement = readVatSettlement(tr, {QDate(2025, 1, 1), QDate(2025, 3, 31)}, typed);
    }
    // The final amount is expected on the last page of the printed settlement.
    ASSERT_TRUE(printed.document().pages.back().contains(formatAmount(settlement.result.finalAmount)));

    const QString folder = testsupport::testFolder() + QStringLiteral("/communication");
    QDir().mkpath(folder);
    const QString chosen = folder + QStringLiteral("/comunicazione.xml");
    // The next file prompt is answered with this path, so the click below writes there without any
    // interaction.
    prompter.answerFile(chosen);
    // "Comunicazione IVA" in the window, on the dates typed there.
    vat->DaData->setText(QStringLiteral("01/01/25"));
    vat->AData->setText(QStringLiteral("31/03/25"));
    // The click reads the dates from the two fields just set, not from the controller calls used
    // earlier.
    vat->ComunicazioneIva->click();
    EXPECT_EQ(prompter.last().text, QStringLiteral("Comunicazione della liquidazione IVA scritta in %1")
                                        .arg(QDir::toNativeSeparators(chosen)));
    QFile file(chosen);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray xml = file.readAll();
    // An empty list means the XML passed validation against the VatCommunication schema.
    EXPECT_EQ(reports::schemaProblems(xml, reports::XmlSchema::VatCommunication), QStringList());
    if (const QString keep = qEnvironmentVariable("VERSATIO_SCREENSHOTS"); !keep.isEmpty())
        QFile::copy(chosen, keep + QStringLiteral("/comunicazione-iva.xml"));
    // Returns the text of the first <iv:element> in the file, or an empty string if there is none,
    // which then fails the comparison.
    const auto value = [&xml](const char *element) {
        return QRegularExpression(QStringLiteral("<iv:%1>([^<]*)</iv:%1>").arg(QString::fromLatin1(element)))
            .match(QString::fromUtf8(xml))
            .captured(1);
    };
    // Amounts are written with two decimals and a comma, as in "150,00".
    const auto comma = [](Money m) { return formatMoney(m, "0.00"); };
    EXPECT_EQ(value("Trimestre"), QStringLiteral("1"));
    EXPECT_EQ(value("IvaEsigibile"), comma(settlement.result.sales));
    EXPECT_EQ(value("IvaDetratta"), comma(settlement.result.purchases));
    EXPECT_EQ(value(settlement.result.balanceSide == VatSide::Credit ? "IvaCredito" : "IvaDovuta"),
              comma(settlement.result.balanceAmount));
    EXPECT_EQ(value("CreditoPeriodoPrecedente"), QStringLiteral("150,00"));
    EXPECT_EQ(value(settlement.result.finalSide == VatSide::Credit ? "ImportoACredito" : "ImportoDaVersare"),
              comma(settlement.result.finalAmount));
    Money sales, purchases;
    // Lines with differita "P" are left out. The other lines add their imponibile to sales when
    // the register is "V" and to purchases otherwise.
    for (const SettlementLine &l : settlement.lines)
        if (l.differita != QLatin1String("P"))
            (l.tipoRegistro == QLatin1String("V") ? sales : purchases) += l.imponibile;
    EXPECT_EQ(value("TotaleOperazioniAttive"), comma(sales));
    EXPECT_EQ(value("TotaleOperazioniPassive"), comma(purchases));

    // A period that is neither a month nor a quarter is refused before anything is read.
    EXPECT_EQ(vat->controller().communicate("01/01/25", "15/03/25", folder), QString());
    EXPECT_EQ(prompter.last().text, QStringLiteral("Il periodo deve essere un mese o un trimestre solare (per esempio "
                                                   "dal 01/01/2024 al 31/03/2024)"));
}
