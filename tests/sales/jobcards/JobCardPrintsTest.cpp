/*
 * Checks the printouts built from plain data: the job card, the order form clauses for each kind
 * of work, and the revenue, works and customer period summaries. The last test goes through the
 * fixture database, where the controller writes an order form to a file and passes it to a mail
 * callback. agency supplies a company block whose name the tests expect on every page.
 * pagesContaining counts the pages that hold a given text.
 */
#include "JobCardFixture.h"

#include "sales/jobcards/JobCardPrints.h"

#include <QFile>

using namespace versatio;
using namespace versatio::sales;
using namespace versatio::test;

namespace {

CompanyBlock agency()
{
    CompanyBlock c;
    c.ragione = "STUDIO ALFA SRL";
    c.citta = "MILANO";
    return c;
}

int pagesContaining(const reports::Document &doc, const QString &text)
{
    int n = 0;
    for (const auto &p : doc.pages)
        n += p.contains(text) ? 1 : 0;
    return n;
}

} // namespace

TEST(JobCardPrints, JobCardRowsAndTotalOnTheLastPage)
{
    CardPrintData card;
    card.numeroOrdine = "CL00004205_1_0003";
    card.totaleArrotondato = Money::parse("1234,5");
    // Seventy elements, enough for at least two pages. Each one's label "LINGUA1" … "LINGUA70"
    // contains "LINGUA", so rows can be counted across pages.
    for (int i = 1; i <= 70; ++i)
        card.elements.push_back({i, "INGLESE", QString("LINGUA%1").arg(i), {}, {}, {}, {}, Money(10)});
    const reports::Report r = jobCardReport(agency(), card);
    EXPECT_EQ(r.title(), "ORDINE CL00004205_1_0003"); // the name the PDF export proposes
    const reports::Document doc = r.run();
    ASSERT_GE(doc.pages.size(), 2u);
    int rows = 0;
    for (const auto &p : doc.pages)
        rows += static_cast<int>(p.textsContaining("LINGUA").size());
    EXPECT_EQ(rows, 70); // one row per element, none lost at a page break
    // The total block must appear on exactly one page, not repeated on every page.
    EXPECT_EQ(pagesContaining(doc, "Total Amount"), 1);
    // The rounded total 1234,5 prints in Italian format as "1.234,50", and only on the last page.
    EXPECT_TRUE(doc.pages.back().contains("1.234,50"));
    EXPECT_TRUE(doc.pages.back().contains("Firma/Signature"));
    EXPECT_TRUE(doc.pages.front().contains("Order number"));
    EXPECT_EQ(pagesContaining(doc, "STUDIO ALFA SRL"), static_cast<int>(doc.pages.size()));
}

TEST(JobCardPrints, OrderFormClausesByKindOfWork)
{
    OrderFormData form;
    form.numeroOrdine = "CL00004205_1_0003";
    form.professionista = "VERDI LUCA";
    // A single line whose rate of 0,045 must print with all three of its decimals on the first
    // page. 1000 × 0,045 gives the line total of 45.
    form.lines = {{"PAROLA", Money::parse("0,045"), Money(1000), Money(45)}};
    form.totale = Money(45);
    reports::Document doc = orderFormReport(agency(), form).run();
    EXPECT_TRUE(doc.pages.front().contains("0,045"));
    EXPECT_TRUE(doc.pages.back().contains("Condizioni di collaborazione"));
    EXPECT_TRUE(doc.pages.back().contains("art. 2222"));
    EXPECT_TRUE(doc.pages.back().contains("STUDIO ALFA SRL is not the employer"));
    EXPECT_TRUE(doc.pages.front().contains("Source"));

    // The interpreter variant replaces the art. 2222 clause with a twelve-month clause naming the
    // agency.
    form.interpreter = true;
    doc = orderFormReport(agency(), form).run();
    EXPECT_FALSE(doc.pages.back().contains("art. 2222"));
    EXPECT_TRUE(doc.pages.back().contains("twelve months after the last assignment for STUDIO ALFA SRL"));

    // The designer variant adds "_DTP" to the title, drops the Source column and brings the art.
    // 2222 clause back.
    form.designer = true;
    form.interpreter = false;
    const reports::Report designer = orderFormReport(agency(), form);
    EXPECT_EQ(designer.title(), "Ordine - CL00004205_1_0003_DTP");
    doc = designer.run();
    EXPECT_FALSE(doc.pages.front().contains("Source"));
    EXPECT_TRUE(doc.pages.back().contains("art. 2222"));
}

