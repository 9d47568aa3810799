/*
 * Tests how job cards become invoice lines. The first test feeds invoiceLinesForJobCard hand-built
 * charges and checks, in order, each line's code, text, unit, figures and account pair. The
 * fixture stores two closed cards of two customers in SCHEDE and ELEMENTISCHEDA and opens the job
 * cards controller on the current year. The later tests build an invoice from that search and
 * check its lines and totals. They also check that cards are marked invoiced only once the invoice
 * is saved, then drive the same path through the main window's button.
 */
#include "../documents/DocumentFixture.h"

#include "app/LoginController.h"
#include "app/TMainForm.h"
#include "invoicing/documents/DocumentWindows.h"
#include "invoicing/documents/TDocumentForm.h"
#include "invoicing/fromjobcards/InvoiceFromJobCards.h"
#include "sales/jobcards/JobCardWindows.h"
#include "sales/jobcards/JobCardsController.h"
#include "sales/jobcards/TSchedeForm.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStackedWidget>

#include <gtest/gtest.h>

using namespace versatio;
using namespace versatio::invoicing;

namespace {

Money m(const char *text)
{
    // Reads the comma-decimal form the expectations use, such as "0,10" or "-0,45".
    return Money::parse(text);
}

// One expected line as text: numbers go through m, while code, description, unit and accounts are
// compared as strings.
struct ExpectedLine {
    const char *code, *description, *unit, *qty, *price, *discount, *account, *subAccount;
};

void expectLines(const std::vector<LineValues> &lines, const std::vector<ExpectedLine> &expected)
{
    // The ASSERT stops the test on a count mismatch, so the loop never indexes past either vector.
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        // Every failure inside the loop names the line index and its description.
        SCOPED_TRACE(QStringLiteral("line %1: %2").arg(i).arg(lines[i].nomeP).toStdString());
        const ExpectedLine &e = expected[i];
        EXPECT_EQ(lines[i].codiceP, QString::fromUtf8(e.code));
        EXPECT_EQ(lines[i].nomeP, QString::fromUtf8(e.description));
        EXPECT_EQ(lines[i].um, QString::fromUtf8(e.unit));
        EXPECT_EQ(lines[i].qti, m(e.qty));
        EXPECT_EQ(lines[i].prezzo, m(e.price));
        EXPECT_EQ(lines[i].percSconto, m(e.discount));
        EXPECT_EQ(lines[i].numeroConto, QString::fromLatin1(e.account));
        EXPECT_EQ(lines[i].numeroSottoconto, QString::fromLatin1(e.subAccount));
    }
}

JobCardElementCharges element(int number, const char *description)
{
    JobCardElementCharges e;
    e.numeroElemento = number;
    e.descrizione = QString::fromUtf8(description);
    e.linguaSource = QStringLiteral("INGLESE");
    e.linguaTarget = QStringLiteral("ITALIANO");
    e.statoCompetenzaMinima = QStringLiteral("NO");
    e.elementoTarCliente = QStringLiteral("PAROLA");
    // Five band rates, one for each entry of quantita; each case changes only the fields it needs.
    e.tariffa = {m("0,10"), m("0,03"), m("0,06"), m("0,08"), m("0,02")};
    return e;
}

