/*
 * Tests VatPrintController's register and settlement prints against a quarter of VAT registrations
 * built in SetUp: sales with a deferred-VAT invoice and its payment, purchases with a
 * non-deductible row, a self-invoice, and an April sale outside the period. Each print runs a
 * fresh controller with a scripted prompter and progress. The receipts dialog is replaced by a
 * callback returning the fixture's receipts or, when none are set, the previous values it
 * receives. Printed amounts are found by their position on the page, and progress phases are
 * checked for step counts and for cancelling at a chosen step.
 */
#include "BooksFixture.h"
#include "ScriptedProgress.h"
#include "ScriptedPrompter.h"

#include "accounting/books/PrintOutput.h"
#include "accounting/books/VatPrintController.h"
#include "db/Transaction.h"

using namespace versatio;
using namespace versatio::accounting;
using namespace versatio::test;

namespace {

class VatPrintTest : public BooksTest {
protected:
    void SetUp() override
    {
        // The base fixture must run first so the entries below have a database to go into.
        BooksTest::SetUp();
        // Sales: an invoice with two equal rows, one on deferred VAT, a payment of deferred VAT.
        vatRegistration(entry(QDate(2025, 1, 10), "V", "100", {{"01", "ROSSI00001", eur("244"), {}}, {"30", "02", {}, eur("244")}}),
                        "V", QDate(2025, 1, 10), 1, QStringLiteral("ROSSI00001"),
                        {{"22", eur("100"), eur("22"), eur("22")}, {"22", eur("100"), eur("22"), eur("22")}});
        // The February invoice carries deferred VAT on issue, and the March registration is its
        // 5.00 payment; the settlement counts only the payment.
        vatRegistration(entry(QDate(2025, 2, 10), "V", "100", {{"01", "BIANCHI001", eur("110"), {}}, {"30", "02", {}, eur("110")}}),
                        "V", QDate(2025, 2, 10), 2, QStringLiteral("BIANCHI001"),
                        {{"10", eur("100"), eur("10"), eur("10"), "S", "E"}}, "NORMALE", "E");
        vatRegistration(entry(QDate(2025, 3, 10), "V", "100", {{"01", "BIANCHI001", eur("5"), {}}, {"30", "02", {}, eur("5")}}),
                        "V", QDate(2025, 3, 10), 3, QStringLiteral("BIANCHI001"),
                        {{"10", eur("50"), eur("10"), eur("5"), "S", "P"}}, "NORMALE", "P");
        // Purchases: one deductible row and one that is not.
        vatRegistration(entry(QDate(2025, 3, 1), "A", "004", {{"30", "01", eur("183"), {}}, {"12", "VERDI00001", {}, eur("183")}}),
                        "A", QDate(2025, 3, 1), 1, QStringLiteral("VERDI00001"),
                        {{"22", eur("100"), eur("22"), eur("22")}, {"ES", eur("50"), eur("22"), eur("11"), "N"}});
        // A self-invoice and a sale of the next quarter.
        vatRegistration(entry(QDate(2025, 3, 5), "F", "030", {{"14", "T1", eur("12,2"), {}}, {"47", "IVAVAF", {}, eur("12,2")}}),
                        "V", QDate(2025, 3, 5), 1, QStringLiteral("VRK0000000"), {{"AF", eur("10"), eur("22"), eur("2,2")}},
                        "AUTOFATTURE");
        // The April sale lies outside 01/01–31/03, so its 220.00 VAT must appear in no total.
        vatRegistration(entry(QDate(2025, 4, 1), "V", "100", {{"01", "ROSSI00001", eur("1"), {}}, {"30", "02", {}, eur("1")}}),
                        "V", QDate(2025, 4, 1), 4, QStringLiteral("ROSSI00001"), {{"22", eur("1000"), eur("22"), eur("220")}});
    }

