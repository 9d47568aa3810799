/*
 * Tests the journal entry controller: numbering, changes to saved entries, archive order, index
 * use, deletion, refusals, purchases with their VAT registration and payables, cancelled and
 * failed saves, and posting units. The helpers purchase, sale and selfInvoiceEntry build complete
 * entries through the fixture's beginEntry and line calls and then saveEntry. Purchases and sales
 * go on to a VAT row and saveRegistration, because a purchase's rows are only written together
 * with its registration. numbers() reads back the committed registration number and
 * type-plus-protocol for a date. Checks read through separate queries, so anything still held in a
 * transaction counts as absent.
 */
#include "EntryFixture.h"

#include "accounting/vat/VatArchive.h"
#include "db/Connection.h"

using namespace versatio;
using namespace versatio::test;
using accounting::EntryMode;
using accounting::EntryView;

namespace {

class EntryControllerTest : public EntryTest {
protected:
    // A purchase of 100 + 22 % from the supplier, completed by its VAT registration.
    bool purchase(QDate date, std::optional<int> protocol = {})
    {
        beginEntry(QStringLiteral("A"), date, protocol, QStringLiteral("FATT N. 12"));
        // Lines take account, sub-account, debit and credit as text; the || stops at the first
        // refused line, and 100 + 22 on the debit side match 122 on the credit side.
        if (!line("30", "01", "100", "") || !line("47", "IVAA", "22", "") || !line("12", "CartaSp007", "", "122"))
            return false;
        if (!entry->saveEntry(true))
            return false;
        // The VAT row is added only once saveEntry has handed the entry over to its registration.
        return vatRow("22", "100") && entry->saveRegistration(true);
    }
    // A sale of 100 + 22 % to the customer with its invoice number as protocol.
    bool sale(QDate date, int invoice)
    {
        // The invoice number goes in as the protocol, which numbers() then shows as, say, V57.
        beginEntry(QStringLiteral("V"), date, invoice);
        if (!line("01", "AlfaSrl050", "122", "") || !line("23", "01", "", "100") || !line("47", "IVAV", "", "22"))
            return false;
        return entry->saveEntry(true) && vatRow("22", "100") && entry->saveRegistration(true);
    }
    bool selfInvoiceEntry(QDate date)
    {
        beginEntry(QStringLiteral("F"), date);
        // A type F entry has no registration here: saveEntry alone writes it.
        return line("14", "Verdi00003", "50", "") && line("18", "01", "", "50") && entry->saveEntry(true);
    }
    QString numbers(QDate date)
    {
        // LIST(DISTINCT ...) joins the pairs found on one date; each step here saves one entry per
        // date, so the result is a single pair such as "5/V57".
        return committed(QStringLiteral("SELECT LIST(DISTINCT NUMEROREGISTRAZIONE || '/' || TIPO || CODICEOPERAZIONE) "
                                        "FROM GIORNALE WHERE DATAREGISTRAZIONE = '%1'")
                             .arg(date.toString(Qt::ISODate)))
            .toString();
    }
};

} // namespace

TEST_F(EntryControllerTest, NumbersPerYearAndProtocolsPerTypeAndYear)
{
    struct Step {
        std::function<bool(QDate)> save;
        QDate date;
        const char *expected;  // registration number / type protocol
    };
    // Numbers restart each year and protocols count per type and year: 2025 gives C1, C2, F1, A1,
    // A2, with V57 as given; 2026 restarts at 1/C1; the late 2025-12-31 entry takes 7 and C3,
    // after 2025's six.
    const std::vector<Step> steps = {
        {[this](QDate d) { return cashEntry(d); }, {2025, 3, 1}, "1/C1"},
        {[this](QDate d) { return cashEntry(d); }, {2025, 3, 2}, "2/C2"},
        {[this](QDate d) { return selfInvoiceEntry(d); }, {2025, 3, 3}, "3/F1"},
        {[this](QDate d) { return purchase(d); }, {2025, 3, 4}, "4/A1"},
        {[this](QDate d) { return sale(d, 57); }, {2025, 3, 5}, "5/V57"},
        {[this](QDate d) { return purchase(d); }, {2025, 3, 6}, "6/A2"},
        {[this](QDate d) { return cashEntry(d); }, {2026, 1, 2}, "1/C1"},
        {[this](QDate d) { return purchase(d); }, {2026, 1, 3}, "2/A1"},
        {[this](QDate d) { return purchase(d, 40); }, {2026, 1, 4}, "3/A40"},  // a typed protocol stays
        {[this](QDate d) { return cashEntry(d); }, {2025, 12, 31}, "7/C3"},
    };
    for (const Step &s : steps) {
        // On a refusal, the message from lastRefusal is printed with the step.
        ASSERT_TRUE(s.save(s.date)) << s.expected << ": " << entry->lastRefusal().toStdString();
        EXPECT_EQ(numbers(s.date), QString::fromLatin1(s.expected)) << s.date.toString().toStdString();
    }
    // Each purchase registration carries its entry's protocol, the sale its invoice number.
    EXPECT_EQ(committed("SELECT LIST(NUMPROTOCOLLO || '/' || NUMERODOC, ',') FROM (SELECT NUMPROTOCOLLO, "
                        "COALESCE(NUMERODOC, 0) AS NUMERODOC FROM REGISTROIVA ORDER BY DATAREG)")
                  .toString(),
              QStringLiteral("1/0,57/57,2/0,1/0,40/0"));
    // No lock row may be left behind after the saves.
    EXPECT_EQ(count("LOCKGIORNALE"), 0);
}

