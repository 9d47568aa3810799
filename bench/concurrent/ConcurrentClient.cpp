/*
 * Runs one load-test workstation as its own process. It drives the program's controllers for
 * customers, translators, quotes, job cards, documents, fees and journal entries, saves the
 * requested kinds in turn, and reports each outcome on stdout for its parent. A LoadPrompter plays
 * the user: it accepts proposed numbers, declines questions and keeps the last message. StatusView
 * routes party-window status text into that prompter, so a failed save reports what a user would
 * have seen. Saves feed each other through Workstation state: a job card is later invoiced and
 * paid, and a new translator is used by later cards.
 */
#include "ConcurrentClient.h"

#include "accounting/entry/EntryController.h"
#include "accounting/entry/JournalEntryController.h"
#include "accounting/vat/VatRegistrationController.h"
#include "app/TData.h"
#include "db/Dataset.h"
#include "db/ErrorText.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "fees/notes/FeeGeneration.h"
#include "fees/notes/FeesController.h"
#include "invoicing/documents/DocumentController.h"
#include "invoicing/documents/DocumentKind.h"
#include "invoicing/fromjobcards/InvoiceFromJobCards.h"
#include "masterdata/parties/ClientiController.h"
#include "masterdata/parties/PartyView.h"
#include "masterdata/parties/PersonRegisterController.h"
#include "sales/jobcards/JobCardsController.h"
#include "sales/quotes/QuotesController.h"
#include "ui/Prompter.h"

#include <QDate>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