    bool print(VatPrintChoice choice, DocumentOutput &out, const QString &from = QStringLiteral("01/01/25"),
               const QString &to = QStringLiteral("31/03/25"))
    {
        VatPrintController c(connection(), prompter, progress);
        // Without receipts set, the dialog returns the previous values unchanged, as if confirmed
        // as they were.
        c.setReceiptsDialog([this](const Receipts &previous) { return receipts ? receipts : std::optional(previous); });
        return c.print(choice, from, to, out);
    }

    ScriptedPrompter prompter;
    ScriptedProgress progress;
    std::optional<Receipts> receipts;
};

Money valueRightOf(const reports::Page &page, const QString &caption)
{
    // The loop keeps overwriting, so the last text in page order that starts with the caption
    // wins.
    const reports::TextItem *label = nullptr;
    for (const auto *t : page.texts())
        if (t->text.startsWith(caption))
            label = t;
    EXPECT_TRUE(label) << caption.toStdString();
    if (!label)
        return {};
    const reports::TextItem *best = nullptr;
    // Picks the rightmost money value on the caption's line (y within 0.01) to the right of it;
    // without one, zero money is returned.
    for (const auto *t : page.texts())
        if (qAbs(t->rect.y() - label->rect.y()) < 0.01 && t->rect.x() > label->rect.x() && Money::tryParse(t->text.toStdString()))
            if (!best || t->rect.x() > best->rect.x())
                best = t;
    return best ? Money::parse(best->text.toStdString()) : Money();
}

} // namespace

TEST_F(VatPrintTest, SalesRegisterListsEveryRowWithItsTotals)
{
    DocumentOutput out;
    ASSERT_TRUE(print(VatPrintChoice::Vendite, out));
    const reports::Page &page = out.document().pages.front();
    EXPECT_TRUE(page.contains(QStringLiteral("Registro delle Vendite dal 01/01/2025 AL 31/03/2025")));
    // Two equal rows of one invoice are two lines.
    EXPECT_EQ(page.textsContaining(QStringLiteral("ASSOGGETTAMENTO 22")).size(), 3u); // two lines and the total
    EXPECT_TRUE(page.text(QStringLiteral("Iva a es. differita")));
    EXPECT_EQ(page.textsContaining(QStringLiteral("Pag. da IVA differita")).size(), 2u); // the line and its payment
    EXPECT_TRUE(page.text(QStringLiteral("PAGAMENTI DI IVA DIFFERITA")));
    EXPECT_TRUE(page.text(QStringLiteral("IVA DIFFERITA EMESSA 10%")));
    EXPECT_TRUE(page.text(QStringLiteral("IVA DIFFERITA PAGATA 10%")));
    // The self-invoice, though in the sales register, is printed only in its own register.
    EXPECT_FALSE(page.contains(QStringLiteral("AUTOFATTURE")));
    // 200 + 100 + 50 taxable, 44 + 10 + 5 VAT; printed in the summary and at the foot of the last page.
    EXPECT_EQ(page.textsContaining(QStringLiteral("350,00")).size(), 2u);
    EXPECT_EQ(valueRightOf(page, QStringLiteral(" TOTALI GENERALI")), eur("59"));
}

TEST_F(VatPrintTest, PurchaseAndSelfInvoiceRegistersAndAnEmptyOne)
{
    DocumentOutput purchases;
    ASSERT_TRUE(print(VatPrintChoice::Acquisti, purchases));
    const reports::Page &p = purchases.document().pages.front();
    EXPECT_TRUE(p.contains(QStringLiteral("Registro degli Acquisti dal")));
    EXPECT_TRUE(p.text(QStringLiteral("Num. Prot.")));
    EXPECT_TRUE(p.text(QStringLiteral("NOTA"))); // the registration's notes as remark
    DocumentOutput selfInvoices;
    ASSERT_TRUE(print(VatPrintChoice::AutofattureVendite, selfInvoices));
    EXPECT_TRUE(selfInvoices.document().pages.front().contains(QStringLiteral("Registro delle Vendite Autofatture dal")));

    DocumentOutput none;
    // No purchase self-invoices exist, so the empty-period message is shown.
    EXPECT_FALSE(print(VatPrintChoice::AutofattureAcquisti, none));
    EXPECT_EQ(prompter.last().text, QStringLiteral("Nessun documento IVA nel periodo indicato."));
    EXPECT_FALSE(print(VatPrintChoice::Vendite, none, QStringLiteral("01/04/25"), QStringLiteral("31/03/25")));
    EXPECT_EQ(prompter.last().text, QStringLiteral("La seconda data è più piccola della prima!"));
    // Neither refusal delivers a document.
    EXPECT_FALSE(none.delivered());
}

