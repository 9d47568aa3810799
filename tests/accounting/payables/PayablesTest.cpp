/*
 * Tests PayablesController over the SCADENZE table. The fixture seeds four payables, each with an
 * amount of 100 and document 'X', and builds the controller on top of them. listed() reads back
 * the ids in dataset order, so each search asserts both which rows match and how they are sorted.
 * Further tests pay and unpay a row, add and remove one, and open the installment dialog from a
 * journal row, where payment terms split a total into rows.
 */
#include "EntryFixture.h"

#include "accounting/payables/PayablesController.h"
#include "ui/RegisterController.h"

using namespace versatio;
using namespace versatio::test;
using namespace versatio::accounting;

namespace {

class PayablesTest : public EntryTest {
protected:
    void SetUp() override
    {
        EntryTest::SetUp();
        // id, document date, party, due date, paid
        for (const char *row : {"1, '2025-03-01', 'Carta Spa', '2025-04-30', 'NO'",
                                "2, '2025-03-01', 'Città Servizi', '2025-03-31', 'NO'",
                                "3, '2025-03-05', 'Carta Spa', '2025-05-31', 'SI'",
                                "4, '2025-03-09', 'VERDI LUCA', '2025-04-15', 'NO'"})
            exec(QStringLiteral("INSERT INTO SCADENZE (IDSCADENZA, DATADOC, SOGGETTO, DATASCADENZA, PAGATO, "
                                "VALORERATA, NUMERODOC) VALUES (%1, 100, 'X')").arg(QLatin1String(row)));
        // Restarting the sequence at 10 keeps new ids clear of the seeded 1 to 4. The add test
        // relies on this when it counts rows with IDSCADENZA > 10.
        exec("ALTER SEQUENCE SCADENZEID_GEN RESTART WITH 10");
        // The controller is built only after the rows exist. TearDown drops it before the base
        // fixture tears down the database it was built on.
        payables = std::make_unique<PayablesController>(data(), prompter);
    }
    void TearDown() override
    {
        payables.reset();
        EntryTest::TearDown();
    }
    QString listed()
    {
        db::Dataset &d = payables->payables();
        // fetchAll first, so that rowCount counts every matching row and not only those fetched so
        // far.
        d.fetchAll();
        QStringList ids;
        for (int r = 0; r < d.rowCount(); ++r)
            ids << d.value(r, QStringLiteral("IDSCADENZA")).toString();
        return ids.join(QLatin1Char(','));
    }
    std::unique_ptr<PayablesController> payables;
};

} // namespace

TEST_F(PayablesTest, CriteriaStateAndParty)
{
    struct Case {
        PayablesCriteria criteria;
        const char *ids;
    };
    // An empty "from" turns the date filter off, and an empty party turns the party filter off.
    // The "*p != 0" tests detect an empty C string.
    const auto criteria = [](const char *state, bool all, const char *from, const char *to, const char *party) {
        PayablesCriteria c;
        c.state = QString::fromLatin1(state);
        c.all = all;
        c.byDates = *from != 0;
        c.firstDate = QString::fromLatin1(from);
        c.secondDate = QString::fromLatin1(to);
        c.byParty = *party != 0;
        c.party = QString::fromUtf8(party);
        return c;
    };
    for (const Case &c : {
             // Sorted by due date: 2 (03-31), 4 (04-15), 1 (04-30). Row 3 is paid, so "NO" leaves
             // it out.
             Case{criteria("NO", true, "", "", ""), "2,4,1"},  // soonest due first
             Case{criteria("TUTTI", true, "", "", ""), "2,4,1,3"},
             Case{criteria("SI", true, "", "", ""), "3"},
             Case{criteria("NO", false, "01/03/25", "  /  /  ", ""), "2,1"},  // that day, still unpaid only
             Case{criteria("TUTTI", false, "02/03/25", "09/03/25", ""), "4,3"},
             Case{criteria("TUTTI", false, "", "", "carta"), "1,3"},       // any case
             Case{criteria("TUTTI", false, "", "", "CITTA"), "2"},         // any accent
             Case{criteria("TUTTI", false, "", "", "50%"), ""},            // a wildcard typed is a character
             Case{criteria("NO", false, "01/03/25", "31/03/25", "verdi"), "4"},
         }) {
        // The case's ids are streamed on failure so a failing case can be told apart.
        ASSERT_TRUE(payables->search(c.criteria)) << c.ids;
        EXPECT_EQ(listed(), QString::fromLatin1(c.ids)) << c.criteria.party.toStdString() << " "
                                                        << c.criteria.firstDate.toStdString();
    }
    // Nothing ticked: the last search again.
    ASSERT_TRUE(payables->search(criteria("SI", false, "", "", "")));
    // With nothing ticked, the previous criteria (unpaid, 01/03 to 31/03, "verdi") run again, so
    // the "SI" state given here has no effect.
    EXPECT_EQ(listed(), QStringLiteral("4"));
    // A blank date mask as the only date is refused: search returns false and shows a warning.
    EXPECT_FALSE(payables->search(criteria("NO", false, "  /  /  ", "", "")));
    EXPECT_EQ(prompter.last().text, QStringLiteral("Inserire almeno una data!"));
    EXPECT_EQ(prompter.last().caption, QStringLiteral("Attenzione"));
}

