/*
 * Posts a saved invoice, credit note or self-invoice into the books by driving an EntryController
 * in posting mode, through a prompter that shows nothing and answers no to everything. post()
 * opens one unit, reads the FATTURE header and runs a step lambda. That lambda plans rows with the
 * posting rules and feeds them to Posting::journalEntry and then to Posting::registration. The
 * unit is committed when every step is accepted; otherwise it is rolled back, with the
 * controller's last refusal, an explicit reason or the database's message as the reason. The
 * journal entry has to come first because the IDGIORNALE of its last row becomes IDMOVIVA in every
 * registration.
 */
#include "accounting/posting/DocumentPosting.h"

#include "accounting/entry/EntryController.h"
#include "accounting/entry/JournalEntryController.h"
#include "accounting/posting/PostingRules.h"
#include "accounting/vat/VatRegistrationController.h"
#include "db/Dataset.h"
#include "db/ErrorText.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "schema/Schema.h"
#include "ui/Prompter.h"

#include <QDate>

namespace versatio::accounting {

using db::Dataset;
using db::Value;

namespace {

// No user watches a posting: the checks' messages are kept by the entry
// controller (lastRefusal) and reported by the caller once; nothing is asked.
class UnattendedPrompter : public ui::Prompter {
public:
    // Messages are dropped; the controller's lastRefusal keeps the text of a refused check for the
    // caller.
    void message(const QString &, const QString &, ui::MessageIcon) override {}
    // Every confirmation the controller asks for is declined, so no step goes ahead on a question.
    bool question(const QString &, const QString &) override { return false; }
    // Both asks answer as if the user had cancelled.
    std::optional<QString> askNumber(const QString &, const QString &) override { return std::nullopt; }
    std::optional<Money> askAmount(const QString &, Money) override { return std::nullopt; }
    // The file dialogs return an empty name, as if the user had cancelled.
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
};

// The header fields of one FATTURE row that the postings use; amounts feeds the rules in
// PostingRules.
struct Document {
    QString tipo;
    int numero = 0;
    QDate dataFat;
    QString codiceIva;
    Value idCliente;
    DocumentAmounts amounts;
};

// Returns nullopt when no FATTURE row has the id; otherwise only the first row is read, by column
// name, and the cursor is closed before returning.
std::optional<Document> readDocument(db::Transaction &tr, int idFattura)
{
    db::Statement q(tr, QStringLiteral("select * from FATTURE WHERE IDFattura = :CODICE"));
    q.bind(QStringLiteral("CODICE"), idFattura);
    q.execute();
    if (!q.next())
        return std::nullopt;
    Document d;
    d.tipo = q.value(QStringLiteral("TIPO")).toString();
    d.numero = static_cast<int>(q.value(QStringLiteral("NUMERO")).toInt());
    d.dataFat = q.value(QStringLiteral("DATAFAT")).toDate();
    d.codiceIva = q.value(QStringLiteral("CODICEIVA")).toString();
    d.idCliente = q.value(QStringLiteral("IDCLIENTE"));
    d.amounts = {q.value(QStringLiteral("TOTALE")).toMoney(), q.value(QStringLiteral("TOTIVA")).toMoney(),
                 q.value(QStringLiteral("SPESE")).toMoney(), q.value(QStringLiteral("TOTSCONTO")).toMoney()};
    q.closeCursor();
    return d;
}

// Sums the document's lines per account and sub-account, skipping lines whose account is empty or
// null. The rows come in code order, and salesPosting relies on that when it inserts a group.
std::vector<LineGroup> readLineGroups(db::Transaction &tr, int idFattura)
{
    db::Statement q(tr, QStringLiteral("SELECT NUMEROCONTO, NUMEROSOTTOCONTO, SUM(PREZZONETTO) FROM FATPROD WHERE "
                                       "IDFATTURA = :IDFATTURA AND (NUMEROCONTO <> '' AND NUMEROCONTO IS NOT NULL) "
                                       "GROUP BY NUMEROCONTO, NUMEROSOTTOCONTO ORDER BY NUMEROCONTO, NUMEROSOTTOCONTO"));
    q.bind(QStringLiteral("IDFATTURA"), idFattura);
    q.execute();
    std::vector<LineGroup> groups;
    while (q.next())
        groups.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toMoney()});
    return groups;
}

// Returns the customer's SOTTOCONTO, used both as the subject code and as the sub-account of the
// customer row.
QString customerSubAccount(db::Transaction &tr, const Value &idCliente)
{
    db::Statement q(tr, QStringLiteral("select SOTTOCONTO from Clienti where IDCLIENTE = :codicecliente"));
    q.bind(QStringLiteral("codicecliente"), idCliente);
    return q.scalar().toString();
}