TEST_F(VatPrintTest, SettlementCountsTheDeductibleRowsOfTheRegisters)
{
    // Receipts of 100.00 taxable at 22 with 22.00 VAT, and a 30.00 credit from the previous
    // period.
    receipts = Receipts{eur("100"), eur("22"), QStringLiteral("22"), VatSide::Credit, eur("30")};
    DocumentOutput out;
    ASSERT_TRUE(print(VatPrintChoice::Dichiarazione, out));
    const reports::Page &page = out.document().pages.front();

    // The registers' VAT rows that count: sales not deferred (44, self-invoice 2.2), deferred paid (5), purchases
    // deductible (22); the non-deductible purchase row (11) and the deferred VAT on issue (10) do not.
    const Money registers = scalar(QStringLiteral(
        "select sum(case when er.TIPOREGISTRO = 'V' then er.IMPORTO else -er.IMPORTO end) from ELEMENTIREGISTROIVA er "
        "join REGISTROIVA r on r.IDMOVIVA = er.IDMOVIVA and r.TIPOREGISTRO = er.TIPOREGISTRO where er.DETRAIBILE = 'S' "
        "and er.DIFFERITA in ('N', 'P') and r.DATAREG between '2025-01-01' and '2025-03-31'")).toMoney();
    // Worked: 44.00 + 2.20 + 5.00 of sales minus 22.00 of purchases = 29.20.
    EXPECT_EQ(registers, eur("29,2"));
    EXPECT_EQ(valueRightOf(page, QStringLiteral("    I. V. A. VENDITE")), eur("68,2")); // 46.2 + receipts 22
    EXPECT_EQ(valueRightOf(page, QStringLiteral("    I. V. A. DIFFERITA EMESSA")), eur("10"));
    EXPECT_EQ(valueRightOf(page, QStringLiteral("    I. V. A. DIFFERITA PAGATA")), eur("5"));
    EXPECT_EQ(valueRightOf(page, QStringLiteral("    I. V. A. ACQUISTI")), eur("22"));
    // 68.20 of sales plus 5.00 paid minus 22.00 of purchases = 51.20 owed.
    EXPECT_EQ(valueRightOf(page, QStringLiteral("I . V. A. A DEBITO")), registers + eur("22"));
    EXPECT_EQ(valueRightOf(page, QStringLiteral("    IVA Periodo Precedente A CREDITO")), eur("30"));
    // 51.20 owed less the 30.00 previous credit leaves 21.20 to pay.
    EXPECT_EQ(valueRightOf(page, QStringLiteral("    IVA per il Periodo A DEBITO")), eur("21,2"));
    // The non-deductible row is listed among the lines.
    EXPECT_TRUE(page.text(QStringLiteral("ASSOGGETTAMENTO ES")));
    EXPECT_TRUE(page.text(QStringLiteral("Corrispettivi al 22")));
}