namespace versatio::bench {

namespace {

// Flushing after each line lets a parent reading through a pipe see it at once instead of after
// the buffer fills.
void say(const QString &line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// What the user would see, in one line: the windows' message boxes explain
// database refusals in Italian, and so does this prompter.
class LoadPrompter : public ui::Prompter {
public:
    QString lastMessage;
    void message(const QString &text, const QString &, ui::MessageIcon) override
    {
        // When the refusal has an explanation, its text replaces the raw database text;
        // simplified() keeps it on one line.
        const auto explained = db::explainDatabaseText(text);
        lastMessage = (explained ? explained->text : text).simplified();
    }
    // Every question is answered no.
    bool question(const QString &, const QString &) override { return false; }
    // Every proposed number is taken, as a user pressing Enter would.
    std::optional<QString> askNumber(const QString &, const QString &proposed) override { return proposed; }
    // Amount prompts are cancelled and file dialogs return an empty name.
    std::optional<Money> askAmount(const QString &, Money) override { return std::nullopt; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
};

// The party windows tell a failed save on their status line.
class StatusView : public masterdata::PartyView {
public:
    explicit StatusView(LoadPrompter &prompter) : m_prompter(prompter) {}
    void showPage(Page) override {}
    void focusField(const QString &) override {}
    void showStatus(const QString &text) override
    {
        // An empty status is ignored, so clearing the status line does not erase a message already
        // recorded.
        if (!text.isEmpty())
            m_prompter.lastMessage = text.simplified();
    }

private:
    LoadPrompter &m_prompter;
};

// Reads one value in a short ReadCommitted transaction that is rolled back. A null result, such as
// MIN over an empty table, becomes nullopt, which missingData reports.
std::optional<std::int64_t> firstId(app::TData &data, const QString &sql)
{
    db::Transaction tr(data.database(), QStringLiteral("LoadSetup"), db::Isolation::ReadCommitted);
    const db::Value v = db::Statement(tr, sql).scalar();
    tr.rollback();
    if (v.isNull())
        return std::nullopt;
    return v.toInt();
}

// Same short read, trimmed; missingData treats an empty result as no account.
QString firstText(app::TData &data, const QString &sql)
{
    db::Transaction tr(data.database(), QStringLiteral("LoadSetup"), db::Isolation::ReadCommitted);
    const QString v = db::Statement(tr, sql).scalar().toString();
    tr.rollback();
    return v.trimmed();
}

// One workstation's windows and what its saves leave for the next ones.
class Workstation {
public:
    // Views are attached before the controllers open. The job cards are opened for the current
    // year, which is taken once here.
    Workstation(app::TData &data, int index)
        : m_data(data), m_index(index), m_view(m_prompter), m_customers(data, m_prompter),
          m_translators(masterdata::PersonRegisterController::Kind::Translators, data, m_prompter),
          m_quotes(data, m_prompter), m_jobCards(data, m_prompter),
          m_entry(data, m_prompter, accounting::EntryMode::Manual)
    {
        m_customers.setView(&m_view);
        m_translators.setView(&m_view);
        const int year = today().year();
        m_customers.open();
        m_translators.open();
        m_jobCards.open(year);
        // Every workstation works for the same customer: its quotes and job
        // cards share one series per year, the one the numbering must keep.
        m_customer = firstId(data, QStringLiteral("SELECT MIN(IDCLIENTE) FROM CLIENTI"));
        m_translator = firstId(data, QStringLiteral("SELECT MIN(IDTRADUTTORE) FROM TRADUTTORI"));
        // Subaccounts of accounts 12 and 30 become the supplier and cost lines of saveEntry.
        m_supplierAccount = firstText(data, QStringLiteral("SELECT MIN(NUMEROSOTTOCONTO) FROM SOTTOCONTI WHERE "
                                                           "NUMEROCONTO = '12'"));
        m_costAccount = firstText(data, QStringLiteral("SELECT MIN(NUMEROSOTTOCONTO) FROM SOTTOCONTI WHERE "
                                                       "NUMEROCONTO = '30'"));
    }

    // Reports the first missing item in a fixed order, and an empty string when the station can
    // work. runClient exits with 2 on a non-empty result.
    QString missingData() const
    {
        if (!m_customer)
            return QStringLiteral("nessun cliente");
        if (!m_translator)
            return QStringLiteral("nessun traduttore");
        if (m_supplierAccount.isEmpty() || m_costAccount.isEmpty())
            return QStringLiteral("nessun sottoconto fornitori (12) o costi (30)");
        return {};
    }

    // One save of `kind`; false with the user's message in `failure`.
    bool save(const QString &kind, int n, QString &table, std::int64_t &key, QString &failure)
    {
        // Cleared so a message from an earlier save is not reported again.
        m_prompter.lastMessage.clear();
        bool ok = false;
        try {
            // An exception leaves ok false, so the user message built from it becomes the failure
            // text.
            ok = dispatch(kind, n, table, key);
        } catch (const std::exception &e) {
            // What a window would have shown through the program's handler.
            m_prompter.lastMessage = db::userMessage(e).simplified();
        }
        if (!ok)
            failure = m_prompter.lastMessage.isEmpty() ? QStringLiteral("salvataggio non riuscito senza messaggio")
                                                       : m_prompter.lastMessage;
        return ok;
    }

private:
    static QDate today() { return QDate::currentDate(); }

    // Any kind not listed, "registrazione" included, falls through to saveEntry.
    bool dispatch(const QString &kind, int n, QString &table, std::int64_t &key)
    {
        if (kind == QLatin1String("cliente"))
            return saveCustomer(n, table, key);
        if (kind == QLatin1String("traduttore"))
            return saveTranslator(n, table, key);
        if (kind == QLatin1String("preventivo"))
            return saveQuote(n, table, key);
        if (kind == QLatin1String("scheda"))
            return saveJobCard(n, table, key);
        if (kind == QLatin1String("fattura"))
            return saveInvoice(n, table, key);
        if (kind == QLatin1String("compenso"))
            return saveFeeDocument(table, key);
        if (kind == QLatin1String("nota"))
            return saveCreditNote(n, table, key);
        return saveEntry(n, table, key);
    }

    bool saveCustomer(int n, QString &table, std::int64_t &key)
    {
        if (!m_customers.newCustomer())
            return false;
        db::Dataset &c = m_customers.clienti();
        c.setValue(QStringLiteral("CODICECLIENTE"), QStringLiteral("CARICO%1").arg(m_index));
        // CODICECLIENTE is the same for every save of a workstation; CODICENUMERICO is n modulo
        // 100 padded to two digits, e.g. n = 7 gives "07" and n = 123 gives "23".
        c.setValue(QStringLiteral("CODICENUMERICO"), QStringLiteral("%1").arg(n % 100, 2, 10, QLatin1Char('0')));
        c.setValue(QStringLiteral("RAGIONE"), QStringLiteral("Cliente di carico %1-%2").arg(m_index).arg(n));
        if (!m_customers.save()) {
            m_customers.cancel();
            return false;
        }
        table = QStringLiteral("CLIENTI.IDCLIENTE");
        // The id is read from the dataset after the save, once the database has assigned it.
        key = c.value(QStringLiteral("IDCLIENTE")).toInt();
        return true;
    }

    bool saveTranslator(int n, QString &table, std::int64_t &key)
    {
        if (!m_translators.newPerson())
            return false;
        db::Dataset &t = m_translators.persons();
        t.setValue(QStringLiteral("COGNOME"), QStringLiteral("Traduttore di carico %1-%2").arg(m_index).arg(n));
        t.setValue(QStringLiteral("NOME"), QStringLiteral("Prova"));
        if (!m_translators.save()) {
            m_translators.cancel();
            return false;
        }
        table = QStringLiteral("TRADUTTORI.IDTRADUTTORE");
        key = t.value(QStringLiteral("IDTRADUTTORE")).toInt();
        // Later job cards and fee searches use the translator saved last.
        m_translator = key;
        return true;
    }

    bool saveQuote(int n, QString &table, std::int64_t &key)
    {
        m_quotes.newQuote();
        // Dereferencing m_customer relies on missingData having found a customer.
        m_quotes.chooseCustomer(*m_customer);
        db::Dataset &h = m_quotes.header();
        h.setValue(QStringLiteral("DATAPREV"), today());
        h.setValue(QStringLiteral("OGGETTO"), QStringLiteral("Preventivo di carico %1-%2").arg(m_index).arg(n));
        if (!m_quotes.save()) {
            m_quotes.cancel();
            return false;
        }
        table = QStringLiteral("PREVENTIVI.IDPREVENTIVO");
        key = h.value(QStringLiteral("IDPREVENTIVO")).toInt();
        return true;
    }

    // A card with one element priced for the customer and its translator's
    // cost row, delivered today: ready to be invoiced and paid.
    bool saveJobCard(int n, QString &table, std::int64_t &key)
    {
        using sales::CostKind;
        m_jobCards.newCard();
        db::Dataset &c = m_jobCards.cards();
        c.setValue(QStringLiteral("IDCLIENTE"), *m_customer);
        c.setValue(QStringLiteral("DATAINIZIO"), today());
        c.setValue(QStringLiteral("DESCRIZIONE"), QStringLiteral("Scheda di carico %1-%2").arg(m_index).arg(n));
        // The card is saved first so it has its IDSCHEDA before an element is attached.
        if (!m_jobCards.save()) {
            m_jobCards.cancel();
            return false;
        }
        key = c.value(QStringLiteral("IDSCHEDA")).toInt();
        table = QStringLiteral("SCHEDE.IDSCHEDA");
        if (!m_jobCards.addElement())
            return false;
        m_jobCards.setElementAssignment(QStringLiteral("LINGUASOURCE"), QStringLiteral("INGLESE"));
        m_jobCards.setElementAssignment(QStringLiteral("LINGUATARGET"), QStringLiteral("ITALIANO"));
        m_jobCards.setElementAssignment(QStringLiteral("IDTRADUTTORE"), QVariant::fromValue<qlonglong>(*m_translator));
        m_jobCards.loadCustomerRates({QStringLiteral("PAROLA"), Money::parse("0,10"), Money::parse("0,05"),
                                      Money::parse("0,07"), Money::parse("0,08"), Money::parse("0,02"), std::nullopt});
        db::Dataset &e = m_jobCards.elements();
        if (!e.isEditing())
            e.edit();
        e.setValue(QStringLiteral("DESCRIZIONE"), QStringLiteral("Manuale %1-%2").arg(m_index).arg(n));
        // The quantity is 1000 + n, e.g. 1003 for n = 3. The cost row below gets the same
        // quantity.
        e.setValue(QStringLiteral("QUANTITATARIFFA"), Money(1000 + n));
        e.setValue(QStringLiteral("FINETRADUTTORE"), today());
        // Pricing runs after the rates and quantity are set, since it computes from them.
        m_jobCards.priceElement();
        if (!m_jobCards.addCostRow(CostKind::Translator,
                                   {QStringLiteral("TRADUZIONE"), QStringLiteral("PAROLA"), Money::parse("0,04")}))
            return false;
        m_jobCards.costs(CostKind::Translator).setValue(QStringLiteral("QUANTITA"), Money(1000 + n));
        if (!m_jobCards.saveCostRow(CostKind::Translator))
            return false;
        // The element and its cost row are committed with the card.
        if (!m_jobCards.modify() || !m_jobCards.save()) {
            m_jobCards.cancel();
            return false;
        }
        // Both ids are one-shot: the next fattura and the next compenso each consume and reset
        // one.
        m_cardToInvoice = key;
        m_cardToPay = key;
        return true;
    }

    bool saveInvoice(int n, QString &table, std::int64_t &key)
    {
        // A fresh controller for each document, built with the invoice kind, so no state carries
        // over between invoices.
        invoicing::DocumentController doc(m_data, m_prompter, invoicing::invoiceKind());
        doc.openNew();
        if (m_cardToInvoice) {
            // The card is read through the "SchedeTR" transaction, and the same named transaction
            // is passed on to read its charges.
            db::Dataset card(m_data.transaction(QStringLiteral("SchedeTR")));
            card.setSelectSql(QStringLiteral("SELECT * FROM SCHEDE WHERE IDSCHEDA = :IDSCHEDA"));
            card.setParam(QStringLiteral("IDSCHEDA"), *m_cardToInvoice);
            card.open();
            invoicing::buildInvoiceFromJobCards(
                doc, invoicing::readJobCardCharges(card, m_data.transaction(QStringLiteral("SchedeTR"))));
            // Reset so the next invoice falls back to a single line unless another card is saved
            // first.
            m_cardToInvoice.reset();
        } else {
            // The line price is 100 + n, e.g. 104 for n = 4.
            addOneLineForTheCustomer(doc, QStringLiteral("Traduzione di carico %1-%2").arg(m_index).arg(n), Money(100 + n));
        }
        return saveDocument(doc, table, key);
    }

    void addOneLineForTheCustomer(invoicing::DocumentController &doc, const QString &text, Money price)
    {
        doc.chooseCustomer(*m_customer);
        invoicing::LineValues line;
        line.nomeP = text;
        line.qti = Money(1);
        line.prezzo = price;
        doc.addLine(line);
    }

    static bool saveDocument(invoicing::DocumentController &doc, QString &table, std::int64_t &key)
    {
        if (!doc.save())
            return false;
        table = QStringLiteral("FATTURE.IDFATTURA");
        // IDFATTURA is read from the header only after a successful save.
        key = doc.header().value(QStringLiteral("IDFATTURA")).toInt();
        return true;
    }

    // A credit note: its own series, posted into the books after the save.
    bool saveCreditNote(int n, QString &table, std::int64_t &key)
    {
        invoicing::DocumentController doc(m_data, m_prompter, invoicing::creditNoteKind());
        doc.openNew();
        // Priced at 10 + n, e.g. 15 for n = 5, under the credit-note kind's own series.
        addOneLineForTheCustomer(doc, QStringLiteral("Storno di carico %1-%2").arg(m_index).arg(n), Money(10 + n));
        return saveDocument(doc, table, key);
    }

    bool saveFeeDocument(QString &table, std::int64_t &key)
    {
        if (m_cardToPay) {
            fees::GenerationRequest request;
            request.kind = fees::PersonKind::Translator;
            request.cardIds = {*m_cardToPay};
            request.end = today();
            request.date = today();
            // Fee lines are generated for the pending card up to today; the id is then dropped so
            // each card is paid once.
            fees::generateFeeLines(m_data.database(), request);
            m_cardToPay.reset();
        }
        fees::FeesController fees(m_data, m_prompter);
        fees::FeeLineCriteria criteria;
        // Searches only the current year's lines of the translator the cards used; the criteria
        // exclude the complete list.
        criteria.listaCompleta = false;
        criteria.year = today().year();
        criteria.idTraduttore = *m_translator;
        if (!fees.searchLines(criteria) || !fees.gatherDocument()) {
            // Keeps a message a controller has already shown; otherwise it supplies its own, so
            // the failure is never blank.
            if (m_prompter.lastMessage.isEmpty())
                m_prompter.lastMessage = QStringLiteral("nessuna riga di compenso da raccogliere");
            return false;
        }
        // The date is set after gathering, on the document the gather produced.
        fees.documents().setValue(QStringLiteral("DATACOMPENSO"), today());
        if (!fees.save())
            return false;
        table = QStringLiteral("COMPENSI.IDCOMPENSO");
        key = fees.documents().value(QStringLiteral("IDCOMPENSO")).toInt();
        return true;
    }

    // A purchase invoice entered in the journal and completed by its VAT
    // registration: two numbers (registration and protocol) under the journal lock.
    bool saveEntry(int n, QString &table, std::int64_t &key)
    {
        accounting::JournalEntryController &j = m_entry.journal();
        db::Dataset &rows = j.rows();
        // Fills one journal row and saves it. A row already being edited is reused instead of a
        // new one being opened. Zero amounts are written as null, so each row carries only one
        // side.
        const auto line = [&](const QString &conto, const QString &sotto, Money dare, Money avere) {
            if (!rows.isEditing())
                j.newRow();
            rows.setValue(QStringLiteral("CONTO"), conto);
            rows.setValue(QStringLiteral("SOTTOCONTO"), sotto);
            rows.setValue(QStringLiteral("DARE"), dare.isZero() ? db::Value() : db::Value(dare));
            rows.setValue(QStringLiteral("AVERE"), avere.isZero() ? db::Value() : db::Value(avere));
            return j.saveRow();
        };
        j.newEntry(true);
        rows.setValue(QStringLiteral("DATAREGISTRAZIONE"), today());
        j.typeKey(QStringLiteral("A"));
        rows.setValue(QStringLiteral("DATAOPERAZIONE"), today());
        rows.setValue(QStringLiteral("DESCRIZIONE"), QStringLiteral("FATT N. %1-%2").arg(m_index).arg(n));
        // For n = 0: net 100, VAT 100 × 0,22 = 22, total 122. Debit 100 + 22 equals credit 122, so
        // the entry passes the balance check.
        const Money net(100 + n), vat = Money(100 + n) * Money::parse("0,22"), total = net + vat;
        // && stops at the first step that fails, and any failure cancels the whole entry.
        const bool ok = line(QStringLiteral("30"), m_costAccount, net, {})
            && line(QStringLiteral("47"), QStringLiteral("IVAA"), vat, {})
            && line(QStringLiteral("12"), m_supplierAccount, {}, total) && m_entry.saveEntry(true);
        if (!ok) {
            m_entry.cancelEntry();
            return false;
        }
        accounting::VatRegistrationController &v = m_entry.vat();
        if (!v.newVatRow()) {
            m_entry.cancelEntry();
            return false;
        }
        v.rows().setValue(QStringLiteral("CODICEIVA"), QStringLiteral("22"));
        // The code lookup runs after the VAT code is set, and the amounts are computed after the
        // taxable base.
        v.vatCodeLookup();
        v.rows().setValue(QStringLiteral("IMPONIBILE"), net);
        v.computeVatAmounts();
        if (!v.saveVatRow() || !m_entry.saveRegistration(true)) {
            m_entry.cancelEntry();
            return false;
        }
        table = QStringLiteral("GIORNALE.IDGIORNALE");
        // The key is the journal id of the current row, read after the registration is saved.
        key = rows.value(QStringLiteral("IDGIORNALE")).toInt();
        return true;
    }

    app::TData &m_data;
    int m_index;
    // Declared before m_view and the controllers; members are built in declaration order, so the
    // prompter exists before they bind references to it.
    LoadPrompter m_prompter;
    StatusView m_view;
    masterdata::ClientiController m_customers;
    masterdata::PersonRegisterController m_translators;
    sales::QuotesController m_quotes;
    sales::JobCardsController m_jobCards;
    accounting::EntryController m_entry;
    // The customer and translator must be set for most kinds; the two card ids hold a card until
    // it is invoiced or paid.
    std::optional<std::int64_t> m_customer, m_translator, m_cardToInvoice, m_cardToPay;
    QString m_supplierAccount, m_costAccount;
};

} // namespace

// runClient cycles through this list with n modulo its size; "registrazione" reaches saveEntry
// through dispatch's fallback.
QStringList saveKinds()
{
    return {QStringLiteral("cliente"),  QStringLiteral("traduttore"), QStringLiteral("preventivo"),
            QStringLiteral("scheda"),   QStringLiteral("fattura"),    QStringLiteral("compenso"),
            QStringLiteral("registrazione"), QStringLiteral("nota")};
}

// Returns 0 after all saves, 1 when stdin closes before the go line or an exception escapes, and 2
// when the database lacks the needed master data.
int runClient(const ClientOptions &options)
{
    qint64 longestWait = 0;
    // The observer keeps the longest time of any statement starting "INSERT INTO LOCK", which is
    // how long a save waited for a lock.
    db::setExecutionObserver([&](const QString &sql, qint64 ms) {
        if (sql.startsWith(QLatin1String("INSERT INTO LOCK")))
            longestWait = std::max(longestWait, ms);
        // Sleeping after the matching statement keeps whatever it took held, as if the workstation
        // had died mid-save.
        if (!options.pauseAfter.isEmpty() && sql.startsWith(options.pauseAfter)) {
            say(QStringLiteral("PAUSED ") + options.pauseAfter);
            for (;;)
                QThread::sleep(60); // until the test kills this workstation
        }
    });
    try {
        app::TData data(options.settings);
        data.connectDatabase();
        Workstation station(data, options.index);
        if (const QString missing = station.missingData(); !missing.isEmpty()) {
            std::fprintf(stderr, "Database non adatto al carico: %s\n", qPrintable(missing));
            return 2;
        }
        say(QStringLiteral("READY"));
        // Only the arrival of a line matters, not its content; end of input aborts with 1.
        char go[16] = {};
        if (!std::fgets(go, sizeof go, stdin))
            return 1;
        const QStringList kinds = options.kinds.isEmpty() ? saveKinds() : options.kinds;
        for (int n = 0; n < options.saves; ++n) {
            // With 8 kinds and 10 saves, n = 8 saves a cliente and n = 9 a traduttore.
            const QString kind = kinds.at(n % kinds.size());
            QString table, failure;
            std::int64_t key = 0;
            // A failed save is reported and the loop goes on to the next one.
            if (station.save(kind, n, table, key, failure))
                say(QStringLiteral("SAVED %1 %2 %3").arg(kind, table).arg(key));
            else
                say(QStringLiteral("FAILED %1 %2").arg(kind, failure));
        }
        say(QStringLiteral("LOCKWAIT %1").arg(longestWait));
        return 0;
    } catch (const std::exception &e) {
        // Setup and save errors not caught by Workstation::save end the client with the
        // user-facing message on stderr.
        std::fprintf(stderr, "%s\n", qPrintable(db::userMessage(e)));
        return 1;
    }
}

} // namespace versatio::bench
