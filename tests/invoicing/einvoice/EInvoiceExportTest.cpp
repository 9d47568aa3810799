// The electronic invoices exported from a real database: hand-made documents
// written under the database's progressive (a refusal takes none and writes
// nothing), self-invoices with the type and supplier chosen, every invoice
// and credit note of the small demo database, and the admin tool's bulk
// export with its refusals.
#include "EInvoiceSamples.h"
#include "ScriptedProgress.h"
#include "ScriptedPrompter.h"

#include "admin/AdminCommand.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "invoicing/einvoice/EInvoiceActions.h"
#include "invoicing/einvoice/EInvoiceChecks.h"
#include "invoicing/einvoice/EInvoiceExport.h"
#include "schema/Schema.h"
#include "support/DatabaseTest.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

using namespace versatio;
using namespace versatio::invoicing;

namespace {

// Runs one statement in its own read-committed transaction and commits it, so each setup step is
// visible to the export that follows. Parameters are bound by name, and one name may appear
// several times in the SQL, as P does in SetUp.
void run(db::Connection &connection, const QString &sql, const std::vector<std::pair<QString, db::Value>> &params = {})
{
    db::Transaction tr(connection, QStringLiteral("T"), db::Isolation::ReadCommitted);
    db::Statement s(tr, sql);
    for (const auto &[name, value] : params)
        s.bind(name, value);
    s.execute();
    tr.commit();
}

// Returns an empty array when the file cannot be opened, so checks on a missing file fail on its
// content.
QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Captures the text of the first <element> that holds no child elements; an absent element gives
// an empty string. For example, <Numero>7</Numero> gives 7.
QString between(const QByteArray &xml, const QString &element)
{
    const QRegularExpression re(QStringLiteral("<%1>([^<]*)</%1>").arg(element));
    return re.match(QString::fromUtf8(xml)).captured(1);
}

// The agency's VAT number. SetUp stores it as both the VAT number and the tax code of the PRIVATO
// row, and every file name is built from it as IT<number>_<progressive>.xml.
const QString kAgencyVat = test::validVatNumber(QStringLiteral("0123456789"));

class EInvoiceExportTest : public testsupport::DatabaseTest {
protected:
    void SetUp() override
    {
        // The temporary folder must exist before any export writes into it, and the agency data is
        // set in each test's database so every export has a complete sender.
        DatabaseTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        run(connection(), QStringLiteral("UPDATE PRIVATO SET PIVA = :P, CF = :P, INDIRIZZO = 'Via dei Traduttori, 12', "
                                         "CAP = '40121', CITTA = 'Bologna', PROV = 'BO'"),
            {{QStringLiteral("P"), kAgencyVat}});
    }

    // Inserts a customer with a fixed code and CODICEDESTINATARIO 0000000; only the id, name,
    // country and VAT number vary.
    void customer(int id, const QString &ragione, const QString &piva, const QString &nazione = QStringLiteral("ITALIA"))
    {
        run(connection(),
            QStringLiteral("INSERT INTO CLIENTI (CODICECLIENTE, CODICENUMERICO, IDCLIENTE, RAGIONE, NAZIONE, PIVA, "
                           "CODICEDESTINATARIO) VALUES ('C', '01', :ID, :R, :N, :P, '0000000')"),
            {{QStringLiteral("ID"), id}, {QStringLiteral("R"), ragione}, {QStringLiteral("N"), nazione},
             {QStringLiteral("P"), piva}});
    }