TEST_F(VatPrintTest, EachPhaseCountsItsRowsAndStopsWhenAskedWithNothingShown)
{
    DocumentOutput out;
    ASSERT_TRUE(print(VatPrintChoice::Vendite, out));
    // Phases are recorded in order: reading first, then layout.
    const auto read = progress.phases().at(0);
    const auto laid = progress.phases().at(1);
    EXPECT_EQ(read.text, QStringLiteral("Lettura del registro IVA..."));
    EXPECT_EQ(read.lastStep, 5); // four rows of the quarter, and the payment of deferred VAT again
    EXPECT_EQ(laid.text, QStringLiteral("Stampa del registro IVA..."));
    // The layout counts one step per row read, so it must finish exactly at the reading total.
    EXPECT_EQ(laid.total, read.lastStep);
    EXPECT_EQ(laid.lastStep, laid.total);
    EXPECT_TRUE(read.cancellable && laid.cancellable);

    ASSERT_TRUE(print(VatPrintChoice::Dichiarazione, out));
    // The settlement's last phase counts one step per settlement query.
    EXPECT_EQ(progress.phases().back().total, kSettlementQueries);
    EXPECT_EQ(progress.phases().back().lastStep, kSettlementQueries);

    const struct {
        VatPrintChoice choice;
        const char *phase;
        int afterSteps;
    } cases[] = {{VatPrintChoice::Vendite, "Lettura del registro IVA", 2},
                 {VatPrintChoice::Vendite, "Stampa del registro IVA", 3},
                 {VatPrintChoice::Dichiarazione, "Liquidazione IVA", 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.phase);
        // A fresh progress per case, so earlier phases and cancel points don't carry over.
        progress = ScriptedProgress();
        progress.cancelIn(QString::fromLatin1(c.phase), c.afterSteps);
        const std::size_t messages = prompter.log().size();
        DocumentOutput stopped;
        EXPECT_FALSE(print(c.choice, stopped));
        EXPECT_FALSE(stopped.delivered());
        // A cancelled print must show no message of its own.
        EXPECT_EQ(prompter.log().size(), messages);
        EXPECT_TRUE(progress.finished());
    }
}

TEST(ReceiptsDialogRules, FieldsAndOk)
{
    std::optional<ReceiptsProblem> problem;
    // Leaving the rate field works out the VAT: 1000.00 at 22 is 220.00.
    EXPECT_EQ(receiptsVatOnLeave({"1.000,00", "", "22", "", VatSide::None}, problem), Money(220));
    // Without a rate no VAT is worked out and no problem is reported.
    EXPECT_FALSE(receiptsVatOnLeave({"1.000,00", "", "", "", VatSide::None}, problem));
    EXPECT_FALSE(problem);
    EXPECT_FALSE(receiptsVatOnLeave({"mille", "", "22", "", VatSide::None}, problem));
    EXPECT_EQ(problem->message, QStringLiteral("Imponibile errato!"));
    // A rate with a percent sign is refused.
    EXPECT_FALSE(receiptsVatOnLeave({"1000", "", "22%", "", VatSide::None}, problem));
    EXPECT_EQ(problem->message, QStringLiteral("Aliquota IVA errata!"));

    struct Case {
        ReceiptsFields fields;
        const char *problem;
    };
    const Case refused[] = {
        {{"", "", "", "100", VatSide::None}, "Errore nell'inserimento dell'IVA del periodo precedente!"},
        {{"100", "22x", "22", "", VatSide::None}, "Importo IVA errato!"},
        {{"", "", "", "cento", VatSide::Debit}, "Valore IVA periodo precedente errato!"},
    };
    for (const Case &c : refused) {
        EXPECT_FALSE(receiptsOnOk(c.fields, problem));
        EXPECT_EQ(problem->message, QString::fromUtf8(c.problem));
    }
    // Fields are taxable, VAT, rate, previous amount and the previous side.
    const auto ok = receiptsOnOk({"100", "22", "22", "50", VatSide::Debit}, problem);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->iva, Money(22));
    EXPECT_EQ(ok->previousSide, VatSide::Debit);
    EXPECT_EQ(ok->previous, Money(50));
    // Receipts without their VAT count as none.
    const auto partial = receiptsOnOk({"100", "", "22", "", VatSide::None}, problem);
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->imponibile, Money());
    // The rate is reset to "0" together with the taxable amount.
    EXPECT_EQ(partial->aliquota, QStringLiteral("0"));
}