TEST(InvoiceFromJobCards, EveryChargeOfACardInItsOrderWithItsAccount)
{
    JobCardCharges card;
    card.numeroOrdine = QStringLiteral("CL00004205_1_0007");
    // A minimum-charge element: one line, whatever else it holds.
    JobCardElementCharges minimum = element(1, "Manuale d'uso");
    // With the minimum set, the expected lines show the whole element billed as one line of 60 at
    // quantity 1. Its 300 words, flat amount, layout, memory and urgency make no line.
    minimum.statoCompetenzaMinima = QStringLiteral("SI");
    minimum.competenzaMinima = m("60");
    minimum.quantita[0] = m("300");
    minimum.forfait = m("25");
    minimum.qtaDtp = m("2");
    minimum.costoUnitarioDtp = m("8");
    minimum.totMemoriaTrad = m("15");
    minimum.totaleVariazione = m("9");
    card.elements.push_back(minimum);
    // Rated bands (an empty one makes no line, a 0 one does), the works
    // discount on them, flat amount, layout with the discount on works plus
    // layout, translation memory, urgency.
    JobCardElementCharges rated = element(2, "Catalogo");
    rated.linguaTarget = QStringLiteral("TEDESCO");
    // Band three is nullopt and gives no line; band two holds 0 and still gives a line of quantity
    // 0. Every band line carries the 10 % works discount.
    rated.quantita = {m("1000"), m("0"), std::nullopt, m("200"), m("50")};
    rated.percScontoTariffe = m("10");
    // The 5 % on works plus layout shows only on the layout line (4 at 8), because the bands
    // already take the 10 %.
    rated.percScontoTotale = m("5");
    rated.forfait = m("25");
    rated.dtp = QStringLiteral("PAGINA");
    rated.qtaDtp = m("4");
    rated.costoUnitarioDtp = m("8");
    rated.totMemoriaTrad = m("15");
    rated.totaleVariazione = m("12,50");
    card.elements.push_back(rated);
    // No works discount: the discount on works plus layout goes on the bands.
    JobCardElementCharges plain = element(3, "Lettera");
    plain.quantita[0] = m("100");
    plain.percScontoTariffe = m("0");
    plain.percScontoTotale = m("5");
    plain.qtaDtp = m("3");   // no unit price: no layout line
    // A memory charge of 0 makes no archive line, unlike element 2's 15.
    plain.totMemoriaTrad = m("0");
    card.elements.push_back(plain);
    // Sworn translation (2 at 35), shipping and rounding become card-level lines with no code, the
    // order number in the text and a trailing newline; rounding goes to account 00/00.
    card.totaleAsseverazione = m("70");
    card.qtaAsseverazione = m("2");
    card.puAsseverazione = m("35");
    card.totaleSpedizione = m("12");
    card.arrotondamento = m("-0,45");

    // Element lines are coded with the order number, a dash and the element number; the heading
    // and the card-level lines have no code.
    const char *code1 = "CL00004205_1_0007-1", *code2 = "CL00004205_1_0007-2", *code3 = "CL00004205_1_0007-3";
    expectLines(invoiceLinesForJobCard(card),
                {
                    {"", "Manuale d'uso", "", "0", "0", "0", "00", "00"},
                    {code1, "MINIMO FATTURABILE TRADUZIONE INGLESE -> ITALIANO", "", "1", "60", "0", "23", "01"},
                    {code2, "TARIFFA PIENA INGLESE -> TEDESCO", "PAROLA", "1000", "0,10", "10", "23", "01"},
                    {code2, "TARIFFA TRADOS 100% INGLESE -> TEDESCO", "PAROLA", "0", "0,03", "10", "23", "01"},
                    {code2, "TARIFFA TRADOS < 75% INGLESE -> TEDESCO", "PAROLA", "200", "0,08", "10", "23", "01"},
                    {code2, "TARIFFA RIPETIZIONI INGLESE -> TEDESCO", "PAROLA", "50", "0,02", "10", "23", "01"},
                    {code2, "FORFAIT INGLESE -> TEDESCO", "", "1", "25", "0", "23", "01"},
                    {code2, "DTP PAGINA", "", "4", "8", "5", "23", "02"},
                    {code2, "ADDEBITO PER MANTENIMENTO VOSTRA TRADUZIONE NEI NOSTRI ARCHIVI", "NR", "1", "15", "0", "23",
                     "03"},
                    {code2, "ADDEBITO SPESE URGENZA", "NR", "1", "12,50", "0", "23", "07"},
                    {code3, "TARIFFA PIENA INGLESE -> ITALIANO", "PAROLA", "100", "0,10", "5", "23", "01"},
                    {"", "ASSEVERAZIONE SU ORDINE CL00004205_1_0007\n", "", "2", "35", "0", "23", "05"},
                    {"", "SPESE DI SPEDIZIONE SU ORDINE CL00004205_1_0007\n", "", "1", "12", "0", "23", "05"},
                    {"", "ARROTONDAMENTO SU ORDINE CL00004205_1_0007\n", "", "1", "-0,45", "0", "00", "00"},
                });

    // A card without elements still gives its heading, with no description.
    JobCardCharges empty;
    empty.numeroOrdine = QStringLiteral("CL00004205_1_0008");
    // The heading has zero figures and account 00/00.
    expectLines(invoiceLinesForJobCard(empty), {{"", "", "", "0", "0", "0", "00", "00"}});
}

