// A job followed through the program on the small demo database, as its
// users meet it: a sales person writes a quote from the customer's price
// list, prints it and sends it; once the quote is approved, a project manager
// at another desk opens the job card from it, gives the work to a translator,
// prints and sends the order form and reads the card's margins; the
// administration invoices closed job cards and follows their installments.
#include "DemoDesk.h"
#include "ScriptedPrompter.h"
#include "admin/AdminCommand.h"
#include "app/LoginController.h"
#include "app/MailHandOff.h"
#include "app/TData.h"
#include "app/TMainForm.h"
#include "core/Format.h"
#include "db/Dataset.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "fees/notes/FeeWindows.h"
#include "fees/notes/TCompensiForm.h"
#include "fees/notes/TDataCompensoForm.h"
#include "invoicing/documents/DocumentWindows.h"
#include "invoicing/documents/TDocumentForm.h"
#include "invoicing/print/DocumentPrinting.h"
#include "invoicing/receivables/TScadenzeForm.h"
#include "masterdata/codes/CodeTableWindows.h"
#include "masterdata/codes/PriceLists.h"
#include "masterdata/codes/TGetListinoForm.h"
#include "masterdata/codes/TRateChoosers.h"
#include "masterdata/parties/PartyWindows.h"
#include "reports/PreviewWindow.h"
#include "sales/jobcards/JobCardWindows.h"
#include "sales/jobcards/TSchedeForm.h"
#include "sales/quotes/QuotePrint.h"
#include "sales/quotes/QuoteWindows.h"
#include "sales/quotes/QuotesController.h"
#include "sales/quotes/TPreventiviForm.h"
#include "support/DatabaseTest.h"
#include "ui/LookupComboBox.h"
#include "ui/SearchPicker.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <map>
#include <memory>

using namespace versatio;
using test::answerModal;
using test::Credentials;
using test::Desk;

namespace {

// The fake mail program: records the mailto: address it is started with.
class FakeMailer {
public:
    // Writes a shell script next to the record file; the script copies its first argument into
    // that file. For a folder /t/jobflow, the script /t/jobflow/fake-mailer.sh writes to
    // /t/jobflow/mail.txt.
    explicit FakeMailer(const QString &folder)
        : m_script(QDir(folder).filePath(QStringLiteral("fake-mailer.sh"))),
          m_record(QDir(folder).filePath(QStringLiteral("mail.txt")))
    {
        QFile f(m_script);
        if (f.open(QIODevice::WriteOnly))
            f.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\n").arg(m_record).toUtf8());
        f.close();
        // Only the owner may read, write and run the script; permissions are set after the file is
        // closed.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // MAILER names the script for as long as this object lives; the destructor unsets the
        // variable again.
        qputenv("MAILER", m_script.toUtf8());
    }
    ~FakeMailer() { qunsetenv("MAILER"); }
    // The last message handed over, decoded; empty when none.
    QString take()
    {
        QFile f(m_record);
        // The mailto text is percent-decoded, so that "%20" reads as a space and checks can look
        // for plain file names and subjects. A missing record yields an empty string.
        const QString mail = f.open(QIODevice::ReadOnly) ? QUrl::fromPercentEncoding(f.readAll()) : QString();
        f.close();
        // The record is removed after reading, so the next take() reports only a later hand-off.
        QFile::remove(m_record);
        return mail;
    }

private:
    QString m_script, m_record;
};

// VERSATIO_SCREENSHOTS=<folder> keeps a picture of the windows looked at.
void keepPicture(QWidget &w, const QString &name)
{
    const QString folder = qEnvironmentVariable("VERSATIO_SCREENSHOTS");
    if (!folder.isEmpty()) {
        // Pending events are processed so the window has painted its latest state before grab()
        // copies it.
        QApplication::processEvents();
        w.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
    }
}

// Joins the text items of every page, one per line, so tests can look for values with contains()
// without knowing the layout.
QString pageText(const reports::Document &doc)
{
    QString all;
    for (const reports::Page &page : doc.pages)
        for (const reports::TextItem *t : page.texts())
            all += t->text + QLatin1Char('\n');
    return all;
}

class JobFlowTest : public ::testing::Test {
protected:
    // The demo is made once per suite, and every test of the suite works on the same database.
    // Rows saved by one test, such as quotes or fee documents, are still there for the next.
    static void SetUpTestSuite()
    {
        s_folder = testsupport::testFolder() + QStringLiteral("/jobflow");
        const test::DemoDatabase demo(s_folder);
        s_failure = demo.failure;
        s_database = demo.path;
        s_users = demo.users;
    }
    // Only the user list is cleared; the database files in the folder stay on disk.
    static void TearDownTestSuite() { s_users.clear(); }

    // Runs before each test, so a failed demo or a missing user type fails every test with the
    // reason instead of crashing at s_users.at().
    void SetUp() override
    {
        ASSERT_TRUE(s_failure.isEmpty()) << s_failure.toStdString();
        ASSERT_TRUE(s_users.count(QStringLiteral("COMMERCIALE"))) << "no sales person among the demo users";
        ASSERT_TRUE(s_users.count(QStringLiteral("PM"))) << "no project manager among the demo users";
    }

    // Opens its own read-committed transaction, binds each named parameter and reads the single
    // value. An SQL null becomes an invalid QVariant and anything else becomes its text; callers
    // convert with toInt or toLongLong, and some test isValid() to tell null apart.
    static QVariant scalar(app::TData &data, const QString &sql, const std::map<QString, db::Value> &params = {})
    {
        db::Transaction tr(data.database(), QStringLiteral("JobFlowReadTR"), db::Isolation::ReadCommitted);
        db::Statement s(tr, sql);
        for (const auto &[name, value] : params)
            s.bind(name, value);
        const db::Value v = s.scalar();
        return v.isNull() ? QVariant() : QVariant(v.toString());
    }
    // Parses the text form of the value as Money; a null result, such as SUM over no rows, becomes
    // a default Money.
    static Money money(app::TData &data, const QString &sql, const std::map<QString, db::Value> &params = {})
    {
        const QVariant v = scalar(data, sql, params);
        return v.isNull() ? Money() : Money::parse(v.toString().toStdString());
    }