TEST_F(EntryControllerTest, ChangedEntryKeepsItsNumberAndCarriesTheHeaderToEveryRow)
{
    ASSERT_TRUE(cashEntry({2025, 5, 10}));
    ASSERT_TRUE(cashEntry({2025, 5, 11}, "40"));
    // Loads registration number 1 of that date, both of its rows.
    journal().showEntry(1, QDate(2025, 5, 10));
    ASSERT_EQ(rows().rowCount(), 2);
    EXPECT_EQ(rows().value(QStringLiteral("TIPOINSERIMENTO")).toString(), QStringLiteral("M"));

    // The second row's header changes; saving the row carries it to the first.
    rows().moveTo(1);
    ASSERT_TRUE(journal().editRow());
    set("DATAREGISTRAZIONE", QDate(2025, 5, 12));
    set("DATAOPERAZIONE", QDate(2025, 5, 9));
    set("NUMEROCAUSALE", QStringLiteral("009"));
    // Looks up the typed causal; saving the row then copies the header, causal description
    // included, to row 0.
    journal().checkCausal(false);
    set("SCADENZA", QDate(2025, 6, 30));
    set("AVERE", money("100"));
    ASSERT_TRUE(journal().saveRow());
    EXPECT_EQ(rows().value(0, QStringLiteral("DESCRIZIONECAUSALE")).toString(), QStringLiteral("BILANCIO CHIUSURA"));
    // Saving the changed entry must raise no message.
    ASSERT_TRUE(entry->saveEntry(true));
    EXPECT_TRUE(prompter.messages().empty()) << prompter.last().text.toStdString();

    // Both rows of operation 1 carry the new dates, causal and due date and keep number 1, though
    // the registration date moved.
    EXPECT_EQ(committed("SELECT LIST(NUMEROREGISTRAZIONE || ' ' || DATAREGISTRAZIONE || ' ' || DATAOPERAZIONE || ' ' || "
                        "NUMEROCAUSALE || ' ' || SCADENZA || ' ' || CODICEOPERAZIONE, ',') FROM GIORNALE "
                        "WHERE CODICEOPERAZIONE = 1")
                  .toString(),
              QStringLiteral("1 2025-05-12 2025-05-09 009 2025-06-30 1,1 2025-05-12 2025-05-09 009 2025-06-30 1"));
    // The entry stays on screen as written, browsing.
    EXPECT_EQ(rows().rowCount(), 2);
    EXPECT_FALSE(journal().hasUnsavedChanges());
    EXPECT_FALSE(journal().isNewEntry());

    // A row added to a saved entry joins its number.
    journal().newRow();
    set("CONTO", QStringLiteral("18"));
    set("SOTTOCONTO", QStringLiteral("01"));
    set("DARE", money("5"));
    // A 5 debit balanced by the 30/01 line's 5 credit; after the save the entry has four rows,
    // numbered 1 to 4, all under number 1.
    ASSERT_TRUE(journal().saveRow());
    ASSERT_TRUE(line("30", "01", "", "5"));
    ASSERT_TRUE(entry->saveEntry());
    EXPECT_EQ(count("GIORNALE", "NUMEROREGISTRAZIONE = 1 AND DATAREGISTRAZIONE = '2025-05-12'"), 4);
    EXPECT_EQ(committed("SELECT LIST(RIGA, ',') FROM (SELECT RIGA FROM GIORNALE WHERE CODICEOPERAZIONE = 1 "
                        "ORDER BY RIGA)").toString(),
              QStringLiteral("1,2,3,4"));
}

