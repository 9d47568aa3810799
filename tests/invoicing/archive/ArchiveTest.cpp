/*
 * Tests the document archive in two layers. buildArchiveSearch is checked on its own: it turns
 * ArchiveCriteria into either an ArchiveQuery, whose SQL filters on TIPO in every case checked and
 * binds each typed value as a parameter, or an ArchiveRefusal carrying a message and the field to
 * correct. ArchivioDocController then runs those searches over the documents seeded by
 * ArchiveFixture.h and acts on the list's current row. It reaches the window through ArchiveView
 * callbacks, and reaches printing, mail, document windows, folder choice and the self-invoice type
 * question through ArchiveServices callbacks, which these tests fill with lambdas that record what
 * they receive. Questions go through the prompter, whose answers are queued before the call that
 * asks, and results are read back from committed rows and from the files written.
 */
#include "ArchiveFixture.h"

#include "invoicing/archive/ArchivioDocController.h"
#include "invoicing/archive/DocumentListSheet.h"
#include "invoicing/print/DocumentPrinting.h"
#include "support/DatabaseTest.h"
#include "ui/Progress.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace versatio;
using namespace versatio::invoicing;

namespace {

// Criteria with only the date filter ticked; "  /  /  " is an empty date field.
ArchiveCriteria dates(const char *tipo, const char *first, const char *second)
{
    ArchiveCriteria c;
    c.tipo = QString::fromLatin1(tipo);
    c.all = false;
    c.byDates = true;
    c.dataIniziale = QString::fromLatin1(first);
    c.dataFinale = QString::fromLatin1(second);
    return c;
}

// Criteria with only the customer filter ticked; std::nullopt means no customer was chosen from
// the list.
ArchiveCriteria customer(const char *tipo, std::optional<std::int64_t> id)
{
    ArchiveCriteria c;
    c.tipo = QString::fromLatin1(tipo);
    c.all = false;
    c.byCustomer = true;
    c.idCliente = id;
    return c;
}

// Each case lists the WHERE conditions that must appear and the names of the bound parameters.
// Whatever is ticked, the kind is bound as TIPO and no typed value appears in the SQL text.
TEST(ArchiveSearch, KindsDatesAndCustomerAreBoundNeverWritten)
{
    struct Case {
        const char *name;
        ArchiveCriteria criteria;
        QStringList conditions;
        QStringList params;
    };
    ArchiveCriteria both = dates("N", "01/01/26", "31/01/26");
    both.byCustomer = true;
    both.idCliente = 42;
    // With all set, the other ticks are ignored and only the kind remains as a filter.
    ArchiveCriteria allWins = both;
    allWins.all = true;
    // A default ArchiveCriteria lists every invoice, as the controller test's "3,2,1,4" shows.
    // Clearing all with nothing else ticked still leaves the kind as the only filter.
    ArchiveCriteria nothingTicked;
    nothingTicked.all = false;
    const Case cases[] = {
        {"every invoice", {}, {}, {"TIPO"}},
        {"all overrides ticked criteria", allWins, {}, {"TIPO"}},
        {"nothing ticked lists the kind", nothingTicked, {}, {"TIPO"}},
        {"one day", dates("I", "10/01/26", "  /  /  "), {"DATAFAT = :DAL"}, {"TIPO", "DAL"}},
        {"a range", dates("U", "01/01/26", "31/01/26"), {"DATAFAT >= :DAL AND DATAFAT <= :AL"}, {"TIPO", "DAL", "AL"}},
        {"range and customer", both, {"DATAFAT >= :DAL AND DATAFAT <= :AL", "IDCLIENTE = :IDCLIENTE"},
         {"TIPO", "DAL", "AL", "IDCLIENTE"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto outcome = buildArchiveSearch(c.criteria);
        ASSERT_TRUE(std::holds_alternative<ArchiveQuery>(outcome));
        const ArchiveQuery &q = std::get<ArchiveQuery>(outcome);
        EXPECT_TRUE(q.sql.startsWith(QLatin1String("SELECT * FROM FATTURE WHERE TIPO = :TIPO")));
        EXPECT_TRUE(q.sql.endsWith(QLatin1String(" ORDER BY DATAFAT DESC, NUMERO DESC")));
        for (const QString &condition : c.conditions)
            EXPECT_TRUE(q.sql.contains(condition)) << q.sql.toStdString();
        // No typed value in the text, and no year function that no index serves.
        for (const char *absent : {"'", "2026", "42", "EXTRACT"})
            EXPECT_FALSE(q.sql.contains(QLatin1String(absent))) << absent << " in " << q.sql.toStdString();
        // Both sides are sorted, so only the set of parameter names is compared and not their
        // order.
        QStringList params = q.params.keys();
        params.sort();
        QStringList expected = c.params;
        expected.sort();
        EXPECT_EQ(params, expected);
        EXPECT_EQ(q.params.value("TIPO").toString(), c.criteria.tipo);
    }
    // The two-digit years here are read as 2025 and 2026, and a one-digit month is accepted:
    // 30/12/25 gives 2025-12-30 and 10/1/26 gives 2026-01-10.
    const auto range = std::get<ArchiveQuery>(buildArchiveSearch(dates("I", "30/12/25", "10/1/26")));
    EXPECT_EQ(range.params.value("DAL").toDate(), QDate(2025, 12, 30));
    EXPECT_EQ(range.params.value("AL").toDate(), QDate(2026, 1, 10));
}

TEST(ArchiveSearch, IncompleteCriteriaAreRefusedWithTheFieldToFix)
{
    struct Case {
        ArchiveCriteria criteria;
        const char *message;
        const char *field;
    };
    // The initial date is required: an empty one is refused with the same message even when the
    // final date is filled. The quoted value drops trailing spaces, so "3 /  /  " is echoed as "3
    // /  /".
    const Case cases[] = {
        {dates("I", "  /  /  ", "31/01/26"), "Inserire almeno una data!", "DataIniziale"},
        {dates("I", "  /  /  ", "  /  /  "), "Inserire almeno una data!", "DataIniziale"},
        {dates("I", "31/02/26", "  /  /  "), "La data iniziale non è valida: \"31/02/26\" (scrivere gg/mm/aa)",
         "DataIniziale"},
        {dates("I", "01/01/26", "3 /  /  "), "La data finale non è valida: \"3 /  /\" (scrivere gg/mm/aa)", "DataFinale"},
        {customer("I", std::nullopt), "Scegliere il cliente dall'elenco!", "Cliente"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        const auto outcome = buildArchiveSearch(c.criteria);
        ASSERT_TRUE(std::holds_alternative<ArchiveRefusal>(outcome));
        EXPECT_EQ(std::get<ArchiveRefusal>(outcome).message, QString::fromUtf8(c.message));
        EXPECT_EQ(std::get<ArchiveRefusal>(outcome).field, QString::fromLatin1(c.field));
    }
    // The kind combo's three labels, in this order, each map to the letter stored in TIPO.
    EXPECT_EQ(archiveKindItems(), (QStringList{"FATTURA", "AUTOFATTURA", "NOTA DI ACCREDITO"}));
    for (const auto &[item, tipo] : {std::pair{"FATTURA", "I"}, {"AUTOFATTURA", "U"}, {"NOTA DI ACCREDITO", "N"}})
        EXPECT_EQ(archiveKindTipo(QString::fromLatin1(item)), QString::fromLatin1(tipo));
}

// The archive over the documents of ArchiveFixture.h, with the operations
// it hands on recorded.
class ArchiveControllerTest : public test::ArchiveTest {
protected:
    void SetUp() override
    {
        ArchiveTest::SetUp();
        // focusField keeps the last field named and busy keeps each on/off switch in order. Each
        // service appends one token: the mode and id for print, "mail" and the id for mail, and
        // the kind and id for opening a document.
        ArchiveView view;
        view.focusField = [this](const QString &f) { focused = f; };
        view.busy = [this](bool on) { busy.push_back(on); };
        ArchiveServices services;
        services.print = [this](const QString &mode, int id) { handed << mode + QString::number(id); };
        services.mail = [this](int id) { handed << QStringLiteral("mail") + QString::number(id); };
        services.openDocument = [this](int id, const QString &tipo) { handed << tipo + QString::number(id); };
        // Every test starts on the unfiltered search, which lists the invoices 3,2,1,4.
        archive = std::make_unique<ArchivioDocController>(data(), prompter, view, services);
        ASSERT_TRUE(archive->search({}));
    }
    void TearDown() override
    {
        // The controller goes first, while the database it was built on is still there.
        archive.reset();
        ArchiveTest::TearDown();
    }
    QString listed() { return ArchiveTest::listed(archive->list()); }
    bool exists(int id)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM FATTURE WHERE IDFATTURA = %1").arg(id)).toInt() == 1;
    }

    std::unique_ptr<ArchivioDocController> archive;
    QString focused;
    QStringList handed;
    std::vector<bool> busy;
};

// Newest first means DATAFAT descending, then NUMERO descending on ties. Invoices 2 and 1 share
// 10/01/2026, so every invoice lists as 3, then 2, then 1, and finally 4 from 2025.
TEST_F(ArchiveControllerTest, SearchesByKindDateAndCustomerNewestFirst)
{
    ArchiveCriteria rangeOfBianchi = dates("I", "30/12/25", "10/01/26");
    rangeOfBianchi.byCustomer = true;
    rangeOfBianchi.idCliente = 43;
    ArchiveCriteria notes;
    notes.tipo = QStringLiteral("N");
    ArchiveCriteria nothingTicked = notes;
    nothingTicked.all = false;
    struct Case {
        const char *name;
        ArchiveCriteria criteria;
        const char *ids;
    };
    // For BIANCHI in the range from 30/12/25 to 10/01/26, only 2 (10/01/2026) and 4 (30/12/2025)
    // qualify, which shows that both ends are included.
    const Case cases[] = {
        {"every invoice", {}, "3,2,1,4"},
        {"credit notes", notes, "6"},
        {"self-invoices of one day", dates("U", "10/01/26", "  /  /  "), "5"},
        {"invoices of one day", dates("I", "10/01/26", "  /  /  "), "2,1"},
        {"january, both ends included", dates("I", "10/01/26", "03/02/26"), "3,2,1"},
        {"a customer", customer("I", 42), "3,1"},
        {"a range and a customer", rangeOfBianchi, "2,4"},
        {"nothing ticked", nothingTicked, "6"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(archive->search(c.criteria));
        EXPECT_EQ(listed(), QString::fromLatin1(c.ids));
    }
    // A valid search asks nothing.
    EXPECT_TRUE(prompter.empty());

    // A refused search says why, points at the field and leaves the list.
    ASSERT_TRUE(archive->search({}));
    EXPECT_FALSE(archive->search(dates("I", "  /  /  ", "31/01/26")));
    EXPECT_EQ(prompter.last().text, "Inserire almeno una data!");
    EXPECT_EQ(prompter.last().caption, "Attenzione");
    EXPECT_EQ(prompter.last().icon, ui::MessageIcon::Warning);
    EXPECT_EQ(focused, "DataIniziale");
    EXPECT_EQ(listed(), "3,2,1,4");
}

TEST_F(ArchiveControllerTest, DeletingAnInvoiceMakesItsJobCardsInvoiceableAgain)
{
    const QString before = "101:SI:1 102:SI:1 103:SI:2 104:NO:-";
    ASSERT_EQ(jobCardState(), before);
    ASSERT_TRUE(archive->list().locate("IDFATTURA", 1));

    // The No is queued before remove asks, so remove returns false and neither the document nor
    // any job card changes.
    prompter.answerNo();
    EXPECT_FALSE(archive->remove());
    EXPECT_EQ(prompter.last().text, "ELIMINARE DOCUMENTO N. 1 DEL 10/01/2026 ?");
    EXPECT_EQ(prompter.last().caption, "Eliminazione documento");
    EXPECT_TRUE(exists(1));
    EXPECT_EQ(jobCardState(), before);

    prompter.answerYes();
    ASSERT_TRUE(archive->remove());
    // Committed, as another workstation reads it: the document with its lines
    // and installments gone, its two job cards free, the others untouched.
    EXPECT_FALSE(exists(1));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM FATPROD WHERE IDFATTURA = 1").toInt(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RATESCADENZA WHERE IDFATTURA = 1").toInt(), 0);
    EXPECT_EQ(jobCardState(), "101:NO:- 102:NO:- 103:SI:2 104:NO:-");
    // The list shows it gone, on the document that took its place.
    EXPECT_EQ(listed(), "3,2,4");
    EXPECT_EQ(archive->list().value("IDFATTURA").toInt(), 4);
}

TEST_F(ArchiveControllerTest, AFailedDeleteLeavesTheDocumentAndItsJobCardLinks)
{
    // Another workstation holds an uncommitted change of invoice 1: the job
    // cards are freed first, then the document's delete is refused at once.
    auto other = openSecondConnection();
    // The second connection's uncommitted update holds invoice 1's row until rollback, so the
    // archive's delete of it fails while that transaction is open.
    db::Transaction otherUser(*other, QStringLiteral("OtherUser"), db::Isolation::ReadCommitted);
    db::Statement(otherUser, QStringLiteral("UPDATE FATTURE SET PAGATO = 'SI' WHERE IDFATTURA = 1")).execute();

    ASSERT_TRUE(archive->list().locate("IDFATTURA", 1));
    prompter.answerYes();
    EXPECT_FALSE(archive->remove());
    // The failure is reported with the error icon. The job cards are back to SI with invoice 1, so
    // freeing them was undone together with the refused delete.
    EXPECT_EQ(prompter.last().icon, ui::MessageIcon::Error);
    // Rolling back ends the other transaction: its change never lands, and invoice 1 is free for
    // the last delete.
    otherUser.rollback();
    EXPECT_TRUE(exists(1));
    EXPECT_EQ(jobCardState(), "101:SI:1 102:SI:1 103:SI:2 104:NO:-");
    EXPECT_EQ(listed(), "3,2,1,4");

    // Nothing was left half done in the archive's transaction: the next
    // delete commits only its own work...
    ASSERT_TRUE(archive->list().locate("IDFATTURA", 3));
    prompter.answerYes();
    EXPECT_TRUE(archive->remove());
    EXPECT_FALSE(exists(3));
    // The cards still point at invoice 1, so this commit carried none of the earlier attempt's
    // updates.
    EXPECT_EQ(jobCardState(), "101:SI:1 102:SI:1 103:SI:2 104:NO:-");
    // ...and once the other user is gone the first one goes through.
    ASSERT_TRUE(archive->list().locate("IDFATTURA", 1));
    prompter.answerYes();
    EXPECT_TRUE(archive->remove());
    EXPECT_FALSE(exists(1));
    EXPECT_EQ(jobCardState(), "101:NO:- 102:NO:- 103:SI:2 104:NO:-");
}

// A document counts as posted when a GIORNALE row matches its kind's type and causale as well as
// its number and date. A posted document is still deleted, but its question gains the note, and
// every journal row stays.
TEST_F(ArchiveControllerTest, APostedDocumentKeepsItsEntriesAndTheQuestionSaysSo)
{
    // The journal rows each kind's posting writes; a row of another kind with
    // the same number and date belongs to another document.
    journalRow(1, "V", "100", 1, "2026-01-10");   // invoice 1
    journalRow(2, "T", "030", 1, "2026-01-10");   // self-invoice 1
    journalRow(3, "V", "012", 1, "2026-01-20");   // credit note 1
    journalRow(4, "V", "012", 2, "2026-01-10");   // a credit note 2 nobody lists
    const QString note = QStringLiteral("\n\nIl documento è già registrato in contabilità: le sue registrazioni nel libro "
                                        "giornale e nei registri IVA restano e vanno eliminate a parte.");
    struct Case {
        const char *kind;
        int id;
        const char *question;
        bool posted;
    };
    // Invoice 2 matches journal row 4 on number 2 and date 10/01/2026, but row 4 has causale 012
    // instead of the invoice one, so invoice 2 gets the bare question.
    const Case cases[] = {
        {"I", 2, "ELIMINARE DOCUMENTO N. 2 DEL 10/01/2026 ?", false},
        {"I", 1, "ELIMINARE DOCUMENTO N. 1 DEL 10/01/2026 ?", true},
        {"U", 5, "ELIMINARE DOCUMENTO N. 1 DEL 10/01/2026 ?", true},
        {"N", 6, "ELIMINARE DOCUMENTO N. 1 DEL 20/01/2026 ?", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        ArchiveCriteria kind;
        kind.tipo = QString::fromLatin1(c.kind);
        // Each case first searches its own kind, since the list holds one kind at a time.
        ASSERT_TRUE(archive->search(kind));
        ASSERT_TRUE(archive->list().locate("IDFATTURA", c.id));
        prompter.answerYes();
        EXPECT_TRUE(archive->remove());
        EXPECT_EQ(prompter.last().text, QString::fromUtf8(c.question) + (c.posted ? note : QString()));
        EXPECT_FALSE(exists(c.id));
    }
    // Deleting three posted documents removed none of the four journal rows.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GIORNALE").toInt(), 4);
}

// Print, mail and modify hand the current row's IDFATTURA to the services, with the print mode or
// the kind in front. Self-invoice 5 is the only U, so it is current right after its search.
TEST_F(ArchiveControllerTest, TheCurrentDocumentGoesToItsWindowPrintAndMail)
{
    ArchiveCriteria selfInvoices;
    selfInvoices.tipo = QStringLiteral("U");
    ASSERT_TRUE(archive->search(selfInvoices));
    EXPECT_TRUE(archive->print(QStringLiteral("S")));
    EXPECT_TRUE(archive->print(QStringLiteral("A")));
    EXPECT_TRUE(archive->mail());
    EXPECT_TRUE(archive->modify());
    ASSERT_TRUE(archive->search({}));
    ASSERT_TRUE(archive->list().locate("IDFATTURA", 2));
    EXPECT_TRUE(archive->modify());
    EXPECT_EQ(handed, (QStringList{"S5", "A5", "mail5", "U5", "I2"}));

    // An empty list: nothing to hand on, nothing asked.
    handed.clear();
    // BIANCHI has no credit note, so the list is empty. Each action then returns false without
    // calling a service or asking anything, not even the delete question.
    ASSERT_TRUE(archive->search(customer("N", 43)));
    EXPECT_FALSE(archive->currentDocument());
    EXPECT_FALSE(archive->modify());
    EXPECT_FALSE(archive->print(QStringLiteral("S")));
    EXPECT_FALSE(archive->mail());
    EXPECT_FALSE(archive->remove());
    EXPECT_TRUE(handed.isEmpty());
    EXPECT_TRUE(prompter.empty());
}

TEST_F(ArchiveControllerTest, MailWritesTheCurrentDocumentAsPdf)
{
    QString attachment;
    ArchiveServices services;
    // The mail service runs the real MailDocument with a sender that only keeps the attachment
    // path and reports success.
    services.mail = [this, &attachment](int id) {
        MailDocument(data(), prompter, id,
                     [&attachment](const QString &, const QString &file, const QString &, const QString &) {
                         attachment = file;
                         return true;
                     });
    };
    archive = std::make_unique<ArchivioDocController>(data(), prompter, ArchiveView{}, services);
    ASSERT_TRUE(archive->search(customer("N", 42)));
    ASSERT_TRUE(archive->mail());
    // The PDF is written to the start folder as Fattura_<year>_<number>_<dd-MM-yyyy>_<RAGIONE>.
    // Credit note 6, number 1 of 20/01/2026 for ROSSI SPA, gives Fattura_2026_1_20-01-2026_ROSSI
    // SPA.pdf.
    EXPECT_EQ(attachment, QDir(data().startFolder()).filePath("Fattura_2026_1_20-01-2026_ROSSI SPA.pdf"));
    EXPECT_GT(QFileInfo(attachment).size(), 0);
    // Removed so the start folder keeps no leftover for later tests.
    QFile::remove(attachment);
}

TEST_F(ArchiveControllerTest, TheListGoesToASpreadsheet)
{
    // The table: one row per listed document, amounts to the cent.
    const reports::SheetTable t = documentListSheet(archive->list());
    EXPECT_EQ(t.title, "LISTA FATTURE");
    QStringList titles;
    for (const reports::SheetColumn &c : t.columns)
        titles << c.title;
    EXPECT_EQ(titles,
              (QStringList{"Numero", "Data Fatt.", "Tipo", "Cliente", "Estera", "Imponibile", "Iva", "Totale", "Pagato"}));
    ASSERT_EQ(t.rows.size(), 4u);
    const std::vector<reports::SheetValue> expected = {
        std::int64_t{3},         QDate(2026, 2, 3),      QStringLiteral("Fat. Immediata"), QStringLiteral("ROSSI SPA"),
        QStringLiteral("NO"),    Money::parse("100.01"), Money::parse("22.00"),            Money::parse("122.01"),
        QStringLiteral("NO")};
    EXPECT_TRUE(t.rows[0] == expected);

    ArchiveCriteria notes;
    notes.tipo = QStringLiteral("N");
    ASSERT_TRUE(archive->search(notes));
    const reports::SheetTable n = documentListSheet(archive->list());
    ASSERT_EQ(n.rows.size(), 1u);
    EXPECT_EQ(std::get<QString>(n.rows[0][2]), "Nota di Accredito");

    // The file: named without its ending, written with it.
    const QString stem = QDir(testsupport::testFolder()).filePath(QStringLiteral("documenti"));
    // exportList adds .xlsx to the name chosen.
    prompter.answerFile(stem);
    ASSERT_TRUE(archive->exportList());
    EXPECT_EQ(prompter.last().text, "Operazione eseguita!");
    EXPECT_EQ(prompter.last().caption, "Operazione eseguita");
    EXPECT_EQ(prompter.last().icon, ui::MessageIcon::Information);
    EXPECT_GT(QFileInfo(stem + ".xlsx").size(), 0);
    EXPECT_EQ(busy, (std::vector<bool>{true, false}));   // the wait cursor, on and off again

    // A folder that is not there: said, and the cursor back.
    busy.clear();
    prompter.answerFile(QDir(testsupport::testFolder()).filePath(QStringLiteral("manca/documenti.xlsx")));
    EXPECT_FALSE(archive->exportList());
    EXPECT_EQ(prompter.last().caption, "Errore");
    EXPECT_EQ(prompter.last().icon, ui::MessageIcon::Error);
    EXPECT_EQ(busy, (std::vector<bool>{true, false}));

    // Cancelled: nothing written, nothing said.
    busy.clear();
    prompter.clear();
    // An empty file name is how a cancelled choice comes back; the wait cursor is never switched
    // on.
    prompter.answerFile(QString());
    EXPECT_FALSE(archive->exportList());
    EXPECT_EQ(prompter.log().size(), 1u);
    EXPECT_TRUE(busy.empty());
}

} // namespace

// "Fattura Elettronica" and "Fatture Elettroniche": the current document's
// file in the start folder, the whole list into a chosen folder; documents
// whose data are incomplete are refused with their reasons and leave no file.
TEST_F(ArchiveControllerTest, ElectronicInvoicesOfTheCurrentDocumentAndOfTheList)
{
    // A temporary directory, removed with its files when the test ends, gives the list export a
    // folder of its own.
    QTemporaryDir folder;
    QString proposed;
    int selfInvoicesAsked = 0;
    ArchiveServices services;
    // Records the folder offered and answers with the temporary one.
    services.chooseFolder = [&](const QString &p) {
        proposed = p;
        return folder.path();
    };
    // Counts the questions and answers TD27 with no second value.
    services.chooseSelfInvoiceType = [&](const EInvoiceExport &) -> std::optional<SelfInvoiceChoice> {
        ++selfInvoicesAsked;
        return SelfInvoiceChoice{QStringLiteral("TD27"), std::nullopt};
    };
    archive = std::make_unique<ArchivioDocController>(data(), prompter, ArchiveView{}, services);

    // Invoice 2 of BIANCHI made complete: the agency's and the customer's data, a line, the VAT code.
    exec("UPDATE PRIVATO SET PIVA = '01234567897', INDIRIZZO = 'Via dei Traduttori 12', CAP = '40121', "
         "CITTA = 'Bologna', PROV = 'BO'");
    exec("UPDATE FATTURE SET PIVA = '09876543217', INDIRIZZO = 'Via Emilia 5', CAP = '41121', CITTA = 'Modena', "
         "CODICEIVA = '22', ALIQUOTAIVA = 22, ISIMPONIBILE = 'S', CODICEPAGAMENTO = 'BB30' WHERE IDFATTURA = 2");
    exec("INSERT INTO FATPROD (IDFATTURA, LINEA, NOMEP, PREZZO, QTI, PERCSCONTO, PREZZOXQTI, SCONTO, PREZZONETTO) "
         "VALUES (2, 0, 'Traduzione', 500, 1, 0, 500, 0, 500)");
    ASSERT_TRUE(archive->search({}));
    ASSERT_TRUE(archive->list().locate("IDFATTURA", 2));
    // The file is named IT, then the agency's PIVA set above, then a five-digit sequence. This
    // first file is _00001 and the list export that follows writes _00002, so the sequence
    // continues across calls.
    EXPECT_TRUE(archive->electronicInvoice());
    const QString written = QDir(data().startFolder()).filePath(QStringLiteral("IT01234567897_00001.xml"));
    // The path in the message uses the platform's native separators.
    EXPECT_EQ(prompter.last().text,
              QStringLiteral("Fattura elettronica scritta in %1").arg(QDir::toNativeSeparators(written)));
    EXPECT_TRUE(QFile::exists(written));
    QFile::remove(written);

    // Invoice 3 lacks the customer's VAT number and its lines: told, no file.
    ASSERT_TRUE(archive->list().locate("IDFATTURA", 3));
    // Invoice 3 is refused: the message opens with the refusal line and gives each reason on its
    // own "- " line.
    EXPECT_FALSE(archive->electronicInvoice());
    EXPECT_TRUE(prompter.last().text.startsWith(QStringLiteral("La fattura elettronica non è stata creata:\n")));
    EXPECT_TRUE(prompter.last().text.contains(QStringLiteral("- Il documento non ha righe")));

    // The whole list: one file, the others refused under "Dettagli".
    ASSERT_TRUE(archive->search({}));
    ASSERT_TRUE(archive->list().locate("IDFATTURA", 3));
    ui::NoProgress progress;
    // Returns false because some documents were refused, even though invoice 2 was written; the
    // folder offered first is the start folder.
    EXPECT_FALSE(archive->electronicInvoices(progress));
    EXPECT_EQ(proposed, data().startFolder());
    EXPECT_EQ(archive->list().value(QStringLiteral("IDFATTURA")).toInt(), 3);   // the grid stays on its row
    const QStringList files = QDir(folder.path()).entryList({QStringLiteral("*.xml")});
    EXPECT_EQ(files, QStringList{QStringLiteral("IT01234567897_00002.xml")});
    // The refused count is the listed rows minus the one written: 4 − 1 = 3 here.
    EXPECT_EQ(prompter.last().text, QStringLiteral("Fatture elettroniche scritte in %1: 1.\nDocumenti rifiutati: %2 "
                                                   "(vedere i dettagli).")
                                        .arg(QDir::toNativeSeparators(folder.path()))
                                        .arg(archive->list().rowCount() - 1));
    // Each refusal in the details names its document by number, date and RAGIONE.
    EXPECT_TRUE(prompter.last().details.contains(QStringLiteral("Fattura n. 3 del 03/02/2026 (ROSSI SPA)")));

    // A self-invoice asks its document type first.
    ArchiveCriteria selfInvoices;
    selfInvoices.tipo = QStringLiteral("U");
    ASSERT_TRUE(archive->search(selfInvoices));
    // Only the single type question is checked; the export's result is not.
    archive->electronicInvoice();
    EXPECT_EQ(selfInvoicesAsked, 1);

    // No folder chosen: nothing is done.
    services.chooseFolder = [](const QString &) { return QString(); };
    archive = std::make_unique<ArchivioDocController>(data(), prompter, ArchiveView{}, services);
    ASSERT_TRUE(archive->search({}));
    prompter.clear();
    EXPECT_FALSE(archive->electronicInvoices(progress));
    EXPECT_TRUE(prompter.empty());
}
