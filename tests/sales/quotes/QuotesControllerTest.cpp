/*
 * Drives QuotesController against a test database seeded with two customers, their contacts, two
 * users and the company's mail settings. It uses a recording prompter and a view whose callbacks
 * note the focused field and whether the quote page was shown. Tests follow the edit cycle:
 * newQuote, or search then modify; choosing customer, contact and users; editing the header and
 * lines datasets; then save, cancel or remove. Results are checked in the datasets, in the
 * prompter's messages and in stored rows read through run and scalar on the ClientiTR transaction.
 * Mail, PDF and mail-program steps are lambdas that capture what they receive.
 */
#include "AppFixture.h"
#include "app/TData.h"
#include "db/Dataset.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "sales/quotes/QuoteDataRules.h"
#include "sales/quotes/QuotePrint.h"
#include "sales/quotes/QuotesController.h"

#include <QFile>
#include <QTemporaryDir>

namespace versatio::sales {
namespace {

using db::Value;

// Each test starts from the same seeded rows and a fresh controller; the data and the prompter
// come from the application test base.
class QuotesControllerTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Customer 42 (ACME, numeric code 05) and customer 43 (BETA, 01) give the codes CL00004205
        // and CL00004301 seen throughout.
        run("INSERT INTO CLIENTI (IDCLIENTE, CODICECLIENTE, CODICENUMERICO, RAGIONE) VALUES (42, 'ACME', '05', "
            "'Acme Traduzioni Srl')");
        run("INSERT INTO CLIENTI (IDCLIENTE, CODICECLIENTE, CODICENUMERICO, RAGIONE) VALUES (43, 'BETA', '01', "
            "'Beta Spa')");
        // Contact 7 has a mail address and contact 8 has none; the sending test uses both as
        // recipients.
        run("INSERT INTO REFERENTI (IDREFERENTE, IDCLIENTE, NOMINATIVO, EMAIL) VALUES (7, 42, 'Laura Verdi', "
            "'laura@acme.example')");
        run("INSERT INTO REFERENTI (IDREFERENTE, IDCLIENTE, NOMINATIVO) VALUES (8, 42, 'Senza Mail')");
        // abianchi, sigla AB, is the author in most tests and the sender of the production mail.
        // mrossi is the manager who receives it.
        run("INSERT INTO UTENTI (CODICEUTENTE, NOME, TIPO, EMAIL, SIGLA) VALUES ('abianchi', 'Anna Bianchi', "
            "'COMMERCIALE', 'anna@agenzia.example', 'AB')");
        run("INSERT INTO UTENTI (CODICEUTENTE, NOME, TIPO, EMAIL, SIGLA) VALUES ('mrossi', 'Mario Rossi', 'PM', "
            "'mario@agenzia.example', 'MR')");
        // The company record: its name and two mail addresses appear in the standard texts, and
        // its SMTP fields become the settings handed to the mail sender.
        run("UPDATE PRIVATO SET RAGIONE = 'Agenzia Prova Srl', MAILINTERPRETARIATO = 'interpreti@prova.example', "
            "MAILAMMINISTRAZIONE = 'amministrazione@prova.example', SERVERSMTP = 'smtp.prova.example', "
            "PORTASMTP = '587', USASSLSMTP = 'S', AUTENTICAZIONESMTP = 'SI', USERSMTP = 'u', PASSWORDSMTP = 'p'");
        // Reopened after the inserts so the shared lists are read again with the new rows before
        // the controller is built on them.
        data().reopenSharedLists();
        controller = std::make_unique<QuotesController>(data(), prompter, view);
    }
    void TearDown() override
    {
        // The controller goes first, while the data it was built on still exists.
        controller.reset();
        AppTest::TearDown();
    }

    // Executes one statement on ClientiTR and commits with commitRetaining, so the row is stored
    // and the transaction stays usable for the next call.
    void run(const char *sql)
    {
        db::Transaction &tr = data().transaction(QStringLiteral("ClientiTR"));
        db::Statement s(tr, QString::fromUtf8(sql));
        s.execute();
        tr.commitRetaining();
    }
    // Reads one value and closes the cursor, so the statement leaves no open result on the shared
    // transaction.
    Value scalar(const QString &sql)
    {
        db::Statement s(data().transaction(QStringLiteral("ClientiTR")), sql);
        const Value v = s.scalar();
        s.closeCursor();
        return v;
    }

    // The controller's two datasets: header holds the quotes, and lines holds the rows of the
    // current quote.
    db::Dataset &header() { return controller->header(); }
    db::Dataset &lines() { return controller->lines(); }

