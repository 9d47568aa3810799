/*
 * Writes the fixed rows a new database needs, once the schema has reached its current layout.
 * writeReferenceData() checks its arguments, then sends every insert through one ReadCommitted
 * transaction whose only commit comes after the last row. insert() turns a Row of column-name and
 * value pairs into a parameterised INSERT. Causals, ledger accounts and sub-accounts come from the
 * static arrays below, while the payment term, price list, VAT codes, company row, the agency as
 * customer and supplier, and the SUPER user are written one by one. The agency's customer key is
 * fixed, so the customer generator is moved past it in the same transaction.
 */
#include "schema/PasswordHash.h"
#include "schema/Schema.h"

#include "core/Money.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <stdexcept>
#include <utility>
#include <vector>

namespace versatio::schema {

namespace {

using Row = std::vector<std::pair<const char *, db::Value>>;

// INSERT INTO table (columns...) VALUES (:columns...); the names are ours,
// every value travels as a parameter.
void insert(db::Transaction &tr, const char *table, const Row &row)
{
    // For example, insert(tr, "LISTINI", {{"NOMELISTINO", "STANDARD"}}) builds INSERT INTO LISTINI
    // (NOMELISTINO) VALUES (:NOMELISTINO). Column names are pasted into the SQL text, so they must
    // be plain identifiers. Each parameter takes its column's name.
    QStringList names;
    QStringList parameters;
    for (const auto &[name, value] : row) {
        names << QString::fromLatin1(name);
        parameters << QStringLiteral(":") + QString::fromLatin1(name);
    }
    db::Statement st(tr, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                             .arg(QString::fromLatin1(table), names.join(QStringLiteral(", ")),
                                  parameters.join(QStringLiteral(", "))));
    // Values are bound by the same names, in row order, after the statement text is complete.
    for (const auto &[name, value] : row)
        st.bind(QString::fromLatin1(name), value);
    st.execute();
}

// A causal's code must fit CAUSALICONTABILI.CODICE, which is VARCHAR(3).
struct Causal {
    const char *code;
    const char *description;
};

// The causals the entry window presets and the year closing writes.
const Causal causals[] = {
    {"004", "FATTURA DI ACQUISTO"},
    {"009", "BILANCIO CHIUSURA"},
    {"010", "BILANCIO APERTURA"},
    {"012", "NOTA DI CREDITO EMESSA"},
    {"030", "AUTOFATTURA"},
    {"100", "FATTURA DI VENDITA"},
};

// One CONTI row. Its code must fit NUMEROCONTO, which is VARCHAR(3).
struct LedgerAccount {
    const char *code;
    const char *description;
    const char *type;       // P patrimoniale, E economico, N nessuna posizione
    const char *position;   // A attività, P passività
};

// The closing and opening accounts have no position of their own, so that
// the year closing neither closes nor reopens them.
const LedgerAccount ledgerAccounts[] = {
    {"01", "CLIENTI", "P", "A"},
    {"12", "FORNITORI", "P", "P"},
    {"14", "TRADUTTORI E COLLABORATORI", "P", "P"},
    {"23", "RICAVI DELLE PRESTAZIONI", "E", "P"},
    {"24", "CONTI DI CHIUSURA", "N", "P"},
    {"26", "CONTI DI APERTURA", "N", "A"},
    {"47", "ERARIO CONTO IVA", "P", "P"},
};

// `account` must be one of the ledgerAccounts codes. A code may repeat under different accounts,
// as "01" does under 23 and 26, because SOTTOCONTI is keyed on the pair.
struct SubAccount {
    const char *account;
    const char *code;
    const char *description;
};

// Revenue sub-accounts of the invoice lines (new lines and lines made from
// job cards), the accounts of the automatic postings and of the closing.
const SubAccount subAccounts[] = {
    {"23", "01", "RICAVI DA SERVIZI DI TRADUZIONE"},
    {"23", "02", "RICAVI DA IMPAGINAZIONE (DTP)"},
    {"23", "03", "RICAVI DA MANTENIMENTO MEMORIE DI TRADUZIONE"},
    {"23", "05", "RICAVI DA ASSEVERAZIONI E SPEDIZIONI"},
    {"23", "07", "RICAVI DA MAGGIORAZIONI PER URGENZA"},
    {"23", "21", "RIMBORSI SPESE ADDEBITATE"},
    {"23", "37", "RICAVI DA ALTRE PRESTAZIONI"},
    {"24", "150", "CONTO ECONOMICO DI CHIUSURA"},
    {"24", "151", "STATO PATRIMONIALE FINALE"},
    {"26", "01", "STATO PATRIMONIALE INIZIALE"},
    {"47", "IVAV", "IVA SU VENDITE"},
    {"47", "IVAVAF", "IVA SU AUTOFATTURE"},
};

// Builds one CODICIIVA row. VALORE is Money(percent) and PREDEFINITO is "1" only when isDefault is
// set. The remaining flags are the same for every code made here.
Row vatCode(const char *code, const char *description, const char *invoiceText, int percent, bool isDefault)
{
    return {
        {"CODICEIVA", code},
        {"DESCRIZIONE", description},
        {"DESCFATTURA", invoiceText},
        {"VALORE", Money(percent)},
        {"IMPONIBILE", "S"},
        {"PREDEFINITO", isDefault ? "1" : "0"},
        {"ESTERO", "NO"},
        {"PERCINDETRAIBILE", Money()},
        {"ESCLUDILISTACF", "NO"},
        {"TIPOLISTACF", "I"},
    };
}

// The fixed customer takes a key the generator has not handed out yet; move
// the generator past it so that new customers never collide with it.
void moveCustomerGeneratorPast(db::Transaction &tr, int key)
{
    // GEN_ID with a step of 0 reads the generator's current value without moving it.
    db::Statement current(tr, QStringLiteral("SELECT GEN_ID(CLIENTI_GEN, 0) FROM RDB$DATABASE"));
    const std::int64_t now = current.scalar().toInt();
    // Example: a fresh generator at 0 and a key of 77 give a step of 77, leaving the generator at
    // 77, so the next increment of 1 yields 78. A generator already at 77 or beyond is left alone.
    if (now >= key)
        return;
    // The CAST gives the bound step a declared type inside GEN_ID.
    db::Statement step(tr, QStringLiteral("SELECT GEN_ID(CLIENTI_GEN, CAST(:passo AS BIGINT)) FROM RDB$DATABASE"));
    step.bind(QStringLiteral("passo"), db::Value(key - now));
    step.scalar();
}

} // namespace

void checkAdministrator(const QString &adminCode, const QString &adminPassword)
{
    // Emptiness is judged after trimming, but length before it. "   " is refused, while spaces
    // around a code count toward the 20 characters of UTENTI.CODICEUTENTE.
    if (adminCode.trimmed().isEmpty() || adminCode.size() > 20)
        throw std::invalid_argument("il codice dell'amministratore deve avere da 1 a 20 caratteri");
    if (adminPassword.isEmpty())
        throw std::invalid_argument("manca la password dell'amministratore");
}

void writeReferenceData(db::Connection &connection, const QString &adminCode, const QString &adminPassword,
                        const QString &companyName)
{
    checkAdministrator(adminCode, adminPassword);
    // 200 is the width of RAGIONE in PRIVATO, CLIENTI and FORNITORI, and of the widened
    // SOTTOCONTI.DESCRIZIONE, which also receives the name below.
    if (companyName.trimmed().isEmpty() || companyName.size() > 200)
        throw std::invalid_argument("la ragione sociale deve avere da 1 a 200 caratteri");

    // Every row below goes through this one transaction, and its only commit is tr.commit() at the
    // end.
    db::Transaction tr(connection, QStringLiteral("ReferenceDataTR"), db::Isolation::ReadCommitted);

    for (const Causal &c : causals)
        insert(tr, "CAUSALICONTABILI", {{"CODICE", c.code}, {"DESCRIZIONE", c.description}});

    for (const LedgerAccount &a : ledgerAccounts)
        insert(tr, "CONTI",
               {{"NUMEROCONTO", a.code}, {"DESCRIZIONE", a.description}, {"TIPO", a.type}, {"AP", a.position}});

    // Shared by the fixed sub-accounts and the agency's two. Each one gets BILANCIO "S" and an
    // empty Money() for PERCINDEDUCIBILITA.
    auto subAccount = [&](const char *account, const char *code, const QString &description) {
        insert(tr, "SOTTOCONTI",
               {{"NUMEROSOTTOCONTO", code},
                {"NUMEROCONTO", account},
                {"DESCRIZIONE", description},
                {"BILANCIO", "S"},
                {"PERCINDEDUCIBILITA", Money()}});
    };
    for (const SubAccount &s : subAccounts)
        subAccount(s.account, s.code, QString::fromUtf8(s.description));

    // The reserved term: first instalment 0, one instalment, RIBA and BONIFICO both "N". The
    // agency's customer and supplier rows refer to it.
    insert(tr, "PAGAMENTI",
           {{"CODICEPAGAMENTO", reservedPaymentTerm},
            {"PRIMARATA", 0},
            {"NUMERORATE", 1},
            {"FINEMESE", "N"},
            {"DESCRIZIONE", "NESSUNO"},
            {"RIBA", "N"},
            {"BONIFICO", "N"}});

    insert(tr, "LISTINI", {{"NOMELISTINO", defaultPriceList}});

    // Two codes at 22: the default one, and the self-invoice code that carries the legal text and
    // becomes the agency customer's CODICEIVA.
    insert(tr, "CODICIIVA", vatCode(defaultVatCode, "IVA ORDINARIA 22%", "", 22, true));
    insert(tr, "CODICIIVA",
           vatCode(selfInvoiceVatCode, "IVA SU AUTOFATTURA", "Autofattura ai sensi dell'art. 17 DPR 633/72", 22,
                   false));

    // The single company row. Its SMTP flags need the company upgrade's columns, which
    // createDatabase() adds before calling this.
    insert(tr, "PRIVATO",
           {{"RAGIONE", companyName},
            {"REGIMEFISCALE", "RF01"},
            {"USASSLSMTP", "N"},
            {"USATLSSMTP", "N"},
            {"AUTENTICAZIONESMTP", "NO"}});

    // The agency itself, customer and supplier of its own self-invoices: the
    // postings look it up by its sub-account code under "01" and "12".
    insert(tr, "CLIENTI",
           {{"CODICECLIENTE", "VRK"},
            {"CODICENUMERICO", "00"},
            {"IDCLIENTE", agencyCustomerId},
            {"CODICEIVA", selfInvoiceVatCode},
            {"CODICEPAGAMENTO", reservedPaymentTerm},
            {"RAGIONE", companyName},
            {"SOTTOCONTO", agencySubAccount}});
    // Runs right after the insert and in the same transaction, so the fixed key and the generator
    // move together.
    moveCustomerGeneratorPast(tr, agencyCustomerId);
    // The agency's sub-account under "01", described by the company name of up to 200 characters.
    subAccount("01", agencySubAccount, companyName);

    insert(tr, "FORNITORI",
           {{"IDFORNITORE", agencySupplierId},
            {"CODICEPAGAMENTO", reservedPaymentTerm},
            {"RAGIONE", companyName},
            {"MAILLIST", "N"},
            {"CODICEFPD", agencySubAccount}});
    // The same sub-account code under "12". This is allowed because SOTTOCONTI's key also includes
    // the account.
    subAccount("12", agencySubAccount, companyName);

    // The password is stored only as hashPassword()'s output. If the library fails, that call
    // throws before tr.commit() runs.
    insert(tr, "UTENTI",
           {{"CODICEUTENTE", adminCode},
            {"NOME", "AMMINISTRATORE"},
            {"TIPO", "SUPER"},
            {"PASSWORDHASH", hashPassword(adminPassword)}});

    tr.commit();
}

} // namespace versatio::schema