// Job cards of two customers found by a search of the job cards window.
class JobCardInvoiceTest : public test::DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        // Card 1 of customer 42 has 1000 words at 0.10 and an element with a 40 minimum; card 2 of
        // customer 43 has 500 words at 0.20. Both are closed and ship for 10.
        card(1, 42, 1, "CHIUSO", "NO");
        element(1, 42, 1, 1, "1000", "0.10", "NO", "0");
        element(1, 42, 1, 2, "100", "0.10", "SI", "40");
        card(2, 43, 1, "CHIUSO", "SI");   // invoiced before: billed again all the same
        element(2, 43, 1, 1, "500", "0.20", "NO", "0");
        // open runs after the inserts so its current-year search finds both cards, whose rows all
        // start on CURRENT_DATE.
        jobCards = std::make_unique<sales::JobCardsController>(data(), prompter);
        jobCards->open(QDate::currentDate().year());   // the whole year: both cards
    }
    void TearDown() override
    {
        // The controller is released first, while the data it was opened on still exists.
        jobCards.reset();
        DocumentTest::TearDown();
    }
    void card(int id, int customer, int progressive, const char *stato, const char *fatturato)
    {
        // The order number is 'ORD' plus the card id and the customer code is 'C' plus the
        // customer number.
        exec(QStringLiteral("INSERT INTO SCHEDE (CODICECLIENTE, CODICENUMERICO, IDCLIENTE, TIPOOPERAZIONE, PROGRESSIVO, "
                            "DATAINIZIO, IDSCHEDA, NUMEROORDINE, STATO, FATTURATO, TOTALESPEDIZIONE) VALUES ('C%1', '01', %1, "
                            "1, %2, CURRENT_DATE, %3, 'ORD%3', '%4', '%5', 10)")
                 .arg(customer)
                 .arg(progressive)
                 .arg(id)
                 .arg(QString::fromLatin1(stato), QString::fromLatin1(fatturato)));
    }
    void element(int card, int customer, int progressive, int number, const char *qty, const char *rate,
                 const char *minimum, const char *minimumCharge)
    {
        // qty, rate and minimumCharge are pasted into the SQL as they are, so they take dot
        // decimals; minimum is the SI/NO flag.
        exec(QStringLiteral("INSERT INTO ELEMENTISCHEDA (CODICECLIENTE, CODICENUMERICO, IDCLIENTE, TIPOOPERAZIONE, "
                            "PROGRESSIVO, DATAINIZIO, NUMEROELEMENTO, IDSCHEDA, DESCRIZIONE, LINGUASOURCE, LINGUATARGET, "
                            "QUANTITATARIFFA, TARIFFA, STATOCOMPETENZAMINIMA, COMPETENZAMINIMA, ELEMENTOTARCLIENTE) "
                            "VALUES ('C%1', '01', %1, 1, %2, CURRENT_DATE, %3, %4, 'Lavoro %3', 'INGLESE', 'ITALIANO', %5, "
                            "%6, '%7', %8, 'PAROLA')")
                 .arg(customer)
                 .arg(progressive)
                 .arg(number)
                 .arg(card)
                 .arg(QString::fromLatin1(qty), QString::fromLatin1(rate), QString::fromLatin1(minimum),
                      QString::fromLatin1(minimumCharge)));
    }

    std::unique_ptr<sales::JobCardsController> jobCards;
};