// The header of one registration as the posting fills it in.
struct RegistrationHeader {
    QString registro;
    QString tipoRegistro;
    QString tipoMovimento;
    QString codiceSoggetto;
};

// One unit of work on an entry controller without a window: every step is
// the one a user takes, and the first refusal ends the posting with nothing
// written.
class Posting {
public:
    // m_prompter is declared before m_entry, so it is already constructed when its reference is
    // handed to the controller. beginUnit opens the one unit that every later step and the final
    // commit or rollback share.
    explicit Posting(app::TData &data) : m_entry(data, m_prompter, EntryMode::Posting) { m_entry.beginUnit(); }

    db::Transaction &transaction() { return m_entry.transaction(); }

    // Returns false as soon as the causal check or any row check refuses, leaving the rows as they
    // are for fail() to roll back.
    bool journalEntry(const Document &doc, const QString &tipo, const QString &causale,
                      const std::vector<PlannedJournalRow> &planned)
    {
        JournalEntryController &j = m_entry.journal();
        Dataset &rows = j.rows();
        j.newEntry();
        rows.setValue(QStringLiteral("DATAREGISTRAZIONE"), doc.dataFat);
        rows.setValue(QStringLiteral("TIPO"), tipo);
        rows.setValue(QStringLiteral("NUMEROCAUSALE"), causale);
        // The causal is checked once the header is filled and before any row is written.
        if (!j.checkCausal(false))
            return false;
        bool first = true;
        for (const PlannedJournalRow &p : planned) {
            // newEntry already gives the first row, so newRow is called only from the second
            // onward. With three planned rows, newRow runs twice.
            if (!first)
                j.newRow();
            first = false;
            rows.setValue(QStringLiteral("CONTO"), p.conto);
            rows.setValue(QStringLiteral("SOTTOCONTO"), p.sottoconto);
            rows.setValue(QStringLiteral("DATAOPERAZIONE"), doc.dataFat);
            rows.setValue(QStringLiteral("CODICEOPERAZIONE"), doc.numero);
            // The side without an amount is set to a null Value, so each row carries only one
            // amount.
            rows.setValue(QStringLiteral("DARE"), p.dare ? Value(*p.dare) : Value());
            rows.setValue(QStringLiteral("AVERE"), p.avere ? Value(*p.avere) : Value());
            if (!j.saveRow())
                return false;
        }
        if (!m_entry.saveEntry())
            return false;
        // Saved only after saveEntry succeeds; registration() reads it to link the registrations
        // to this entry.
        m_idGiornale = rows.value(j.lastRow(), QStringLiteral("IDGIORNALE"));
        return true;
    }

    // Fills the header, then each row as a user would, and saves the registration; any refused row
    // ends it with false.
    bool registration(const Document &doc, const RegistrationHeader &h, const std::vector<PlannedVatRow> &planned)
    {
        VatRegistrationController &v = m_entry.vat();
        v.newRegistration();
        Dataset &r = v.registrations();
        r.setValue(QStringLiteral("DATAREG"), doc.dataFat);
        // The registrations hang on the entry's last row.
        r.setValue(QStringLiteral("IDMOVIVA"), m_idGiornale);
        r.setValue(QStringLiteral("REGISTRO"), h.registro);
        r.setValue(QStringLiteral("TIPOREGISTRO"), h.tipoRegistro);
        r.setValue(QStringLiteral("DATADOC"), doc.dataFat);
        r.setValue(QStringLiteral("NUMERODOC"), doc.numero);
        r.setValue(QStringLiteral("NUMPROTOCOLLO"), doc.numero);
        r.setValue(QStringLiteral("TIPOMOVIMENTO"), h.tipoMovimento);
        r.setValue(QStringLiteral("CODICESOGGETTO"), h.codiceSoggetto);
        // subjectLookup runs once after the header is filled and again after the rows.
        v.subjectLookup();
        Dataset &rows = v.rows();
        for (const PlannedVatRow &p : planned) {
            if (!v.newVatRow())
                return false;
            rows.setValue(QStringLiteral("CODICEIVA"), doc.codiceIva);
            if (!v.vatCodeLookup())
                return false;
            // Rows without a planned account (the self-invoice's sales side) keep what
            // vatCodeLookup set.
            if (!p.conto.isEmpty()) {
                rows.setValue(QStringLiteral("NUMEROCONTO"), p.conto);
                rows.setValue(QStringLiteral("NUMEROSOTTOCONTO"), p.sottoconto);
            }
            rows.setValue(QStringLiteral("IMPONIBILE"), p.imponibile);
            // The VAT amounts are worked out by the controller from the taxable amount and the
            // code just looked up.
            v.computeVatAmounts();
            if (!v.saveVatRow())
                return false;
        }
        v.subjectLookup();
        return m_entry.saveRegistration();
    }