    // A new quote for `cliente` dated `date`, with one priced line, saved.
    bool writeQuote(std::int64_t cliente, QDate date, std::optional<int> progressivo = std::nullopt)
    {
        controller->newQuote();
        controller->chooseCustomer(cliente);
        controller->chooseAuthor(QStringLiteral("abianchi"));
        header().setValue(QStringLiteral("DATAPREV"), date);
        if (progressivo)
            header().setValue(QStringLiteral("PROGRESSIVO"), *progressivo);
        // The rate goes into the current line of lines(). With 0.10 per word and the 1000 words
        // below, every quote written here prices at 100 and carries the sigla AB.
        controller->rules().loadRateIntoLine({QStringLiteral("TARIFFA"), QStringLiteral("Tariffa Piena"),
                                              QStringLiteral("PAROLA"), QStringLiteral("INGLESE"),
                                              QStringLiteral("ITALIANO"), Money::parse("0,10")});
        lines().setValue(QStringLiteral("QUANTITA"), Money(1000));
        lines().post();
        // Save's result is returned so callers can assert on it; the saved quote stays current in
        // header afterwards.
        return controller->save();
    }

    // Records the field the controller asks to focus and whether it showed the quote page, for the
    // tests to check.
    QuotesView view{[this](const QString &f) { focused = f; }, [this] { quotePageShown = true; }};
    QString focused;
    bool quotePageShown = false;
    std::unique_ptr<QuotesController> controller;
};

TEST_F(QuotesControllerTest, NewQuoteHasItsDefaultsAndNeedsACustomer)
{
    controller->newQuote();
    EXPECT_TRUE(quotePageShown);
    EXPECT_EQ(header().value(QStringLiteral("STATO")).toString(), QStringLiteral("APERTO"));
    EXPECT_EQ(header().value(QStringLiteral("TIPOPREVENTIVO")).toString(), QStringLiteral("1"));
    EXPECT_EQ(header().value(QStringLiteral("URGENZA")).toString(), QStringLiteral("NO"));
    EXPECT_EQ(header().value(QStringLiteral("DATAPREV")).toDate(), QDate::currentDate());
    EXPECT_TRUE(header().value(QStringLiteral("FATTURAZIONE")).toString().startsWith(QStringLiteral("Tariffe IVA")));

    // Save refuses a quote without a customer: a prompt names the missing value, IDCLIENTE gets
    // the focus and the header stays in edit.
    EXPECT_FALSE(controller->save());
    EXPECT_EQ(prompter.last().text, QStringLiteral("Assegnare il cliente!"));
    EXPECT_EQ(prompter.last().caption, QStringLiteral("Manca un valore"));
    EXPECT_EQ(focused, QStringLiteral("IDCLIENTE"));
    EXPECT_TRUE(header().isEditing());
    // While editing, closing is refused with a prompt. After cancel, closing is allowed and
    // nothing has reached PREVENTIVI.
    EXPECT_FALSE(controller->mayClose());
    EXPECT_EQ(prompter.last().text, QStringLiteral("Salvare o annulla le modifiche apportate!"));
    controller->cancel();
    EXPECT_TRUE(controller->mayClose());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM PREVENTIVI")).toInt(), 0);
}

TEST_F(QuotesControllerTest, CopiesOfCustomerContactAndUsers)
{
    controller->newQuote();
    controller->chooseCustomer(42);
    EXPECT_EQ(header().value(QStringLiteral("CODICECLIENTE")).toString(), QStringLiteral("ACME"));
    EXPECT_EQ(header().value(QStringLiteral("DATICLIENTE")).toString(), QStringLiteral("Acme Traduzioni Srl"));
    // Choosing customer 42 loads its two contacts, 7 and 8.
    EXPECT_EQ(controller->contacts().rowCount(), 2);
    controller->chooseContact(7);
    EXPECT_EQ(header().value(QStringLiteral("REFERENTI")).toString(), QStringLiteral("Laura Verdi"));
    EXPECT_EQ(header().value(QStringLiteral("MAILREFERENTE")).toString(), QStringLiteral("laura@acme.example"));
    controller->chooseAuthor(QStringLiteral("abianchi"));
    controller->chooseManager(QStringLiteral("mrossi"));
    EXPECT_EQ(header().value(QStringLiteral("SIGLACREATORE")).toString(), QStringLiteral("AB"));
    EXPECT_EQ(header().value(QStringLiteral("RESPONSABILECOMMESSA")).toString(), QStringLiteral("Mario Rossi"));
    EXPECT_EQ(header().value(QStringLiteral("MAILRESPONSABILE")).toString(), QStringLiteral("mario@agenzia.example"));
    // The calculated code has no progressivo yet because the quote is unsaved, so it ends in
    // "_1_".
    EXPECT_EQ(header().value(QStringLiteral("CODICEPREVCALC")).toString(), QStringLiteral("AB_CL00004205_1_"));
    // Switching the customer of the unsaved quote changes the code.
    controller->chooseCustomer(43);
    // Customer 43, with numeric code 01, gives CL00004301, and the customer data follows.
    EXPECT_EQ(header().value(QStringLiteral("CODICEPREVCALC")).toString(), QStringLiteral("AB_CL00004301_1_"));
    EXPECT_EQ(header().value(QStringLiteral("DATICLIENTE")).toString(), QStringLiteral("Beta Spa"));
    controller->cancel();
}