TEST_F(EntryControllerTest, ArchiveListsNewestEntriesFirstWithTheirRowsInOrder)
{
    // Three entries in 2025, numbered 1 to 3, and one in 2024 with a number 1 of its own, two rows
    // each.
    ASSERT_TRUE(cashEntry({2025, 5, 10}));
    ASSERT_TRUE(cashEntry({2025, 5, 11}));
    ASSERT_TRUE(cashEntry({2025, 5, 11}));
    ASSERT_TRUE(cashEntry({2024, 12, 31}));
    const auto listed = [this](const accounting::JournalArchiveCriteria &c) {
        EXPECT_TRUE(journal().search(c));
        db::Dataset &a = journal().archive();
        // Reads every row before counting, so rowCount covers the whole result.
        a.fetchAll();
        QStringList out;
        for (int r = 0; r < a.rowCount(); ++r)
            out << QStringLiteral("%1/%2").arg(a.value(r, QStringLiteral("NUMEROREGISTRAZIONE")).toInt())
                       .arg(a.value(r, QStringLiteral("RIGA")).toInt());
        return out.join(QLatin1Char(' '));
    };
    accounting::JournalArchiveCriteria year;
    year.annoContabile = 2025;
    // Newest number first, each entry's rows in ascending order.
    EXPECT_EQ(listed(year), QStringLiteral("3/1 3/2 2/1 2/2 1/1 1/2"));  // down its own index
    // A lower-case "c" still finds the cash entries.
    year.tipoProtocollo = QStringLiteral("c");
    EXPECT_EQ(listed(year), QStringLiteral("3/1 3/2 2/1 2/2 1/1 1/2"));  // sorted, the same order
    year = {};
    year.annoContabile = 2024;
    EXPECT_EQ(listed(year), QStringLiteral("1/1 1/2"));
}

// The lists and lookups of the window are served by indexes, not by sorting
// or reading whole tables.
TEST_F(EntryControllerTest, SearchesWalkTheirIndexes)
{
    struct Case {
        const char *what;
        accounting::SearchQuery query;
        const char *index;
    };
    accounting::JournalArchiveCriteria year;
    year.annoContabile = 2025;
    accounting::JournalArchiveCriteria number = year;
    number.numeroInterno = 7;
    number.annoInterno = 2025;
    accounting::VatArchiveCriteria month;
    month.dataRegistrazione = QStringLiteral("01/03/25");
    month.dataRegistrazioneFine = QStringLiteral("31/03/25");
    // Each query's plan must name its index and hold no NATURAL, the Firebird plan word for a full
    // table scan.
    const std::vector<Case> cases = {
        {"the whole year", std::get<accounting::SearchQuery>(accounting::journalArchiveQuery(year)),
         "ORDER IX_GIORNALE_ARCHIVIO"},
        {"a registration number", std::get<accounting::SearchQuery>(accounting::journalArchiveQuery(number)),
         "IX_GIORNALE_NUMERO"},
        {"a month of VAT registrations", std::get<accounting::SearchQuery>(accounting::vatArchiveQuery(month)),
         "ORDER IX_REGISTROIVA_DATAREG_DESC"},
        {"the latest purchase",
         {QStringLiteral("SELECT FIRST 1 DATAREGISTRAZIONE FROM GIORNALE WHERE TIPO = 'A' ORDER BY TIPO DESC, "
                         "DATAREGISTRAZIONE DESC"), {}},
         "ORDER IX_GIORNALE_TIPO_DATA_DESC"},
    };
    db::Transaction tr(connection(), QStringLiteral("Plans"), db::Isolation::ReadCommitted);
    for (const Case &c : cases) {
        db::Statement st(tr, c.query.sql);
        // The query's parameters go in, such as the month range given as dd/mm/yy text.
        st.bind(c.query.params);
        st.execute();
        EXPECT_TRUE(st.plan().contains(QString::fromLatin1(c.index))) << c.what << ": " << st.plan().toStdString();
        EXPECT_FALSE(st.plan().contains(QStringLiteral("NATURAL"))) << c.what;
        // The cursor is closed before the next statement runs in the same transaction.
        st.closeCursor();
    }
    // Plans only, nothing written, so the transaction is rolled back.
    tr.rollback();
}