    // A document of one line of 100.00 at `codiceIva`, its party copied as
    // the windows copy it, its totals from the document rules.
    void document(int id, const QString &tipo, int numero, int idCliente, const QString &ragione, const QString &piva,
                  const QString &codiceIva = QStringLiteral("22"), Percent rate = Percent(22), const QString &imponibile = "S")
    {
        EInvoiceDocument d;
        d.lines = {test::sampleLine(QStringLiteral("Traduzione giurata"), Money(4), Money(25))};
        d.aliquota = rate;
        d.isImponibile = imponibile;
        // computeTotals fills imponibile, totIva and totale from the single line of 4 × 25. At the
        // default 22 % the header therefore holds 100.00, 22.00 and 122.00.
        test::computeTotals(d);
        // NETTO and TOTPROD also take the taxable amount. The fixed date of 10 February 2025 shows
        // up in titles such as the refused credit note's.
        run(connection(),
            QStringLiteral("INSERT INTO FATTURE (IDFATTURA, TIPO, ESTERA, NUMERO, DATAFAT, RAGIONE, INDIRIZZO, CITTA, CAP, "
                           "PROVINCIA, PIVA, CODICEIVA, ALIQUOTAIVA, ISIMPONIBILE, IMPONIBILE, TOTIVA, TOTALE, NETTO, "
                           "TOTPROD, CODICEPAGAMENTO, IDCLIENTE) VALUES (:ID, :TIPO, 'NO', :NUM, DATE '2025-02-10', :R, "
                           "'Via Roma 1', 'Modena', '41121', 'MO', :P, :IVA, :AL, :IMP, :IMPONIBILE, :TOTIVA, :TOTALE, "
                           ":IMPONIBILE, :IMPONIBILE, 'NESSUNO', :CL)"),
            {{QStringLiteral("ID"), id}, {QStringLiteral("TIPO"), tipo}, {QStringLiteral("NUM"), numero},
             {QStringLiteral("R"), ragione}, {QStringLiteral("P"), piva}, {QStringLiteral("IVA"), codiceIva},
             {QStringLiteral("AL"), rate}, {QStringLiteral("IMP"), imponibile}, {QStringLiteral("IMPONIBILE"), d.imponibile},
             {QStringLiteral("TOTIVA"), d.totIva}, {QStringLiteral("TOTALE"), d.totale}, {QStringLiteral("CL"), idCliente}});
        // The stored line repeats the sampleLine values (quantity 4, price 25, net 100) as LINEA
        // 0, so a file built from the database agrees with the header totals above.
        run(connection(),
            QStringLiteral("INSERT INTO FATPROD (IDFATTURA, LINEA, CODICEP, NOMEP, PREZZO, QTI, PERCSCONTO, PREZZOXQTI, "
                           "SCONTO, PREZZONETTO, UM) VALUES (:ID, 0, 'A-1', 'Traduzione giurata', 25, 4, 0, 100, 0, 100, "
                           "'PAGINA')"),
            {{QStringLiteral("ID"), id}});
    }

    // Only .xml files are listed, sorted by name, so the counts measure the files the exports
    // wrote.
    QStringList files() const { return QDir(folder.path()).entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name); }

    QTemporaryDir folder;
};

} // namespace