TEST_F(QuotesControllerTest, LinesPriceTheQuoteAndAreSavedWithIt)
{
    controller->newQuote();
    controller->chooseCustomer(42);
    controller->chooseAuthor(QStringLiteral("abianchi"));
    ASSERT_TRUE(controller->rules().loadRateIntoLine({QStringLiteral("TARIFFA"), QStringLiteral("Tariffa Piena"),
                                                      QStringLiteral("PAROLA"), QStringLiteral("INGLESE"),
                                                      QStringLiteral("ITALIANO"), Money::parse("0,10")}));
    // Setting the quantity refreshes COSTI before post: 0.10 × 1234.5 = 123.45.
    lines().setValue(QStringLiteral("QUANTITA"), Money::parse("1234,5"));
    lines().setValue(QStringLiteral("RIFERIMENTODOC"), QStringLiteral("Manuale.docx"));
    EXPECT_TRUE(lines().value(QStringLiteral("COSTI")).toString().contains(QStringLiteral("Quantit\u00E0: \\b 1234,5")));
    lines().post();
    // 123.45 splits into a total of 123 and a rounding of 0.45.
    EXPECT_EQ(header().value(QStringLiteral("TOTALE")).toMoney(), Money(123));
    EXPECT_EQ(header().value(QStringLiteral("ARROTONDAMENTO")).toMoney(), Money::parse("0,45"));

    // A single-layout line carries its layout to the header and into the total.
    lines().append();
    // The appended line copies the document reference of the line posted before it.
    EXPECT_EQ(lines().value(QStringLiteral("RIFERIMENTODOC")).toString(), QStringLiteral("Manuale.docx"));
    lines().setValue(QStringLiteral("TIPO"), QStringLiteral("ZZ"));
    lines().setValue(QStringLiteral("DESCIMPAGINAZIONE"), QStringLiteral("PAGINA"));
    lines().setValue(QStringLiteral("COSTOIMPAGINAZIONE"), Money(5));
    lines().setValue(QStringLiteral("QUANTITAIMPAGINAZIONE"), Money(10));
    lines().post();
    EXPECT_EQ(header().value(QStringLiteral("DESCIMPAGINAZIONE")).toString(), QStringLiteral("PAGINA"));
    // The layout is 5 × 10 = 50, so 123.45 + 50 = 173.45 and the total is 173.
    EXPECT_EQ(header().value(QStringLiteral("TOTALE")).toMoney(), Money(173));
    header().setValue(QStringLiteral("SCONTOTOTALE"), Money(10));
    // A total discount of 10 takes 10 % of 173.45, which is 17.345, rounded to 17.35.
    EXPECT_EQ(header().value(QStringLiteral("TOTALESCONTOTOTALE")).toMoney(), Money::parse("17,35"));

    ASSERT_TRUE(controller->save());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM PREVPROD")).toInt(), 2);
    // The stored total is 173.45 − 17.35 = 156.10, cut to 156. The first save this year for this
    // customer gets progressivo 0001.
    EXPECT_EQ(scalar(QStringLiteral("SELECT TOTALE FROM PREVENTIVI")).toMoney(), Money(156));
    EXPECT_EQ(scalar(QStringLiteral("SELECT CODICEPREV FROM PREVENTIVI")).toString(),
              QStringLiteral("AB_CL00004205_1_0001"));
    // The cost description is stored whole, euro sign included.
    EXPECT_TRUE(scalar(QStringLiteral("SELECT COSTI FROM PREVPROD WHERE TIPO = 'Traduzione'"))
                    .toString()
                    .contains(QStringLiteral("Costo: \u20AC  \\b 123,45\\b0")));
}