TEST_F(EntryControllerTest, DeletingAnEntryAsksTwice)
{
    ASSERT_TRUE(cashEntry({2025, 5, 10}));
    journal().showEntry(1, QDate(2025, 5, 10));
    prompter.answerYes();
    // Both confirmations are asked; a no to the second leaves the entry in the table and on
    // screen.
    prompter.answerNo();  // the second thought keeps it
    EXPECT_FALSE(entry->deleteEntry());
    EXPECT_EQ(rows().rowCount(), 2);
    EXPECT_EQ(count("GIORNALE"), 2);

    prompter.answerYes();
    prompter.answerYes();
    // Two yeses delete every row and clear the screen.
    EXPECT_TRUE(entry->deleteEntry());
    EXPECT_EQ(prompter.questions().back().text, QStringLiteral("Per favore confermare la cancellazione definitiva dell'operazione!"));
    EXPECT_EQ(count("GIORNALE"), 0);
    EXPECT_EQ(rows().rowCount(), 0);
}

TEST_F(EntryControllerTest, BadInputIsRefusedWithItsMessageAndNothingIsWritten)
{
    struct Case {
        const char *what;
        std::function<bool()> enter;  // false when refused
        const char *message;
    };
    const std::vector<Case> cases = {
        {"off balance by 0.0001",
         [this] {
             beginEntry(QStringLiteral("C"), QDate(2025, 2, 1));
             set("NUMEROCAUSALE", QStringLiteral("004"));
             return line("18", "01", "100", "") && line("30", "01", "", "99,9999") && entry->saveEntry(true);
         },
         "Le somme di DARE e AVERE sono sbilanciate!"},
        {"an account that does not exist",
         [this] {
             beginEntry(QStringLiteral("C"), QDate(2025, 2, 1));
             set("NUMEROCAUSALE", QStringLiteral("004"));
             return line("18", "99", "100", "");
         },
         "Mastro e sottoconto non trovato!"},
        {"a causal that does not exist",
         [this] {
             beginEntry(QStringLiteral("C"), QDate(2025, 2, 1));
             set("NUMEROCAUSALE", QStringLiteral("777"));
             return line("18", "01", "100", "");
         },
         "Causale non trovata!"},
        {"a type other than V, A, C, F",
         [this] {
             beginEntry(QStringLiteral("C"), QDate(2025, 2, 1));
             set("TIPO", QStringLiteral("X"));
             set("NUMEROCAUSALE", QStringLiteral("004"));
             return line("18", "01", "100", "");
         },
         "Manca l'identificativo del tipo di registrazione!"},
        {"no registration date",
         [this] {
             // A null QDate leaves the registration date empty, while the operation date is still
             // set.
             beginEntry(QStringLiteral("C"), QDate());
             set("NUMEROCAUSALE", QStringLiteral("004"));
             set("DATAOPERAZIONE", QDate(2025, 2, 1));
             return line("18", "01", "100", "");
         },
         "Manca la data di registrazione!"},
    };
    for (const Case &c : cases) {
        prompter.clear();
        // Each case returns false when refused; its message must be the controller's last refusal
        // and be shown with the caption Attenzione.
        EXPECT_FALSE(c.enter()) << c.what;
        EXPECT_EQ(entry->lastRefusal(), QString::fromUtf8(c.message)) << c.what;
        EXPECT_EQ(prompter.last().caption, QStringLiteral("Attenzione")) << c.what;
        EXPECT_FALSE(rows().isEmpty()) << c.what << ": the rows stay on screen";
        // The refused rows stay until cancelEntry clears them.
        entry->cancelEntry();
        EXPECT_TRUE(rows().isEmpty()) << c.what;
    }
    // No case wrote anything.
    EXPECT_EQ(count("GIORNALE"), 0);

    // Leaving "Causale" by hand with an unknown code clears it and says so.
    beginEntry(QStringLiteral("C"), QDate(2025, 2, 1));
    set("NUMEROCAUSALE", QStringLiteral("777"));
    // Checked by hand, an unknown causal returns false and clears both the code and its
    // description.
    EXPECT_FALSE(journal().checkCausal(true));
    EXPECT_TRUE(rows().value(QStringLiteral("NUMEROCAUSALE")).isNull());
    EXPECT_TRUE(rows().value(QStringLiteral("DESCRIZIONECAUSALE")).isNull());
}