TEST_F(EInvoiceExportTest, FilesTakeTheNextProgressiveAndARefusalTakesNoneAndWritesNothing)
{
    customer(501, QStringLiteral("Officine Rossi S.p.A."), test::validVatNumber(QStringLiteral("0987654321")));
    document(1, QStringLiteral("I"), 7, 501, QStringLiteral("Officine Rossi S.p.A."),
             test::validVatNumber(QStringLiteral("0987654321")));
    // The first export in a fresh database takes progressive 00001, whatever the document number;
    // the 7 goes into Numero, and 122.00 is 100.00 plus 22 %.
    const EInvoiceExport first = exportEInvoice(connection(), 1, folder.path());
    ASSERT_TRUE(first.written()) << first.problems.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(QFileInfo(first.path).fileName(), QStringLiteral("IT%1_00001.xml").arg(kAgencyVat));
    const QByteArray xml = read(first.path);
    EXPECT_EQ(eInvoiceFileProblems(xml), QStringList());
    EXPECT_EQ(between(xml, QStringLiteral("Numero")), QStringLiteral("7"));
    EXPECT_EQ(between(xml, QStringLiteral("ProgressivoInvio")), QStringLiteral("00001"));
    EXPECT_EQ(between(xml, QStringLiteral("ImportoTotaleDocumento")), QStringLiteral("122.00"));

    // A customer without VAT number or tax code, at a 0 % code without nature.
    customer(502, QStringLiteral("Studio Verdi"), QString());
    document(2, QStringLiteral("N"), 1, 502, QStringLiteral("Studio Verdi"), QString(), QStringLiteral("ES10"), Percent(),
             QStringLiteral("N"));
    // ES10 is registered as 0 % and not taxable but without NATURA. Together with the missing tax
    // identifiers, this gives the two problems below, in this order.
    run(connection(), QStringLiteral("INSERT INTO CODICIIVA (CODICEIVA, VALORE, IMPONIBILE) VALUES ('ES10', 0, 'N')"));
    const EInvoiceExport refused = exportEInvoice(connection(), 2, folder.path());
    EXPECT_FALSE(refused.written());
    EXPECT_EQ(refused.problems, QStringList({QStringLiteral("Manca la partita IVA o il codice fiscale del cliente"),
                                             QStringLiteral("Codice IVA 0% senza natura (ES10)")}));
    EXPECT_EQ(refused.title(), QStringLiteral("Nota di accredito n. 1 del 10/02/2025 (Studio Verdi)"));
    // Still one file: the refused credit note wrote nothing.
    EXPECT_EQ(files().size(), 1);

    // Put right in the registers, the credit note takes the next progressive.
    run(connection(), QStringLiteral("UPDATE FATTURE SET CF = 'VRDLGU70A01F257X' WHERE IDFATTURA = 2"));
    run(connection(), QStringLiteral("UPDATE CODICIIVA SET NATURA = 'N4' WHERE CODICEIVA = 'ES10'"));
    const EInvoiceExport second = exportEInvoice(connection(), 2, folder.path());
    ASSERT_TRUE(second.written()) << second.problems.join(QStringLiteral(" | ")).toStdString();
    // The file is 00002, not 00003, because the refusal took no progressive.
    EXPECT_EQ(QFileInfo(second.path).fileName(), QStringLiteral("IT%1_00002.xml").arg(kAgencyVat));
    // A document of TIPO N is written as TD04, with the nature now read from the code register.
    EXPECT_EQ(between(read(second.path), QStringLiteral("TipoDocumento")), QStringLiteral("TD04"));
    EXPECT_EQ(between(read(second.path), QStringLiteral("Natura")), QStringLiteral("N4"));

    // Told to the user: the file, or every reason.
    test::ScriptedPrompter prompter;
    // The Yes is scripted before the call, which asks first. Exporting document 1 again writes a
    // new file with the next progressive, 00003.
    prompter.answerYes();
    offerEInvoice(connection(), prompter, 1, folder.path(), {});
    EXPECT_EQ(prompter.questions().at(0).text, QStringLiteral("Creare la fattura elettronica?"));
    EXPECT_EQ(prompter.last().text, QStringLiteral("Fattura elettronica scritta in %1")
                                        .arg(QDir::toNativeSeparators(folder.filePath(QStringLiteral("IT%1_00003.xml").arg(kAgencyVat)))));
    // Removing the tax code again makes the told export fail. The message gives each reason on its
    // own line after a heading, with the error icon.
    run(connection(), QStringLiteral("UPDATE FATTURE SET CF = NULL WHERE IDFATTURA = 2"));
    exportEInvoiceTold(connection(), prompter, 2, folder.path(), {});
    EXPECT_EQ(prompter.last().text, QStringLiteral("La fattura elettronica non è stata creata:\n"
                                                   "- Manca la partita IVA o il codice fiscale del cliente"));
    EXPECT_EQ(prompter.last().icon, ui::MessageIcon::Error);
}

TEST_F(EInvoiceExportTest, SelfInvoicesTakeTheTypeAndTheSupplierChosen)
{
    // The self-invoice's party is the agency itself (customer 77).
    document(3, QStringLiteral("U"), 4, schema::agencyCustomerId, QStringLiteral("Versatio Traduzioni S.r.l."), kAgencyVat,
             QStringLiteral("20AF"));
    // Supplier 9 is a German company, so its VAT number is split into country DE and code
    // 811234567 in the file.
    run(connection(), QStringLiteral("INSERT INTO FORNITORI (IDFORNITORE, RAGIONE, INDIRIZZO, CITTA, CAP, PIVA, MAILLIST) "
                                     "VALUES (9, 'Sprachdienst Berlin GmbH', 'Hauptstrasse 1', 'Berlin', '10115', "
                                     "'DE811234567', 'N')"));

    // TD17 needs the supplier of the purchase invoice, so without a supplier id the export is
    // refused with that single problem.
    const EInvoiceExport noSupplier = exportEInvoice(connection(), 3, folder.path(), QStringLiteral("TD17"));
    EXPECT_EQ(noSupplier.problems, QStringList({QStringLiteral("Autofattura TD17: manca il fornitore della fattura d'acquisto")}));
    const EInvoiceExport purchase = exportEInvoice(connection(), 3, folder.path(), QStringLiteral("TD17"), 9);
    ASSERT_TRUE(purchase.written()) << purchase.problems.join(QStringLiteral(" | ")).toStdString();
    // Whitespace between tags is removed so that nested fragments can be matched as one string.
    const QString text = QString::fromUtf8(read(purchase.path)).replace(QRegularExpression(QStringLiteral(">\\s+<")),
                                                                          QStringLiteral("><"));
    // For TD17 the foreign supplier is the seller and the agency is the buyer.
    EXPECT_TRUE(text.contains(QStringLiteral("<CedentePrestatore><DatiAnagrafici><IdFiscaleIVA><IdPaese>DE</IdPaese>"
                                             "<IdCodice>811234567</IdCodice>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<CessionarioCommittente><DatiAnagrafici><IdFiscaleIVA><IdPaese>IT</IdPaese>"
                                             "<IdCodice>%1</IdCodice>").arg(kAgencyVat)));

    // Through the actions: the chooser is asked, giving up writes nothing.
    test::ScriptedPrompter prompter;
    int asked = 0;
    // The chooser receives the loaded document (number 4) and picks TD27 with no supplier, which
    // the export accepts.
    const ChooseSelfInvoiceType autoconsumo = [&asked](const EInvoiceExport &d) -> std::optional<SelfInvoiceChoice> {
        ++asked;
        EXPECT_EQ(d.numero, 4);
        return SelfInvoiceChoice{QStringLiteral("TD27"), std::nullopt};
    };
    const EInvoiceExport own = exportEInvoiceTold(connection(), prompter, 3, folder.path(), autoconsumo);
    ASSERT_TRUE(own.written()) << prompter.last().text.toStdString();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(between(read(own.path), QStringLiteral("TipoDocumento")), QStringLiteral("TD27"));
    const qsizetype before = files().size();
    // A chooser that returns nullopt gives up: nothing is written and the file count stays as it
    // was.
    exportEInvoiceTold(connection(), prompter, 3, folder.path(), [](const EInvoiceExport &) { return std::nullopt; });
    EXPECT_EQ(files().size(), before);
}