// Progressivo counts per customer and per calendar year of DATAPREV.
TEST_F(QuotesControllerTest, NumberingPerCustomerAndYear)
{
    const int year = QDate::currentDate().year();
    ASSERT_TRUE(writeQuote(42, QDate(year, 1, 10)));
    ASSERT_TRUE(writeQuote(42, QDate(year, 2, 10)));
    ASSERT_TRUE(writeQuote(43, QDate(year, 2, 10)));
    ASSERT_TRUE(writeQuote(42, QDate(year - 1, 12, 30)));   // previous year: its own sequence
    ASSERT_TRUE(writeQuote(42, QDate(year, 3, 1), 50));     // typed by hand: kept
    ASSERT_TRUE(writeQuote(42, QDate(year, 3, 2)));
    const auto progressivi = [&](std::int64_t cliente, int y) {
        QList<std::int64_t> out;
        db::Statement s(data().transaction(QStringLiteral("ClientiTR")),
                        QStringLiteral("SELECT PROGRESSIVO FROM PREVENTIVI WHERE IDCLIENTE = :C AND "
                                       "EXTRACT(YEAR FROM DATAPREV) = :Y ORDER BY DATAPREV"));
        s.bind(QStringLiteral("C"), cliente).bind(QStringLiteral("Y"), y);
        s.execute();
        while (s.next())
            out << s.value(0).toInt();
        return out;
    };
    // Traced in date order: customer 42 gets 1 and 2 this year, keeps the typed 50, then gets 51,
    // one above the highest. Customer 43 and last year's quote each start again at 1.
    EXPECT_EQ(progressivi(42, year), (QList<std::int64_t>{1, 2, 50, 51}));
    EXPECT_EQ(progressivi(43, year), (QList<std::int64_t>{1}));
    EXPECT_EQ(progressivi(42, year - 1), (QList<std::int64_t>{1}));

    // Saving an existing quote never renumbers it.
    ASSERT_TRUE(controller->search({true, {}, false, {}, {}, {}, year - 1}));
    ASSERT_EQ(header().rowCount(), 1);
    // Last year's quote is the only row of that search, so modify edits it.
    ASSERT_TRUE(controller->modify());
    header().setValue(QStringLiteral("OGGETTO"), QStringLiteral("Manuale tecnico"));
    ASSERT_TRUE(controller->save());
    EXPECT_EQ(progressivi(42, year - 1), (QList<std::int64_t>{1}));
    // Neither the numbering nor the second save leaves a row behind in LOCK1.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM LOCK1")).toInt(), 0);
}

// Three quotes: customer 42 on 10 January and on 10 May of last year, and customer 43 on 12
// January.
TEST_F(QuotesControllerTest, SearchCriteriaAlwaysFilterByYear)
{
    const int year = QDate::currentDate().year();
    ASSERT_TRUE(writeQuote(42, QDate(year, 1, 10)));
    ASSERT_TRUE(writeQuote(42, QDate(year - 1, 5, 10)));
    ASSERT_TRUE(writeQuote(43, QDate(year, 1, 12)));

    // The fields in order are: whole year, customer, date filter on, from, to, state, year.
    // Customer 42 matches only this year's quote.
    QuoteSearch byCustomer{false, 42, false, {}, {}, {}, year};
    ASSERT_TRUE(controller->search(byCustomer));
    EXPECT_EQ(header().rowCount(), 1);
    ASSERT_TRUE(controller->search({true, {}, false, {}, {}, {}, year}));
    EXPECT_EQ(header().rowCount(), 2);
    // The range from 11 January to 31 December leaves only customer 43's quote of the 12th.
    ASSERT_TRUE(controller->search({false, {}, true, QDate(year, 1, 11), QDate(year, 12, 31), {}, year}));
    EXPECT_EQ(header().rowCount(), 1);
    // With no end date, only the quote of 10 January is listed, not the one of the 12th.
    ASSERT_TRUE(controller->search({false, {}, true, QDate(year, 1, 10), {}, {}, year}));
    EXPECT_EQ(header().rowCount(), 1);
    // A typed state goes in as a parameter, never into the statement.
    ASSERT_TRUE(controller->search({false, {}, false, {}, {}, QStringLiteral("X' OR '1'='1"), year}));
    // The quoted text is matched as a state value, and no row has it, so nothing is listed.
    EXPECT_EQ(header().rowCount(), 0);
    // Text longer than the column: the database's message, an empty list, no crash.
    EXPECT_FALSE(controller->search({false, {}, false, {}, {}, QStringLiteral("APERTO' OR 'A'='A"), year}));
    EXPECT_EQ(header().rowCount(), 0);
    // The search fails, the database's message is shown and the list is left empty.
    EXPECT_TRUE(prompter.last().text.contains(QStringLiteral("truncation")));
    ASSERT_TRUE(controller->search({false, {}, false, {}, {}, QStringLiteral("APERTO"), year}));
    // Both of this year's quotes are open, the state a new quote starts with.
    EXPECT_EQ(header().rowCount(), 2);
    // Nothing ticked: the list stays empty.
    ASSERT_TRUE(controller->search({false, {}, false, {}, {}, {}, year}));
    EXPECT_EQ(header().rowCount(), 0);

    // The date filter is on but has only an end date: the search is refused with a warning, and
    // DAL gets the focus.
    EXPECT_FALSE(controller->search({false, {}, true, {}, QDate(year, 2, 1), {}, year}));
    EXPECT_EQ(prompter.last().text, QStringLiteral("Inserire almeno una data!"));
    EXPECT_EQ(prompter.last().caption, QStringLiteral("Attenzione"));
    EXPECT_EQ(focused, QStringLiteral("DAL"));
}