TEST_F(EntryControllerTest, PurchaseWithItsVatRegistrationAndPayables)
{
    std::vector<EntryView::Page> pages;
    // The second member records each page the controller switches to.
    entry->setView({{}, [&pages](EntryView::Page p) { pages.push_back(p); }});
    int dialogs = 0;
    // Runs once, at the registration's save; computing the installments twice must still leave one
    // set of three.
    entry->setPayablesEditor([&dialogs](accounting::PayablesDialogController &d) {
        ++dialogs;
        EXPECT_EQ(d.context().total, money("1770"));
        EXPECT_EQ(d.context().mastro, QStringLiteral("12"));
        return d.computeInstallments(QStringLiteral("RIBA306090"), d.context().documentNumber)
               && d.computeInstallments(QStringLiteral("RIBA306090"), d.context().documentNumber);  // twice: same rows
    });
    const QDate registered(2025, 3, 10);
    beginEntry(QStringLiteral("A"), registered, {}, QStringLiteral("FATT N. 4711"));
    set("DATAOPERAZIONE", QDate(2025, 3, 8));
    ASSERT_TRUE(line("30", "01", "1500", ""));
    ASSERT_TRUE(line("47", "IVAA", "182", ""));
    ASSERT_TRUE(line("30", "01", "88", ""));  // the non-deductible VAT is a cost
    ASSERT_TRUE(line("12", "CartaSp007", "", "1770"));
    // The lines total 1500 + 182 + 88 = 1770 on each side.
    ASSERT_TRUE(entry->saveEntry(true));
    EXPECT_EQ(count("GIORNALE"), 0) << "waits for its VAT registration";
    ASSERT_EQ(pages.back(), EntryView::Page::Vat);

    // The registration comes filled from the entry.
    EXPECT_EQ(registration().value(QStringLiteral("IDMOVIVA")), rows().value(3, QStringLiteral("IDGIORNALE")));
    EXPECT_EQ(registration().value(QStringLiteral("TIPOREGISTRO")).toString(), QStringLiteral("A"));
    EXPECT_EQ(registration().value(QStringLiteral("DATADOC")).toDate(), QDate(2025, 3, 8));
    EXPECT_EQ(registration().value(QStringLiteral("NOMINATIVO")).toString(), QStringLiteral("CARTA SPA"));
    EXPECT_EQ(registration().value(QStringLiteral("DF")).toString(), QStringLiteral("09876543210"));
    EXPECT_EQ(registration().value(QStringLiteral("NOTE")).toString(), QStringLiteral("FATT N. 4711"));
    EXPECT_TRUE(registration().value(QStringLiteral("NUMPROTOCOLLO")).isNull()) << "given at the save";
    registration().setValue(QStringLiteral("NUMERODOC"), 4711);

    // Row 0 splits its tax into 132 and 88 not deductible, matching the 88 cost line; 500 gives
    // 50, so 1000 + 500 + 132 + 88 + 50 = 1770, the entry's total.
    ASSERT_TRUE(vatRow("P40", "1000"));
    ASSERT_TRUE(vatRow("10", "500"));
    EXPECT_EQ(vatRows().value(0, QStringLiteral("RIGA")).toInt(), 0);
    EXPECT_EQ(vatRows().value(0, QStringLiteral("IMPORTO")).toMoney(), money("132"));
    EXPECT_EQ(vatRows().value(0, QStringLiteral("IMPORTOINDETRAIBILE")).toMoney(), money("88"));
    EXPECT_EQ(registration().value(QStringLiteral("TOTALE")).toMoney(), money("1770"));
    // Only this save writes the entry's rows, the registration, its VAT rows and the payables, and
    // then returns to the journal page.
    ASSERT_TRUE(entry->saveRegistration(true)) << entry->lastRefusal().toStdString();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(pages.back(), EntryView::Page::Journal);

    EXPECT_EQ(count("GIORNALE", "NUMEROREGISTRAZIONE = 1 AND CODICEOPERAZIONE = 1 AND TIPO = 'A'"), 4);
    EXPECT_EQ(committed("SELECT NUMPROTOCOLLO || ' ' || TOTALE || ' ' || NOMINATIVO FROM REGISTROIVA").toString(),
              QStringLiteral("1 1770.0000 CARTA SPA"));
    EXPECT_EQ(committed("SELECT LIST(RIGA || ':' || IMPONIBILE || '/' || IMPORTO || '/' || IMPORTOINDETRAIBILE, ' ') "
                        "FROM (SELECT * FROM ELEMENTIREGISTROIVA ORDER BY RIGA)").toString(),
              QStringLiteral("0:1000.0000/132.0000/88.0000 1:500.0000/50.0000/0.0000"));
    // Three installments of 590 make up the 1770 total.
    EXPECT_EQ(committed("SELECT LIST(NUMRATA || ' ' || DATASCADENZA || ' ' || VALORERATA || ' ' || PAGATO, ', ') FROM "
                        "(SELECT * FROM SCADENZE ORDER BY NUMRATA)").toString(),
              QStringLiteral("1 2025-04-30 590.0000 NO, 2 2025-05-31 590.0000 NO, 3 2025-06-30 590.0000 NO"));
    EXPECT_EQ(count("SCADENZE", QStringLiteral("IDMOVIVA = %1 AND TIPOREGISTRO = 'A' AND IDFORNITORE = 7 AND "
                                               "MASTRO = '12' AND CODICEPD = 'CartaSp007' AND NUMERODOC = '4711' AND "
                                               "SOGGETTO = 'CARTA SPA' AND CODICEPAGAMENTO = 'RIBA306090'")
                                    .arg(registration().value(QStringLiteral("IDMOVIVA")).toInt())),
              3);
    // The journal page shows the entry as numbered.
    EXPECT_EQ(rows().rowCount(), 4);
    // The rows on screen now carry their number, 1.
    EXPECT_EQ(rows().value(QStringLiteral("NUMEROREGISTRAZIONE")).toInt(), 1);
}