TEST(JobCardPrints, SummariesTotalTheCards)
{
    std::vector<CardPrintData> cards(2);
    cards[0].numeroOrdine = "A";
    cards[0].totaleArrotondato = Money(100);
    cards[0].elements = {{1, "INGLESE", "ITALIANO", "VERDI LUCA", Money(1500), {}, Money(60), Money(100)},
                         {2, "INGLESE", "TEDESCO", "", {}, {}, Money(15), Money(0)}};
    cards[1].numeroOrdine = "B";
    cards[1].totaleArrotondato = Money(50);
    cards[1].omaggio = true;
    // The revenue summary counts both cards, including the free-of-charge one: 100 + 50 = 150,00.
    EXPECT_TRUE(revenueSummaryReport(agency(), cards).run().pages.back().contains("150,00"));
    const reports::Document works = worksSummaryReport(cards).run();
    EXPECT_TRUE(works.pages.front().contains("RIEPILOGO TRADUTTORI"));
    // This is the sum of the two elements' 60 and 15.
    EXPECT_TRUE(works.pages.front().contains("75,00"));   // TOTALE TRADUTTORI of the first card
    EXPECT_TRUE(works.pages.front().contains("INGLESE > TEDESCO"));
    // The free-of-charge card is left out of the jobs total.
    const reports::Document period = customerPeriodReport("ROSSI SPA", QDate(2024, 1, 1), QDate(2024, 6, 30), cards).run();
    EXPECT_TRUE(period.pages.front().contains("Cliente / Client:   ROSSI SPA   Periodo / Period:   01/01/2024  -  30/06/2024"));
    // "100,00" must appear at least twice, on the card's line and in the total, while 150,00 must
    // not, since the free card is left out.
    const auto totals = period.pages.back().textsContaining("100,00");
    EXPECT_GE(totals.size(), 2u);
    EXPECT_FALSE(period.pages.back().contains("150,00"));
    // Two cards fit on a single page.
    EXPECT_TRUE(period.pages.back().contains("Pag.: 1 / 1"));
}

TEST_F(JobCardTest, SendWritesTheOrderFormAndHandsItToTheMail)
{
    ASSERT_TRUE(saveNewCard(42));
    ASSERT_TRUE(controller->addElement());
    controller->setElementAssignment("IDTRADUTTORE", 1);
    QString to, attachment, subject, body;
    // The callback receives the recipient, the attachment path, the subject and the body.
    // Returning true lets the send go ahead.
    ASSERT_TRUE(controller->sendOrderForm(CostKind::Translator, [&](const QString &r, const QString &a, const QString &s,
                                                                   const QString &b) {
        to = r;
        attachment = a;
        subject = s;
        body = b;
        return true;
    }));
    EXPECT_EQ(to, "luca@verdi.it");
    // The attachment is named "Ordine - " followed by the card's order number and ".pdf".
    EXPECT_TRUE(attachment.endsWith("/Ordine - " + cards().value("NUMEROORDINE").toString() + ".pdf"));
    EXPECT_TRUE(QFile::exists(attachment));
    EXPECT_EQ(subject, "Ordine / Order form");
    EXPECT_TRUE(body.startsWith("Trova in allegato l'ordine di lavoro\n\nDistinti Saluti\n"));
    // Removed so the test leaves no file behind.
    QFile::remove(attachment);

    ASSERT_TRUE(controller->sendOrderForm(CostKind::Designer, [&](const QString &r, const QString &a, const QString &,
                                                                 const QString &) {
        to = r;
        attachment = a;
        return true;
    }));
    // The designer form is still written even though no graphic designer is assigned, only with an
    // empty recipient.
    EXPECT_TRUE(to.isEmpty()); // no graphic designer on the element
    EXPECT_TRUE(attachment.endsWith("_DTP.pdf"));
    QFile::remove(attachment);

    // The selected card and the whole search.
    const reports::Document one = controller->printDocument(sales::JobCardsController::PrintChoice::SelectedCard);
    ASSERT_FALSE(one.pages.empty());
    EXPECT_TRUE(one.pages.front().contains(cards().value("NUMEROORDINE").toString()));
}