// Years run from 2006 to the year after the one given: 2006 to 2032 is 27 entries.
TEST_F(QuotesControllerTest, YearChoicesRunToNextYear)
{
    const QList<int> years = QuotesController::yearChoices(2031);
    EXPECT_EQ(years.first(), 2006);
    EXPECT_EQ(years.last(), 2032);
    EXPECT_EQ(years.size(), 27);
}

TEST_F(QuotesControllerTest, DeleteUnlinksTheJobCard)
{
    const int year = QDate::currentDate().year();
    ASSERT_TRUE(writeQuote(42, QDate(year, 1, 10)));
    const std::int64_t id = header().value(QStringLiteral("IDPREVENTIVO")).toInt();
    db::Transaction &tr = data().transaction(QStringLiteral("ClientiTR"));
    db::Statement card(tr, QStringLiteral("INSERT INTO SCHEDE (CODICECLIENTE, CODICENUMERICO, IDCLIENTE, "
                                          "TIPOOPERAZIONE, PROGRESSIVO, DATAINIZIO, IDSCHEDA, IDPREVENTIVO) VALUES "
                                          "('ACME', '05', 42, 1, 1, CURRENT_DATE, 900, :ID)"));
    // Job card 900 is linked to the saved quote through its IDPREVENTIVO.
    card.bind(QStringLiteral("ID"), id);
    card.execute();
    tr.commitRetaining();

    ASSERT_TRUE(controller->search({true, {}, false, {}, {}, {}, year}));
    prompter.answerNo();
    // Answering no to the confirmation, which names the quote's code, makes remove return false.
    EXPECT_FALSE(controller->remove());
    EXPECT_EQ(prompter.last().text, QStringLiteral("ELIMINARE IL PREVENTIVO: AB_CL00004205_1_0001 ?"));
    EXPECT_EQ(prompter.last().caption, QStringLiteral("Eliminazione preventivo"));
    prompter.answerYes();
    EXPECT_TRUE(controller->remove());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM PREVENTIVI")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SCHEDE WHERE IDSCHEDA = 900")).toInt(), 1);
    // Removing the quote keeps the card and only clears its link.
    EXPECT_TRUE(scalar(QStringLiteral("SELECT IDPREVENTIVO FROM SCHEDE WHERE IDSCHEDA = 900")).isNull());
}

TEST_F(QuotesControllerTest, AFailedSaveSaysSoAndKeepsTheQuoteInEdit)
{
    // No author is chosen, and the save below still succeeds once the text fits.
    controller->newQuote();
    controller->chooseCustomer(42);
    // Longer than OGGETTO's 200 characters: the database refuses the row.
    header().setValue(QStringLiteral("OGGETTO"), QString(300, QLatin1Char('x')));
    EXPECT_FALSE(controller->save());
    ASSERT_FALSE(prompter.messages().empty());
    EXPECT_EQ(prompter.last().icon, ui::MessageIcon::Error);
    EXPECT_FALSE(prompter.last().text.isEmpty());
    // After the error prompt the header stays in edit and LOCK1 is left empty.
    EXPECT_TRUE(header().isEditing());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM LOCK1")).toInt(), 0);
    // Corrected, it saves.
    header().setValue(QStringLiteral("OGGETTO"), QStringLiteral("Corretto"));
    EXPECT_TRUE(controller->save());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM PREVENTIVI")).toInt(), 1);
}

TEST_F(QuotesControllerTest, StandardTextsNameTheAgencyFromTheCompanyRecord)
{
    controller->newQuote();
    // The supply text depends on TIPODOC: interpreting names the interpreting mail and the agency,
    // translation names the administration mail, and shipping gives none.
    header().setValue(QStringLiteral("TIPODOC"), QStringLiteral("INTERPRETARIATO"));
    ASSERT_TRUE(controller->loadStandardTexts());
    const QString interpreting = header().value(QStringLiteral("FORNITURA")).toString();
    EXPECT_TRUE(interpreting.contains(QStringLiteral("all'indirizzo mail interpreti@prova.example.\n")));
    EXPECT_TRUE(interpreting.contains(QStringLiteral("pagata a Agenzia Prova Srl la quota intera")));
    header().setValue(QStringLiteral("TIPODOC"), QStringLiteral("TRADUZIONE"));
    controller->loadStandardTexts();
    EXPECT_TRUE(header().value(QStringLiteral("FORNITURA")).toString().contains(
        QStringLiteral("in formato PDF all'indirizzo mail amministrazione@prova.example.\n")));
    header().setValue(QStringLiteral("TIPODOC"), QStringLiteral("SPEDIZIONE"));
    controller->loadStandardTexts();
    EXPECT_TRUE(header().value(QStringLiteral("FORNITURA")).toString().isEmpty());
    controller->cancel();
    // With the new quote cancelled there is nothing to fill, so it returns false.
    EXPECT_FALSE(controller->loadStandardTexts());
}