TEST_F(EntryControllerTest, CancellingTheRegistrationOfANewPurchaseLeavesNothing)
{
    std::vector<EntryView::Page> pages;
    entry->setView({{}, [&pages](EntryView::Page p) { pages.push_back(p); }});
    beginEntry(QStringLiteral("A"), QDate(2025, 3, 10), {}, QStringLiteral("FATT N. 1"));
    ASSERT_TRUE(line("30", "01", "100", "") && line("47", "IVAA", "22", "") && line("12", "CartaSp007", "", "122"));
    ASSERT_TRUE(entry->saveEntry(true));
    ASSERT_TRUE(vatRow("22", "100"));
    // Cancelling the registration of a new purchase drops its unsaved entry too, so the screen
    // returns to an empty journal page.
    entry->cancelRegistration();
    EXPECT_EQ(pages.back(), EntryView::Page::Journal);
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_FALSE(entry->hasPendingWork());
    for (const char *table : {"GIORNALE", "REGISTROIVA", "ELEMENTIREGISTROIVA", "SCADENZE"})
        EXPECT_EQ(count(QString::fromLatin1(table)), 0) << table;
    // And the numbers were never taken.
    ASSERT_TRUE(cashEntry({2025, 3, 11}));
    // Number 1 and protocol C1 are still free for the next entry.
    EXPECT_EQ(numbers({2025, 3, 11}), QStringLiteral("1/C1"));
}