TEST_F(JobCardInvoiceTest, TheSearchedCardsAreInvoicedToTheLastCustomerAndMarkedOnlyBySaving)
{
    controller->openNew();
    buildInvoiceFromSearchedJobCards(data(), *controller);
    // Heading, rate, minimum and shipping for each card of customer 42; the
    // same without minimum for 43.
    ASSERT_EQ(lines().rowCount(), 4 + 3);
    // The invoice takes the customer of the last card, 43, with that customer's payment code and
    // sub-account.
    EXPECT_EQ(field("IDCLIENTE").toInt(), 43);
    EXPECT_EQ(field("CODICEPAGAMENTO").toString(), "BB30");
    EXPECT_EQ(field("NUMEROSOTTOCONTO").toString(), "BIA0000043");
    // 42's VAT code (10 %) stays: 43 has none of its own.
    EXPECT_EQ(field("CODICEIVA").toString(), "10");
    // Card 1 gives 1000 × 0.10 = 100, minimum 40 and shipping 10; card 2 gives 500 × 0.20 = 100
    // and shipping 10. So 150 + 110 = 260 net, and 10 % VAT gives 286.
    EXPECT_EQ(field("NETTO").toMoney(), m("260"));
    EXPECT_EQ(field("TOTALE").toMoney(), m("286"));
    for (int r = 0; r < lines().rowCount(); ++r) {
        // Unsaved lines carry invoice id -1 and are numbered from 0 in row order.
        EXPECT_EQ(lines().value(r, "IDFATTURA").toInt(), -1);
        EXPECT_EQ(lines().value(r, "LINEA").toInt(), r);
    }
    // The card ids to bill are fixed when the invoice is built.
    EXPECT_EQ(controller->billedJobCards(), (std::vector<std::int64_t>{1, 2}));

    // Closed without saving: the cards stay as they were.
    prompter.answerYes();
    ASSERT_TRUE(controller->mayClose());
    EXPECT_EQ(scalar("SELECT LIST(FATTURATO, ',') FROM (SELECT FATTURATO FROM SCHEDE ORDER BY IDSCHEDA)").toString(),
              "NO,SI");

    controller->openNew();
    buildInvoiceFromSearchedJobCards(data(), *controller);
    const int id = static_cast<int>(field("IDFATTURA").toInt());
    // Another search in the job cards window before the save changes nothing:
    // the invoice bills the cards it was built from.
    sales::JobCardCriteria onlyOne;
    onlyOne.listaCompleta = false;
    onlyOne.year = QDate::currentDate().year();
    onlyOne.idCliente = 42;
    ASSERT_TRUE(jobCards->search(onlyOne));
    // Queues the answer to a prompt raised during the save.
    prompter.answerNumber(QStringLiteral("1"));
    ASSERT_TRUE(controller->save());
    // Both cards the invoice was built from, not just the one found by the later search, now point
    // to the saved invoice, whose seven lines are in FATPROD.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SCHEDE WHERE FATTURATO = 'SI' AND IDFATTURACLIENTE = " + QString::number(id))
                  .toInt(),
              2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM FATPROD WHERE IDFATTURA = " + QString::number(id)).toInt(), 7);
}

// "Fattura la ricerca" in the job cards window, through the main window.
TEST_F(JobCardInvoiceTest, FatturaLaRicercaOpensTheInvoiceWindowOnceForClosedCards)
{
    // The fixture's controllers are released; this test works only through windows opened by the
    // main window.
    jobCards.reset();
    controller.reset();
    app::LoginController login(data().dataset("Utenti"), prompter);
    app::TMainForm main(QStringLiteral("1.0"), login);
    sales::registerJobCardWindows(main, data(), prompter);
    invoicing::registerInvoicingWindows(main, data(), prompter);
    auto *cardsWindow = qobject_cast<sales::TSchedeForm *>(main.showDocumentWindow("Schede", {}));
    ASSERT_TRUE(cardsWindow);
    db::Dataset &cards = cardsWindow->controller().cards();
    QPushButton *invoiceSearch = cardsWindow->button("FatturaRicerca");
    // With closed card 1 current, the button is enabled.
    ASSERT_TRUE(cards.locate("IDSCHEDA", 1));
    EXPECT_TRUE(invoiceSearch->isEnabled());

    invoiceSearch->click();
    auto *invoice = qobject_cast<invoicing::TFatturaImmediataForm *>(main.documentWindow("Fatture"));
    ASSERT_TRUE(invoice);
    EXPECT_EQ(invoice->controller().lines().rowCount(), 7);
    // The invoice window holds the seven lines of both searched cards and is shown on its second
    // page.
    EXPECT_EQ(invoice->pages()->currentIndex(), 1);

    // The window exists: the button only brings it forward, nothing is built again.
    invoiceSearch->click();
    EXPECT_EQ(main.documentWindow("Fatture"), invoice);
    EXPECT_EQ(invoice->controller().lines().rowCount(), 7);

    // An open card is not invoiced from.
    cardsWindow->controller().modify();
    // Reopening the current card and saving it disables the button.
    cards.setValue("STATO", "APERTO");
    ASSERT_TRUE(cardsWindow->controller().save());
    EXPECT_FALSE(invoiceSearch->isEnabled());

    prompter.answerYes();   // the unsaved invoice is given up
    // Closing the sub-window asks about the unsaved invoice. The window is only destroyed once
    // posted DeferredDelete events are sent, after which the main window lists no invoice window.
    qobject_cast<QMdiSubWindow *>(invoice->parentWidget())->close();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(main.documentWindow("Fatture"));
}

} // namespace