    static QString s_folder, s_database, s_failure;
    static std::map<QString, Credentials> s_users;
};

// Out-of-class definitions of the suite's shared statics, filled by SetUpTestSuite.
QString JobFlowTest::s_folder;
QString JobFlowTest::s_database;
QString JobFlowTest::s_failure;
std::map<QString, Credentials> JobFlowTest::s_users;

TEST_F(JobFlowTest, QuoteToJobCardToTranslatorOrder)
{
    FakeMailer mailer(s_folder);
    // The quote counts and the highest number below are taken for this year, the year whose
    // numbering the new quote is checked against.
    const int year = QDate::currentDate().year();

    // ---- the sales person's desk ---------------------------------------
    Desk sales(s_database, s_folder, s_users.at(QStringLiteral("COMMERCIALE")));
    ASSERT_TRUE(sales.login->isLoggedIn()) << "login of " << s_users.at("COMMERCIALE").code.toStdString();
    ASSERT_EQ(sales.login->userType(), QStringLiteral("COMMERCIALE"));
    const QString author = s_users.at(QStringLiteral("COMMERCIALE")).code;
    const QString manager = s_users.at(QStringLiteral("PM")).code;

    // A demo customer whose price list has a priced language pair that an
    // active translator with rates works on.
    const QString list = masterdata::currentPriceList(*sales.data);
    db::Transaction pickTr(sales.data->database(), QStringLiteral("JobFlowPickTR"), db::Isolation::ReadCommitted);
    // Picks, in a fixed order, one customer price list row with a positive rate whose language
    // pair has an active translator with at least one rate. This lets the later steps offer a
    // translator and find rates for the element.
    db::Statement candidates(pickTr, QStringLiteral(
        "SELECT FIRST 1 L.IDCLIENTE, L.LINGUASOURCE, L.LINGUATARGET, L.ELEMENTO, C.RAGIONE FROM LISTINOCLIENTI L "
        "JOIN CLIENTI C ON C.IDCLIENTE = L.IDCLIENTE WHERE L.NOMELISTINO = :LISTA AND L.TARIFFA > 0 AND EXISTS "
        "(SELECT 1 FROM LINGUETRADUTTORI LT JOIN TRADUTTORI T ON T.IDTRADUTTORE = LT.IDTRADUTTORE WHERE "
        "LT.LINGUAS = L.LINGUASOURCE AND LT.LINGUAT = L.LINGUATARGET AND T.ATTIVO = 'SI' AND EXISTS (SELECT 1 "
        "FROM TARIFFETRADUTTORI TT WHERE TT.IDTRADUTTORE = T.IDTRADUTTORE)) ORDER BY L.IDCLIENTE, L.LINGUASOURCE"));
    candidates.bind(QStringLiteral("LISTA"), list);
    candidates.execute();
    ASSERT_TRUE(candidates.next()) << "no demo customer with a price list row a translator can work on";
    const std::int64_t idCliente = candidates.value(0).toInt();
    const QString source = candidates.value(1).toString();
    const QString target = candidates.value(2).toString();
    const QString elemento = candidates.value(3).toString();
    const QString ragione = candidates.value(4).toString();
    // The pick only reads, so its cursor and transaction are released before the windows start
    // writing.
    candidates.closeCursor();
    pickTr.rollback();
    const auto quotesOfCustomer = [&] {
        return scalar(*sales.data, QStringLiteral("SELECT COUNT(*) FROM PREVENTIVI WHERE IDCLIENTE = :C AND "
                                                  "EXTRACT(YEAR FROM DATAPREV) = :Y"),
                      {{QStringLiteral("C"), db::Value(idCliente)}, {QStringLiteral("Y"), db::Value(year)}})
            .toInt();
    };
    const int quotesBefore = quotesOfCustomer();
    // COALESCE turns "no quote this year" into 0, so the first quote of a year is expected to be
    // numbered 1.
    const std::int64_t highestBefore =
        scalar(*sales.data, QStringLiteral("SELECT COALESCE(MAX(PROGRESSIVO), 0) FROM PREVENTIVI WHERE IDCLIENTE = :C "
                                           "AND EXTRACT(YEAR FROM DATAPREV) = :Y"),
               {{QStringLiteral("C"), db::Value(idCliente)}, {QStringLiteral("Y"), db::Value(year)}})
            .toLongLong();

    // 1. The quotes window from the toolbar command; a new quote for the customer.
    QAction *preventivi = sales.main->command(QStringLiteral("Preventivi"));
    ASSERT_TRUE(preventivi && preventivi->isEnabled());
    preventivi->trigger();
    auto *quotes = qobject_cast<sales::TPreventiviForm *>(sales.main->documentWindow(QStringLiteral("Preventivi")));
    ASSERT_NE(quotes, nullptr);
    sales::QuotesController &qc = quotes->controller();
    // The new quote is filled through the controller rather than through widgets: customer,
    // author, manager and subject.
    qc.newQuote();
    qc.chooseCustomer(idCliente);
    qc.chooseAuthor(author);
    qc.chooseManager(manager);
    qc.header().setValue(QStringLiteral("OGGETTO"), QStringLiteral("Traduzione manuale utente"));

    // 2. "Carica Tariffa": the customer's price list; the full rate of the chosen pair.
    Money rate;
    // answerModal runs the first lambda, which opens the dialog, and hands the shown dialog to the
    // second; it returns whether the dialog appeared.
    const bool pickerShown = test::answerModal<masterdata::TGetListinoForm>(
        [&] { quotes->CaricaTariffa(); },
        [&](masterdata::TGetListinoForm &picker) {
            db::Dataset &rows = picker.picker().rows();
            rows.fetchAll();
            int row = -1;
            // The loop stops at the first row that matches source, target and element, because
            // `row` is then no longer negative.
            for (int r = 0; r < rows.rowCount() && row < 0; ++r)
                if (rows.value(r, QStringLiteral("LINGUASOURCE")).toString() == source
                    && rows.value(r, QStringLiteral("LINGUATARGET")).toString() == target
                    && rows.value(r, QStringLiteral("ELEMENTO")).toString() == elemento)
                    row = r;
            EXPECT_GE(row, 0) << "the customer's row is not in the picker";
            // pickCell on the TARIFFA cell chooses the rate, which pick() then reports. The dialog
            // is rejected when no row or cell could be picked, so the modal loop always ends.
            if (row >= 0 && picker.picker().pickCell(row, QStringLiteral("TARIFFA"))) {
                rate = picker.pick()->value;
                picker.accept();
            } else {
                picker.reject();
            }
        });
    ASSERT_TRUE(pickerShown) << "the price list did not open";
    ASSERT_FALSE(rate.isZero());
    db::Dataset &lines = qc.lines();
    // Accepting a rate leaves a quote line being edited; the quantity is set on it before post().
    ASSERT_TRUE(lines.isEditing()) << "the picked rate made no line";
    EXPECT_EQ(lines.value(QStringLiteral("TARIFFA")).toMoney(), rate);
    // The line describes the pair as source>target; for example, EN and IT give "EN>IT".
    EXPECT_EQ(lines.value(QStringLiteral("DESCTARIFFA")).toString(), source + QLatin1Char('>') + target);
    const Money words(2500);
    lines.setValue(QStringLiteral("QUANTITA"), words);
    lines.post();
    // For example, 2500 words at a rate of 0.085 make 212.50, rounded to cents.
    const Money lineTotal = (words * rate).roundedToCents();

    // 3. Saved: numbered after the customer's last quote of the year.
    ASSERT_TRUE(qc.save()) << sales.prompter.last().text.toStdString();
    const std::int64_t idPreventivo = qc.header().value(QStringLiteral("IDPREVENTIVO")).toInt();
    const std::map<QString, db::Value> quoteKey = {{QStringLiteral("ID"), db::Value(idPreventivo)}};
    EXPECT_EQ(quotesOfCustomer(), quotesBefore + 1);
    EXPECT_EQ(scalar(*sales.data, "SELECT PROGRESSIVO FROM PREVENTIVI WHERE IDPREVENTIVO = :ID", quoteKey).toLongLong(),
              highestBefore + 1);
    const QString code = scalar(*sales.data, "SELECT CODICEPREV FROM PREVENTIVI WHERE IDPREVENTIVO = :ID", quoteKey).toString();
    // The code ends with an underscore and the number padded to four digits; for example, number 7
    // gives "_0007".
    EXPECT_TRUE(code.endsWith(QStringLiteral("_%1").arg(highestBefore + 1, 4, 10, QLatin1Char('0'))))
        << code.toStdString();
    EXPECT_EQ(scalar(*sales.data, "SELECT STATO FROM PREVENTIVI WHERE IDPREVENTIVO = :ID", quoteKey).toString(),
              QStringLiteral("APERTO"));
    EXPECT_EQ(scalar(*sales.data, "SELECT COUNT(*) FROM PREVPROD WHERE IDPREVENTIVO = :ID", quoteKey).toInt(), 1);
    const Money quoteTotal = money(*sales.data, "SELECT TOTALE FROM PREVENTIVI WHERE IDPREVENTIVO = :ID", quoteKey);
    // With the example above, a line total of 212.50 gives a quote total of 212.00.
    EXPECT_EQ(quoteTotal, lineTotal.floorUnits()) << "cut down to whole euros";

    // 4. The print: the customer's name and the total are on its pages.
    const QString printed = pageText(sales::quoteDocument(sales::quotePrintData(*sales.data)));
    EXPECT_TRUE(printed.contains(ragione)) << ragione.toStdString();
    // The total is formatted with the same pattern the card summary checks use below, and must
    // appear as that text on the pages.
    EXPECT_TRUE(printed.contains(formatMoney(quoteTotal, "###,###,##0.00"))) << printed.toStdString();

    // 5. "Invia": the PDF into the start folder, handed to the mail program.
    const QString pdf = QDir(s_folder).filePath(QStringLiteral("Preventivo - %1.pdf").arg(code));
    quotes->Invia();
    EXPECT_TRUE(QFile::exists(pdf)) << pdf.toStdString();
    // take() returns the decoded mailto line the fake mailer recorded, and empties the record for
    // the next hand-off.
    const QString quoteMail = mailer.take();
    EXPECT_TRUE(quoteMail.startsWith(QStringLiteral("mailto:"))) << quoteMail.toStdString();
    EXPECT_TRUE(quoteMail.contains(QStringLiteral("Preventivo - %1.pdf").arg(code))) << quoteMail.toStdString();
    EXPECT_TRUE(quoteMail.contains(QStringLiteral("Traduzione manuale utente")));

    // 6. The customer accepts: approved, and the production mail goes to the manager.
    sales::MailMessage production;
    // The SMTP sender is replaced by a lambda that keeps the message and returns an empty QString,
    // so the production mail is captured instead of being sent.
    qc.setMailSender([&](const sales::SmtpSettings &, const sales::MailMessage &m) {
        production = m;
        return QString();
    });
    // modify() puts the quote back into editing before its state is changed. The yes queued next
    // answers a question asked during the save.
    ASSERT_TRUE(qc.modify());
    qc.header().setValue(QStringLiteral("STATO"), QStringLiteral("APPROVATO"));
    sales.prompter.answerYes();
    ASSERT_TRUE(qc.save()) << sales.prompter.last().text.toStdString();
    EXPECT_EQ(scalar(*sales.data, "SELECT STATO FROM PREVENTIVI WHERE IDPREVENTIVO = :ID", quoteKey).toString(),
              QStringLiteral("APPROVATO"));
    EXPECT_EQ(production.subject, QStringLiteral("Preventivo %1 ACCETTATO").arg(code));
    EXPECT_FALSE(production.to.address.isEmpty());
    // The production mail must go to the e-mail stored in UTENTI for the manager chosen on the
    // quote.
    EXPECT_EQ(production.to.address,
              scalar(*sales.data, "SELECT EMAIL FROM UTENTI WHERE CODICEUTENTE = :U", {{QStringLiteral("U"), db::Value(manager)}}).toString());
    // Only error messages fail the test here; information and questions seen by the sales person
    // are allowed.
    for (const auto &m : sales.prompter.messages())
        if (m.icon == ui::MessageIcon::Error)
            ADD_FAILURE() << "the sales person saw: " << m.text.toStdString();

    // ---- the project manager's desk --------------------------------------
    Desk pm(s_database, s_folder, s_users.at(QStringLiteral("PM")));
    ASSERT_TRUE(pm.login->isLoggedIn());
    QAction *schede = pm.main->command(QStringLiteral("Schede"));
    ASSERT_TRUE(schede && schede->isEnabled() && schede->isVisible());

    // 7. The quote opens a job card through the main window.
    pm.main->OpenJobCardsFromQuote(static_cast<int>(idPreventivo));
    auto *cardsWindow = qobject_cast<sales::TSchedeForm *>(pm.main->documentWindow(QStringLiteral("Schede")));
    ASSERT_NE(cardsWindow, nullptr);
    sales::JobCardsController &jc = cardsWindow->controller();
    // Every message here counts as a failure, not only errors: opening the card is expected to
    // happen without any prompt.
    for (const auto &m : pm.prompter.messages())
        ADD_FAILURE() << "opening the card showed: " << m.text.toStdString();
    // IDSCHEDA comes back invalid when it is null, so the assertion shows that the quote was
    // linked to the new card.
    const QVariant idSchedaV = scalar(*pm.data, "SELECT IDSCHEDA FROM PREVENTIVI WHERE IDPREVENTIVO = :ID", quoteKey);
    ASSERT_TRUE(idSchedaV.isValid()) << "the quote does not point at a card";
    const std::int64_t idScheda = idSchedaV.toLongLong();
    const std::map<QString, db::Value> cardKey = {{QStringLiteral("S"), db::Value(idScheda)}};
    EXPECT_EQ(jc.cards().value(QStringLiteral("IDSCHEDA")).toInt(), idScheda);
    EXPECT_EQ(scalar(*pm.data, "SELECT IDPREVENTIVO FROM SCHEDE WHERE IDSCHEDA = :S", cardKey).toLongLong(), idPreventivo);
    EXPECT_EQ(scalar(*pm.data, "SELECT IDCLIENTE FROM SCHEDE WHERE IDSCHEDA = :S", cardKey).toLongLong(), idCliente);
    EXPECT_EQ(scalar(*pm.data, "SELECT DESCRIZIONE FROM SCHEDE WHERE IDSCHEDA = :S", cardKey).toString(),
              QStringLiteral("Traduzione manuale utente"));
    // Exactly one element, copied from the single quote line. The checks that follow compare its
    // pair, quantity and total with that line.
    ASSERT_EQ(scalar(*pm.data, "SELECT COUNT(*) FROM ELEMENTISCHEDA WHERE IDSCHEDA = :S", cardKey).toInt(), 1);
    EXPECT_EQ(scalar(*pm.data, "SELECT LINGUASOURCE || '>' || LINGUATARGET FROM ELEMENTISCHEDA WHERE IDSCHEDA = :S",
                     cardKey).toString(),
              source + QLatin1Char('>') + target);
    EXPECT_EQ(money(*pm.data, "SELECT QUANTITATARIFFA FROM ELEMENTISCHEDA WHERE IDSCHEDA = :S", cardKey), words);
    EXPECT_EQ(money(*pm.data, "SELECT TOTALE FROM ELEMENTISCHEDA WHERE IDSCHEDA = :S", cardKey), lineTotal);
    // The card's final amount is the quote's, whole euros.
    EXPECT_EQ(money(*pm.data, "SELECT TOTALEARROTONDATO FROM SCHEDE WHERE IDSCHEDA = :S", cardKey), quoteTotal);
    // The order number is read from the card dataset now; the order form and its PDF name are
    // checked against it later.
    const QString orderNumber = jc.cards().value(QStringLiteral("NUMEROORDINE")).toString();
    EXPECT_FALSE(orderNumber.isEmpty());

    // 8. "Modifica"; a translator offered for the element's language pair.
    cardsWindow->button(QStringLiteral("Modifica"))->click();
    ASSERT_TRUE(jc.isEditing());
    db::Dataset &elements = jc.elements();
    ASSERT_GE(elements.currentRow(), 0);
    // The offered translators are refreshed for the current element before being read, so they
    // match its language pair.
    jc.refreshOfferedTranslators();
    db::Dataset &offered = jc.offeredTranslators();
    offered.fetchAll();
    ASSERT_GT(offered.rowCount(), 0) << "nobody offered for " << source.toStdString() << ">" << target.toStdString();
    // The first offered translator who has rates.
    std::int64_t idTraduttore = -1;
    QString translatorName;
    for (int r = 0; r < offered.rowCount() && idTraduttore < 0; ++r) {
        const std::int64_t id = offered.value(r, QStringLiteral("IDTRADUTTORE")).toInt();
        if (scalar(*pm.data, "SELECT COUNT(*) FROM TARIFFETRADUTTORI WHERE IDTRADUTTORE = :T",
                   {{QStringLiteral("T"), db::Value(id)}}).toInt() > 0) {
            idTraduttore = id;
            translatorName = offered.value(r, QStringLiteral("RAGNOM")).toString();
        }
    }
    ASSERT_GE(idTraduttore, 0);
    // Chosen in the drop-down: the click starts editing the element and
    // opens the list, re-read from the database.
    auto *translatorCombo = cardsWindow->findChild<QComboBox *>(QStringLiteral("IDTRADUTTORE"));
    ASSERT_NE(translatorCombo, nullptr);
    // A mouse press opens the drop-down as a click would. This starts editing the element and
    // reloads the list, which is why findText runs after it.
    QTest::mousePress(translatorCombo, Qt::LeftButton);
    EXPECT_TRUE(elements.isEditing());
    const int translatorIndex = translatorCombo->findText(translatorName);
    // The popup is hidden before the assertion, so a failing test does not leave an open popup
    // behind.
    translatorCombo->hidePopup();
    ASSERT_GE(translatorIndex, 0) << "the drop-down does not offer " << translatorName.toStdString();
    translatorCombo->setCurrentIndex(translatorIndex);
    // setCurrentIndex alone does not emit activated, which Qt emits only for a user's choice, so
    // the signal is emitted by hand to reach the window's handler.
    Q_EMIT translatorCombo->activated(translatorIndex);
    EXPECT_EQ(elements.value(QStringLiteral("IDTRADUTTORE")).toInt(), idTraduttore);

    // 9. "Carica Tariffa": one of the translator's rates, for the words of the element.
    sales::PickedRate chosen;
    const bool ratesShown = test::answerModal<masterdata::TTariffeSoggettiForm>(
        [&] { cardsWindow->button(QStringLiteral("CaricaTariffaT"))->click(); },
        [&](masterdata::TTariffeSoggettiForm &chooser) {
            db::Dataset &rates = chooser.rates();
            rates.fetchAll();
            // The chooser is rejected when it has no rates, which leaves `chosen.name` empty and
            // fails the assertion below instead of hanging in the modal loop.
            if (rates.rowCount() == 0) {
                chooser.reject();
                return;
            }
            rates.first();
            // The search for a rate matching the element starts from the first row; the row
            // current afterwards is the one taken.
            rates.locate(QStringLiteral("ELEMENTO"), elemento);   // a rate by the word, when there is one
            chosen = {rates.value(QStringLiteral("TARIFFA")).toString(), rates.value(QStringLiteral("ELEMENTO")).toString(),
                      rates.value(QStringLiteral("PREZZO")).toMoney()};
            chooser.accept();
        });
    ASSERT_TRUE(ratesShown) << "the translator's rates did not open";
    ASSERT_FALSE(chosen.name.isEmpty()) << "the translator has no rate";
    db::Dataset &costRows = jc.costs(sales::CostKind::Translator);
    // Choosing a rate must leave a new translator cost row in insert state, and the quantity is
    // set on that row before it is saved.
    ASSERT_EQ(costRows.state(), db::Dataset::State::Insert) << "the rate made no cost row";
    costRows.setValue(QStringLiteral("QUANTITA"), words);
    ASSERT_TRUE(jc.saveCostRow(sales::CostKind::Translator)) << pm.prompter.last().text.toStdString();
    // The cost is the quantity times the chosen price, rounded to cents, the same rule as the
    // quote line.
    const Money translatorCost = (words * chosen.price).roundedToCents();

    // 10. "Salva".
    cardsWindow->button(QStringLiteral("Salva"))->click();
    // After "Salva" the card is no longer being edited; the message shown on failure is the last
    // text the program displayed.
    EXPECT_FALSE(jc.isEditing()) << pm.prompter.last().text.toStdString();
    // LOCK1 must be empty after the save, so no record lock is left behind by editing the card.
    EXPECT_EQ(scalar(*pm.data, "SELECT COUNT(*) FROM LOCK1").toInt(), 0);

    // The database: the translator on the element, one cost row, its total on the element and on the card.
    EXPECT_EQ(scalar(*pm.data, "SELECT IDTRADUTTORE FROM ELEMENTISCHEDA WHERE IDSCHEDA = :S", cardKey).toLongLong(),
              idTraduttore);
    // One cost row for the card. Its total equals the computed cost, and the element's translator
    // total equals that row total.
    EXPECT_EQ(scalar(*pm.data, "SELECT COUNT(*) FROM TARIFFETRADUTTORIELEMENTO WHERE IDSCHEDA = :S", cardKey).toInt(), 1);
    const Money costRowTotal = money(*pm.data, "SELECT SUM(TOTALE) FROM TARIFFETRADUTTORIELEMENTO WHERE IDSCHEDA = :S", cardKey);
    EXPECT_EQ(costRowTotal, translatorCost);
    EXPECT_EQ(money(*pm.data, "SELECT TOTALETRADUTTORE FROM ELEMENTISCHEDA WHERE IDSCHEDA = :S", cardKey), costRowTotal);

    // The summary page shows the card's own revenue, costs and margins, consistent with each other.
    const auto cardMoney = [&](const char *column) {
        return money(*pm.data, QStringLiteral("SELECT %1 FROM SCHEDE WHERE IDSCHEDA = :S").arg(QString::fromLatin1(column)),
                     cardKey);
    };
    // Each amount is read from the card row in the database, and the equalities below tie them
    // together: costs = translators + designers, revenue = final total − costs.
    const Money translators = cardMoney("TOTALETRADUTTORI"), designers = cardMoney("TOTALEGRAFICI");
    const Money costs = cardMoney("TOTALECOSTI"), finalTotal = cardMoney("TOTALEARROTONDATO");
    const Money revenue = cardMoney("RICAVO"), onRevenue = cardMoney("MARGINERICAVO"), onCost = cardMoney("MARGINECOSTO");
    EXPECT_EQ(translators, costRowTotal);
    EXPECT_EQ(designers, Money());
    EXPECT_EQ(costs, translators + designers);
    EXPECT_EQ(finalTotal, quoteTotal);
    EXPECT_EQ(revenue, finalTotal - costs);
    ASSERT_FALSE(finalTotal.isZero());
    ASSERT_FALSE(costs.isZero());
    // The percentages may differ from the exact ratio by at most one cent. For example, a final
    // total of 212, costs of 100 and revenue of 112 expect about 52.83 on revenue and 112.00 on
    // cost.
    EXPECT_LE((onRevenue - (revenue / finalTotal) * 100).abs(), Money::parse("0,01"));
    EXPECT_LE((onCost - (revenue / costs) * 100).abs(), Money::parse("0,01"));

    // The summary page is shown, and events are processed so its fields are filled before they are
    // read.
    cardsWindow->button(QStringLiteral("Riepilogo"))->click();
    QApplication::processEvents();
    // A missing or non-line-edit field gives "<missing>", so the failing comparison names what was
    // absent instead of crashing.
    const auto shown = [&](const char *field) {
        auto *edit = qobject_cast<QLineEdit *>(cardsWindow->field(QString::fromLatin1(field)));
        return edit ? edit->text() : QStringLiteral("<missing>");
    };
    EXPECT_EQ(shown("RICAVO"), formatMoney(revenue, "###,###,##0.00"));
    EXPECT_EQ(shown("TOTALECOSTI"), formatMoney(costs, "###,###,##0.00"));
    EXPECT_EQ(shown("TOTALETRADUTTORI"), formatMoney(translators, "###,###,##0.00"));
    EXPECT_EQ(shown("TOTALEARROTONDATO"), formatMoney(finalTotal, "###,###,##0.00"));
    EXPECT_EQ(shown("MARGINERICAVO"), formatMoney(onRevenue, "0.00 %"));
    EXPECT_EQ(shown("MARGINECOSTO"), formatMoney(onCost, "0.00 %"));

    // 11. The translator's order form: number, languages, translator, rate and amount on its pages.
    const QString form = pageText(jc.orderForm(sales::CostKind::Translator));
    EXPECT_TRUE(form.contains(orderNumber)) << form.toStdString();
    EXPECT_TRUE(form.contains(source) && form.contains(target));
    const QString surname = scalar(*pm.data, "SELECT COGNOME FROM TRADUTTORI WHERE IDTRADUTTORE = :T",
                                   {{QStringLiteral("T"), db::Value(idTraduttore)}}).toString();
    EXPECT_TRUE(form.contains(surname)) << surname.toStdString();
    EXPECT_TRUE(form.contains(formatMoney(translatorCost, "###,###,##0.00"))) << form.toStdString();

    // 12. "Invia": "Ordine - <number>.pdf" in the start folder, to the translator's address.
    const QString orderPdf = QDir(s_folder).filePath(QStringLiteral("Ordine - %1.pdf").arg(orderNumber));
    cardsWindow->button(QStringLiteral("InviaOrdineT"))->click();
    EXPECT_TRUE(QFile::exists(orderPdf)) << orderPdf.toStdString();
    const QString orderMail = mailer.take();
    EXPECT_TRUE(orderMail.startsWith(QStringLiteral("mailto:"))) << orderMail.toStdString();
    EXPECT_TRUE(orderMail.contains(QStringLiteral("Ordine - %1.pdf").arg(orderNumber))) << orderMail.toStdString();
    const QString translatorMail = scalar(*pm.data, "SELECT EMAIL FROM TRADUTTORI WHERE IDTRADUTTORE = :T",
                                          {{QStringLiteral("T"), db::Value(idTraduttore)}}).toString();
    // The address check runs only when the translator has an e-mail in TRADUTTORI; otherwise only
    // the mailto form and the attachment name are checked.
    if (!translatorMail.isEmpty()) {
        EXPECT_TRUE(orderMail.contains(translatorMail)) << orderMail.toStdString();
    }
    for (const auto &m : pm.prompter.messages())
        if (m.icon == ui::MessageIcon::Error)
            ADD_FAILURE() << "the project manager saw: " << m.text.toStdString();
}

// A project manager pays a translator for a month's work: the fee lines of the
// month generated from the job cards window, one translator's lines gathered
// into a fee document, saved with its number, previewed, mailed and paid.
TEST_F(JobFlowTest, MonthOfWorkToAPaidFeeDocument)
{
    // The fake mailer lives for the whole test, so the mail step below is recorded instead of
    // reaching a real mail program.
    FakeMailer mailer(s_folder);
    // VERSATIO_SCREENSHOTS=<folder> keeps pictures of the windows and the printed document.
    const QString shots = qEnvironmentVariable("VERSATIO_SCREENSHOTS");
    // Saves a picture only when the screenshot folder is set and the widget exists.
    const auto keep = [&shots](QWidget *w, const char *name) {
        if (!shots.isEmpty() && w)
            w->grab().save(QDir(shots).filePath(QLatin1String(name) + QStringLiteral(".png")));
    };
    // The demo's last month of work: its translators are not paid yet. The
    // demo generated those lines already; here the user makes them.
    const QDate first(2026, 11, 1), last(2026, 11, 30), lineDate(2026, 12, 7);
    {
        // A separate data module, closed at the end of the block, removes the translator lines not
        // yet in a fee document and commits, so that the desk started next sees them gone and
        // generates them itself.
        app::TData setup(testsupport::settingsFor(s_database));
        setup.connectDatabase();
        db::Transaction tr(setup.database(), QStringLiteral("FeeFlowSetupTR"), db::Isolation::ReadCommitted);
        db::Statement(tr, QStringLiteral("DELETE FROM NOTECOMPENSI WHERE IDCOMPENSO IS NULL AND IDTRADUTTORE IS NOT NULL"))
            .execute();
        tr.commit();
    }
    Desk pm(s_database, s_folder, s_users.at(QStringLiteral("PM")));
    ASSERT_TRUE(pm.login->isLoggedIn());
    QAction *notes = pm.main->command(QStringLiteral("Note Compensi"));
    ASSERT_TRUE(notes && notes->isEnabled()) << "the PM reaches the fees";
    const std::map<QString, db::Value> month = {{QStringLiteral("DAL"), db::Value(first)},
                                                {QStringLiteral("AL"), db::Value(last)}};
    // Counts the translator cost rows of elements finished within the month, on elements whose
    // flag is 'NO' or 'G' and on cards whose flag is 'NO'. This is how many lines the generation
    // is expected to write.
    const int due = scalar(*pm.data,
                           "SELECT COUNT(*) FROM TARIFFETRADUTTORIELEMENTO R JOIN ELEMENTISCHEDA E ON E.IDSCHEDA = "
                           "R.IDSCHEDA AND E.NUMEROELEMENTO = R.NUMEROELEMENTO JOIN SCHEDE S ON S.IDSCHEDA = E.IDSCHEDA "
                           "WHERE E.FINETRADUTTORE >= :DAL AND E.FINETRADUTTORE <= :AL AND E.IDTRADUTTORE IS NOT NULL "
                           "AND E.COMPENSIGENERATI IN ('NO', 'G') AND S.COMPENSIGENERATI = 'NO'",
                           month)
                        .toInt();
    ASSERT_GT(due, 0) << "no translator work in the demo's last month";

    // 1. The job cards of the month not paid yet, then "Compensi Traduttori".
    pm.main->command(QStringLiteral("Schede"))->trigger();
    auto *cardsWindow = qobject_cast<sales::TSchedeForm *>(pm.main->documentWindow(QStringLiteral("Schede")));
    ASSERT_NE(cardsWindow, nullptr);
    // The card search covers the month's deliveries with translators not yet paid, in the year of
    // the month.
    sales::JobCardCriteria criteria;
    criteria.listaCompleta = false;
    criteria.year = first.year();
    criteria.feeState = QStringLiteral("TRADUTTORI SENZA COMPENSI");
    criteria.translatorDelivery = sales::DateInterval{first, last};
    ASSERT_TRUE(cardsWindow->controller().search(criteria));
    // The yes is queued before the click for the confirmation asked during the generation; the
    // date dialog is handled by answerModal.
    pm.prompter.answerYes();
    const bool dated = test::answerModal<fees::TDataCompensoForm>(
        [&] { cardsWindow->button(QStringLiteral("CompensiTraduttori"))->click(); },
        [&](fees::TDataCompensoForm &dialog) {
            dialog.Calendario->setSelectedDate(lineDate);
            dialog.accept();
        });
    ASSERT_TRUE(dated) << "the date dialog did not open";
    // The final message reports the lines written and none repeated; for example, a due count of
    // 12 expects "Note compenso scritte: 12." followed by the second sentence with 0.
    EXPECT_EQ(pm.prompter.last().text,
              QStringLiteral("Note compenso scritte: %1.\nCosti che avevano già la loro nota (non ripetute): 0.").arg(due));
    EXPECT_EQ(scalar(*pm.data, "SELECT COUNT(*) FROM NOTECOMPENSI WHERE IDCOMPENSO IS NULL AND IDTRADUTTORE IS NOT NULL")
                  .toInt(),
              due);

    // 2. The fees window: one translator's lines of the month gathered into a document.
    notes->trigger();
    auto *feesWindow = qobject_cast<fees::TCompensiForm *>(pm.main->documentWindow(QStringLiteral("Compensi")));
    ASSERT_NE(feesWindow, nullptr);
    EXPECT_EQ(feesWindow->Pagine->currentIndex(), 0) << "\"Note Compensi\" opens on the lines";
    // "Archivio Compensi" shares the window, which keeps the mode it was made with.
    pm.main->command(QStringLiteral("Archivio Compensi"))->trigger();
    EXPECT_EQ(pm.main->documentWindow(QStringLiteral("Compensi")), feesWindow);
    EXPECT_EQ(feesWindow->Pagine->currentIndex(), 0);
    fees::FeesController &fc = feesWindow->controller();
    // The translator with the most lines not yet in a fee document, the lower id winning a tie, so
    // that the document gathers as many lines as possible.
    const std::int64_t translator =
        scalar(*pm.data, "SELECT FIRST 1 IDTRADUTTORE FROM NOTECOMPENSI WHERE IDCOMPENSO IS NULL AND IDTRADUTTORE IS NOT "
                         "NULL GROUP BY IDTRADUTTORE ORDER BY COUNT(*) DESC, IDTRADUTTORE")
            .toLongLong();
    fees::FeeLineCriteria lines;
    lines.listaCompleta = false;
    lines.year = lineDate.year();
    lines.idTraduttore = translator;
    // The lines are searched for that translator in the year of the line date, and all are fetched
    // to count what the document gathers.
    ASSERT_TRUE(fc.searchLines(lines));
    fc.lines().fetchAll();
    const int gathered = fc.lines().rowCount();
    ASSERT_GT(gathered, 0);
    feesWindow->button(QStringLiteral("GeneraDocumento"))->click();
    ASSERT_TRUE(fc.isEditing()) << pm.prompter.last().text.toStdString();
    keep(feesWindow, "compensi-documento-modifica");
    // The works total of the new document must equal the sum of taxable amounts of the
    // translator's open lines.
    const Money works = fc.documents().value(QStringLiteral("TOTALELAVORI")).toMoney();
    EXPECT_EQ(works, money(*pm.data, "SELECT SUM(IMPONIBILE) FROM NOTECOMPENSI WHERE IDCOMPENSO IS NULL AND IDTRADUTTORE = :T",
                           {{QStringLiteral("T"), db::Value(translator)}}));

    // 3. "Salva": the number proposed is the year's next.
    const QDate today = QDate::currentDate();
    // COALESCE makes the first document of a year number 1; for example, a year whose highest
    // number is 4 proposes 5.
    const std::int64_t next =
        scalar(*pm.data, "SELECT COALESCE(MAX(NUMEROCOMPENSO), 0) + 1 FROM COMPENSI WHERE DATACOMPENSO >= :DAL AND "
                         "DATACOMPENSO < :AL",
               {{QStringLiteral("DAL"), db::Value(QDate(today.year(), 1, 1))},
                {QStringLiteral("AL"), db::Value(QDate(today.year() + 1, 1, 1))}})
            .toLongLong();
    // The queued answer types this number into the number dialog the save opens.
    pm.prompter.answerNumber(QString::number(next));
    feesWindow->button(QStringLiteral("Salva"))->click();
    ASSERT_FALSE(fc.isEditing()) << pm.prompter.last().text.toStdString();
    keep(feesWindow, "compensi-documento");
    // The caption of the last number prompt in the log is taken as the proposed number and
    // compared with the expected next one.
    QString proposed;
    for (const auto &entry : pm.prompter.log())
        if (entry.kind == test::ScriptedPrompter::Kind::Number)
            proposed = entry.caption;
    EXPECT_EQ(proposed, QString::number(next)) << "the number dialog proposes the year's next";
    const std::map<QString, db::Value> document = {{QStringLiteral("N"), db::Value(next)},
                                                   {QStringLiteral("DAL"), db::Value(QDate(today.year(), 1, 1))}};
    // The saved document, found by number within this year, must hold exactly the lines gathered.
    EXPECT_EQ(scalar(*pm.data, "SELECT COUNT(*) FROM NOTECOMPENSI N JOIN COMPENSI C ON C.IDCOMPENSO = N.IDCOMPENSO WHERE "
                               "C.NUMEROCOMPENSO = :N AND C.DATACOMPENSO >= :DAL",
                     document)
                  .toInt(),
              gathered);
    // POSITION returns 0 when 'T' is absent, so a nonzero count would show a paid element whose
    // flag lacks the mark.
    EXPECT_EQ(scalar(*pm.data, "SELECT COUNT(*) FROM NOTECOMPENSI N JOIN COMPENSI C ON C.IDCOMPENSO = N.IDCOMPENSO JOIN "
                               "ELEMENTISCHEDA E ON E.IDSCHEDA = N.IDSCHEDA AND E.NUMEROELEMENTO = N.NUMEROELEMENTO WHERE "
                               "C.NUMEROCOMPENSO = :N AND C.DATACOMPENSO >= :DAL AND POSITION('T' IN E.COMPENSIGENERATI) = 0",
                     document)
                  .toInt(),
              0)
        << "every element paid is marked";

    // 4. "Stampa": the preview of the document.
    QString printed;
    // The preview's text is read and the preview rejected, which ends its modal loop and lets the
    // click return.
    const bool previewed = test::answerModal<reports::PreviewWindow>(
        [&] { feesWindow->button(QStringLiteral("Stampa"))->click(); },
        [&](reports::PreviewWindow &preview) {
            printed = pageText(preview.document());
            preview.reject();
        });
    ASSERT_TRUE(previewed);
    const QString surname = scalar(*pm.data, "SELECT COGNOME FROM TRADUTTORI WHERE IDTRADUTTORE = :T",
                                   {{QStringLiteral("T"), db::Value(translator)}}).toString();
    EXPECT_TRUE(printed.contains(surname) && printed.contains(QStringLiteral("TOTALE COMPENSO"))) << printed.toStdString();

    // 5. "Invia": the PDF in the start folder, handed to the mail program.
    const QString pdf = QDir(s_folder).filePath(fc.documentFileName());
    feesWindow->button(QStringLiteral("Invia"))->click();
    EXPECT_TRUE(QFile::exists(pdf)) << pdf.toStdString();
    // With screenshots on, the PDF is copied next to the pictures under a fixed name.
    if (!shots.isEmpty())
        QFile::copy(pdf, QDir(shots).filePath(QStringLiteral("compenso-stampa.pdf")));
    const QString mail = mailer.take();
    EXPECT_TRUE(mail.contains(QFileInfo(pdf).fileName())) << mail.toStdString();
    EXPECT_TRUE(mail.contains(QStringLiteral("Documento Compenso"))) << mail.toStdString();

    // 6. Paid, from the documents page.
    feesWindow->button(QStringLiteral("Archivio"))->click();
    // "Archivio" switches to page 1, the documents page, and paying must leave the window on that
    // page.
    EXPECT_EQ(feesWindow->Pagine->currentIndex(), 1);
    feesWindow->button(QStringLiteral("PagaCompenso"))->click();
    EXPECT_EQ(feesWindow->Pagine->currentIndex(), 1);
    keep(feesWindow, "compensi-archivio");
    // Only the year is set, so the search is not limited to one translator; afterwards the lines
    // page is shown for the picture.
    fees::FeeLineCriteria unpaid;
    unpaid.year = lineDate.year();
    ASSERT_TRUE(fc.searchLines(unpaid));
    feesWindow->Pagine->setCurrentIndex(0);
    keep(feesWindow, "compensi-note");
    // The card of a paid line shows its fee lines on its summary page.
    const std::int64_t paidCard =
        scalar(*pm.data, "SELECT FIRST 1 N.IDSCHEDA FROM NOTECOMPENSI N JOIN COMPENSI C ON C.IDCOMPENSO = N.IDCOMPENSO "
                         "WHERE C.NUMEROCOMPENSO = :N AND C.DATACOMPENSO >= :DAL",
               document)
            .toLongLong();
    // locate makes that card current, so "Visualizza" opens it and "Riepilogo" shows its summary
    // page.
    ASSERT_TRUE(cardsWindow->controller().cards().locate(QStringLiteral("IDSCHEDA"), db::Value(paidCard)));
    cardsWindow->button(QStringLiteral("Visualizza"))->click();
    cardsWindow->button(QStringLiteral("Riepilogo"))->click();
    QApplication::processEvents();
    auto *cardLines = cardsWindow->findChild<QTableView *>(QStringLiteral("NoteCompensi"));
    ASSERT_NE(cardLines, nullptr);
    EXPECT_GT(cardLines->model()->rowCount(), 0);
    keep(cardsWindow, "schede-riepilogo-compensi");
    // The saved document, found by its number in this year, must be marked as paid.
    EXPECT_EQ(scalar(*pm.data, "SELECT STATOPAGAMENTO FROM COMPENSI WHERE NUMEROCOMPENSO = :N AND DATACOMPENSO >= :DAL",
                     document)
                  .toString(),
              QStringLiteral("SI"));
    // Warnings fail this test as well as errors, not only errors as in the other tests.
    for (const auto &m : pm.prompter.messages())
        if (m.icon == ui::MessageIcon::Error || m.icon == ui::MessageIcon::Warning)
            ADD_FAILURE() << "the project manager saw: " << m.text.toStdString();
}

// The administration bills closed job cards: "Fattura la ricerca" in the job
// cards window, three installments, the save, the preview and the mail, then
// the receivables window pays the first installment.
TEST_F(JobFlowTest, AnAccountantInvoicesClosedJobCardsAndFollowsTheirDues)
{
    ASSERT_TRUE(s_users.count(QStringLiteral("CONTABILITA'"))) << "no accountant among the demo users";
    FakeMailer mailer(s_folder);
    Desk desk(s_database, s_folder, s_users.at(QStringLiteral("CONTABILITA'")));
    ASSERT_TRUE(desk.login->isLoggedIn());
    // Each command the accountant uses later must be enabled for this user type; the failure
    // message names the command.
    for (const char *command : {"Schede", "Fatture", "Scadenze Attive"}) {
        QAction *a = desk.main->command(QString::fromLatin1(command));
        ASSERT_TRUE(a && a->isEnabled()) << command;
    }

    // A customer with closed job cards not yet invoiced, and their year.
    db::Transaction pickTr(desk.data->database(), QStringLiteral("InvoiceFlowPickTR"), db::Isolation::ReadCommitted);
    // Groups closed, uninvoiced cards by customer and start year and takes the group with the most
    // cards, so the invoice bills several of them.
    db::Statement pick(pickTr, QStringLiteral("SELECT FIRST 1 IDCLIENTE, EXTRACT(YEAR FROM DATAINIZIO) FROM SCHEDE WHERE "
                                              "STATO = 'CHIUSO' AND FATTURATO = 'NO' GROUP BY 1, 2 ORDER BY COUNT(*) DESC"));
    pick.execute();
    ASSERT_TRUE(pick.next()) << "no closed job card waits for its invoice";
    const std::int64_t idCliente = pick.value(0).toInt();
    const int year = static_cast<int>(pick.value(1).toInt());
    pick.closeCursor();
    // The pick only reads, so its cursor and transaction are released before the windows write.
    pickTr.rollback();

    // 1. The job cards window: the customer's closed cards not invoiced.
    desk.main->command(QStringLiteral("Schede"))->trigger();
    auto *cardsWindow = qobject_cast<sales::TSchedeForm *>(desk.main->documentWindow(QStringLiteral("Schede")));
    ASSERT_NE(cardsWindow, nullptr);
    sales::JobCardCriteria criteria;
    criteria.listaCompleta = false;
    criteria.year = year;
    criteria.idCliente = idCliente;
    criteria.stato = QStringLiteral("CHIUSO");
    criteria.fatturato = QStringLiteral("NO");
    ASSERT_TRUE(cardsWindow->controller().search(criteria));
    db::Dataset &cards = cardsWindow->controller().cards();
    cards.fetchAll();
    // The number of cards found is compared with the lines on the invoice and with the cards
    // marked invoiced after the save.
    const int searched = cards.rowCount();
    ASSERT_GT(searched, 0);
    std::vector<std::int64_t> cardIds;
    for (int r = 0; r < searched; ++r)
        cardIds.push_back(cards.value(r, QStringLiteral("IDSCHEDA")).toInt());

    // 2. "Fattura la ricerca": the invoice window with the cards' lines.
    QPushButton *invoiceSearch = cardsWindow->button(QStringLiteral("FatturaRicerca"));
    // The button must be enabled on this search before it is clicked; the click opens the invoice
    // window with the cards' lines.
    ASSERT_TRUE(invoiceSearch->isEnabled());
    invoiceSearch->click();
    auto *invoice = qobject_cast<invoicing::TFatturaImmediataForm *>(desk.main->documentWindow(QStringLiteral("Fatture")));
    ASSERT_NE(invoice, nullptr);
    invoicing::DocumentController &ic = invoice->controller();
    EXPECT_GE(ic.lines().rowCount(), 2 * searched);   // a heading and at least one charge per card
    EXPECT_EQ(ic.header().value(QStringLiteral("IDCLIENTE")).toInt(), idCliente);
    const Money total = ic.header().value(QStringLiteral("TOTALE")).toMoney();
    ASSERT_FALSE(total.isZero());
    keepPicture(*desk.main, QStringLiteral("invoice-lines"));

    // 3. Three installments: "RI.BA. 30-60-90" picked on the payment page, "Calcola Rate".
    invoice->showPage(invoicing::DocumentPage::Payment);
    // The payment terms field is looked up by name on the payment page and must be a lookup combo
    // box.
    auto *terms = qobject_cast<ui::LookupComboBox *>(invoice->field(QStringLiteral("CODICEPAGAMENTO")));
    ASSERT_NE(terms, nullptr);
    // setCurrentKey leaves the index negative when the key is not in the list, so the assertion
    // shows that the demo has these terms.
    terms->setCurrentKey(QStringLiteral("RIBA306090"));
    ASSERT_GE(terms->currentIndex(), 0) << "no payment terms in three installments";
    // Emitted by hand, as for the translator drop-down, because a programmatic choice does not
    // emit activated.
    Q_EMIT terms->activated(terms->currentIndex());
    invoice->button(QStringLiteral("CalcolaRate"))->click();
    db::Dataset &dues = ic.installments();
    // Exactly three installments, whose values must add up to the invoice total to the cent.
    ASSERT_EQ(dues.rowCount(), 3);
    Money split;
    for (int r = 0; r < 3; ++r)
        split += dues.value(r, QStringLiteral("VALORERATA")).toMoney();
    EXPECT_EQ(split, total);
    keepPicture(*desk.main, QStringLiteral("invoice-payment"));

    // 4. "Salva Fattura": numbered next in the year, then "Anteprima" in the print question.
    const int today = QDate::currentDate().year();
    // The expected number: one above the highest number of domestic type 'I' invoices dated this
    // year, or 1 in an empty year.
    const int proposal = scalar(*desk.data, QStringLiteral("SELECT COALESCE(MAX(NUMERO), 0) + 1 FROM FATTURE WHERE "
                                                           "TIPO = 'I' AND ESTERA = 'NO' AND DATAFAT >= :F AND DATAFAT < :N"),
                                {{QStringLiteral("F"), db::Value(QDate(today, 1, 1))},
                                 {QStringLiteral("N"), db::Value(QDate(today + 1, 1, 1))}})
                             .toInt();
    desk.prompter.answerNumber(QString::number(proposal));
    // The id is read before the save, because the window closes afterwards and its controller can
    // no longer be reached.
    const int idFattura = static_cast<int>(ic.header().value(QStringLiteral("IDFATTURA")).toInt());
    int previewPages = 0;
    bool asked = false;
    // The save opens modal dialogs that run their own event loops, so a timer firing every 20 ms
    // inside those loops answers them. The print question is checked by its title and answered
    // with "Anteprima", and the preview records its page count and is rejected.
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *question = qobject_cast<invoicing::TStampaForm *>(modal)) {
            asked = question->Titolo->text() == QStringLiteral("Fattura Salvata!");
            question->findChild<QPushButton *>(QStringLiteral("Anteprima"))->click();
        } else if (auto *preview = qobject_cast<reports::PreviewWindow *>(modal)) {
            previewPages = preview->pageCount();
            preview->reject();
        }
    });
    poll.start();
    // After the print question, the electronic invoice is offered too.
    desk.prompter.answerYes();
    invoice->button(QStringLiteral("SalvaDocumento"))->click();
    // The timer is stopped once the click returns, so it cannot answer dialogs opened by later
    // steps.
    poll.stop();
    EXPECT_TRUE(asked);
    EXPECT_GT(previewPages, 0);
    EXPECT_TRUE(desk.prompter.last().text.startsWith(QStringLiteral("Fattura elettronica scritta in ")))
        << desk.prompter.last().text.toStdString();
    const std::map<QString, db::Value> invoiceKey = {{QStringLiteral("ID"), db::Value(idFattura)}};
    EXPECT_EQ(scalar(*desk.data, "SELECT NUMERO FROM FATTURE WHERE IDFATTURA = :ID", invoiceKey).toInt(), proposal);
    EXPECT_EQ(money(*desk.data, "SELECT TOTALE FROM FATTURE WHERE IDFATTURA = :ID", invoiceKey), total);
    // Three installment rows are stored for the invoice, and every searched card is marked
    // invoiced and linked to it.
    EXPECT_EQ(scalar(*desk.data, "SELECT COUNT(*) FROM RATESCADENZA WHERE IDFATTURA = :ID", invoiceKey).toInt(), 3);
    EXPECT_EQ(scalar(*desk.data, "SELECT COUNT(*) FROM SCHEDE WHERE IDFATTURACLIENTE = :ID AND FATTURATO = 'SI'",
                     invoiceKey).toInt(),
              searched);
    // Pending events run first, then deferred deletes are sent, so the closed invoice window is
    // really gone before the lookup.
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(desk.main->documentWindow(QStringLiteral("Fatture")), nullptr) << "the window closes after the save";

    // 5. The invoice mailed as PDF from the start folder, to the customer's address.
    ASSERT_TRUE(invoicing::MailDocument(*desk.data, desk.prompter, idFattura,
                                        [&](const QString &to, const QString &file, const QString &subject,
                                            const QString &body) {
                                            return app::SendMailDialog(to, file, desk.main.get(), subject, body, desk.prompter);
                                        }));
    const QString mail = mailer.take();
    EXPECT_TRUE(mail.startsWith(QStringLiteral("mailto:"))) << mail.toStdString();
    // The attachment name starts with the year and the number; for example, number 12 gives
    // "Fattura_<year>_12_".
    EXPECT_TRUE(mail.contains(QStringLiteral("Fattura_%1_%2_").arg(today).arg(proposal))) << mail.toStdString();
    // With screenshots on, every PDF of this invoice in the start folder is copied under the name
    // invoice.pdf.
    if (qEnvironmentVariableIsSet("VERSATIO_SCREENSHOTS"))
        for (const QString &pdf : QDir(s_folder).entryList({QStringLiteral("Fattura_%1_%2_*.pdf").arg(today).arg(proposal)}))
            QFile::copy(QDir(s_folder).filePath(pdf), QDir(qEnvironmentVariable("VERSATIO_SCREENSHOTS")).filePath("invoice.pdf"));
    const QString email = scalar(*desk.data, "SELECT EMAIL FROM CLIENTI WHERE IDCLIENTE = :C",
                                 {{QStringLiteral("C"), db::Value(idCliente)}}).toString();
    // The address check runs only when the customer has an e-mail stored.
    if (!email.isEmpty()) {
        EXPECT_TRUE(mail.contains(email)) << mail.toStdString();
    }

    // 6. "Scadenze Attive": the customer's unpaid installments; the first one of the invoice paid.
    desk.main->command(QStringLiteral("Scadenze Attive"))->trigger();
    auto *receivables = qobject_cast<invoicing::TScadenzeForm *>(desk.main->documentWindow(QStringLiteral("ScadenzeAttive")));
    ASSERT_NE(receivables, nullptr);
    // The receivables are filtered by customer, and all rows are fetched before counting this
    // invoice's installments.
    receivables->byCustomer()->click();
    receivables->customerList()->setCurrentKey(idCliente);
    receivables->button(QStringLiteral("Visualizza"))->click();
    db::Dataset &listed = receivables->controller().list();
    listed.fetchAll();
    int ours = 0;
    for (int r = 0; r < listed.rowCount(); ++r)
        ours += listed.value(r, QStringLiteral("IDFATTURA")).toInt() == idFattura;
    EXPECT_EQ(ours, 3);
    // locate makes an installment of this invoice current, and "PagaRata" pays the current row.
    ASSERT_TRUE(listed.locate(QStringLiteral("IDFATTURA"), idFattura));
    receivables->button(QStringLiteral("PagaRata"))->click();
    keepPicture(*desk.main, QStringLiteral("receivables"));
    // Exactly one installment of the invoice is paid afterwards, and the invoice row's PAGATO is
    // expected to read "SI".
    EXPECT_EQ(scalar(*desk.data, "SELECT COUNT(*) FROM RATESCADENZA WHERE IDFATTURA = :ID AND PAGATA = 'S'", invoiceKey)
                  .toInt(),
              1);
    EXPECT_EQ(scalar(*desk.data, "SELECT PAGATO FROM FATTURE WHERE IDFATTURA = :ID", invoiceKey).toString(),
              QStringLiteral("SI"));
    // Only error messages fail this test; the prompts answered during the flow are allowed.
    for (const auto &m : desk.prompter.messages())
        if (m.icon == ui::MessageIcon::Error)
            ADD_FAILURE() << "the accountant saw: " << m.text.toStdString();
}

} // namespace