TEST_F(QuotesControllerTest, ApprovedQuoteSendsTheProductionMail)
{
    SmtpSettings usedSettings;
    MailMessage sent;
    QString failure;
    // Replaces the mail sender: keeps the settings and the message and returns failure, where
    // empty text means the mail was sent.
    controller->setMailSender([&](const SmtpSettings &s, const MailMessage &m) {
        usedSettings = s;
        sent = m;
        return failure;
    });
    ASSERT_TRUE(writeQuote(42, QDate::currentDate()));
    ASSERT_TRUE(controller->modify());
    controller->chooseManager(QStringLiteral("mrossi"));
    header().setValue(QStringLiteral("STATO"), QStringLiteral("APPROVATO"));
    // Answers yes to the question that save asks once the quote is approved.
    prompter.answerYes();
    ASSERT_TRUE(controller->save());
    // The production-mail question is the last one asked during the save, and "Mail inviata!" is
    // the last message.
    EXPECT_EQ(prompter.questions().back().text,
              QStringLiteral("Inviare mail al responsabile di commessa per aprire una scheda lavori?"));
    EXPECT_EQ(prompter.last().text, QStringLiteral("Mail inviata!"));
    EXPECT_EQ(sent.subject, QStringLiteral("Preventivo AB_CL00004205_1_0001 ACCETTATO"));
    EXPECT_EQ(sent.body, QStringLiteral("Il preventivo AB_CL00004205_1_0001 \u00E8 stato accettato, vi preghiamo di "
                                        "creare la scheda lavori!"));
    // The sender is the author, and the recipient is the manager chosen before approval.
    EXPECT_EQ(sent.from.address, QStringLiteral("anna@agenzia.example"));
    EXPECT_EQ(sent.from.name, QStringLiteral("Anna Bianchi"));
    EXPECT_EQ(sent.to.address, QStringLiteral("mario@agenzia.example"));
    EXPECT_EQ(sent.to.name, QStringLiteral("Mario Rossi"));
    // The settings come from the company record: with its port 587 and SSL flag 'S' the sender
    // gets STARTTLS, and its authentication flag turns login on.
    EXPECT_EQ(usedSettings.server, QStringLiteral("smtp.prova.example"));
    EXPECT_EQ(usedSettings.tls, SmtpSettings::Tls::StartTls);
    EXPECT_TRUE(usedSettings.authenticate);

    failure = QStringLiteral("Timeout was reached");
    // A non-empty failure text makes sending fail with an error prompt.
    EXPECT_FALSE(controller->sendProductionMail());
    EXPECT_EQ(prompter.last().text,
              QStringLiteral("ERRORE: impossibile inviare la mail al responsabile della commessa"));
}

TEST_F(QuotesControllerTest, SendingHandsThePdfToTheMailProgram)
{
    ASSERT_TRUE(writeQuote(42, QDate::currentDate()));
    ASSERT_TRUE(controller->modify());
    controller->chooseContact(8);  // a contact without mail
    header().setValue(QStringLiteral("OGGETTO"), QStringLiteral("Traduzione manuale"));
    ASSERT_TRUE(controller->save());

    QString written, recipient = QStringLiteral("unset"), attachment, subject, body;
    // Replaces the PDF writer: records the path it is given and reports success.
    const auto pdf = [&](const QString &path, QString *) {
        written = path;
        return true;
    };
    const auto handOff = [&](const QString &r, const QString &a, const QString &s, const QString &b) {
        recipient = r;
        attachment = a;
        subject = s;
        body = b;
        return true;
    };
    ASSERT_TRUE(controller->sendQuote(pdf, handOff));
    // The file is written in the start folder and named after the quote code.
    EXPECT_TRUE(written.endsWith(QStringLiteral("/Preventivo - AB_CL00004205_1_0001.pdf")));
    EXPECT_TRUE(written.startsWith(data().startFolder()));
    EXPECT_EQ(attachment, written);
    // A contact without mail leaves the recipient empty, yet the hand-off still happens.
    EXPECT_TRUE(recipient.isEmpty());
    EXPECT_EQ(subject, QStringLiteral("Traduzione manuale"));
    EXPECT_TRUE(body.endsWith(QStringLiteral("\n\nDistinti Saluti\n")));
    EXPECT_TRUE(body.startsWith(QStringLiteral("Come da Vostra richiesta")));

    ASSERT_TRUE(controller->modify());
    controller->chooseContact(7);
    ASSERT_TRUE(controller->save());
    ASSERT_TRUE(controller->sendQuote(pdf, handOff));
    // With contact 7 the recipient is that contact's address.
    EXPECT_EQ(recipient, QStringLiteral("laura@acme.example"));
}

