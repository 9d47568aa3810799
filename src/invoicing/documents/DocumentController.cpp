/*
 * Edits one invoicing document, a header with its lines and installments held by DocumentData, and
 * saves it as one transaction. openNew or openExisting puts the header in edit mode, and
 * field-change hooks on the header then chain the rules: a customer brings terms, VAT code,
 * accounts and bank details, and changes to expenses, rate, discount or accounts recompute the
 * totals from the lines. Lines and installments are edited only while the header is editing, one
 * line at a time. save asks the number outside the allocation lock, checks it under the lock,
 * writes everything with the billed job cards and commits or rolls back together. Kind-specific
 * behaviour comes from DocumentKind's hooks and flags.
 */
#include "invoicing/documents/DocumentController.h"

#include "app/TData.h"
#include "core/Dates.h"
#include "core/Installments.h"
#include "db/Dataset.h"
#include "db/ErrorText.h"
#include "db/Locks.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "invoicing/documents/DocumentData.h"
#include "invoicing/documents/DocumentNumbering.h"
#include "invoicing/documents/DocumentRules.h"
#include "ui/Prompter.h"

#include <QScopeGuard>
#include <QSignalBlocker>

#include <algorithm>

namespace versatio::invoicing {

using db::Dataset;
using db::Value;

namespace {

const QString kMissingValue = QStringLiteral("Manca un valore");

// The typed number: a whole number from 1 up, or nothing.
std::optional<int> documentNumber(const QString &typed)
{
    bool ok = false;
    // " 12 " gives 12; "0", "-3", "1.5" or "abc" give nothing.
    const int n = typed.trimmed().toInt(&ok);
    if (!ok || n <= 0)
        return std::nullopt;
    return n;
}

} // namespace

DocumentController::DocumentController(app::TData &data, ui::Prompter &prompter, DocumentKind kind, QObject *parent)
    : QObject(parent), m_data(data), m_prompter(prompter), m_kind(std::move(kind)),
      m_doc(std::make_unique<DocumentData>(data.database(), this))
{
    Dataset &h = header();
    // The hooks are registered once for the controller's life; the rules' own setValue calls can
    // run further hooks, e.g. applyCustomerRule writing CODICEPAGAMENTO runs fillBankDetails.
    h.onFieldChange(QStringLiteral("IDCLIENTE"), [this](Dataset &d) {
        const Value id = d.value(QStringLiteral("IDCLIENTE"));
        // A cleared customer runs no rule, and the earlier customer's details stay.
        if (!id.isNull())
            applyCustomerRule(id.toInt());
    });
    h.onFieldChange(QStringLiteral("CODICEPAGAMENTO"), [this](Dataset &) { fillBankDetails(); });
    h.onFieldChange(QStringLiteral("CODICEIVA"), [this](Dataset &d) {
        chooseVatCode(d.value(QStringLiteral("CODICEIVA")).toString());
    });
    // Any of these five fields changing recomputes the totals.
    for (const char *field : {"SPESE", "ALIQUOTAIVA", "TOTSCONTO", "NUMEROCONTO", "NUMEROSOTTOCONTO"})
        h.onFieldChange(QString::fromLatin1(field), [this](Dataset &) { recomputeTotals(); });
}

DocumentController::~DocumentController() = default;

Dataset &DocumentController::header() const
{
    return m_doc->header();
}

Dataset &DocumentController::lines() const
{
    return m_doc->lines();
}

Dataset &DocumentController::installments() const
{
    return m_doc->installments();
}

bool DocumentController::isHeaderEditing() const
{
    // False when the header is not open, so every rule that checks it does nothing on a closed
    // document.
    return header().isOpen() && header().isEditing();
}

void DocumentController::focus(const QString &field)
{
    if (m_view.focusField)
        m_view.focusField(field);
}

void DocumentController::show(DocumentPage page)
{
    if (m_view.showPage)
        m_view.showPage(page);
}

void DocumentController::reportError(const std::exception &e)
{
    m_prompter.message(db::errorMessage(e), QStringLiteral("Errore"), ui::MessageIcon::Error);
}

QString DocumentController::companyText(const QString &field) const
{
    Dataset &privato = m_data.dataset(QStringLiteral("Privato"));
    // Company data come from the first row of "Privato"; empty text when it is closed, empty or
    // lacks the field, e.g. no IBAN column.
    if (!privato.isOpen() || privato.isEmpty() || !privato.hasField(field))
        return {};
    return privato.value(0, field).toString();
}

QHash<QString, Value> DocumentController::rowByKey(const QString &sql, const Value &key)
{
    // Prepared once: a build from many job cards reads customers, terms and
    // VAT codes again and again.
    std::unique_ptr<db::Statement> &q = m_keyedReads[sql];
    if (!q)
        q = std::make_unique<db::Statement>(m_data.transaction(QStringLiteral("ClientiTR")), sql);
    QHash<QString, Value> row;
    q->bind(QStringLiteral("KEY"), key);
    q->execute();
    // Only the first matching row is used; no match gives an empty hash, which callers read as
    // empty values.
    if (q->next())
        for (size_t i = 0; i < q->columns().size(); ++i)
            row.insert(q->columns()[i].name, q->value(static_cast<int>(i)));
    // The cursor is closed so that the cached statement can run again.
    q->closeCursor();
    return row;
}

// ---------------------------------------------------------------- opening

void DocumentController::openNew()
{
    // Everything left from a previous document is cleared before open(-1) gives an empty one.
    m_new = true;
    m_billedJobCards.clear();
    m_oldDate = {};
    m_oldNumber.reset();
    m_customer = {};
    m_customerBank = {};
    m_doc->open(-1);
    Dataset &h = header();
    h.append();
    h.setValue(QStringLiteral("TIPO"), m_kind.tipo);
    h.setValue(QStringLiteral("ESTERA"), QStringLiteral("NO"));
    // Today's date by default.
    h.setValue(QStringLiteral("DATAFAT"), QDate::currentDate());
    h.setValue(QStringLiteral("SPESE"), Money());
    h.setValue(QStringLiteral("PERCSCONTO"), Money());

    // The default VAT code first, so that a customer's own code wins over it.
    Dataset &codes = m_data.dataset(QStringLiteral("CodiciIva"));
    if (codes.isOpen()) {
        // fetchAll so every code is scanned. The first code with PREDEFINITO "1" wins, else the
        // current row; e.g. flags at rows 2 and 4 give row 2, and no row (-1) sets nothing.
        codes.fetchAll();
        int row = codes.currentRow();
        for (int r = 0; r < codes.rowCount(); ++r)
            if (codes.value(r, QStringLiteral("PREDEFINITO")).toString() == QLatin1String("1")) {
                row = r;
                break;
            }
        if (row >= 0)
            h.setValue(QStringLiteral("CODICEIVA"), codes.value(row, QStringLiteral("CODICEIVA")));
    }
    Dataset &terms = m_data.dataset(QStringLiteral("Pagamenti"));
    if (terms.isOpen() && terms.currentRow() >= 0)
        h.setValue(QStringLiteral("CODICEPAGAMENTO"), terms.value(QStringLiteral("CODICEPAGAMENTO")));
    // The customer shown in the list is the document's customer: its rules
    // apply as if it had been picked.
    Dataset &customers = m_data.dataset(QStringLiteral("Clienti"));
    if (customers.isOpen() && customers.currentRow() >= 0)
        h.setValue(QStringLiteral("IDCLIENTE"), customers.value(QStringLiteral("IDCLIENTE")));
    // The kind's hook sees the defaults and customer, and runs before the totals and title.
    if (m_kind.afterOpenNew)
        m_kind.afterOpenNew(*this);
    recomputeTotals();
    m_title = m_kind.newTitle;
    if (m_view.setTitle)
        m_view.setTitle(m_title);
}

bool DocumentController::openExisting(int idFattura)
{
    m_new = false;
    m_billedJobCards.clear();
    if (!m_doc->open(idFattura)) {
        // On failure the document is left unopened and nothing else changes.
        m_prompter.error(QStringLiteral("Errore nella ricera della fattura!"), kMissingValue);
        return false;
    }
    Dataset &h = header();
    // The old date and number are kept so that save can delete the accounting rows posted under
    // them.
    m_oldDate = h.value(QStringLiteral("DATAFAT")).toDate();
    const Value number = h.value(QStringLiteral("NUMERO"));
    m_oldNumber = number.isNull() ? std::nullopt : std::optional<int>(static_cast<int>(number.toInt()));
    // Any ESTERA other than "NO", including empty, takes the "lista valorizzata" title.
    const bool estera = h.value(QStringLiteral("ESTERA")).toString() != QLatin1String("NO");
    m_title = (estera ? QStringLiteral(" MODIFICA LISTA VALORIZZATA N. ") : m_kind.editTitle) + number.toString()
              + QStringLiteral(" DEL ") + formatDate(m_oldDate);
    if (m_view.setTitle)
        m_view.setTitle(m_title);
    h.edit();
    const Value customer = h.value(QStringLiteral("IDCLIENTE"));
    // loadCustomer, not applyCustomerRule: the saved terms, VAT code, accounts and bank fields
    // stay as stored.
    if (!customer.isNull())
        loadCustomer(customer.toInt());
    return true;
}

// ---------------------------------------------------------------- header rules

void DocumentController::loadCustomer(std::int64_t idCliente)
{
    const auto row = rowByKey(QStringLiteral("SELECT RAGIONE, NOME, INDIRIZZO, CITTA, PROV, CF, PIVA, NOMEBANCA, CC, ABI, "
                                             "CAB, CIN FROM CLIENTI WHERE IDCLIENTE = :KEY"),
                              idCliente);
    // A missing customer gives empty strings throughout.
    const auto text = [&row](const char *f) { return row.value(QString::fromLatin1(f)).toString(); };
    m_customer = {text("RAGIONE"), text("NOME"), text("INDIRIZZO"), text("CITTA"), text("PROV"), text("CF"),
                  text("PIVA")};
    m_customerBank = {text("NOMEBANCA"), text("CC"), text("ABI"), text("CAB"), text("CIN")};
    // Emitted even when no customer row was found.
    emit customerChanged();
}

void DocumentController::chooseCustomer(std::int64_t idCliente)
{
    // The field's change runs the customer rule; the same customer again changes nothing.
    if (isHeaderEditing())
        header().setValue(QStringLiteral("IDCLIENTE"), idCliente);
}

void DocumentController::applyCustomerRule(std::int64_t idCliente)
{
    Dataset &h = header();
    if (!isHeaderEditing())
        return;
    const auto row = rowByKey(QStringLiteral("SELECT CODICEPAGAMENTO, CODICEIVA, SOTTOCONTO FROM CLIENTI WHERE "
                                             "IDCLIENTE = :KEY"),
                              idCliente);
    loadCustomer(idCliente);
    // Only a new document takes the customer's terms and VAT code; an existing one keeps them, but
    // its accounts and bank details are reset from the customer below.
    if (m_new) {
        const QString terms = row.value(QStringLiteral("CODICEPAGAMENTO")).toString();
        if (!terms.isEmpty())
            h.setValue(QStringLiteral("CODICEPAGAMENTO"), terms);
        const QString vat = row.value(QStringLiteral("CODICEIVA")).toString();
        if (!vat.isEmpty())
            chooseVatCode(vat);
    }
    // Writing the header accounts also runs the totals hook.
    h.setValue(QStringLiteral("NUMEROCONTO"), QStringLiteral("01"));
    h.setValue(QStringLiteral("NUMEROSOTTOCONTO"), row.value(QStringLiteral("SOTTOCONTO")));
    // After loadCustomer, so a bank receipt uses the new customer's bank.
    fillBankDetails();
}

void DocumentController::choosePaymentTerms(const QString &codicePagamento)
{
    if (!isHeaderEditing())
        return;
    header().setValue(QStringLiteral("CODICEPAGAMENTO"), codicePagamento);
    fillBankDetails();
}

void DocumentController::fillBankDetails()
{
    Dataset &h = header();
    if (!isHeaderEditing())
        return;
    // Unknown terms give neither flag, and the bank fields are emptied.
    const auto terms = rowByKey(QStringLiteral("SELECT RIBA, BONIFICO FROM PAGAMENTI WHERE CODICEPAGAMENTO = :KEY"),
                                h.value(QStringLiteral("CODICEPAGAMENTO")));
    const auto set = [&h](const char *field, const QString &value) {
        h.setValue(QString::fromLatin1(field), value);
    };
    // RIBA is checked first, so a code marked "S" for both is a bank receipt. A customer bank with
    // no name empties every field, even a known CC.
    if (terms.value(QStringLiteral("RIBA")).toString() == QLatin1String("S")) {
        // Bank receipt: collected at the customer's bank.
        const bool known = !m_customerBank.nomeBanca.isEmpty();
        set("BANCA", known ? m_customerBank.nomeBanca : QString());
        set("AGENZIA", QString());
        set("CONTO", known ? m_customerBank.cc : QString());
        set("ABI", known ? m_customerBank.abi : QString());
        set("CAB", known ? m_customerBank.cab : QString());
        set("CIN", known ? m_customerBank.cin : QString());
    } else if (terms.value(QStringLiteral("BONIFICO")).toString() == QLatin1String("S")) {
        // Bank transfer: paid into the agency's account.
        for (const char *f : {"BANCA", "AGENZIA", "CONTO", "ABI", "CAB", "CIN"})
            set(f, companyText(QString::fromLatin1(f)));
        // Only kinds with writesIban touch IBAN; the others leave it as it is.
        if (m_kind.writesIban)
            set("IBAN", companyText(QStringLiteral("IBAN")));
    } else {
        for (const char *f : {"BANCA", "AGENZIA", "CONTO", "ABI", "CAB", "CIN"})
            set(f, QString());
        if (m_kind.writesIban)
            set("IBAN", QString());
    }
}

void DocumentController::chooseVatCode(const QString &codiceIva)
{
    // An empty code, or one not found below, leaves the header unchanged.
    if (!isHeaderEditing() || codiceIva.isEmpty())
        return;
    const auto row = rowByKey(QStringLiteral("SELECT CODICEIVA, VALORE, DESCFATTURA, IMPONIBILE FROM CODICIIVA WHERE "
                                             "CODICEIVA = :KEY"),
                              codiceIva);
    if (row.isEmpty())
        return;
    applyVatCode({row.value(QStringLiteral("CODICEIVA")).toString(), row.value(QStringLiteral("VALORE")).toMoney(),
                  row.value(QStringLiteral("DESCFATTURA")).toString(), row.value(QStringLiteral("IMPONIBILE")).toString()});
}

void DocumentController::applyVatCode(const VatCode &code)
{
    Dataset &h = header();
    if (!isHeaderEditing())
        return;
    // vatOfCode derives the header values; an empty description is stored as null.
    const HeaderVat v = vatOfCode(code);
    h.setValue(QStringLiteral("CODICEIVA"), v.codiceIva);
    h.setValue(QStringLiteral("ALIQUOTAIVA"), v.aliquotaIva);
    h.setValue(QStringLiteral("DESCCODICEIVA"), v.descCodiceIva.isEmpty() ? Value() : Value(v.descCodiceIva));
    h.setValue(QStringLiteral("ISIMPONIBILE"), v.isImponibile);
    // The totals follow the new rate and taxable flag.
    recomputeTotals();
}

void DocumentController::recomputeTotals()
{
    Dataset &h = header();
    if (!isHeaderEditing())
        return;
    Dataset &l = lines();
    TotalsAccumulator sum;
    // Field indexes are looked up once, outside the loop.
    const int prezzoXQti = l.fieldIndex(QStringLiteral("PREZZOXQTI"));
    const int sconto = l.fieldIndex(QStringLiteral("SCONTO"));
    const int netto = l.fieldIndex(QStringLiteral("PREZZONETTO"));
    for (int r = 0; r < l.rowCount(); ++r)
        sum.add({l.value(r, prezzoXQti).toMoney(), l.value(r, sconto).toMoney(), l.value(r, netto).toMoney()});
    // The lines' sums are combined with the header's expenses, overall discount, VAT rate and
    // taxable flag.
    const DocumentTotals t = sum.totals({h.value(QStringLiteral("SPESE")).toMoney(),
                                         h.value(QStringLiteral("TOTSCONTO")).toMoney(),
                                         h.value(QStringLiteral("ALIQUOTAIVA")).toMoney(),
                                         h.value(QStringLiteral("ISIMPONIBILE")).toString()});
    h.setValue(QStringLiteral("TOTPROD"), t.totProd);
    h.setValue(QStringLiteral("TOTSCONTOELEMENTI"), t.totScontoElementi);
    h.setValue(QStringLiteral("NETTO"), t.netto);
    h.setValue(QStringLiteral("IMPONIBILE"), t.imponibile);
    h.setValue(QStringLiteral("TOTIVA"), t.totIva);
    h.setValue(QStringLiteral("TOTALE"), t.totale);
}

// ---------------------------------------------------------------- lines

bool DocumentController::isEditingLine() const
{
    return lines().isOpen() && lines().isEditing();
}

int DocumentController::nextLineNumber() const
{
    Dataset &l = lines();
    const int linea = l.fieldIndex(QStringLiteral("LINEA"));
    std::int64_t highest = -1;
    for (int r = 0; r < l.rowCount(); ++r)
        if (!l.isEditing() || r != l.currentRow() || l.state() != Dataset::State::Insert)
            highest = std::max(highest, l.value(r, linea).toInt());
    return static_cast<int>(highest + 1);
}

bool DocumentController::newLine()
{
    if (!isHeaderEditing() || isEditingLine())
        return false;
    // Taken before append, so the new row is not counted.
    const int linea = nextLineNumber();
    Dataset &l = lines();
    l.append();
    // -1 marks a row of an unsaved document; save replaces it with the real IDFATTURA.
    l.setValue(QStringLiteral("IDFATTURA"), -1);
    l.setValue(QStringLiteral("LINEA"), linea);
    l.setValue(QStringLiteral("PERCSCONTO"), Money());
    l.setValue(QStringLiteral("PREZZO"), Money());
    l.setValue(QStringLiteral("NUMEROCONTO"), QStringLiteral("23"));
    l.setValue(QStringLiteral("NUMEROSOTTOCONTO"), QStringLiteral("37"));
    focus(QStringLiteral("CODICEP"));
    return true;
}

bool DocumentController::modifyLine()
{
    Dataset &l = lines();
    // Needs a current line and no other line in edit.
    if (!isHeaderEditing() || isEditingLine() || l.isEmpty() || l.currentRow() < 0)
        return false;
    l.edit();
    focus(QStringLiteral("CODICEP"));
    return true;
}

bool DocumentController::deleteLine()
{
    Dataset &l = lines();
    if (!isHeaderEditing() || isEditingLine() || l.isEmpty() || l.currentRow() < 0)
        return false;
    // Totals follow the removal at once.
    l.remove();
    recomputeTotals();
    return true;
}

void DocumentController::storeLineAmounts()
{
    Dataset &l = lines();
    // The stored amounts come from lineAmounts on price, quantity and discount percentage.
    const LineAmounts a = lineAmounts(l.value(QStringLiteral("PREZZO")).toMoney(), l.value(QStringLiteral("QTI")).toMoney(),
                                      l.value(QStringLiteral("PERCSCONTO")).toMoney());
    l.setValue(QStringLiteral("PREZZOXQTI"), a.prezzoXQti);
    l.setValue(QStringLiteral("SCONTO"), a.sconto);
    l.setValue(QStringLiteral("PREZZONETTO"), a.prezzoNetto);
}

bool DocumentController::saveLine()
{
    Dataset &l = lines();
    if (!isEditingLine())
        return false;
    // Only the quantity is required; price and discount start at zero in newLine.
    if (l.value(QStringLiteral("QTI")).isNull()) {
        m_prompter.error(QStringLiteral("Manca la quantit\u00E0!"), kMissingValue);
        focus(QStringLiteral("QTI"));
        return false;
    }
    storeLineAmounts();
    l.post();
    if (!l.isEmpty())
        recomputeTotals();
    return true;
}

void DocumentController::cancelLine()
{
    if (!isEditingLine())
        return;
    lines().cancel();
    if (!lines().isEmpty())
        recomputeTotals();
}

void DocumentController::addLine(const LineValues &v, bool recompute)
{
    // Throws when newLine refuses, i.e. the header is not editing or a line already is. With
    // recompute false a caller can add many lines and recompute once.
    if (!newLine())
        throw db::DatasetStateError("Impossibile aggiungere la riga: documento o riga non in modifica");
    Dataset &l = lines();
    l.setValue(QStringLiteral("CODICEP"), v.codiceP.isEmpty() ? Value() : Value(v.codiceP));
    l.setValue(QStringLiteral("NOMEP"), v.nomeP);
    l.setValue(QStringLiteral("UM"), v.um.isEmpty() ? Value() : Value(v.um));
    l.setValue(QStringLiteral("QTI"), v.qti);
    l.setValue(QStringLiteral("PREZZO"), v.prezzo);
    l.setValue(QStringLiteral("PERCSCONTO"), v.percSconto);
    l.setValue(QStringLiteral("NUMEROCONTO"), v.numeroConto);
    l.setValue(QStringLiteral("NUMEROSOTTOCONTO"), v.numeroSottoconto);
    storeLineAmounts();
    l.post();
    if (recompute)
        recomputeTotals();
}

bool DocumentController::chooseLineAccount(const QString &conto, const QString &sottoconto)
{
    // An empty sub-account is refused; the account itself may be empty.
    if (!isEditingLine() || sottoconto.isEmpty())
        return false;
    lines().setValue(QStringLiteral("NUMEROCONTO"), conto);
    lines().setValue(QStringLiteral("NUMEROSOTTOCONTO"), sottoconto);
    return true;
}

bool DocumentController::chooseHeaderAccount(const QString &conto, const QString &sottoconto)
{
    if (!isHeaderEditing() || sottoconto.isEmpty())
        return false;
    header().setValue(QStringLiteral("NUMEROCONTO"), conto);
    header().setValue(QStringLiteral("NUMEROSOTTOCONTO"), sottoconto);
    return true;
}

// ---------------------------------------------------------------- installments

bool DocumentController::computeInstallments()
{
    Dataset &h = header();
    if (!isHeaderEditing())
        return false;
    // Due dates count from DATAFAT.
    const QDate base = h.value(QStringLiteral("DATAFAT")).toDate();
    if (!base.isValid()) {
        m_prompter.error(m_kind.noDateMessage, kMissingValue);
        show(DocumentPage::Customer);
        focus(QStringLiteral("DATAFAT"));
        return false;
    }
    const Value code = h.value(QStringLiteral("CODICEPAGAMENTO"));
    const auto row = rowByKey(QStringLiteral("SELECT NUMERORATE, PRIMARATA, FINEMESE FROM PAGAMENTI WHERE "
                                             "CODICEPAGAMENTO = :KEY"),
                              code);
    // An empty or unknown payment code.
    if (row.isEmpty()) {
        m_prompter.error(QStringLiteral("Manca il tipo di pagamento!"), kMissingValue);
        focus(QStringLiteral("CODICEPAGAMENTO"));
        return false;
    }
    PaymentTerms terms;
    terms.installments = static_cast<int>(row.value(QStringLiteral("NUMERORATE")).toInt());
    terms.firstInstallmentMonths = static_cast<int>(row.value(QStringLiteral("PRIMARATA")).toInt());
    // FINEMESE "S" means end of month.
    terms.endOfMonth = row.value(QStringLiteral("FINEMESE")).toString() == QLatin1String("S");
    std::vector<Installment> dues;
    try {
        // Amounts split TOTALE as the header holds it.
        dues = versatio::computeInstallments(h.value(QStringLiteral("TOTALE")).toMoney(), base, terms);
    } catch (const InstallmentTermsError &e) {
        // The installments computed before stay as they were.
        m_prompter.error(QString::fromUtf8(e.what()), QStringLiteral("Calcola Rate"));
        return false;
    }
    Dataset &rate = installments();
    // Old installments go only after the new ones were computed: a pending edit is dropped, then
    // every row is removed.
    if (rate.isEditing())
        rate.cancel();
    while (!rate.isEmpty()) {
        rate.first();
        rate.remove();
    }
    // CODICEPD carries the header's sub-account only for kinds with installmentsCarrySubAccount;
    // otherwise it is null.
    const Value subAccount =
        m_kind.installmentsCarrySubAccount ? h.value(QStringLiteral("NUMEROSOTTOCONTO")) : Value();
    for (const Installment &due : dues) {
        rate.append();
        rate.setValue(QStringLiteral("IDFATTURA"), -1);
        rate.setValue(QStringLiteral("NUMRATA"), due.number);
        rate.setValue(QStringLiteral("CODICEPD"), subAccount);
        rate.setValue(QStringLiteral("VALORERATA"), due.amount);
        rate.setValue(QStringLiteral("DATARATA"), due.dueDate);
        rate.setValue(QStringLiteral("CODICEPAGAMENTO"), code);
        rate.setValue(QStringLiteral("PAGATA"), QStringLiteral("N"));
        rate.post();
    }
    // The first installment becomes current.
    rate.first();
    return true;
}

// ---------------------------------------------------------------- save

void DocumentController::setBilledJobCards(std::vector<std::int64_t> idSchede)
{
    // Replaces any earlier list; openNew and openExisting clear it.
    m_billedJobCards = std::move(idSchede);
}

void DocumentController::copyCustomerIntoHeader()
{
    Dataset &h = header();
    // The party is read again at save time from CLIENTI, not from m_customer; an unknown customer
    // writes nulls.
    const auto c = rowByKey(QStringLiteral("SELECT RAGIONE, NOME, INDIRIZZO, CITTA, PROV, CAP, CF, PIVA FROM CLIENTI "
                                           "WHERE IDCLIENTE = :KEY"),
                            h.value(QStringLiteral("IDCLIENTE")));
    for (const char *f : {"RAGIONE", "NOME", "INDIRIZZO", "CITTA", "CAP", "CF", "PIVA"})
        h.setValue(QString::fromLatin1(f), c.value(QString::fromLatin1(f)));
    // CLIENTI's PROV goes into the header's PROVINCIA.
    h.setValue(QStringLiteral("PROVINCIA"), c.value(QStringLiteral("PROV")));
    copyPaymentDescription();
}

void DocumentController::copyPaymentDescription()
{
    Dataset &h = header();
    const auto terms = rowByKey(QStringLiteral("SELECT DESCRIZIONE FROM PAGAMENTI WHERE CODICEPAGAMENTO = :KEY"),
                                h.value(QStringLiteral("CODICEPAGAMENTO")));
    h.setValue(QStringLiteral("DESCPAGAMENTO"), terms.value(QStringLiteral("DESCRIZIONE")));
}

void DocumentController::removeStaleAccountingRows()
{
    // Only an existing document with a known old number and valid date has rows to remove.
    if (m_new || !m_oldNumber || !m_oldDate.isValid())
        return;
    // Each of the kind's statements must bind both names; they run in the document's transaction,
    // so a rollback undoes them.
    for (const QString &sql : m_kind.staleAccountingDeletes) {
        db::Statement remove(m_doc->transaction(), sql);
        remove.bind(QStringLiteral("NUMEROREGISTRAZIONE"), *m_oldNumber);
        remove.bind(QStringLiteral("DATAREGISTRAZIONE"), m_oldDate);
        remove.execute();
    }
}

void DocumentController::replacePlaceholderIds(int idFattura)
{
    // Rows of lines and installments still at -1 get idFattura; the others are left alone.
    for (Dataset *d : {&lines(), &installments()}) {
        // One reset for the windows at the end rather than signals at every row.
        const QSignalBlocker quiet(d);
        // announce is destroyed before quiet, so signals are open again when the reset goes out;
        // quiet then restores the earlier blocked state.
        const auto announce = qScopeGuard([d] {
            d->blockSignals(false);
            d->announceRowsReset();
        });
        // Remembered because moveTo changes the current row.
        const int current = d->currentRow();
        for (int r = 0; r < d->rowCount(); ++r) {
            if (d->value(r, QStringLiteral("IDFATTURA")).toInt() != -1)
                continue;
            d->moveTo(r);
            d->edit();
            d->setValue(QStringLiteral("IDFATTURA"), idFattura);
            d->post();
        }
        if (current >= 0)
            d->moveTo(current);
    }
}

void DocumentController::writeJobCardLinks(int idFattura)
{
    if (m_billedJobCards.empty())
        return;
    // One statement, rebound for each listed card: each gets the document's id and FATTURATO 'SI'.
    db::Statement link(m_doc->transaction(), QStringLiteral("UPDATE SCHEDE SET IDFATTURACLIENTE = :idfattura, "
                                                            "FATTURATO = 'SI' WHERE IDSCHEDA = :idscheda"));
    for (std::int64_t idScheda : m_billedJobCards) {
        link.bind(QStringLiteral("idfattura"), idFattura);
        link.bind(QStringLiteral("idscheda"), idScheda);
        link.execute();
    }
}

bool DocumentController::save()
{
    Dataset &h = header();
    if (!isHeaderEditing())
        return false;
    // The checks run in order, and the first that fails ends the save with the header still in
    // edit.
    if (isEditingLine()) {
        m_prompter.warning(QStringLiteral("Salvare o annullare la riga in modifica!"), QStringLiteral("Attenzione!"));
        show(DocumentPage::Lines);
        return false;
    }
    if (lines().isEmpty()) {
        m_prompter.error(m_kind.noLinesMessage, kMissingValue);
        return false;
    }
    const QDate date = h.value(QStringLiteral("DATAFAT")).toDate();
    if (!date.isValid()) {
        m_prompter.error(m_kind.noDateMessage, kMissingValue);
        show(DocumentPage::Customer);
        focus(QStringLiteral("DATAFAT"));
        return false;
    }
    // A customer is required only for kinds that show one.
    if (m_kind.showsCustomer && h.value(QStringLiteral("IDCLIENTE")).isNull()) {
        m_prompter.error(QStringLiteral("Manca il cliente!"), kMissingValue);
        show(DocumentPage::Customer);
        focus(QStringLiteral("IDCLIENTE"));
        return false;
    }

    const auto setBusy = [this](bool on) {
        if (m_view.busy)
            m_view.busy(on);
    };
    db::Transaction &tr = m_doc->transaction();
    // Read before posting; the lines, installments and job cards are tied to this id.
    const int idFattura = static_cast<int>(h.value(QStringLiteral("IDFATTURA")).toInt());
    bool saved = false;
    bool renumbered = false;
    {
        setBusy(true);
        // Every return inside the block lifts the wait cursor.
        const auto notBusy = qScopeGuard([&] { setBusy(false); });
        bool posted = false;
        // The number is asked before the lock is taken: a dialog left open
        // must never keep the other workstations waiting for theirs.
        const QString estera = h.value(QStringLiteral("ESTERA")).toString();
        std::optional<int> number;
        int proposal = 0;
        try {
            // A new document gets the next number of its kind, year and ESTERA; an existing one
            // proposes its own.
            proposal = m_new ? proposedDocumentNumber(m_data.transaction(QStringLiteral("NextFatturaTR")), m_kind.tipo,
                                                      date.year(), estera)
                             : static_cast<int>(h.value(QStringLiteral("NUMERO")).toInt());
        } catch (const std::exception &e) {
            reportError(e);
            return false;
        }
        // No wait cursor while the dialog is open.
        setBusy(false);
        const std::optional<QString> typed = m_prompter.askNumber(m_kind.numberTitle, QString::number(proposal));
        setBusy(true);
        // Cancel, blank or "0" ends the save without a message; "00" passes here, becomes 0 and
        // gets the error below.
        if (!typed || typed->trimmed().isEmpty() || typed->trimmed() == QLatin1String("0"))
            return false;
        number = documentNumber(*typed);
        if (!number) {
            m_prompter.error(QStringLiteral("Il numero del documento deve essere un numero intero maggiore di zero."),
                             QStringLiteral("Numero non valido"));
            return false;
        }
        // The number typed stays in the document, also when it is refused.
        h.setValue(QStringLiteral("NUMERO"), *number);
        try {
            // Held for the numbering and the writes, released at the end of
            // this block whatever happens.
            db::AllocationLock lock(m_data.database());
            // An existing document excludes its own id, so keeping its number is free.
            if (!isDocumentNumberFree(m_data.transaction(QStringLiteral("CheckNumFatturaTR")), m_kind.tipo,
                                      date.year(), *number, m_new ? -1 : idFattura, estera)) {
                // The proposed number went to another workstation while the
                // dialog was open: the document takes the next free one.
                if (!m_new || *number != proposal) {
                    // Released before the message, so no workstation waits while it is shown.
                    lock.release();
                    m_prompter.information(QStringLiteral("Il numero di documento scelto esiste gi\u00E0"),
                                           QStringLiteral("Attenzione!"));
                    return false;
                }
                number = proposedDocumentNumber(m_data.transaction(QStringLiteral("NextFatturaTR")), m_kind.tipo,
                                                date.year(), estera);
                renumbered = true;
            }
            // Written again because renumbering may have changed it.
            h.setValue(QStringLiteral("NUMERO"), *number);
            // A kind with copyParty writes its own party data instead of the customer's.
            if (m_kind.copyParty)
                m_kind.copyParty(*this);
            else
                copyCustomerIntoHeader();

            // One transaction: the header, its lines and installments and the
            // job cards it bills are written together or not at all.
            h.post();
            posted = true;
            // Order: old accounting rows go, placeholder ids are replaced, then header, lines and
            // installments are written and the job cards linked.
            removeStaleAccountingRows();
            replacePlaceholderIds(idFattura);
            h.writeUpdates();
            lines().writeUpdates();
            installments().writeUpdates();
            writeJobCardLinks(idFattura);
            // commitRetaining keeps the transaction open; the datasets drop their pending updates
            // only after the database commit succeeded.
            tr.commitRetaining();
            for (Dataset *d : {&h, &lines(), &installments()})
                d->commitUpdates();
            saved = true;
        } catch (const std::exception &e) {
            // Nothing of the save stays; the user's document stays on screen.
            try {
                // Rolled back only while active; an error from the rollback is swallowed so the
                // first error is the one reported.
                if (tr.isActive())
                    tr.rollbackRetaining();
            } catch (...) {
            }
            // The header goes back into edit so the user can correct and save again.
            if (posted && !h.isEditing())
                h.edit();
            reportError(e);
            return false;
        }
    }
    if (!saved)
        return false;
    // Told after the lock is released and the wait cursor lifted.
    if (renumbered)
        m_prompter.information(QStringLiteral("Il numero proposto \u00E8 stato usato nel frattempo da un'altra "
                                              "postazione: il documento \u00E8 stato salvato con il numero %1.")
                                   .arg(h.value(QStringLiteral("NUMERO")).toInt()),
                               QStringLiteral("Attenzione!"));
    // After-save hook, print question and close run in this order, all after the commit.
    if (m_kind.afterSave)
        m_kind.afterSave(*this, idFattura);
    if (m_view.printQuestion)
        m_view.printQuestion(idFattura);
    if (m_view.closeWindow)
        m_view.closeWindow();
    return true;
}

bool DocumentController::mayClose()
{
    // Asks only while the header is editing; once allowed, the document is closed and any unsaved
    // change is dropped.
    if (isHeaderEditing()
        && !m_prompter.question(QStringLiteral("Uscire senza salvare?"), QStringLiteral("Uscire?")))
        return false;
    m_doc->close();
    return true;
}

} // namespace versatio::invoicing
