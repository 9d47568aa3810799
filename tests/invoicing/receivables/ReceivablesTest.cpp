/*
 * Checks the receivables list: the SQL text and bound parameters built from a filter, then a
 * controller over a small fixture of two invoices and four installments, in filtering, paying,
 * cancelling and printing, and finally the window wrapped around that controller. The query test
 * needs no database. Each fixture test first shows a filter, because pay, cancelPayment and
 * printReport all act on the list that show opened and on its current row. Results are checked
 * against the list or, through the fixture's scalar, against the tables themselves.
 */
#include "../documents/DocumentFixture.h"

#include "invoicing/receivables/ReceivablesController.h"
#include "invoicing/receivables/TScadenzeForm.h"
#include "ui/DatasetModel.h"
#include "ui/LookupComboBox.h"
#include "ui/SearchPicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

using namespace versatio;
using namespace versatio::invoicing;

namespace {

TEST(ReceivablesQuery, EveryCriterionIsAParameterAndAPresetStandsAlone)
{
    using State = ReceivablesFilter::State;
    using Preset = ReceivablesFilter::Preset;
    // One row per filter: the SQL fragments that must appear and the parameter names that must be
    // bound, so each criterion is checked both as text and as a parameter.
    struct Case {
        const char *name;
        ReceivablesFilter filter;
        QStringList conditions;
        QStringList params;
    };
    ReceivablesFilter all;
    all.state = State::All;
    ReceivablesFilter paidOfOne;
    paidOfOne.state = State::Paid;
    paidOfOne.idCliente = 42;
    paidOfOne.codicePagamento = QStringLiteral("RIBA3' OR 'A'='A");
    // The preset copies every criterion of paidOfOne, and the "preset" case expects none of them,
    // so a preset replaces state, customer and terms rather than adding to them.
    ReceivablesFilter preset = paidOfOne;
    preset.preset = Preset::UnpaidOthers;
    // A default filter lists unpaid installments, so even the empty case binds PAGATA; State::All
    // is the only case with no condition and no parameter.
    const Case cases[] = {
        {"unpaid", {}, {"RS.PAGATA = :PAGATA"}, {"PAGATA"}},
        {"all", all, {}, {}},
        {"paid, customer, terms", paidOfOne,
         {"RS.PAGATA = :PAGATA", "F.IDCLIENTE = :IDCLIENTE", "RS.CODICEPAGAMENTO = :CODICEPAGAMENTO"},
         {"PAGATA", "IDCLIENTE", "CODICEPAGAMENTO"}},
        {"preset", preset, {"RS.PAGATA = 'N'", "RIBA <> 'S'"}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ReceivablesQuery q = buildReceivablesQuery(c.filter);
        for (const QString &condition : c.conditions)
            EXPECT_TRUE(q.sql.contains(condition)) << q.sql.toStdString();
        EXPECT_FALSE(q.sql.contains(QLatin1String("RIBA3")));
        // Parameter names are sorted on both sides because the order of the keys of q.params is
        // not part of the contract.
        QStringList params = q.params.keys();
        params.sort();
        QStringList expected = c.params;
        expected.sort();
        EXPECT_EQ(params, expected);
        EXPECT_TRUE(q.sql.endsWith(QLatin1String(" ORDER BY RS.DATARATA, RS.NUMRATA")));
        // WHERE is checked both ways: it must be present exactly when at least one condition is
        // expected, so the "all" case must produce a bare query.
        EXPECT_EQ(q.sql.contains(QLatin1String("WHERE")), !c.conditions.isEmpty());
    }
}

// Three documents: ROSSI's in three bank receipts, BIANCHI's by transfer,
// and a credit note without installments.
class ReceivablesTest : public test::DocumentTest {
protected:
    // Document 1 (customer 42, number 10) has three RIBA3 installments summing to 100.00, and
    // document 2 (customer 43, number 11) has one BB30 installment. That installment falls due
    // before the first of document 1.
    void SetUp() override
    {
        DocumentTest::SetUp();
        document(1, 42, 10, "2026-01-15");
        installment(11, 1, 1, "2026-02-28", "RIBA3", "33.33");
        installment(12, 1, 2, "2026-03-31", "RIBA3", "33.33");
        installment(13, 1, 3, "2026-04-30", "RIBA3", "33.34");
        document(2, 43, 11, "2026-01-20");
        installment(21, 2, 1, "2026-02-20", "BB30", "50");
        // The controller is built last, after the rows exist, on the same data module and prompter
        // as the fixture.
        receivables = std::make_unique<ReceivablesController>(data(), prompter);
    }
    void TearDown() override
    {
        // The controller is released before the base teardown, while the data module and prompter
        // it was built on still exist.
        receivables.reset();
        DocumentTest::TearDown();
    }
    void document(int id, int customer, int number, const char *date)
    {
        exec(QStringLiteral("INSERT INTO FATTURE (IDFATTURA, TIPO, ESTERA, NUMERO, DATAFAT, IDCLIENTE, PAGATO) VALUES "
                            "(%1, 'I', 'NO', %2, '%3', %4, '')")
                 .arg(id)
                 .arg(number)
                 .arg(QString::fromLatin1(date))
                 .arg(customer));
    }
    void installment(int id, int document, int number, const char *due, const char *terms, const char *amount)
    {
        // The two-argument arg fills %2 and %3 in a single pass, so text already substituted is
        // not scanned again for markers; the amount goes in unquoted as a numeric literal.
        exec(QStringLiteral("INSERT INTO RATESCADENZA (IDRATA, CODICEPAGAMENTO, DATARATA, NUMRATA, IDFATTURA, PAGATA, "
                            "VALORERATA) VALUES (%1, '%2', '%3', %4, %5, 'N', %6)")
                 .arg(id)
                 .arg(QString::fromLatin1(terms), QString::fromLatin1(due))
                 .arg(number)
                 .arg(document)
                 .arg(QString::fromLatin1(amount)));
    }
    // Returns the IDRATA values of the current list, comma-joined in list order, for example
    // "21,11,12,13"; an empty list gives "".
    QString listed()
    {
        db::Dataset &l = receivables->list();
        // Every row is fetched first so that rowCount covers the whole result and not just the
        // rows read so far.
        l.fetchAll();
        QStringList ids;
        for (int r = 0; r < l.rowCount(); ++r)
            ids << l.value(r, "IDRATA").toString();
        return ids.join(QLatin1Char(','));
    }
    QString paidFlag(int document)
    {
        return scalar(QStringLiteral("SELECT PAGATO FROM FATTURE WHERE IDFATTURA = %1").arg(document)).toString();
    }

    std::unique_ptr<ReceivablesController> receivables;
};

TEST_F(ReceivablesTest, FiltersAndPresets)
{
    using Preset = ReceivablesFilter::Preset;
    ReceivablesFilter f;
    ASSERT_TRUE(receivables->show(f));
    EXPECT_EQ(listed(), "21,11,12,13");   // by due date
    EXPECT_EQ(receivables->list().value(0, "RAGNOM").toString(), "BIANCHI SRL ");
    EXPECT_EQ(receivables->list().value(1, "NUMERO").toInt(), 10);

    f.idCliente = 42;
    ASSERT_TRUE(receivables->show(f));
    EXPECT_EQ(listed(), "11,12,13");
    f.codicePagamento = QStringLiteral("RIBA3' OR 'A'='A");   // a typed quote stays a value
    ASSERT_TRUE(receivables->show(f));
    // No terms equal the quoted text, so the customer-plus-terms filter matches nothing instead of
    // widening.
    EXPECT_EQ(listed(), "");
    // With the customer cleared, only the terms narrow the list, to document 2's single
    // installment.
    f.idCliente.reset();
    f.codicePagamento = QStringLiteral("BB30");
    ASSERT_TRUE(receivables->show(f));
    EXPECT_EQ(listed(), "21");

    // The presets split unpaid installments by the RIBA flag of their terms: bank receipts give
    // document 1's three rows, and the others give installment 21.
    ReceivablesFilter preset;
    preset.preset = Preset::UnpaidBankReceipts;
    ASSERT_TRUE(receivables->show(preset));
    EXPECT_EQ(listed(), "11,12,13");
    preset.preset = Preset::UnpaidOthers;
    ASSERT_TRUE(receivables->show(preset));
    EXPECT_EQ(listed(), "21");
}

TEST_F(ReceivablesTest, PayingAndCancellingAndTheDocumentFlagFollowing)
{
    ReceivablesFilter all;
    all.state = ReceivablesFilter::State::All;
    ASSERT_TRUE(receivables->show(all));
    db::Dataset &l = receivables->list();

    // locate makes row 11 current, and pay and cancelPayment act on that row with the date given.
    ASSERT_TRUE(l.locate("IDRATA", 11));
    EXPECT_TRUE(receivables->pay(QDate(2026, 3, 2)));
    EXPECT_EQ(l.value("IDRATA").toInt(), 11);   // back on the same row, read again
    EXPECT_EQ(l.value("PAGATA").toString(), "S");
    EXPECT_EQ(l.value("DATAPAGAMENTO").toDate(), QDate(2026, 3, 2));
    // Paying one of three installments is enough to set the document's PAGATO to "SI"; document 2,
    // untouched, keeps "".
    EXPECT_EQ(paidFlag(1), "SI");
    EXPECT_EQ(paidFlag(2), "");

    ASSERT_TRUE(l.locate("IDRATA", 12));
    EXPECT_TRUE(receivables->pay(QDate(2026, 4, 1)));
    // Cancelling one payment while another installment stays paid: the
    // document is still (partly) paid.
    EXPECT_TRUE(receivables->cancelPayment());
    // After cancelling, the list is reread and stays on installment 12, now unpaid with a null
    // payment date.
    EXPECT_EQ(l.value("IDRATA").toInt(), 12);
    EXPECT_EQ(l.value("PAGATA").toString(), "N");
    EXPECT_TRUE(l.value("DATAPAGAMENTO").isNull());
    EXPECT_EQ(paidFlag(1), "SI");
    ASSERT_TRUE(l.locate("IDRATA", 11));
    EXPECT_TRUE(receivables->cancelPayment());
    // PAGATO goes back to "" only once no installment of the document is paid.
    EXPECT_EQ(paidFlag(1), "");

    // Committed for everybody.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RATESCADENZA WHERE PAGATA = 'S'").toInt(), 0);
    ReceivablesFilter paid;
    paid.state = ReceivablesFilter::State::Paid;
    // The list still holds the "all" filter here, so installment 21 can be located before the paid
    // filter is shown.
    ASSERT_TRUE(l.locate("IDRATA", 21));
    EXPECT_TRUE(receivables->pay(QDate(2026, 2, 20)));
    ASSERT_TRUE(receivables->show(paid));
    EXPECT_EQ(listed(), "21");
}

TEST_F(ReceivablesTest, PrintedListOfTheListedRows)
{
    // The default filter lists the four unpaid installments, and the report is built from that
    // list.
    ASSERT_TRUE(receivables->show({}));
    const reports::Document doc = receivables->printReport().run();
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_TRUE(doc.setup.landscape);
    EXPECT_EQ(doc.setup.marginBottom, 15.0);
    const reports::Page &p = doc.pages.front();
    // Both captions and raw field names appear on the page. Amounts are printed with a decimal
    // comma ("33,34" is installment 13) and dates as day/month/year.
    for (const char *text : {"Scadenze Clienti", "N. Rata", "Data Rata", "Cod. Pag.", "Pag.", "Totale Rata \u20AC",
                             "Data Fattura", "Cliente", "IDRATA", "IDGIORNALE", "TIPO", "DATAPAGAMENTO", "CODICEPD",
                             "NUMERO", "ROSSI SPA MARIO", "33,34", "30/04/2026", "RIBA3"})
        EXPECT_TRUE(p.contains(QString::fromUtf8(text))) << text;
}

TEST_F(ReceivablesTest, WindowFiltersAndColours)
{
    // Both controllers built by the fixtures are released before the form builds its own on the
    // same data module.
    receivables.reset();
    controller.reset();
    TScadenzeForm form(data(), prompter);
    form.show();
    EXPECT_EQ(form.title(), " Gestione Scadenze Clienti");
    EXPECT_EQ(form.stateList()->currentText(), "NON Pagata");
    EXPECT_EQ(form.paymentDate()->date(), QDate::currentDate());
    EXPECT_FALSE(form.customerList()->isEnabled());
    // The window opens with no list until the Visualizza button runs a query.
    EXPECT_EQ(form.controller().list().isOpen(), false);   // empty until "Visualizza"

    // A criterion ticked clears the presets.
    form.button("PresetRiba")->click();
    // Ticking "by customer" unticks the preset and enables the customer list; customer 42 then
    // yields document 1's three installments.
    EXPECT_TRUE(form.button("PresetRiba")->isChecked());
    form.byCustomer()->click();
    EXPECT_FALSE(form.button("PresetRiba")->isChecked());
    EXPECT_TRUE(form.customerList()->isEnabled());
    form.customerList()->setCurrentKey(42);
    form.stateList()->setCurrentIndex(2);
    form.button("Visualizza")->click();
    db::Dataset &l = form.controller().list();
    ASSERT_EQ(l.rowCount(), 3);

    form.paymentDate()->setDate(QDate(2026, 3, 5));
    // PagaRata pays the current grid row, here row 0 (installment 11), using the date from the
    // payment-date editor.
    form.grid()->setCurrentIndex(form.grid()->model()->index(0, 0));
    form.button("PagaRata")->click();
    EXPECT_EQ(scalar("SELECT DATAPAGAMENTO FROM RATESCADENZA WHERE IDRATA = 11").toDate(), QDate(2026, 3, 5));
    auto *model = qobject_cast<ui::DatasetModel *>(form.grid()->model());
    const int paid = model->columnOf("PAGATA");
    form.grid()->setCurrentIndex(model->index(1, 0));   // the paid row is not the current one
    ASSERT_EQ(l.currentRow(), 1);
    // A paid state cell is light green. An unpaid one is red with white text, the current row's
    // other cells are pale blue, and other rows stay white.
    EXPECT_EQ(model->index(0, paid).data(Qt::BackgroundRole).value<QColor>(), QColor(215, 255, 174));
    EXPECT_EQ(model->index(1, paid).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(model->index(1, paid).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
    EXPECT_EQ(model->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(223, 223, 255));
    EXPECT_EQ(model->index(2, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
    // When VERSATIO_SCREENSHOTS names a folder, the window's image is saved there; otherwise
    // nothing is written.
    const QByteArray folder = qgetenv("VERSATIO_SCREENSHOTS");
    if (!folder.isEmpty())
        form.grab().save(QString::fromUtf8(folder) + QStringLiteral("/scadenze.png"));
}

} // namespace