TEST_F(PayablesTest, PayUnpayAddAndDelete)
{
    ASSERT_TRUE(payables->search({}));
    db::Dataset &d = payables->payables();
    // pay and setUnpaid act on the dataset's current row, so row 1 is located first.
    ASSERT_TRUE(d.locate(QStringLiteral("IDSCADENZA"), 1));
    ASSERT_TRUE(payables->pay(QDate(2025, 4, 28)));
    EXPECT_EQ(committed("SELECT PAGATO || ' ' || DATAPAGAMENTO FROM SCADENZE WHERE IDSCADENZA = 1").toString(),
              QStringLiteral("SI 2025-04-28"));
    // Unpaying sets PAGATO back to NO and clears the payment date to NULL, which COALESCE shows as
    // "-".
    ASSERT_TRUE(payables->setUnpaid());
    EXPECT_EQ(committed("SELECT PAGATO || ' ' || COALESCE(DATAPAGAMENTO, '-') FROM SCADENZE WHERE IDSCADENZA = 1")
                  .toString(),
              QStringLiteral("NO -"));

    // A new row starts unpaid.
    ASSERT_TRUE(payables->rows().newRow());
    EXPECT_EQ(d.value(QStringLiteral("PAGATO")).toString(), QStringLiteral("NO"));
    d.setValue(QStringLiteral("SOGGETTO"), QStringLiteral("AFFITTO"));
    d.setValue(QStringLiteral("DATASCADENZA"), QDate(2025, 6, 1));
    d.setValue(QStringLiteral("VALORERATA"), money("800"));
    // While the new row is unsaved, the controller refuses to close.
    EXPECT_FALSE(payables->mayClose());
    ASSERT_TRUE(payables->rows().save());
    EXPECT_EQ(count("SCADENZE", "IDSCADENZA > 10 AND PAGATO = 'NO' AND SOGGETTO = 'AFFITTO'"), 1);

    // The confirmation is answered in advance; remove then asks with the text checked below, and
    // the table is back to the four seeded rows.
    prompter.answerYes();
    ASSERT_TRUE(payables->rows().remove());
    EXPECT_EQ(prompter.last().text, QStringLiteral("ELIMINARE LA SCADENZA SELEZIONATA?"));
    EXPECT_EQ(prompter.last().caption, QStringLiteral("Eliminazione scadenza"));
    EXPECT_EQ(count("SCADENZE"), 4);
}

TEST_F(PayablesTest, DialogFromAJournalRowTakesTheLastPartyRow)
{
    int dialogs = 0;
    // The context names the translator's row (mastro 14, Verdi00003, no supplier, translator 3),
    // while its total is the 300 of the 18/01 cash row.
    entry->setPayablesEditor([&dialogs](PayablesDialogController &d) {
        ++dialogs;
        EXPECT_EQ(d.context().total, money("300"));
        EXPECT_EQ(d.context().mastro, QStringLiteral("14"));
        EXPECT_EQ(d.context().codicePD, QStringLiteral("Verdi00003"));
        EXPECT_EQ(d.context().idFornitore, -1);
        EXPECT_EQ(d.context().idTraduttore, 3);
        // Terms that split nothing leave the rows as they are.
        EXPECT_FALSE(d.computeInstallments(QStringLiteral("ZERO"), QString()));
        EXPECT_FALSE(d.computeInstallments(QStringLiteral("NESSUNO0"), QString()));
        // These terms, with document number 77, create the three installments counted below.
        return d.computeInstallments(QStringLiteral("RIBA306090"), QStringLiteral("77"));
    });
    exec("INSERT INTO PAGAMENTI (CODICEPAGAMENTO, PRIMARATA, NUMERORATE, FINEMESE) VALUES ('ZERO', 0, 0, 'N')");
    // A cash entry paying a supplier and a translator: the translator's row is last.
    beginEntry(QStringLiteral("C"), QDate(2025, 7, 10));
    set("NUMEROCAUSALE", QStringLiteral("004"));
    // Arguments are account, sub-account, debit and credit: 100 plus 200 credited against 300
    // debited.
    ASSERT_TRUE(line("12", "CartaSp007", "", "100") && line("14", "Verdi00003", "", "200")
                && line("18", "01", "300", ""));
    // The entry is saved before the dialog opens, which is why the payables are committed straight
    // away.
    ASSERT_TRUE(entry->saveEntry());
    ASSERT_TRUE(rows().moveTo(2));
    // Row 2 is current, yet the dialog works on the translator's row, the last party row of the
    // entry.
    ASSERT_TRUE(entry->editPayablesOfJournalRow());
    EXPECT_EQ(dialogs, 1);
    ASSERT_EQ(prompter.messages().size(), 2u);
    EXPECT_TRUE(prompter.messages()[0].text.startsWith(QStringLiteral("Il pagamento scelto non indica il numero delle rate")));
    EXPECT_EQ(prompter.messages()[1].text, QStringLiteral("Pagamento non trovato!"));
    // The entry was saved: the payables are committed at once.
    EXPECT_EQ(count("SCADENZE", QStringLiteral("IDGIORNALE = %1 AND MASTRO = '14' AND IDFORNITORE = -1 AND "
                                               "IDTRADUTTORE = 3 AND NUMERODOC = '77' AND SOGGETTO = 'VERDI LUCA'")
                                    .arg(rows().value(QStringLiteral("IDGIORNALE")).toInt())),
              3);
    // The three installments together add up to the context's 300.
    EXPECT_EQ(committed("SELECT SUM(VALORERATA) FROM SCADENZE WHERE MASTRO = '14'").toMoney(), money("300"));
}