TEST_F(QuotesControllerTest, ListExport)
{
    ASSERT_TRUE(writeQuote(42, QDate::currentDate()));
    ASSERT_TRUE(controller->search({true, {}, false, {}, {}, {}, QDate::currentDate().year()}));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("preventivi.xlsx"));
    // Exports the searched list to an .xlsx file and confirms with a prompt.
    ASSERT_TRUE(controller->exportList(path));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(prompter.last().text, QStringLiteral("Operazione eseguita!"));
    EXPECT_EQ(prompter.last().caption, QStringLiteral("Operazione eseguita"));
}

// The export lists the quotes of the search with the order number of each
// one's own card: only the searched quotes, read when the export runs.
TEST_F(QuotesControllerTest, ListExportGivesEachSearchedQuoteItsOwnCardsOrderNumber)
{
    const int year = QDate::currentDate().year();
    const struct {
        int id, cliente, progressivo;
        const char *stato;
        QDate date;
        std::optional<int> scheda;
    } quotes[] = {{1, 42, 1, "ACCETTATO", QDate(year, 2, 10), 900}, {2, 43, 1, "APERTO", QDate(year, 3, 1), 901},
                  {3, 42, 2, "APERTO", QDate(year, 12, 31), std::nullopt},
                  {4, 42, 9, "ACCETTATO", QDate(year - 1, 12, 31), 902}};
    // Quotes are inserted directly with fixed ids and a TOTALE of 100.125 to check rounding; quote
    // 3 has no card and quote 4 is from last year.
    for (const auto &q : quotes) {
        const bool acme = q.cliente == 42;
        const QString sql =
            QStringLiteral("INSERT INTO PREVENTIVI (IDPREVENTIVO, IDCLIENTE, CODICECLIENTE, CODICENUMERICO, "
                           "SIGLACREATORE, PROGRESSIVO, TIPOPREVENTIVO, STATO, DATAPREV, TOTALE, CREATORE, IDSCHEDA) "
                           "VALUES (%1, %2, '%3', '%4', 'AB', %5, '1', '%6', '%7', 100.125, 'Anna Bianchi', %8)")
                .arg(q.id)
                .arg(q.cliente)
                .arg(acme ? "ACME" : "BETA", acme ? "05" : "01")
                .arg(q.progressivo)
                .arg(QLatin1String(q.stato), q.date.toString(Qt::ISODate),
                     q.scheda ? QString::number(*q.scheda) : QStringLiteral("NULL"));
        run(sql.toUtf8().constData());
    }
    // Cards 900 to 903, where 903 is linked to no quote until the final check.
    for (int scheda : {900, 901, 902, 903})
        run(QStringLiteral("INSERT INTO SCHEDE (IDSCHEDA, CODICECLIENTE, CODICENUMERICO, IDCLIENTE, TIPOOPERAZIONE, "
                           "PROGRESSIVO, DATAINIZIO, NUMEROORDINE) VALUES (%1, 'ACME', '05', 42, 1, %1, '%2-01-05', "
                           "'ORDINE %1')")
                .arg(scheda)
                .arg(year)
                .toUtf8()
                .constData());

    const QString acme1 = QStringLiteral("AB_CL00004205_1_0001"), acme2 = QStringLiteral("AB_CL00004205_1_0002"),
                  beta1 = QStringLiteral("AB_CL00004301_1_0001");
    const struct {
        const char *what;
        QuoteSearch search;
        QList<QStringList> rows;   // code and order number, in the list's order
    } cases[] = {
        {"the year", {true, {}, false, {}, {}, {}, year},
         {{acme1, "ORDINE 900"}, {acme2, ""}, {beta1, "ORDINE 901"}}},
        {"one customer", {false, 43, false, {}, {}, {}, year}, {{beta1, "ORDINE 901"}}},
        {"one state", {false, {}, false, {}, {}, QStringLiteral("ACCETTATO"), year}, {{acme1, "ORDINE 900"}}},
        {"the year before", {true, {}, false, {}, {}, {}, year - 1},
         {{QStringLiteral("AB_CL00004205_1_0009"), "ORDINE 902"}}},
        {"nothing ticked", {false, {}, false, {}, {}, {}, year}, {}},
    };
    // The expected rows put both ACME codes before Beta's, so acme2 of 31 December comes before
    // beta1 of 1 March; the list does not follow DATAPREV.
    for (const auto &c : cases) {
        ASSERT_TRUE(controller->search(c.search)) << c.what;
        // listTable builds the sheet from the current search.
        const reports::SheetTable t = controller->listTable();
        EXPECT_EQ(t.title, QStringLiteral("LISTA PREVENTIVI"));
        QList<QStringList> rows;
        for (const auto &r : t.rows)
            rows << QStringList{std::get<QString>(r.at(0)), std::get<QString>(r.at(1))};
        EXPECT_EQ(rows, c.rows) << c.what;
    }

    // A card linked after the search is in the export; amounts to the cent, dates as dates.
    ASSERT_TRUE(controller->search(cases[0].search));
    // Quote 3 is acme2, the second row, so row 1 must now show ORDINE 903.
    run("UPDATE PREVENTIVI SET IDSCHEDA = 903 WHERE IDPREVENTIVO = 3");
    const reports::SheetTable t = controller->listTable();
    ASSERT_EQ(t.rows.size(), 3u);
    EXPECT_EQ(std::get<QString>(t.rows[1].at(1)), QStringLiteral("ORDINE 903"));
    // 100.125 is rounded to 100.13 in the export.
    EXPECT_EQ(std::get<Money>(t.rows[0].at(2)), Money::parse("100,13"));
    EXPECT_EQ(std::get<QString>(t.rows[0].at(3)), QStringLiteral("ACCETTATO"));
    EXPECT_EQ(std::get<QDate>(t.rows[0].at(4)), QDate(year, 2, 10));
    // Column 5 is empty for this quote.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(t.rows[0].at(5)));
    EXPECT_EQ(std::get<QString>(t.rows[0].at(6)), QStringLiteral("Anna Bianchi"));
}