    PostingOutcome commit()
    {
        // A refused commit is rolled back like any other failure and reported through fail().
        if (!m_entry.commitUnit())
            return fail();
        return {true, {}};
    }

    // Nothing of the unit stays.
    PostingOutcome fail(const QString &reason = {})
    {
        // An explicit reason takes priority over the controller's refusal. The refusal is read
        // before rolling back, and a fixed text is used when both are empty.
        const QString why = reason.isEmpty() ? m_entry.lastRefusal() : reason;
        m_entry.rollbackUnit();
        return {false, why.isEmpty() ? QStringLiteral("Registrazione contabile non riuscita.") : why};
    }

private:
    UnattendedPrompter m_prompter;
    EntryController m_entry;
    // Holds an empty Value until journalEntry succeeds.
    Value m_idGiornale;
};

// The reason given when FATTURE has no row with the requested id.
const QString kMissingDocument = QStringLiteral("Documento non trovato!");

// Reads the document and runs `steps` on it in one unit: committed when every
// step is accepted, rolled back at the first refusal or error.
template <class Steps>
PostingOutcome post(app::TData &data, int idFattura, Steps steps)
{
    // Built before the try so that the catch can still roll back through it.
    Posting posting(data);
    try {
        const std::optional<Document> doc = readDocument(posting.transaction(), idFattura);
        if (!doc)
            return posting.fail(kMissingDocument);
        // steps returns false at the first refusal; fail() then takes the controller's
        // lastRefusal.
        if (!steps(posting, *doc))
            return posting.fail();
        return posting.commit();
    } catch (const std::exception &e) {
        return posting.fail(db::errorMessage(e));
    }
}

} // namespace

PostingOutcome postSalesDocument(app::TData &data, int idFattura, const QString &conto, const QString &sottoconto)
{
    // The document's own accounts play no part in a sales posting; Q_UNUSED only keeps the
    // compiler quiet.
    Q_UNUSED(conto);
    Q_UNUSED(sottoconto);
    return post(data, idFattura, [idFattura](Posting &posting, const Document &doc) {
        db::Transaction &tr = posting.transaction();
        // TIPO "N" marks a credit note. It switches the causal, the movement type and the sides of
        // every row.
        const bool creditNote = doc.tipo == QLatin1String("N");
        const QString customer = customerSubAccount(tr, doc.idCliente);
        const SalesPosting plan = salesPosting(creditNote, doc.amounts, customer, readLineGroups(tr, idFattura));
        const RegistrationHeader sales{QStringLiteral("NORMALE"), QStringLiteral("V"),
                                       creditNote ? QStringLiteral("NOTA CREDITO") : QStringLiteral("FATTURA"), customer};
        // Because of &&, the registration runs only when the journal entry was saved.
        return posting.journalEntry(doc, QStringLiteral("V"), creditNote ? QStringLiteral("012") : QStringLiteral("100"),
                                    plan.journal)
               && posting.registration(doc, sales, plan.vat);
    });
}

PostingOutcome postSelfInvoice(app::TData &data, int idFattura, const QString &conto, const QString &sottoconto)
{
    // Captures by reference, which holds because post() runs the lambda before returning.
    return post(data, idFattura, [&](Posting &posting, const Document &doc) {
        const QString agency = QString::fromLatin1(schema::agencySubAccount);
        const SelfInvoicePosting plan = selfInvoicePosting(doc.amounts, agency, conto, sottoconto,
                                                           readLineGroups(posting.transaction(), idFattura));
        // One header serves both registrations: first the sales side ("V") with rows that have no
        // accounts, then the purchase side ("A"). Both carry the same IDGIORNALE as IDMOVIVA.
        RegistrationHeader side{QStringLiteral("AUTOFATTURE"), QStringLiteral("V"), QStringLiteral("AUTOFATTURA"),
                                agency};
        // If the entry or the sales registration is refused, the purchase side is never written.
        if (!posting.journalEntry(doc, QStringLiteral("T"), QStringLiteral("030"), plan.journal)
            || !posting.registration(doc, side, plan.salesVat))
            return false;
        side.tipoRegistro = QStringLiteral("A");
        return posting.registration(doc, side, plan.purchaseVat);
    });
}

} // namespace versatio::accounting