namespace {

class EInvoiceDemoTest : public ::testing::Test {
protected:
    // Builds the small demo database once for the whole suite with the admin tool's create
    // command. Both tests read it, and the second copies it before changing anything.
    static void SetUpTestSuite()
    {
        s_folder = testsupport::testFolder() + QStringLiteral("/einvoice-demo");
        QString out, err;
        QTextStream o(&out), e(&err);
        // A nonzero exit fails the setup and shows the tool's error output.
        ASSERT_EQ(admin::runAdminCommand({QStringLiteral("create"), s_folder, QStringLiteral("--demo"), QStringLiteral("small"),
                                          QStringLiteral("--admin-password"), QStringLiteral("x")},
                                         o, e),
                  0)
            << err.toStdString();
    }
    static QString databasePath() { return s_folder + QStringLiteral("/Database/RidoDE.GDB"); }

    static QString s_folder;
};

QString EInvoiceDemoTest::s_folder;

} // namespace

TEST_F(EInvoiceDemoTest, EveryInvoiceAndCreditNoteOfTheDemoIsAValidFile)
{
    db::Connection connection(testsupport::settingsFor(databasePath()));
    connection.open();
    std::vector<int> ids;
    std::map<int, Money> totals;
    {
        db::Transaction tr(connection, QStringLiteral("R"), db::Isolation::ReadCommitted);
        // The date range covers every document, so ids lists all invoices and credit notes of the
        // demo. The totals of every FATTURE row are read for comparison, and the transaction is
        // rolled back since it only reads.
        ids = invoicesAndCreditNotes(tr, QDate(2000, 1, 1), QDate(2100, 12, 31));
        db::Statement s(tr, QStringLiteral("SELECT IDFATTURA, TOTALE FROM FATTURE"));
        s.execute();
        while (s.next())
            totals[static_cast<int>(s.value(0).toInt())] = s.value(1).toMoney();
        tr.rollback();
    }
    // The demo must hold more than 20 such documents for the test to count.
    ASSERT_GT(ids.size(), 20u);
    QTemporaryDir out;
    test::ScriptedPrompter prompter;
    test::ScriptedProgress progress;
    // The bulk export returns one result per id and ends with a single summary message on the
    // prompter.
    const std::vector<EInvoiceExport> done = exportEInvoicesTold(connection, prompter, progress, ids, out.path(), {});
    ASSERT_EQ(done.size(), ids.size());
    QSet<QString> names;
    for (const EInvoiceExport &e : done) {
        SCOPED_TRACE(e.title().toStdString());
        ASSERT_TRUE(e.written()) << e.problems.join(QStringLiteral(" | ")).toStdString();
        // Read back from the disk, each file is checked once more.
        const QByteArray xml = read(e.path);
        EXPECT_EQ(eInvoiceFileProblems(xml), QStringList());
        // The database total, rounded to cents, must match the file's ImportoTotaleDocumento once
        // the last two characters of its plain text are dropped.
        EXPECT_EQ(between(xml, QStringLiteral("ImportoTotaleDocumento")),
                  QString::fromStdString(totals[e.idFattura].roundedToCents().toPlainString()).chopped(2));
        names.insert(QFileInfo(e.path).fileName());
    }
    // As many distinct file names as documents shows that each document took its own progressive.
    EXPECT_EQ(static_cast<std::size_t>(names.size()), ids.size());
    EXPECT_EQ(prompter.last().text, QStringLiteral("Fatture elettroniche scritte in %1: %2.")
                                        .arg(QDir::toNativeSeparators(out.path()))
                                        .arg(ids.size()));
    connection.close();
}