TEST_F(EntryControllerTest, FailedSaveRollsEverythingBackAndCanBeSavedAgain)
{
    beginEntry(QStringLiteral("A"), QDate(2025, 3, 10), {}, QStringLiteral("FATT N. 1"));
    ASSERT_TRUE(line("30", "01", "100", "") && line("47", "IVAA", "22", "") && line("12", "CartaSp007", "", "122"));
    ASSERT_TRUE(entry->saveEntry(true));
    ASSERT_TRUE(vatRow("22", "100"));
    // Read while the registration is still unsaved, so the other connection can take the same key.
    const std::int64_t id = registration().value(QStringLiteral("IDMOVIVA")).toInt();

    // Another workstation holds, uncommitted, a registration with the same key:
    // the entry's rows are written, then the registration fails.
    auto other = openSecondConnection();
    {
        db::Transaction tr(*other, QStringLiteral("Other"), db::Isolation::ReadCommitted);
        db::Statement(tr, QStringLiteral("INSERT INTO REGISTROIVA (IDMOVIVA, TIPOREGISTRO) VALUES (%1, 'A')").arg(id))
            .execute();
        // The entry's rows are written first, then the registration fails, and the whole save is
        // undone.
        EXPECT_FALSE(entry->saveRegistration(true));
        EXPECT_TRUE(prompter.last().text.startsWith(QStringLiteral("ERRORE NELLA REGISTRAZIONE!\n\n")))
            << prompter.last().text.toStdString();
        EXPECT_EQ(prompter.last().caption, QStringLiteral("ERRORE"));
        EXPECT_EQ(prompter.last().icon, ui::MessageIcon::Error);
        // Released only after the failed save, so that save met the held key.
        tr.rollback();
    }
    EXPECT_EQ(count("GIORNALE"), 0);
    EXPECT_EQ(count("REGISTROIVA"), 0);
    EXPECT_EQ(rows().rowCount(), 3) << "the entry stays on screen";
    // -1 on screen marks the entry as not yet numbered again; its VAT row stays for a retry.
    EXPECT_EQ(rows().value(0, QStringLiteral("NUMEROREGISTRAZIONE")).toInt(), -1);
    EXPECT_EQ(vatRows().rowCount(), 1);

    // Nothing else held: the lock is free, the same save now goes through.
    ASSERT_TRUE(entry->saveRegistration(true)) << entry->lastRefusal().toStdString();
    EXPECT_EQ(count("GIORNALE", "NUMEROREGISTRAZIONE = 1 AND CODICEOPERAZIONE = 1"), 3);
    EXPECT_EQ(count("REGISTROIVA", QStringLiteral("IDMOVIVA = %1 AND NUMPROTOCOLLO = 1").arg(id)), 1);
    EXPECT_EQ(count("ELEMENTIREGISTROIVA"), 1);
}

TEST_F(EntryControllerTest, PostingUnitWritesEverythingOrNothing)
{
    // In posting mode saves go into a unit that beginUnit opens and commitUnit or rollbackUnit
    // ends.
    makeEntry(EntryMode::Posting);
    // The first pass rolls back, the second commits.
    for (const bool commit : {false, true}) {
        entry->beginUnit();
        beginEntry(QStringLiteral("T"), QDate(2025, 6, 1), 31);
        set("NUMEROCAUSALE", QStringLiteral("030"));
        journal().checkCausal(false);
        // After the causal check the row takes TIPOINSERIMENTO 'A' and TIPODOC 'F' in this mode.
        EXPECT_EQ(rows().value(QStringLiteral("TIPOINSERIMENTO")).toString(), QStringLiteral("A"));
        EXPECT_EQ(rows().value(QStringLiteral("TIPODOC")).toString(), QStringLiteral("F"));
        ASSERT_TRUE(line("01", "AlfaSrl050", "122", "") && line("01", "AlfaSrl050", "", "122"));
        ASSERT_TRUE(entry->saveEntry());
        const db::Value id = rows().value(QStringLiteral("IDGIORNALE"));
        for (const char *book : {"V", "A"}) {  // a self-invoice's two halves share their identifier
            vat().newRegistration();
            registration().setValue(QStringLiteral("IDMOVIVA"), id);
            registration().setValue(QStringLiteral("TIPOREGISTRO"), QString::fromLatin1(book));
            registration().setValue(QStringLiteral("CODICESOGGETTO"),
                                    QString::fromLatin1(*book == 'V' ? "AlfaSrl050" : "CartaSp007"));
            registration().setValue(QStringLiteral("NUMPROTOCOLLO"), 31);
            // Fills the subject's data from CODICESOGGETTO before the VAT row is added.
            vat().subjectLookup();
            ASSERT_TRUE(vatRow("22", "100"));
            ASSERT_TRUE(entry->saveRegistration()) << entry->lastRefusal().toStdString();
        }
        EXPECT_EQ(count("GIORNALE"), 0) << "nothing committed before the unit ends";
        if (commit) {
            ASSERT_TRUE(entry->commitUnit()) << entry->lastRefusal().toStdString();
        } else {
            entry->rollbackUnit();
        }
        // Committed: two journal rows, the sales and the purchase registration, one VAT row each.
        EXPECT_EQ(count("GIORNALE"), commit ? 2 : 0);
        EXPECT_EQ(count("REGISTROIVA"), commit ? 2 : 0);
        EXPECT_EQ(count("ELEMENTIREGISTROIVA"), commit ? 2 : 0);
    }
    // Only the committed pass remains, and it got number 1: the rolled-back pass took no number.
    EXPECT_EQ(numbers({2025, 6, 1}), QStringLiteral("1/T31"));
}