TEST_F(QuotesControllerTest, QuoteShowsItsJobCardsOrderNumberAndStartDate)
{
    ASSERT_TRUE(writeQuote(42, QDate::currentDate()));
    // Before any card is linked, the order number is empty.
    EXPECT_TRUE(controller->linkedJobCard().numeroOrdine.isEmpty());
    run("INSERT INTO SCHEDE (IDSCHEDA, CODICECLIENTE, CODICENUMERICO, IDCLIENTE, TIPOOPERAZIONE, PROGRESSIVO, "
        "DATAINIZIO, NUMEROORDINE) VALUES (900, 'ACME', '05', 42, 1, 1, '2026-03-02', 'CL00004205_1_0001')");
    run("UPDATE PREVENTIVI SET IDSCHEDA = 900");
    // Searching again reloads the quote together with its link.
    ASSERT_TRUE(controller->search({true, {}, false, {}, {}, {}, QDate::currentDate().year()}));
    const LinkedJobCard card = controller->linkedJobCard();
    EXPECT_EQ(card.numeroOrdine, QStringLiteral("CL00004205_1_0001"));
    EXPECT_EQ(card.dataInizio, QDate(2026, 3, 2));
}

TEST_F(QuotesControllerTest, RatesArePrintedWithTheirOwnDecimalsAlsoForQuotesSavedBefore)
{
    controller->newQuote();
    controller->chooseCustomer(42);
    controller->chooseAuthor(QStringLiteral("abianchi"));
    controller->rules().loadRateIntoLine({QStringLiteral("TARIFFA"), QStringLiteral("Tariffa Piena"),
                                          QStringLiteral("PAROLA"), QStringLiteral("INGLESE"),
                                          QStringLiteral("ITALIANO"), Money::parse("0,1080")});
    // 0.1080 × 10000 gives a cost of 1080.
    lines().setValue(QStringLiteral("QUANTITA"), Money(10000));
    lines().post();
    ASSERT_TRUE(controller->save());
    EXPECT_TRUE(lines().value(QStringLiteral("COSTI")).toString().contains(QStringLiteral("0,108 a parola")));
    // The description a quote got when rates were cut to two decimals.
    run("UPDATE PREVPROD SET COSTI = REPLACE(COSTI, '0,108 a parola', '0,11 a parola')");
    // The search reloads the altered text, which the next line confirms.
    ASSERT_TRUE(controller->search({true, {}, false, {}, {}, {}, QDate::currentDate().year()}));
    ASSERT_TRUE(lines().value(QStringLiteral("COSTI")).toString().contains(QStringLiteral("0,11 a parola")));

    // The print is built from the current data; the second page must show the rate from the line's
    // own value, 0,108, with no trace of the stored 0,11.
    const reports::Document doc = quoteDocument(quotePrintData(data()));
    ASSERT_GE(doc.pages.size(), 2u);
    EXPECT_TRUE(doc.pages[1].contains(QStringLiteral("Tariffa No-match: \u20AC  0,108 a parola")));
    EXPECT_TRUE(doc.pages[1].contains(QStringLiteral("Costo: \u20AC  1.080,00")));
    EXPECT_FALSE(doc.pages[1].contains(QStringLiteral("0,11")));
}

} // namespace
} // namespace versatio::sales