TEST_F(EInvoiceDemoTest, TheAdminToolExportsAMonthAndListsTheRefusedDocuments)
{
    // A copy of the demo, so the damage below stays here.
    const QString work = testsupport::testFolder() + QStringLiteral("/einvoice-admin");
    ASSERT_TRUE(QDir().mkpath(work + QStringLiteral("/Database")));
    ASSERT_TRUE(QFile::copy(databasePath(), work + QStringLiteral("/Database/RidoDE.GDB")));
    const QString outFolder = work + QStringLiteral("/xml");
    const QStringList args = {QStringLiteral("einvoice"), work, QStringLiteral("--from"), QStringLiteral("01/01/2025"),
                              QStringLiteral("--to"), QStringLiteral("31/01/2025"), outFolder};
    QString out, err;
    {
        QTextStream o(&out), e(&err);
        // The streams go out of scope before out and err are read, so everything written to them
        // is flushed.
        EXPECT_EQ(admin::runAdminCommand(args, o, e), 0) << err.toStdString();
    }
    // The number of files the first run wrote for January is the count its summary must report,
    // with no refusals.
    const int january = static_cast<int>(QDir(outFolder).entryList({QStringLiteral("*.xml")}).size());
    ASSERT_GT(january, 0);
    EXPECT_TRUE(out.contains(QStringLiteral(": %1 scritte, 0 rifiutate.").arg(january))) << out.toStdString();

    // One January invoice loses its customer's VAT number and tax code.
    int numero = 0;
    {
        db::Connection connection(testsupport::settingsFor(work + QStringLiteral("/Database/RidoDE.GDB")));
        connection.open();
        db::Transaction tr(connection, QStringLiteral("T"), db::Isolation::ReadCommitted);
        db::Statement first(tr, QStringLiteral("SELECT FIRST 1 IDFATTURA, NUMERO FROM FATTURE WHERE TIPO = 'I' AND "
                                               "DATAFAT BETWEEN DATE '2025-01-01' AND DATE '2025-01-31' ORDER BY NUMERO"));
        first.execute();
        ASSERT_TRUE(first.next());
        const qint64 id = first.value(0).toInt();
        numero = static_cast<int>(first.value(1).toInt());
        // The cursor is closed before the update runs in the same transaction.
        first.closeCursor();
        db::Statement spoil(tr, QStringLiteral("UPDATE FATTURE SET PIVA = NULL, CF = NULL WHERE IDFATTURA = :ID"));
        spoil.bind(QStringLiteral("ID"), static_cast<std::int64_t>(id));
        spoil.execute();
        tr.commit();
        connection.close();
    }
    out.clear();
    err.clear();
    {
        QTextStream o(&out), e(&err);
        // Exit code 1 when some documents were refused.
        EXPECT_EQ(admin::runAdminCommand(args, o, e), 1);
    }
    EXPECT_TRUE(err.contains(QStringLiteral("Rifiutata: Fattura n. %1 del ").arg(numero))) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("  - Manca la partita IVA o il codice fiscale del cliente\n"))) << err.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral(": %1 scritte, 1 rifiutate.").arg(january - 1))) << out.toStdString();
    // The second run writes into the same folder with new progressives, so the first run's January
    // files stay and the refused invoice adds none: 2 × january − 1.
    EXPECT_EQ(QDir(outFolder).entryList({QStringLiteral("*.xml")}).size(), 2 * january - 1);

    // Wrong usage is told and nothing runs.
    out.clear();
    err.clear();
    QTextStream o(&out), e(&err);
    // A date that does not exist counts as wrong usage: exit code 2 and a message, with no export
    // run.
    EXPECT_EQ(admin::runAdminCommand({QStringLiteral("einvoice"), work, QStringLiteral("--from"), QStringLiteral("31/02/2025"),
                                      QStringLiteral("--to"), QStringLiteral("31/03/2025"), outFolder},
                                     o, e),
              2);
    EXPECT_TRUE(err.contains(QStringLiteral("data non valida per --from: \"31/02/2025\""))) << err.toStdString();
}
