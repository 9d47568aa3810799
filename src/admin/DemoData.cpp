/*
 * Fills a database with demo data that repeats for a given size. It writes reference tables,
 * users, translators, designers, suppliers and customers, then simulates each day of a fixed
 * period with job cards, quotes, invoices, credit notes, self-invoices, fees, purchases and
 * payments. A seeded generator drives every choice except passwords. Rows go through one
 * BulkLoader and a cache of TableInserters. Work that falls on a later day waits in a date-ordered
 * event queue until the calendar reaches it. fillDemoData switches plain indexes off around the
 * load, rebuilds them, refreshes statistics and hands the sales documents to the program's
 * postings.
 */
#include "admin/DemoData.h"

#include "admin/BulkLoader.h"
#include "admin/DemoInvoices.h"
#include "admin/DemoPostings.h"
#include "admin/DemoFees.h"
#include "admin/DemoLists.h"
#include "core/PartyCodes.h"

#include "core/Money.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "schema/PasswordHash.h"
#include "schema/Schema.h"
#include "schema/TableDefinitions.h"

#include <QDate>
#include <QHash>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>
#include <stdexcept>

namespace versatio::admin {

// Any other name gives nullopt. Each size carries its own seed, so small, medium and large are
// separate sequences, each the same on every run.
std::optional<DemoSize> demoSizeNamed(const QString &name)
{
    if (name == QLatin1String("small"))
        return DemoSize{name, 200, 40, 10, 20, 2000, 20000, 0x5eed0001};
    if (name == QLatin1String("medium"))
        return DemoSize{name, 2000, 200, 40, 100, 20000, 200000, 0x5eed0002};
    if (name == QLatin1String("large"))
        return DemoSize{name, 20000, 1500, 250, 500, 200000, 2000000, 0x5eed0003};
    return std::nullopt;
}

QStringList demoSizeNames()
{
    return {QStringLiteral("small"), QStringLiteral("medium"), QStringLiteral("large")};
}

namespace {

using db::Value;

// The simulated period. schedule() drops every event dated after kLastDay, and the day loop walks
// from kFirstDay to kLastDay inclusive.
const QDate kFirstDay(2022, 1, 3);
const QDate kLastDay(2026, 11, 30);

// splitmix64: small, fast and the same on every platform, so a size always
// gives the same rows.
class Rng {
public:
    explicit Rng(quint64 seed) : m_state(seed) {}
    quint64 next()
    {
        quint64 z = (m_state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // Inclusive at both ends: between(1, 6) takes next() modulo 6 and adds 1. hi must not be below
    // lo.
    int between(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<quint64>(hi - lo + 1)); }
    // between(0, 99) gives 100 values, so chance(30) is true for 0 to 29, that is 30 draws in 100.
    // chance(0) is never true and chance(100) always is.
    bool chance(int percent) { return between(0, 99) < percent; }
    // Index in [0, n) favouring the low end: a few customers order much more.
    int skewed(int n)
    {
        // The top 53 bits scaled by 2^-53 give u in [0, 1). Squaring piles values near 0: with n =
        // 100, half of all draws have u below 0.5 and so land below index 25. n must be at least
        // 1.
        const double u = static_cast<double>(next() >> 11) * 0x1.0p-53;
        return std::min(n - 1, static_cast<int>(static_cast<double>(n) * u * u));
    }
    // Both overloads need a non-empty range, since the index is taken modulo its size.
    template <class T> const T &pick(std::span<const T> items) { return items[next() % items.size()]; }
    template <class T> const T &pick(const std::vector<T> &items) { return items[next() % items.size()]; }

private:
    quint64 m_state;
};

Money cents(qint64 c)
{
    // Money counts in ten-thousandths, as kRates' comment says, so cents(150) is 15000 raw, that
    // is 1.50.
    return Money::fromRaw(c * 100);
}

Value orNull(bool present, const Value &v)
{
    // A default Value is NULL in the database; this keeps optional columns empty in rows where the
    // fact does not apply.
    return present ? v : Value();
}

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// dayOfWeek runs from 1 for Monday to 7 for Sunday, so Saturday moves two days, Sunday one, and
// weekdays come back unchanged.
QDate nextWeekday(QDate d)
{
    while (d.dayOfWeek() > 5)
        d = d.addDays(1);
    return d;
}

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// ---- Fixed demo reference data ------------------------------------------------

struct FiscalCategory {
    const char *name;
    const char *kind;       // CATEGORIEFISCALI.TIPO
    const char *vatCode;
    int withholding;        // ALIQUOTAINPS, percent
    int recharge;           // RIVALSA, percent
};

// The array index is Person::category. kind decides the code paths: 'ESTERO' gives a foreign
// country and no Italian codes, 'FATTURA' adds a VAT number and a purchase VAT registration of
// each fee, and withholding feeds the fee documents.
const FiscalCategory kCategories[] = {
    {"RITENUTA ACCONTO", "RITENUTA ACCONTO", "FC", 20, 0},
    {"PROFESSIONISTA", "FATTURA", "22", 20, 4},
    {"FORFETTARIO", "FATTURA", "FORF", 0, 4},
    {"ESTERO", "ESTERO", "NI7TER", 0, 0},
};

struct VatCode {
    const char *code;
    const char *description;
    const char *invoiceText;
    int percent;
    const char *taxable;   // IMPONIBILE "S"/"N"
    const char *foreign;
    const char *listKind;
    const char *nature;    // NATURA of the electronic invoice, empty when VAT is charged
};

// Added next to the reference codes "22" and "20AF".
const VatCode kVatCodes[] = {
    {"NI7TER", "NON IMPONIBILE ART. 7-TER DPR 633/72", "Operazione non imponibile ai sensi dell'art. 7-ter DPR 633/72",
     0, "N", "SI", "NI", "N2.1"},
    {"ES10", "ESENTE ART. 10 DPR 633/72", "Operazione esente ai sensi dell'art. 10 DPR 633/72", 0, "N", "NO", "E",
     "N4"},
    {"FC", "FUORI CAMPO IVA ART. 5 DPR 633/72", "Operazione fuori campo IVA ai sensi dell'art. 5 DPR 633/72", 0, "N",
     "NO", "E", "N2.2"},
    {"FORF", "REGIME FORFETTARIO L. 190/2014", "Operazione in franchigia da IVA, art. 1 c. 54-89 L. 190/2014", 0, "N",
     "NO", "E", "N2.2"},
    {"10", "IVA RIDOTTA 10%", "", 10, "S", "NO", "I", ""},
};

struct PaymentTerm {
    const char *code;
    int firstMonths;
    int installments;
    const char *monthEnd;
    const char *description;
    const char *riba;
    const char *transfer;
};

// firstMonths and installments feed PaymentTerms when an invoice is built. monthEnd 'S' sets
// PaymentTerms::endOfMonth. transfer 'S' puts the agency's IBAN on the invoice, and writeInvoice
// falls back to the first entry for an unknown code.
const PaymentTerm kPaymentTerms[] = {
    {"RD", 0, 1, "N", "RIMESSA DIRETTA", "N", "N"},
    {"BB30", 1, 1, "N", "BONIFICO 30 GG D.F.", "N", "S"},
    {"BB60FM", 2, 1, "S", "BONIFICO 60 GG D.F.F.M.", "N", "S"},
    {"RIBA3060", 1, 2, "S", "RI.BA. 30-60 GG D.F.F.M.", "S", "N"},
    {"RIBA306090", 1, 3, "S", "RI.BA. 30-60-90 GG D.F.F.M.", "S", "N"},
};

struct CatalogueRate {
    const char *name;
    const char *element;
    const char *kind;   // "C", "G", "T"
    qint64 raw;         // price in ten-thousandths
};

// With prices in ten-thousandths, 1000 is 0.10 per word and 250000 is 25.00 per page.
// writeTranslators finds a translator's main price here by the rate's name.
const CatalogueRate kRates[] = {
    {"C-PAROLA", "PAROLA", "C", 1000},          {"C-CARTELLA", "CARTELLA", "C", 250000},
    {"C-INTERPRETE-GG", "GIORNATA", "C", 4500000}, {"C-ASSEVERAZIONE", "DOCUMENTO", "C", 350000},
    {"T-PAROLA-STD", "PAROLA", "T", 500},       {"T-PAROLA-SPEC", "PAROLA", "T", 650},
    {"T-PAROLA-RARA", "PAROLA", "T", 900},      {"T-REVISIONE", "ORA", "T", 250000},
    {"T-CARTELLA", "CARTELLA", "T", 140000},    {"G-DTP-PAGINA", "PAGINA", "G", 35000},
    {"G-DTP-ORA", "ORA", "G", 280000},          {"G-IMPAGINAZIONE", "DOCUMENTO", "G", 600000},
};

const char *const kRateElements[] = {"PAROLA", "CARTELLA", "PAGINA", "ORA", "GIORNATA", "DOCUMENTO"};

struct Unit {
    const char *code;
    const char *description;
};
const Unit kUnits[] = {{"PAROLA", "PAROLE"}, {"CARTELLA", "CARTELLE DA 1500 BATTUTE"}, {"PAGINA", "PAGINE"},
                       {"ORA", "ORE"},       {"GG", "GIORNATE"},                      {"NR", "NUMERO"},
                       {"DOC", "DOCUMENTI"}};

struct Account {
    const char *code;
    const char *description;
    const char *type;
    const char *position;
};
const Account kAccounts[] = {
    {"18", "BANCHE E CASSA", "P", "A"},
    {"30", "COSTI PER SERVIZI", "E", "A"},
    {"31", "COSTI GENERALI", "E", "A"},
    {"48", "ERARIO C/RITENUTE", "P", "P"},
};

struct SubAccountRow {
    const char *account;
    const char *code;
    const char *description;
};
const SubAccountRow kSubAccounts[] = {
    {"18", "01", "BANCA C/C ORDINARIO"},     {"18", "02", "CASSA CONTANTI"},
    {"30", "01", "COMPENSI TRADUTTORI"},     {"30", "02", "COMPENSI GRAFICI"},
    {"30", "03", "CONSULENZE"},              {"30", "04", "SOFTWARE E LICENZE"},
    {"31", "01", "AFFITTI PASSIVI"},         {"31", "02", "UTENZE"},
    {"31", "03", "CANCELLERIA"},             {"31", "04", "SPESE BANCARIE"},
    {"31", "05", "TELEFONIA E INTERNET"},    {"47", "IVAA", "IVA SU ACQUISTI"},
    {"48", "01", "RITENUTE DA VERSARE"},
};

struct Causal {
    const char *code;
    const char *description;
};
const Causal kCausals[] = {
    {"020", "INCASSO FATTURA"},         {"021", "PAGAMENTO FORNITORE"}, {"022", "PAGAMENTO COMPENSO"},
    {"041", "SPESE BANCARIE"},          {"042", "VERSAMENTO RITENUTE"},
};

// Built once, on the first call, from the two document causals plus every entry of kCausals. at()
// throws std::out_of_range for any other code, so postEntry accepts only these seven causals.
const char *causalDescription(const QString &code)
{
    static const std::map<QString, const char *> all = [] {
        std::map<QString, const char *> m = {{"004", "FATTURA DI ACQUISTO"}, {"100", "FATTURA DI VENDITA"}};
        for (const Causal &c : kCausals)
            m[QString::fromLatin1(c.code)] = c.description;
        return m;
    }();
    return all.at(code);
}

struct UserTemplate {
    const char *type;
    int count;
};
// Eleven users besides the administrator. PM and COMMERCIALE users are kept aside, because job
// cards pick project managers and quotes pick sales people, and pick() needs both lists non-empty.
const UserTemplate kUserTypes[] = {{"SUPER", 1},   {"CONTABILITA'", 1}, {"PM", 3},
                                   {"COMMERCIALE", 3}, {"SCHEDE", 2},   {"GUEST", 1}};

// ---- In-memory parties -----------------------------------------------------------

struct Address {
    QString street, city, cap, province;
    const demo::City *place = nullptr;
};

struct PriceRow {
    // The same index selects the pair's list of translators in m_pairTranslators, which
    // writeReferenceTables sizes to the standard list.
    int pair = 0;                 // index into the standard list
    int source = 0, target = 0;   // indexes into demo::languages()
    Money full, match100, match7599, below75, repetitions, minimum;
};

struct Customer {
    int id = 0;
    QString code, numericCode, name, firstName, subAccount, email, adminContact, vatCode, paymentTerm, sector;
    QString taxCode, vatNumber;
    Address address;
    std::vector<PriceRow> prices;
    std::vector<std::pair<int, QString>> contacts;   // IDREFERENTE, NOMINATIVO
    // When set, each element of the customer's cards may also charge the four memory bands next to
    // the full rate; otherwise only band 0 is used.
    bool usesTranslationMemory = false;
};

struct Person {   // translator or graphic designer
    int id = 0;
    QString surname, firstName, subAccount, taxCode, vatNumber, country;
    Address address;
    // Index into kCategories.
    int category = 0;
    QString mainRate;
    Money mainPrice;
};

struct Supplier {
    int id = 0;
    QString name, subAccount, vatNumber;
};

struct DemoUserRow {
    QString code, name, email, initials, type;
};

// ---- Postings -------------------------------------------------------------------

struct JournalRow {
    QString account, subAccount;
    Money debit, credit;
    QString description;
};

struct VatRow {
    QString vatCode;
    Money taxable, percent;
    QString account, subAccount;
};

struct CostRow {
    QString rate, unit;
    Money quantity, price;
};

// The parts of a job card the invoice needs.
struct InvoiceElement {
    int number = 0;
    int source = 0, target = 0;
    bool minimumApplied = false;
    Money minimum;
    // Band 0 is the full rate, then 100% matches, 75-99% matches, below-75% matches and
    // repetitions, in the order elementPrice, the quote lines and chargesOf use.
    bool hasBand[5] = {};
    Money quantity[5], price[5];
    Money discountPercent;
    Money dtpQuantity, dtpPrice;
    Money memory, surcharge, forfait;
    QString description;
};

struct InvoiceCard {
    int cardId = 0, invoiceId = 0, customer = 0;
    QString orderNumber;
    std::vector<InvoiceElement> elements;
    Money certificationQuantity, certificationPrice, certificationTotal, shipping, rounding;
};

// The columns of a demo document (invoice, credit note, self-invoice).
const char *const kDocumentColumns =
    "IDFATTURA, CODICEIVA, CODICEPAGAMENTO, TIPO, ESTERA, NUMERO, DATAFAT, NOME, RAGIONE, INDIRIZZO, "
    "CITTA, PROVINCIA, CAP, CF, PIVA, PERCSCONTO, ALIQUOTAIVA, TOTIVA, SPESE, DESCCODICEIVA, ISIMPONIBILE, "
    "TOTPROD, TOTSCONTOELEMENTI, TOTSCONTO, NETTO, IMPONIBILE, TOTALE, BANCA, DESCPAGAMENTO, NUMEROCONTO, "
    "NUMEROSOTTOCONTO, PAGATO, IDCLIENTE, IBAN";
// Invoices, credit notes and self-invoices share both column lists. Because inserter() keys on the
// literal's address, each list gets one prepared statement for all three kinds.
const char *const kDocumentLineColumns =
    "IDFATTURA, LINEA, CODICEP, NOMEP, PREZZO, PREZZOXQTI, PREZZONETTO, SCONTO, PERCSCONTO, QTI, "
    "NUMEROCONTO, NUMEROSOTTOCONTO, UM";

// Holds all demo data in memory and writes it through one BulkLoader. prepare() must run before
// run(): it sets the agency's VAT number and bank data, which invoices and updateCompany use, and
// it queues the monthly fee runs and self-invoices that the simulated days will fire.
class Generator {
public:
    Generator(db::Connection &connection, const DemoSize &size, const QString &adminCode,
              const ProgressCallback &progress)
        : m_connection(connection), m_size(size), m_adminCode(adminCode), m_progress(progress), m_rng(size.seed),
          m_loader(connection),
          m_feeBook([this](const char *table, const char *columns) -> TableInserter & { return inserter(table, columns); },
                    [this](fees::PersonKind kind, int index) { return feePerson(kind, index); })
    {
        // Progress is reported from the commit callback, so messages come only at batch
        // boundaries, and reportProgress drops those that bring no new step of cards.
        m_loader.setAfterCommit([this] { reportProgress(false); });
    }

    DemoResult run()
    {
        // The order matters. The price list comes before translators, because it sizes
        // m_pairTranslators. Users come before cards, because cards and quotes pick project
        // managers and sales people. Customers come before the days, because their price lists
        // copy the standard list and cards pick from them.
        writeReferenceTables();
        writeUsers();
        writeTranslators();
        writeDesigners();
        writeSuppliers();
        writeCustomers();
        simulateDays();
        // Fees of work that no monthly run has reached yet are written at the last day. Then the
        // last partial batch is committed before anything outside the loader runs.
        m_feeBook.writePending(kLastDay);
        m_loader.commit();
        reportProgress(true);
        // The company row and the generators are updated in their own transactions, after the bulk
        // transaction's final commit.
        updateCompany();
        // Keys were written as explicit values, so the generators are moved past them before the
        // program creates rows of its own.
        moveGeneratorsPastKeys(m_connection);

        DemoResult result;
        result.users = m_createdUsers;
        // Several inserters can write one table, one per column list, so their counts are added
        // per table in the order first seen.
        for (const auto &ins : m_inserters) {
            auto same = std::find_if(result.rowsPerTable.begin(), result.rowsPerTable.end(),
                                     [&](const auto &r) { return r.first == ins->table(); });
            if (same == result.rowsPerTable.end())
                result.rowsPerTable.emplace_back(ins->table(), ins->rowsWritten());
            else
                same->second += ins->rowsWritten();
        }
        result.totalRows = m_loader.totalRows();
        return result;
    }

private:
    // ---- plumbing ----
    // Each call site passes its column list as a literal; its address finds
    // the prepared statement without building a key for every row.
    TableInserter &inserter(const char *table, const char *columns)
    {
        // Different literals with the same text may or may not share an address, so a table can
        // end up with more than one prepared statement; run() adds their counts together.
        auto it = m_inserterIndex.find(columns);
        if (it != m_inserterIndex.end())
            return *it->second;
        QStringList cols;
        // 'A, B' splits into 'A' and 'B' after trimming; TableInserter then checks each name and
        // upper-cases the parameter.
        for (const QString &c : QString::fromLatin1(columns).split(QLatin1Char(',')))
            cols << c.trimmed();
        // unique_ptr keeps each inserter at a fixed address, so the raw pointers held in the index
        // stay valid while the vector grows.
        m_inserters.push_back(std::make_unique<TableInserter>(m_loader, QString::fromLatin1(table), cols));
        m_inserterIndex.emplace(columns, m_inserters.back().get());
        return *m_inserters.back();
    }

    void reportProgress(bool final)
    {
        if (!m_progress)
            return;
        // With 2000 cards the step is 100, so a commit reports only when the card count has
        // entered a new hundred; below 20 cards the step is 1. The final call reports regardless.
        const int step = std::max(1, m_size.jobCards / 20);
        if (!final && m_cardsWritten / step == m_lastReportedStep)
            return;
        m_lastReportedStep = m_cardsWritten / step;
        m_progress(QStringLiteral("Schede: %1/%2  (giornale: %3 righe, totale: %4 righe)")
                       .arg(m_cardsWritten)
                       .arg(m_size.jobCards)
                       .arg(m_journalRows)
                       .arg(m_loader.totalRows()));
    }

    Address randomAddress()
    {
        Address a;
        // City, CAP and province all come from the same city entry, so they agree. The street
        // number runs from 1 to 180.
        a.place = &m_rng.pick(demo::cities());
        a.street = QStringLiteral("%1, %2").arg(text(m_rng.pick(demo::streets()))).arg(m_rng.between(1, 180));
        a.city = text(a.place->name);
        a.cap = text(a.place->cap);
        a.province = text(a.place->province);
        return a;
    }

    QString randomVatNumber(const demo::City &place)
    {
        // Seven random digits, zero-padded, are followed by the city's office code, and
        // vatNumberCheckDigit supplies the last digit.
        const QString firstTen = QStringLiteral("%1").arg(m_rng.between(0, 9999999), 7, 10, QLatin1Char('0'))
            + QString::fromLatin1(place.vatOffice);
        return firstTen + QString::number(vatNumberCheckDigit(firstTen));
    }

    QString randomPhone(const Address &a)
    {
        Q_UNUSED(a);
        return QStringLiteral("0%1 %2").arg(m_rng.between(10, 99)).arg(m_rng.between(1000000, 9999999));
    }

    QString randomMobile()
    {
        return QStringLiteral("3%1 %2").arg(m_rng.between(20, 99)).arg(m_rng.between(1000000, 9999999));
    }

    QString randomIban()
    {
        // A fixed 'IT', two digits, 'X', then 5, 5 and 12 digits give a 27-character string in the
        // shape of an Italian IBAN.
        return QStringLiteral("IT%1X%2%3%4")
            .arg(m_rng.between(10, 99))
            .arg(m_rng.between(10000, 99999))
            .arg(m_rng.between(10000, 99999))
            .arg(m_rng.between(0, 999999), 12, 10, QLatin1Char('0'));
    }

    // Keeps only ASCII letters and digits of the lower-cased text, so 'S.n.c.' gives 'snc' and
    // accented letters are dropped.
    static QString mailPart(const QString &s)
    {
        QString out;
        for (const QChar c : s.toLower())
            if (c.isLetterOrNumber() && c.unicode() < 128)
                out += c;
        return out;
    }

    QString personTaxCode(const QString &surname, const QString &name, bool female, const Address &a)
    {
        // The birth day falls between 1950 plus 0 and plus 48 years of days. fiscalCode needs the
        // city's cadastral code, so the address must have a place.
        const QDate birth = QDate(1950, 1, 1).addDays(m_rng.between(0, 365 * 48));
        return fiscalCode(surname, name, birth, female, QString::fromLatin1(a.place->cadastralCode));
    }

    void subAccount(const char *account, const QString &code, const QString &description)
    {
        // Every sub-account row gets BILANCIO 'S' and a zero PERCINDEDUCIBILITA, and its
        // description is cut to 200 characters.
        inserter("SOTTOCONTI", "NUMEROSOTTOCONTO, NUMEROCONTO, DESCRIZIONE, BILANCIO, PERCINDEDUCIBILITA")
            .insert({code, account, description.left(200), "S", Money()});
    }

    // ---- reference tables ----
    void writeReferenceTables()
    {
        for (const demo::Language &l : demo::languages())
            inserter("LINGUE", "LINGUA, SIGLA").insert({l.name, l.code});
        for (const char *s : demo::sectors())
            inserter("SETTORI", "SETTORE").insert({s});
        // An empty nature string becomes NULL, so only the codes that charge no VAT carry a
        // NATURA.
        for (const VatCode &v : kVatCodes)
            inserter("CODICIIVA",
                     "CODICEIVA, DESCRIZIONE, DESCFATTURA, VALORE, IMPONIBILE, PREDEFINITO, ESTERO, "
                     "PERCINDETRAIBILE, ESCLUDILISTACF, TIPOLISTACF, NATURA")
                .insert({v.code, v.description, v.invoiceText, Money(v.percent), v.taxable, "0", v.foreign, Money(),
                         "NO", v.listKind, orNull(*v.nature != 0, QString::fromLatin1(v.nature))});
        // ALIQUOTAINPS and RIVALSA store percents as whole Money values: 20 means 20%.
        for (const FiscalCategory &c : kCategories)
            inserter("CATEGORIEFISCALI", "CATEGORIA, CODICEIVA, ALIQUOTAINPS, TIPO, RIVALSA")
                .insert({c.name, c.vatCode, Money(c.withholding), c.kind, Money(c.recharge)});
        for (const char *e : kRateElements)
            inserter("ELEMENTITARIFFE", "ELEMENTO").insert({e});
        for (const Unit &u : kUnits)
            inserter("UM", "UM, DESCRIZIONE").insert({u.code, u.description});
        for (const PaymentTerm &p : kPaymentTerms)
            inserter("PAGAMENTI", "CODICEPAGAMENTO, PRIMARATA, NUMERORATE, FINEMESE, DESCRIZIONE, RIBA, BONIFICO")
                .insert({p.code, p.firstMonths, p.installments, p.monthEnd, p.description, p.riba, p.transfer});
        for (const CatalogueRate &r : kRates)
            inserter("TARIFFE", "TARIFFA, ELEMENTO, TIPO, PREZZO")
                .insert({r.name, r.element, r.kind, Money::fromRaw(r.raw)});
        for (const Account &a : kAccounts)
            inserter("CONTI", "NUMEROCONTO, DESCRIZIONE, TIPO, AP").insert({a.code, a.description, a.type, a.position});
        for (const SubAccountRow &s : kSubAccounts)
            subAccount(s.account, text(s.code), text(s.description));
        for (const Causal &c : kCausals)
            inserter("CAUSALICONTABILI", "CODICE, DESCRIZIONE").insert({c.code, c.description});

        // The language pairs the agency prices: Italian to and from the main
        // languages, and a few pairs between foreign languages.
        const auto langs = demo::languages();
        // The full word rate is the higher base rate of the two languages. The bands are fixed
        // shares of it: 30% for 100% matches, 60% for 75-99%, 90% below 75%, 25% for repetitions.
        // A full rate of 0.12 gives 0.036, 0.072, 0.108 and 0.03.
        auto add = [&](int s, int t) {
            PriceRow p;
            p.pair = static_cast<int>(m_defaultPrices.size());
            p.source = s;
            p.target = t;
            p.full = Money::fromRaw(std::max(langs[static_cast<size_t>(s)].baseRate, langs[static_cast<size_t>(t)].baseRate));
            p.match100 = percentOf(p.full, Money(30));
            p.match7599 = percentOf(p.full, Money(60));
            p.below75 = percentOf(p.full, Money(90));
            p.repetitions = percentOf(p.full, Money(25));
            // A full rate of at least 1500 raw, 0.15 per word, sets a minimum fee of 50; lower
            // rates get 40.
            p.minimum = Money(p.full.raw() >= 1500 ? 50 : 40);
            m_defaultPrices.push_back(p);
        };
        // Language 0 pairs with every other language as source, languages 1 to 4 translate into
        // language 0, and language 1 into 2 to 4. With n languages the list has (n - 1) + 4 + 3
        // pairs, and pairs 0 to 3 go from language 0 into languages 1 to 4.
        for (int t = 1; t < static_cast<int>(langs.size()); ++t)
            add(0, t);
        for (int s = 1; s <= 4; ++s)
            add(s, 0);
        for (int t = 2; t <= 4; ++t)
            add(1, t);
        for (const PriceRow &p : m_defaultPrices)
            inserter("LISTINODEFAULT",
                     "LINGUASOURCE, LINGUATARGET, ELEMENTO, TARIFFA, TARIFFA100, TARIFFA7599, TARIFFALESS75, "
                     "RIPETIZIONI, COMPETENZAMINIMA, NOMELISTINO")
                .insert({langs[static_cast<size_t>(p.source)].name, langs[static_cast<size_t>(p.target)].name,
                         "PAROLA", p.full, p.match100, p.match7599, p.below75, p.repetitions, p.minimum,
                         schema::defaultPriceList});
        // One list of translator indexes per pair, filled by writeTranslators and read by
        // makeJobCard.
        m_pairTranslators.resize(m_defaultPrices.size());
    }

    void writeUsers()
    {
        // The administrator's code is reserved first, so no demo user can take it.
        QStringList used = {m_adminCode.toUpper()};
        for (const UserTemplate &t : kUserTypes) {
            for (int i = 0; i < t.count; ++i) {
                const bool female = m_rng.chance(50);
                const QString first = text(female ? m_rng.pick(demo::femaleNames()) : m_rng.pick(demo::maleNames()));
                const QString last = text(m_rng.pick(demo::surnames()));
                // The code is the first initial plus the surname's ASCII letters, cut to 18. On a
                // clash the first 17 characters get 2, 3, and so on appended until the code is
                // free.
                QString code = (first.left(1) + mailPart(last)).toUpper().left(18);
                for (int n = 2; used.contains(code); ++n)
                    code = (first.left(1) + mailPart(last)).toUpper().left(17) + QString::number(n);
                used << code;
                DemoUserRow u{code, first + QLatin1Char(' ') + last,
                              mailPart(first) + QLatin1Char('.') + mailPart(last) + QStringLiteral("@versatio-demo.it"),
                              (first.left(1) + last.left(1)).toUpper(), text(t.type)};
                // Each plain password is kept in the result for the caller to hand out, while the
                // table stores only its hash.
                const QString password = randomPassword();
                inserter("UTENTI", "CODICEUTENTE, NOME, TIPO, EMAIL, SIGLA, PASSWORDHASH")
                    .insert({u.code, u.name, u.type, u.email, u.initials, schema::hashPassword(password)});
                m_createdUsers.push_back(DemoUser{u.code, u.type, password});
                if (u.type == QLatin1String("PM"))
                    m_projectManagers.push_back(u);
                else if (u.type == QLatin1String("COMMERCIALE"))
                    m_salesPeople.push_back(u);
            }
        }
    }

    // Passwords come from the system's random source, never from the seeded
    // generator: the same demo size must not give guessable passwords.
    static QString randomPassword()
    {
        // The letters and digits easy to confuse (l, o, I, O, 0, 1) are left out. sizeof minus one
        // excludes the terminating zero, leaving 56 symbols.
        static const char alphabet[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
        QString p;
        for (int i = 0; i < 12; ++i)
            p += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(static_cast<int>(sizeof alphabet - 1))]);
        return p;
    }

    Person makePerson(int id)
    {
        Person p;
        p.id = id;
        // 65% of translators and designers are women.
        const bool female = m_rng.chance(65);
        p.firstName = text(female ? m_rng.pick(demo::femaleNames()) : m_rng.pick(demo::maleNames()));
        p.surname = text(m_rng.pick(demo::surnames()));
        p.address = randomAddress();
        // The chained draws give category 0 at 35%, 1 at 65% times 55%, about 36%, 2 at about 23%
        // and 3 at about 6%.
        p.category = m_rng.between(0, 99) < 35 ? 0 : (m_rng.chance(55) ? 1 : (m_rng.chance(80) ? 2 : 3));
        // Foreign persons get a country and no Italian codes. Italian ones get a fiscal code, and
        // those in an invoicing category a VAT number as well.
        if (kCategories[p.category].kind == QLatin1String("ESTERO")) {
            p.country = text(m_rng.pick(demo::foreignCountries()));
        } else {
            p.country = QStringLiteral("ITALIA");
            p.taxCode = personTaxCode(p.surname, p.firstName, female, p.address);
            if (kCategories[p.category].kind == QLatin1String("FATTURA"))
                p.vatNumber = randomVatNumber(*p.address.place);
        }
        return p;
    }

    void writePersonRow(const char *table, const char *columns, const Person &p, const Value &sector)
    {
        // For foreign persons phone, CAP and province are NULL.
        const bool foreign = p.country != QLatin1String("ITALIA");
        const Value email = mailPart(p.firstName) + QLatin1Char('.') + mailPart(p.surname) + QStringLiteral("@mail.it");
        const Value active = m_rng.chance(92) ? "SI" : "NO";
        const Value phone = foreign ? Value() : Value(randomPhone(p.address));
        const Value mobile = randomMobile();
        const Value software = text(m_rng.pick(demo::softwareNames()));
        const Value bank = text(m_rng.pick(demo::banks()));
        const Value iban = randomIban();
        const Value cap = foreign ? Value() : Value(p.address.cap);
        const Value province = foreign ? Value() : Value(p.address.province);
        const Value taxCode = orNull(!p.taxCode.isEmpty(), p.taxCode);
        const Value vatNumber = orNull(!p.vatNumber.isEmpty(), p.vatNumber);
        const Value code = orNull(!p.subAccount.isEmpty(), p.subAccount);
        TableInserter &ins = inserter(table, columns);
        // Translators have a SETTORE column and designers do not: a non-null sector selects the
        // longer value list, whose order must match the column list the caller passed.
        if (!sector.isNull())
            ins.insert({p.id, kCategories[p.category].name, sector, p.surname, p.firstName, p.address.street,
                        p.address.city, cap, province, p.country, email, phone, mobile, software, taxCode, vatNumber,
                        bank, iban, code, active});
        else
            ins.insert({p.id, kCategories[p.category].name, p.surname, p.firstName, p.address.street, p.address.city,
                        cap, province, p.country, email, phone, mobile, software, taxCode, vatNumber, bank, iban, code,
                        active});
    }

    void writeTranslators()
    {
        const auto langs = demo::languages();
        const int pairCount = static_cast<int>(m_defaultPrices.size());
        for (int i = 0; i < m_size.translators; ++i) {
            Person p = makePerson(i + 1);
            p.subAccount = subAccountCode(p.surname, p.id);
            // The first translators cover every pair, so that each pair has someone.
            std::vector<int> pairs = {i < pairCount ? i : m_rng.between(0, pairCount - 1)};
            // Up to two more pairs are drawn and duplicates skipped, so each translator covers one
            // to three pairs.
            const int extra = m_rng.between(0, 2);
            for (int e = 0; e < extra; ++e) {
                const int q = m_rng.between(0, pairCount - 1);
                if (std::find(pairs.begin(), pairs.end(), q) == pairs.end())
                    pairs.push_back(q);
            }
            const PriceRow &first = m_defaultPrices[static_cast<size_t>(pairs.front())];
            // 1600 raw is 0.16 per word. Translators whose first pair costs at least that get the
            // rare rate; the others get the specialised rate 40% of the time and the standard one
            // otherwise.
            const bool rare = first.full.raw() >= 1600;
            p.mainRate = rare ? QStringLiteral("T-PAROLA-RARA")
                              : (m_rng.chance(40) ? QStringLiteral("T-PAROLA-SPEC") : QStringLiteral("T-PAROLA-STD"));
            // The main price is taken from the catalogue row of the chosen rate.
            for (const CatalogueRate &r : kRates)
                if (p.mainRate == QLatin1String(r.name))
                    p.mainPrice = Money::fromRaw(r.raw);
            const QString sector = text(m_rng.pick(demo::sectors()));
            writePersonRow("TRADUTTORI",
                           "IDTRADUTTORE, CATEGORIA, SETTORE, COGNOME, NOME, INDIRIZZO, CITTA, CAP, PROV, NAZIONE, "
                           "EMAIL, TELEFONO1, CELLULARE, SOFTWARE, CF, PIVA, NOMEBANCA, IBAN, CODICETPD, ATTIVO",
                           p, sector);
            for (int q : pairs) {
                const PriceRow &pr = m_defaultPrices[static_cast<size_t>(q)];
                inserter("LINGUETRADUTTORI", "IDTRADUTTORE, LINGUAS, LINGUAT")
                    .insert({p.id, langs[static_cast<size_t>(pr.source)].name, langs[static_cast<size_t>(pr.target)].name});
                // Stores the index into m_translators, not the id; ids are index plus one.
                m_pairTranslators[static_cast<size_t>(q)].push_back(i);
            }
            inserter("TRADUTTORISETTORI", "IDTRADUTTORE, SETTORE").insert({p.id, sector});
            // A second sector is added only when it differs, since the same one would repeat the
            // row.
            QString second = text(m_rng.pick(demo::sectors()));
            if (second != sector)
                inserter("TRADUTTORISETTORI", "IDTRADUTTORE, SETTORE").insert({p.id, second});
            inserter("TARIFFETRADUTTORI", "IDTRADUTTORE, TARIFFA").insert({p.id, p.mainRate});
            inserter("TARIFFETRADUTTORI", "IDTRADUTTORE, TARIFFA").insert({p.id, "T-REVISIONE"});
            if (m_rng.chance(30))
                inserter("TARIFFETRADUTTORI", "IDTRADUTTORE, TARIFFA").insert({p.id, "T-CARTELLA"});
            // Translators' sub-accounts sit under account 14, which runFees credits with each fee
            // and debits at payment.
            subAccount("14", p.subAccount, p.surname + QLatin1Char(' ') + p.firstName);
            m_translators.push_back(std::move(p));
        }
    }

    void writeDesigners()
    {
        for (int i = 0; i < m_size.designers; ++i) {
            // Designer ids also start at 1, in a key space separate from translators'.
            Person p = makePerson(i + 1);
            p.mainRate = QStringLiteral("G-DTP-PAGINA");
            // 35000 raw is 3.50 per page, the catalogue price of G-DTP-PAGINA.
            p.mainPrice = Money::fromRaw(35000);
            writePersonRow("GRAFICI",
                           "IDGRAFICO, CATEGORIA, COGNOME, NOME, INDIRIZZO, CITTA, CAP, PROV, NAZIONE, EMAIL, "
                           "TELEFONO1, CELLULARE, SOFTWARE, CF, PIVA, NOMEBANCA, IBAN, CODICETPD, ATTIVO",
                           p, Value());
            inserter("TARIFFEGRAFICI", "IDGRAFICO, TARIFFA").insert({p.id, "G-DTP-PAGINA"});
            inserter("TARIFFEGRAFICI", "IDGRAFICO, TARIFFA").insert({p.id, "G-DTP-ORA"});
            m_designers.push_back(std::move(p));
        }
    }

    QString companyName()
    {
        // Four name shapes, each equally likely.
        switch (m_rng.between(0, 3)) {
        case 0:
            return QStringLiteral("%1 %2 %3").arg(text(m_rng.pick(demo::surnames())), text(m_rng.pick(demo::activities())),
                                                  text(m_rng.pick(demo::companySuffixes())));
        case 1:
            return QStringLiteral("%1 %2 %3").arg(text(m_rng.pick(demo::activities())), text(m_rng.pick(demo::adjectives())),
                                                  text(m_rng.pick(demo::companySuffixes())));
        case 2:
            return QStringLiteral("Studio %1 %2 & Associati")
                .arg(m_rng.chance(50) ? QStringLiteral("Legale") : QStringLiteral("Tecnico"), text(m_rng.pick(demo::surnames())));
        default:
            return QStringLiteral("%1 %2 & C. %3").arg(text(m_rng.pick(demo::activities())), text(m_rng.pick(demo::surnames())),
                                                       m_rng.chance(50) ? QStringLiteral("S.n.c.") : QStringLiteral("S.a.s."));
        }
    }

    void writeSuppliers()
    {
        // Key 1 is the agency itself (reference data).
        for (int i = 0; i < m_size.suppliers; ++i) {
            Supplier s;
            // With 10 suppliers the ids run from 2 to 11.
            s.id = i + 2;
            s.name = QStringLiteral("%1 %2 %3").arg(text(m_rng.pick(demo::supplierNames())), text(m_rng.pick(demo::surnames())),
                                                     text(m_rng.pick(demo::companySuffixes())));
            s.subAccount = subAccountCode(s.name, s.id);
            const Address a = randomAddress();
            s.vatNumber = randomVatNumber(*a.place);
            // The VAT number is written as CF too. The e-mail domain uses the first two words of
            // the name.
            inserter("FORNITORI",
                     "IDFORNITORE, CODICEPAGAMENTO, RAGIONE, INDIRIZZO, CITTA, CAP, PROV, CF, PIVA, TELF, EMAIL, "
                     "MAILLIST, BANCA, CONTO, CODICEFPD")
                .insert({s.id, m_rng.chance(50) ? "BB30" : "RD", s.name, a.street, a.city, a.cap, a.province, s.vatNumber,
                         s.vatNumber, randomPhone(a), QStringLiteral("amministrazione@%1.it").arg(mailPart(s.name.section(QLatin1Char(' '), 0, 1))),
                         m_rng.chance(20) ? "S" : "N", text(m_rng.pick(demo::banks())),
                         QString::number(m_rng.between(100000, 999999)), s.subAccount});
            // Suppliers' sub-accounts sit under account 12, which purchases credit and their
            // payments debit.
            subAccount("12", s.subAccount, s.name);
            m_suppliers.push_back(std::move(s));
        }
    }

    void writeCustomers()
    {
        const auto langs = demo::languages();
        QHash<QString, int> numericCodes;
        int nextContact = 0;
        for (int i = 0; i < m_size.customers; ++i) {
            // Customer ids step over schema::agencyCustomerId. With that key at 77, the first 76
            // customers keep i + 1 and from the 77th on they get i + 2, so index 76 gets id 78.
            Customer c;
            // Key 77 is the agency as customer of its self-invoices.
            c.id = i + 1 >= schema::agencyCustomerId ? i + 2 : i + 1;
            // 8% are private persons with a fiscal code; companies use their VAT number as tax
            // code too.
            const bool person = m_rng.chance(8);
            c.address = randomAddress();
            if (person) {
                const bool female = m_rng.chance(50);
                c.firstName = text(female ? m_rng.pick(demo::femaleNames()) : m_rng.pick(demo::maleNames()));
                c.name = text(m_rng.pick(demo::surnames()));
                c.taxCode = personTaxCode(c.name, c.firstName, female, c.address);
            } else {
                c.name = companyName();
                c.vatNumber = randomVatNumber(*c.address.place);
                c.taxCode = c.vatNumber;
            }
            const QStringList words = c.name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            QString code;
            // The code joins the first three ASCII letters of each of the first two words,
            // upper-cased, so a one-word name gives a three-letter code.
            for (const QString &w : words.mid(0, 2))
                code += mailPart(w).left(3).toUpper();
            c.code = code.left(20);
            // Customers with the same code are told apart by the numeric code: the first gets
            // '01', the second '02', and the hundredth wraps to '00'.
            c.numericCode = twoDigits(++numericCodes[c.code] % 100);
            c.subAccount = subAccountCode(c.name, c.id);
            // words.value returns an empty string past the end, so a one-word name still gives a
            // domain.
            const QString domain = mailPart(words.value(0)) + mailPart(words.value(1)) + QStringLiteral(".it");
            c.email = person ? mailPart(c.firstName) + QLatin1Char('.') + mailPart(c.name) + QStringLiteral("@mail.it")
                             : QStringLiteral("info@") + domain;
            // 4% of customers get NI7TER; the rest get the default VAT code.
            c.vatCode = m_rng.chance(4) ? QStringLiteral("NI7TER") : QString::fromLatin1(schema::defaultVatCode);
            c.paymentTerm = text(m_rng.pick(std::span<const PaymentTerm>(kPaymentTerms)).code);
            c.sector = text(m_rng.pick(demo::sectors()));
            c.usesTranslationMemory = m_rng.chance(45);
            // Drawn for every customer but stored only for companies.
            const QString adminFirst = text(m_rng.pick(demo::femaleNames()));
            const QString adminLast = text(m_rng.pick(demo::surnames()));
            c.adminContact = person ? QString() : adminFirst + QLatin1Char(' ') + adminLast;

            inserter("CLIENTI",
                     "CODICECLIENTE, CODICENUMERICO, IDCLIENTE, CODICEIVA, CODICEPAGAMENTO, RAGIONE, NOME, INDIRIZZO, "
                     "CITTA, CAP, PROV, NAZIONE, SPECIALIZZAZIONE, REFERENTEAMMINISTRATIVO, EMAIL, TELEFONO1, "
                     "CELLULARE, EMAIL2, FAX, SOFTWARE, CF, PIVA, NOMEBANCA, IBAN, SOTTOCONTO, CODICEDESTINATARIO")
                .insert({c.code, c.numericCode, c.id, c.vatCode, c.paymentTerm, c.name,
                         orNull(person, c.firstName), c.address.street, c.address.city, c.address.cap,
                         c.address.province, "ITALIA", c.sector, orNull(!person, c.adminContact), c.email,
                         randomPhone(c.address), orNull(person, randomMobile()),
                         orNull(!person, QStringLiteral("amministrazione@") + domain),
                         orNull(!person && m_rng.chance(30), randomPhone(c.address)),
                         orNull(m_rng.chance(40), text(m_rng.pick(demo::softwareNames()))), c.taxCode,
                         orNull(!c.vatNumber.isEmpty(), c.vatNumber), text(m_rng.pick(demo::banks())),
                         randomIban(), c.subAccount, "0000000"});
            // Customers' sub-accounts sit under account 01, which collections credit.
            subAccount("01", c.subAccount, person ? c.name + QLatin1Char(' ') + c.firstName : c.name);

            const int contacts = person ? 0 : m_rng.between(1, 3);
            for (int k = 0; k < contacts; ++k) {
                const bool female = m_rng.chance(50);
                const QString first = text(female ? m_rng.pick(demo::femaleNames()) : m_rng.pick(demo::maleNames()));
                const QString last = text(m_rng.pick(demo::surnames()));
                const QString name = first + QLatin1Char(' ') + last;
                // Contact ids run from 1 across all customers.
                ++nextContact;
                inserter("REFERENTI",
                         "IDREFERENTE, CODICECLIENTE, CODICENUMERICO, IDCLIENTE, NOMINATIVO, TELEFONO1, CELLULARE, EMAIL")
                    .insert({nextContact, c.code, c.numericCode, c.id, name, randomPhone(c.address), randomMobile(),
                             mailPart(first) + QLatin1Char('.') + mailPart(last) + QLatin1Char('@') + domain});
                c.contacts.emplace_back(nextContact, name);
            }

            // The customer's own list: a few pairs of the standard list at its own prices.
            const int pairs = m_rng.between(2, 5);
            // Two to five draws. The first draw is always one of pairs 0 to 3, so every customer
            // has at least one price. Later draws of a pair already listed are skipped, so a
            // customer ends with one to five pairs.
            for (int k = 0; k < pairs; ++k) {
                const PriceRow &base = k == 0 ? m_defaultPrices[static_cast<size_t>(m_rng.between(0, 3))]
                                              : m_rng.pick(m_defaultPrices);
                if (std::any_of(c.prices.begin(), c.prices.end(),
                                [&](const PriceRow &p) { return p.source == base.source && p.target == base.target; }))
                    continue;
                // The factor is a percent from 85 to 115: a full rate of 0.10 at 112 becomes
                // 0.112. The minimum fee keeps the standard list's value.
                const Money factor(m_rng.between(85, 115));
                PriceRow p = base;
                p.full = percentOf(base.full, factor);
                p.match100 = percentOf(base.match100, factor);
                p.match7599 = percentOf(base.match7599, factor);
                p.below75 = percentOf(base.below75, factor);
                p.repetitions = percentOf(base.repetitions, factor);
                inserter("LISTINOCLIENTI",
                         "CODICECLIENTE, CODICENUMERICO, IDCLIENTE, LINGUASOURCE, LINGUATARGET, ELEMENTO, TARIFFA, "
                         "TARIFFA100, TARIFFA7599, TARIFFALESS75, RIPETIZIONI, COMPETENZAMINIMA, NOMELISTINO")
                    .insert({c.code, c.numericCode, c.id, langs[static_cast<size_t>(p.source)].name,
                             langs[static_cast<size_t>(p.target)].name, "PAROLA", p.full, p.match100, p.match7599,
                             p.below75, p.repetitions, p.minimum, schema::defaultPriceList});
                c.prices.push_back(p);
            }
            inserter("TARIFFECLIENTI", "CODICECLIENTE, TARIFFA, CODICENUMERICO, IDCLIENTE")
                .insert({c.code, "C-PAROLA", c.numericCode, c.id});
            if (m_rng.chance(15))
                inserter("TARIFFECLIENTI", "CODICECLIENTE, TARIFFA, CODICENUMERICO, IDCLIENTE")
                    .insert({c.code, "C-ASSEVERAZIONE", c.numericCode, c.id});
            m_customers.push_back(std::move(c));
        }
    }

    // ---- the days --------------------------------------------------------------
    using Event = std::function<void()>;

    void schedule(QDate day, Event e)
    {
        // Events after the period are dropped, so work finished too late gets no follow-up. The
        // multimap keeps same-day events in the order they were added.
        if (day <= kLastDay)
            m_events.emplace(day.toJulianDay(), std::move(e));
    }

    void simulateDays()
    {
        // Counted first so that cards can be spread evenly over the working days.
        int weekdays = 0;
        for (QDate d = kFirstDay; d <= kLastDay; d = d.addDays(1))
            if (d.dayOfWeek() <= 5)
                ++weekdays;
        const qint64 allDays = kFirstDay.daysTo(kLastDay) + 1;

        int weekday = 0;
        qint64 dayIndex = 0;
        for (QDate d = kFirstDay; d <= kLastDay; d = d.addDays(1), ++dayIndex) {
            // Events due on or before today run first, weekends included, so a payment falling on
            // a Saturday is posted that day.
            runEventsUpTo(d);
            if (d.dayOfWeek() > 5)
                continue;
            ++weekday;
            // The target is cumulative. With 2000 cards over 1000 weekdays, 2 are due by the first
            // weekday and 4 by the second, and the last weekday reaches exactly 2000, whatever
            // rounding happened on the way. makeJobCard raises m_cardsWritten.
            const qint64 cardsDue = static_cast<qint64>(m_size.jobCards) * weekday / weekdays;
            while (m_cardsWritten < cardsDue)
                makeJobCard(d);
            // The journal target is spread over all calendar days. Invoices and fee postings also
            // count towards it, and makeOtherEntry fills the rest with two or three rows each,
            // stopping when fewer than three rows are missing.
            const qint64 journalDue = m_size.journalRows * (dayIndex + 1) / allDays;
            while (m_journalRows + 3 <= journalDue)
                makeOtherEntry(d);
        }
        // Runs events queued during the last day's own work.
        runEventsUpTo(kLastDay);
    }

    void runEventsUpTo(QDate day)
    {
        const qint64 limit = day.toJulianDay();
        // Events may queue further events; one dated today or earlier is picked up by this same
        // loop.
        while (!m_events.empty() && m_events.begin()->first <= limit) {
            // The event is moved out and erased before it runs, because running it may add to the
            // map.
            Event e = std::move(m_events.begin()->second);
            m_events.erase(m_events.begin());
            e();
        }
    }

    // Fee lines of a month are gathered on the first weekday after the 5th of the next month.
    static QDate feeRunDate(QDate workEnd)
    {
        // Work ending on any day of a month gives the first of the next month, then four days on
        // reaches the 5th, moved to the Monday when that falls on a weekend.
        const QDate nextMonth = QDate(workEnd.year(), workEnd.month(), 1).addMonths(1);
        return nextWeekday(nextMonth.addDays(4));
    }


    // ---- quotes and job cards ----
    static Money elementPrice(InvoiceElement &e, Money &dtpTotal, Money surchargePercent, Money forfait,
                              Money &surcharge, bool &minimumApplied)
    {
        // The layout and each band are rounded to cents separately before they are added.
        dtpTotal = (e.dtpQuantity * e.dtpPrice).roundedToCents();
        Money works;
        for (int b = 0; b < 5; ++b)
            if (e.hasBand[b])
                works += (e.quantity[b] * e.price[b]).roundedToCents();
        Money total = works + dtpTotal;
        // The discount applies to works plus layout; forfait and memory are added after it, the
        // urgency surcharge is taken on that sum, and the minimum comes last. Example: 1000 words
        // at 0.10 make 100.00, a 5% discount leaves 95.00, a 20% surcharge adds 19.00, and the
        // total is 114.00, above a minimum of 40.
        total -= percentOf(total, e.discountPercent).roundedToCents();
        total += forfait + e.memory;
        surcharge = percentOf(total, surchargePercent).roundedToCents();
        total += surcharge;
        // When the minimum applies it replaces the whole total, surcharge included, while the
        // surcharge is still handed back for the element's own column.
        minimumApplied = total < e.minimum;
        return minimumApplied ? e.minimum : total;
    }

    void makeJobCard(QDate day)
    {
        const auto langs = demo::languages();
        // The skewed draw gives most cards to customers at low indexes.
        const int customerIndex = m_rng.skewed(static_cast<int>(m_customers.size()));
        const Customer &c = m_customers[static_cast<size_t>(customerIndex)];
        const int cardId = ++m_lastCardId;
        // Progressive numbers restart for each customer every year; the key is the customer id and
        // the card's year.
        const int progressive = ++m_cardProgressive[{c.id, day.year()}];
        // Customer 12 with numeric code '01' and progressive 7 gives 'CL00001201_1_0007'.
        const QString orderNumber = QStringLiteral("CL%1%2_1_%3")
                                        .arg(c.id, 6, 10, QLatin1Char('0'))
                                        .arg(c.numericCode)
                                        .arg(progressive, 4, 10, QLatin1Char('0'));
        const DemoUserRow &pm = m_rng.pick(m_projectManagers);
        const QString subject = text(m_rng.pick(demo::jobSubjects()));
        // Customers without contacts, the private persons, get contact 0, which is written as
        // NULL.
        const auto contact = c.contacts.empty() ? std::pair<int, QString>{0, QString()} : m_rng.pick(c.contacts);
        const bool certification = m_rng.chance(6);
        const QString kind = certification ? QStringLiteral("ASSEVERAZIONE") : QStringLiteral("TRADUZIONE");

        InvoiceCard inv;
        inv.cardId = cardId;
        inv.customer = customerIndex;
        inv.orderNumber = orderNumber;

        // One element at 55%, two at about 29%, three to five otherwise.
        const int elements = m_rng.between(0, 99) < 55 ? 1 : (m_rng.chance(65) ? 2 : m_rng.between(3, 5));
        Money cardTotal, translatorsTotal, designersTotal;
        QDate delivery = day;
        std::vector<std::function<void()>> writes;
        // The urgency holds for every element of the card: 8% of cards are urgent, half at 20% and
        // half at 30%.
        const Money urgency = m_rng.chance(8) ? Money(m_rng.chance(50) ? 20 : 30) : Money();

        for (int n = 1; n <= elements; ++n) {
            const PriceRow &pr = m_rng.pick(c.prices);
            InvoiceElement e;
            e.number = n;
            e.source = pr.source;
            e.target = pr.target;
            e.minimum = pr.minimum;
            const Money bandPrice[5] = {pr.full, pr.match100, pr.match7599, pr.below75, pr.repetitions};
            // Full-rate words: 15% are short texts of 50 to 300 words, the rest 300 to 6000. Each
            // memory band present draws up to that count on its own.
            int words[5] = {m_rng.chance(15) ? m_rng.between(50, 300) : m_rng.between(300, 6000), 0, 0, 0, 0};
            e.hasBand[0] = true;
            if (c.usesTranslationMemory) {
                for (int b = 1; b < 5; ++b) {
                    e.hasBand[b] = m_rng.chance(60);
                    if (e.hasBand[b])
                        words[b] = m_rng.between(0, words[0]);
                }
            }
            for (int b = 0; b < 5; ++b) {
                e.quantity[b] = Money(words[b]);
                e.price[b] = bandPrice[b];
            }
            e.discountPercent = m_rng.chance(5) ? Money(5) : Money();
            // Layout is added only when at least one designer exists.
            const bool dtp = m_rng.chance(18) && !m_designers.empty();
            if (dtp) {
                e.dtpQuantity = Money(m_rng.between(2, 60));
                e.dtpPrice = Money(m_rng.between(6, 9));
            }
            e.memory = m_rng.chance(5) ? Money(15) : Money();
            const Money forfait = m_rng.chance(3) ? Money(25) : Money();
            e.forfait = forfait;
            Money dtpTotal, surcharge;
            bool minimumApplied = false;
            const Money total = elementPrice(e, dtpTotal, urgency, forfait, surcharge, minimumApplied);
            e.surcharge = surcharge;
            e.minimumApplied = minimumApplied;
            e.description = QStringLiteral("%1 (%2 > %3)").arg(subject, langs[static_cast<size_t>(pr.source)].name,
                                                                langs[static_cast<size_t>(pr.target)].name);

            // Who does the work, and what it costs.
            const auto &candidates = m_pairTranslators[static_cast<size_t>(pr.pair)];
            // Falls back to any translator when nobody is listed for the pair.
            const int translatorIndex = candidates.empty()
                ? m_rng.between(0, static_cast<int>(m_translators.size()) - 1)
                : m_rng.pick(candidates);
            const Person &tr = m_translators[static_cast<size_t>(translatorIndex)];
            const QDate trStart = day;
            const QDate trEnd = day.addDays(m_rng.between(1, 10));
            // Translators are paid in full for full-rate and below-75% words, 60% for 75-99%
            // matches and 30% for 100% matches and repetitions, with integer division. 1000 full,
            // 200 fuzzy and 100 repeated words give 1000 + 120 + 30 = 1150, and at least 1 word is
            // always paid.
            const int payable = words[0] + words[3] + words[2] * 6 / 10 + (words[1] + words[4]) * 3 / 10;
            std::vector<CostRow> trRows;
            trRows.push_back({tr.mainRate, QStringLiteral("PAROLA"), Money(std::max(payable, 1)), tr.mainPrice});
            if (m_rng.chance(15))
                trRows.push_back({QStringLiteral("T-REVISIONE"), QStringLiteral("ORA"), Money(m_rng.between(1, 4)),
                                  Money(25)});
            Money trTotal;
            for (const auto &[rate, unit, qty, price] : trRows)
                trTotal += qty * price;

            int designerIndex = -1;
            Money grTotal, grQuantity;
            QDate grStart, grEnd;
            if (dtp) {
                designerIndex = m_rng.between(0, static_cast<int>(m_designers.size()) - 1);
                grQuantity = e.dtpQuantity;
                // The designer is paid the catalogue 3.50 per page, whatever the customer was
                // charged per page (6 to 9).
                grTotal = grQuantity * Money::fromRaw(35000);
                grStart = trEnd;
                grEnd = trEnd.addDays(m_rng.between(1, 4));
            }
            const QDate workEnd = dtp ? grEnd : trEnd;
            // Delivery is the day after the latest work end among the card's elements.
            delivery = std::max(delivery, workEnd.addDays(1));

            // Marks, for COMPENSIGENERATI, whether each person's fee will fall into a fee run
            // within the period.
            const bool trPaid = feeRunDate(trEnd) <= kLastDay;
            const bool grPaid = dtp && feeRunDate(grEnd) <= kLastDay;
            const QString feesState = DemoFeeBook::elementMarks(trPaid, grPaid);

            const Value instructions =
                orNull(m_rng.chance(20), QStringLiteral("Rispettare il glossario del cliente"));
            // The card row must exist before its elements: write them after it.
            writes.push_back([=, this, &c]() {
                // The lambda copies the element's values but holds the customer by reference;
                // m_customers no longer grows during the simulation, so that reference stays valid
                // until the writes run.
                inserter("ELEMENTISCHEDA",
                         "CODICECLIENTE, CODICENUMERICO, IDCLIENTE, TIPOOPERAZIONE, PROGRESSIVO, DATAINIZIO, NUMEROELEMENTO, "
                         "IDSCHEDA, IDGRAFICO, IDTRADUTTORE, LINGUASOURCE, DESCRIZIONE, LINGUATARGET, ISTRUZIONI, TOTALE, "
                         "TOTALETRADUTTORE, TOTALEGRAFICO, QUANTITATARIFFA, QUANTITATARIFFA100, QUANTITATARIFFA7599, "
                         "QUANTITATARIFFALESS75, QUANTITARIPETIZIONI, TARIFFA, TARIFFA100, TARIFFALESS75, TARIFFA7599, "
                         "RIPETIZIONI, FORFAIT, STATOCOMPETENZAMINIMA, COMPETENZAMINIMA, PERCENTUALEVARIAZIONE, "
                         "TOTALEVARIAZIONE, TOTMEMORIATRAD, ELEMENTOTARCLIENTE, DTP, QTADTP, COSTOUNITARIODTP, TOTALEDTP, "
                         "COMPENSIGENERATI, INIZIOTRADUTTORE, FINETRADUTTORE, INIZIOGRAFICO, FINEGRAFICO, "
                         "PERCSCONTOTARIFFE, PERCSCONTOTOTALE")
                    .insert({c.code, c.numericCode, c.id, 1, progressive, day, n, cardId,
                             dtp ? Value(m_designers[static_cast<size_t>(designerIndex)].id) : Value(), tr.id,
                             langs[static_cast<size_t>(pr.source)].name, e.description,
                             langs[static_cast<size_t>(pr.target)].name,
                             instructions, total, trTotal,
                             grTotal, orNull(e.hasBand[0], e.quantity[0]), orNull(e.hasBand[1], e.quantity[1]),
                             orNull(e.hasBand[2], e.quantity[2]), orNull(e.hasBand[3], e.quantity[3]),
                             orNull(e.hasBand[4], e.quantity[4]), pr.full, pr.match100, pr.below75, pr.match7599,
                             pr.repetitions, orNull(!forfait.isZero(), forfait), minimumApplied ? "SI" : "NO", pr.minimum,
                             urgency, surcharge, orNull(!e.memory.isZero(), e.memory), "PAROLA",
                             dtp ? Value("PAGINA") : Value(""), e.dtpQuantity, e.dtpPrice, dtpTotal, feesState, trStart,
                             trEnd, orNull(dtp, grStart), orNull(dtp, grEnd), Money(), e.discountPercent});
                for (const auto &[rate, unit, qty, price] : trRows)
                    inserter("TARIFFETRADUTTORIELEMENTO",
                             "CODICECLIENTE, CODICENUMERICO, IDCLIENTE, TIPOOPERAZIONE, PROGRESSIVO, DATAINIZIO, "
                             "NUMEROELEMENTO, TARIFFATRADUTTORE, IDSCHEDA, QUANTITA, ELEMENTO, PREZZO, TOTALE")
                        .insert({c.code, c.numericCode, c.id, 1, progressive, day, n, rate, cardId, qty, unit, price,
                                 qty * price});
                if (dtp)
                    inserter("TARIFFEGRAFICIELEMENTO",
                             "CODICECLIENTE, CODICENUMERICO, IDCLIENTE, TIPOOPERAZIONE, PROGRESSIVO, DATAINIZIO, "
                             "NUMEROELEMENTO, TARIFFAGRAFICO, IDSCHEDA, QUANTITA, ELEMENTO, PREZZO, TOTALE")
                        .insert({c.code, c.numericCode, c.id, 1, progressive, day, n, "G-DTP-PAGINA", cardId,
                                 grQuantity, "PAGINA", Money::fromRaw(35000), grTotal});
            });

            const QString source = langs[static_cast<size_t>(pr.source)].name;
            const QString target = langs[static_cast<size_t>(pr.target)].name;
            // Only work finished within the period goes into the fee book.
            for (const auto &[rate, unit, qty, price] : trRows)
                if (trEnd <= kLastDay)
                    m_feeBook.addWork({cardId, n, fees::PersonKind::Translator, translatorIndex,
                                       {rate, unit, qty, price, qty * price}, source, target, trEnd});
            if (dtp && grEnd <= kLastDay)
                m_feeBook.addWork({cardId, n, fees::PersonKind::Designer, designerIndex,
                                   {QStringLiteral("G-DTP-PAGINA"), QStringLiteral("PAGINA"), grQuantity,
                                    Money::fromRaw(35000), grTotal},
                                   source, target, grEnd});
            cardTotal += total;
            translatorsTotal += trTotal;
            designersTotal += grTotal;
            inv.elements.push_back(e);
        }

        // Card totals, as the job-card window computes them.
        const Money discount = m_rng.chance(5) ? percentOf(cardTotal, Money(5)).roundedToCents() : Money();
        const Money discounted = cardTotal - discount;
        inv.certificationQuantity = certification ? Money(m_rng.between(1, 3)) : Money();
        inv.certificationPrice = certification ? Money(35) : Money();
        inv.certificationTotal = (inv.certificationQuantity * inv.certificationPrice).roundedToCents();
        inv.shipping = m_rng.chance(3) ? Money(12) : Money();
        const Money beforeRounding = discounted + inv.certificationTotal + inv.shipping;
        // 40% of cards drop the part above floorUnits(), so their final total equals floorUnits()
        // of the amount before rounding; the rounding is stored as a negative amount.
        inv.rounding = m_rng.chance(40) ? -(beforeRounding - beforeRounding.floorUnits()) : Money();
        const Money finalTotal = beforeRounding + inv.rounding;
        const Money costs = translatorsTotal + designersTotal;
        const Money revenue = finalTotal - costs;
        // Margins are percents rounded to cents, and NULL when their base is zero, so no division
        // by zero occurs.
        const Value marginOnRevenue =
            finalTotal.isZero() ? Value() : Value((revenue / finalTotal * 100).roundedToCents());
        const Value marginOnCost = costs.isZero() ? Value() : Value((revenue / costs * 100).roundedToCents());

        const QDate consegna = delivery;
        // A card is closed when delivery plus five days falls within the period. Only closed cards
        // that are not free are invoiced, 97% of them, on a weekday up to about a week after
        // delivery.
        const bool closed = consegna.addDays(5) <= kLastDay;
        const bool free = m_rng.chance(1);
        const QDate invoiceDate = nextWeekday(consegna.addDays(m_rng.between(0, 6)));
        const bool invoiced = closed && !free && invoiceDate <= kLastDay && m_rng.chance(97);
        // Invoice ids are taken now, in card order, although the invoice itself is written when
        // its day comes.
        inv.invoiceId = invoiced ? ++m_lastInvoiceId : 0;

        // The quote the card came from, if any, written first.
        int quoteId = 0;
        // 65% of cards have an approved quote dated 1 to 12 days earlier, whose id the card row
        // records; 25% also get a second quote, rejected or open, not linked to any card.
        if (m_rng.chance(65))
            quoteId = writeQuote(c, day.addDays(-m_rng.between(1, 12)), subject, kind, inv, urgency, cardId,
                                 QStringLiteral("APPROVATO"));
        if (m_rng.chance(25))
            writeQuote(c, day.addDays(-m_rng.between(0, 20)), text(m_rng.pick(demo::jobSubjects())), kind, inv, urgency, 0,
                       m_rng.chance(70) ? QStringLiteral("RESPINTO") : QStringLiteral("APERTO"));

        inserter("SCHEDE",
                 "CODICECLIENTE, CODICENUMERICO, IDCLIENTE, TIPOOPERAZIONE, PROGRESSIVO, DATAINIZIO, IDSCHEDA, "
                 "NUMEROORDINE, SETTORE, DESCRIZIONE, REFERENTE, IDREFERENTE, CONTATTOPM, REFERENTEAMMINISTRATIVO, "
                 "SOFTWARE, DATACONSEGNA, ISTRUZIONI, TOTALE, TOTALETRADUTTORI, TOTALEGRAFICI, TOTALECOSTI, PM, "
                 "IDFATTURACLIENTE, RAGIONECLIENTE, NOMECLIENTE, STATO, FATTURATO, RICAVO, MARGINERICAVO, "
                 "MARGINECOSTO, COMPENSIGENERATI, ARROTONDAMENTO, TOTALEARROTONDATO, SCONTO, TOTALESCONTATO, "
                 "IDPREVENTIVO, OMAGGIO, TIPODOC, QTAASSEVERAZIONE, PUASSEVERAZIONE, TOTALEASSEVERAZIONE, "
                 "TOTALESPEDIZIONE")
            .insert({c.code, c.numericCode, c.id, 1, progressive, day, cardId, orderNumber, c.sector, subject, c.email,
                     orNull(contact.first != 0, contact.first), pm.email, orNull(!c.adminContact.isEmpty(), c.adminContact),
                     text(m_rng.pick(demo::softwareNames())), consegna,
                     orNull(m_rng.chance(30), QStringLiteral("Consegna in formato originale")), cardTotal,
                     translatorsTotal, designersTotal, costs, pm.code, orNull(invoiced, inv.invoiceId), c.name,
                     orNull(!c.firstName.isEmpty(), c.firstName), closed ? "CHIUSO" : "APERTO", invoiced ? "SI" : "NO",
                     revenue, marginOnRevenue, marginOnCost, "NO", inv.rounding, finalTotal, discount, discounted,
                     orNull(quoteId != 0, quoteId), free ? "SI" : "NO", kind, inv.certificationQuantity,
                     inv.certificationPrice, inv.certificationTotal, inv.shipping});
        for (const auto &write : writes)
            write();
        ++m_cardsWritten;

        // inv is moved into the event, which writes the invoice on its day from the same values
        // the card was written with.
        if (invoiced)
            schedule(invoiceDate, [this, inv = std::move(inv), invoiceDate]() { writeInvoice(inv, invoiceDate); });
    }

    int writeQuote(const Customer &c, QDate date, const QString &subject, const QString &kind, const InvoiceCard &card,
                   Money urgency, int cardId, const QString &state)
    {
        const auto langs = demo::languages();
        const int id = ++m_lastQuoteId;
        // Quotes have their own progressive for each customer and year, separate from the cards'.
        const int progressive = ++m_quoteProgressive[{c.id, date.year()}];
        const DemoUserRow &author = m_rng.pick(m_salesPeople);
        const DemoUserRow &pm = m_rng.pick(m_projectManagers);
        // Built like the card's order number with the author's initials in front, e.g.
        // 'AB_CL00001201_1_0003'.
        const QString code = QStringLiteral("%1_CL%2%3_1_%4")
                                 .arg(author.initials)
                                 .arg(c.id, 6, 10, QLatin1Char('0'))
                                 .arg(c.numericCode)
                                 .arg(progressive, 4, 10, QLatin1Char('0'));
        static const char *const bandColumn[5] = {"TARIFFA", "TARIFFA100", "TARIFFA7599", "TARIFFALESS75", "RIPETIZIONI"};
        static const char *const bandCaption[5] = {"Tariffa Piena", "Trados 100", "Trados 75% - 99%", "Trados < 75%",
                                                   "Repetition"};
        // The quote recomputes works and layout per band without rounding each product, and
        // ignores discounts, memory, forfait and the minimum fee, so its total can differ from the
        // card's.
        Money works, layout;
        for (const InvoiceElement &e : card.elements) {
            for (int b = 0; b < 5; ++b)
                if (e.hasBand[b])
                    works += e.quantity[b] * e.price[b];
            layout += e.dtpQuantity * e.dtpPrice;
        }
        const Money worksAndLayout = works + layout;
        // Here the urgency surcharge is taken once on works plus layout together, whereas the card
        // applies it to each element.
        const Money surcharge = percentOf(worksAndLayout, urgency).roundedToCents();
        const Money gross = worksAndLayout + surcharge + card.certificationTotal + card.shipping;
        // The part above floorUnits() goes to ARROTONDAMENTO and TOTALE keeps the rest, so the two
        // always add up to gross.
        const Money rounding = gross - gross.floorUnits();
        inserter("PREVENTIVI",
                 "IDPREVENTIVO, CODICECLIENTE, CODICENUMERICO, IDCLIENTE, SIGLACREATORE, PROGRESSIVO, TIPOPREVENTIVO, "
                 "STATO, DATAPREV, DATAACCETTAZIONE, CODICEPREV, DATICLIENTE, RIFCLIENTE, IDREFERENTE, REFERENTI, "
                 "OGGETTO, CODICECREATORE, CREATORE, CODICERESPONSABILE, RESPONSABILECOMMESSA, MAILRESPONSABILE, "
                 "CONSEGNA, MODALITACONSEGNA, PAGAMENTO, VALIDITA, TOTALELAVORI, SCONTOLAVORI, TOTALESCONTOLAVORI, "
                 "TOTALELAVORIDTP, SCONTOTOTALE, TOTALESCONTOTOTALE, TOTALEIMPAGINAZIONE, ARROTONDAMENTO, TOTALE, "
                 "IDSCHEDA, URGENZA, PERCENTUALEURGENZA, VALOREURGENZA, TIPODOC, QTAASSEVERAZIONE, PUASSEVERAZIONE, "
                 "TOTALEASSEVERAZIONE, TOTALESPEDIZIONE")
            .insert({id, c.code, c.numericCode, c.id, author.initials, progressive, "1", state, date,
                     orNull(state == QLatin1String("APPROVATO"), date.addDays(1)), code, c.name,
                     orNull(m_rng.chance(30), QStringLiteral("Vs. richiesta del %1").arg(date.toString(QStringLiteral("dd/MM/yyyy")))),
                     orNull(!c.contacts.empty(), c.contacts.empty() ? 0 : c.contacts.front().first),
                     orNull(!c.contacts.empty(), c.contacts.empty() ? QString() : c.contacts.front().second), subject,
                     author.code, author.name, pm.code, pm.name, pm.email,
                     QStringLiteral("%1 giorni lavorativi").arg(m_rng.between(3, 15)), "Posta elettronica",
                     QStringLiteral("Come da accordi"), "30 giorni", works, Money(), Money(), worksAndLayout, Money(),
                     Money(), layout, rounding, gross - rounding, orNull(cardId != 0, cardId),
                     urgency.isZero() ? "NO" : "SI", urgency, surcharge, kind, card.certificationQuantity,
                     card.certificationPrice, card.certificationTotal, card.shipping});
        // Lines after their quote (foreign key).
        int line = 0;
        for (const InvoiceElement &e : card.elements) {
            const QString pair = QStringLiteral("%1>%2").arg(langs[static_cast<size_t>(e.source)].name,
                                                             langs[static_cast<size_t>(e.target)].name);
            for (int b = 0; b < 5; ++b) {
                if (!e.hasBand[b])
                    continue;
                // One PREVPROD line for each band present, numbered from 1 across all elements of
                // the quote.
                inserter("PREVPROD",
                         "RIGA, IDPREVENTIVO, TIPO, DESCTARIFFA, TIPOTARIFFA, DESCTIPOTARIFFA, TARIFFA, QUANTITA, "
                         "ELEMENTOTARIFFA, RIFERIMENTODOC")
                    .insert({++line, id, "Traduzione", pair, bandColumn[b], bandCaption[b], e.price[b], e.quantity[b],
                             "PAROLA", subject});
            }
            // A layout line of type 'Z' follows the bands of an element that has layout.
            if (!e.dtpQuantity.isZero()) {
                const Money total = e.dtpQuantity * e.dtpPrice;
                inserter("PREVPROD",
                         "RIGA, IDPREVENTIVO, TIPO, DESCTARIFFA, FRASEIMPAGINAZIONE, DESCIMPAGINAZIONE, "
                         "COSTOIMPAGINAZIONE, QUANTITAIMPAGINAZIONE, TOTALEIMPAGINAZIONE, RIFERIMENTODOC")
                    .insert({++line, id, "Z", pair, "Impaginazione nel formato originale", "PAGINA", e.dtpPrice,
                             e.dtpQuantity, total, subject});
            }
        }
        return id;
    }

    // ---- invoices ----
    // The job card as the invoice build reads it: the same values the card
    // and its elements were written with.
    static invoicing::JobCardCharges chargesOf(const InvoiceCard &card)
    {
        const auto langs = demo::languages();
        invoicing::JobCardCharges c;
        c.idScheda = card.cardId;
        c.numeroOrdine = card.orderNumber;
        c.totaleAsseverazione = card.certificationTotal;
        c.qtaAsseverazione = card.certificationQuantity;
        c.puAsseverazione = card.certificationPrice;
        c.totaleSpedizione = card.shipping;
        c.arrotondamento = card.rounding;
        for (const InvoiceElement &e : card.elements) {
            invoicing::JobCardElementCharges x;
            x.numeroElemento = e.number;
            x.descrizione = e.description;
            x.linguaSource = langs[static_cast<size_t>(e.source)].name;
            x.linguaTarget = langs[static_cast<size_t>(e.target)].name;
            x.statoCompetenzaMinima = e.minimumApplied ? QStringLiteral("SI") : QStringLiteral("NO");
            x.competenzaMinima = e.minimum;
            // Quantities are set only for bands present, leaving the others unset; rates are
            // copied for all five.
            for (size_t b = 0; b < 5; ++b) {
                if (e.hasBand[b])
                    x.quantita[b] = e.quantity[b];
                x.tariffa[b] = e.price[b];
            }
            x.elementoTarCliente = QStringLiteral("PAROLA");
            // The card's elements were written with a zero PERCSCONTOTARIFFE, so the build gets
            // zero too.
            x.percScontoTariffe = Money();
            x.percScontoTotale = e.discountPercent;
            if (!e.forfait.isZero())
                x.forfait = e.forfait;
            x.dtp = e.dtpQuantity.isZero() ? QString() : QStringLiteral("PAGINA");
            x.qtaDtp = e.dtpQuantity;
            x.costoUnitarioDtp = e.dtpPrice;
            if (!e.memory.isZero())
                x.totMemoriaTrad = e.memory;
            x.totaleVariazione = e.surcharge;
            c.elements.push_back(std::move(x));
        }
        return c;
    }

    void writeInvoice(const InvoiceCard &card, QDate date)
    {
        const Customer &c = m_customers[static_cast<size_t>(card.customer)];
        // Defaults to the standard code at 22% with taxable 'S'. A customer code found in
        // kVatCodes replaces it with that row's percent, invoice wording and taxable flag.
        invoicing::VatCode vatCode{QString::fromLatin1(schema::defaultVatCode), Money(22), QString(), QStringLiteral("S")};
        for (const VatCode &v : kVatCodes)
            if (c.vatCode == QLatin1String(v.code))
                vatCode = {c.vatCode, Money(v.percent), text(v.invoiceText), QString::fromLatin1(v.taxable)};
        // An unknown payment code falls back to the first term, RD.
        const PaymentTerm *term = &kPaymentTerms[0];
        for (const PaymentTerm &p : kPaymentTerms)
            if (c.paymentTerm == QLatin1String(p.code))
                term = &p;
        PaymentTerms terms;
        terms.installments = term->installments;
        terms.firstInstallmentMonths = term->firstMonths;
        terms.endOfMonth = QLatin1String(term->monthEnd) == QLatin1String("S");
        // What the invoice window makes of the card: the build, the line
        // amounts, the totals with the customer's VAT code, "Calcola Rate".
        const DemoInvoice invoice = buildDemoInvoice(chargesOf(card), vatCode, terms, date);
        const invoicing::DocumentTotals &t = invoice.totals;
        const int id = card.invoiceId;
        // Invoice numbers restart each year; invoice ids do not.
        const int number = ++m_invoiceNumber[date.year()];

        struct Due {
            QDate due;
            Money amount;
            bool paid;
            QDate paidOn;
        };
        std::vector<Due> installments;
        bool anyPaid = false;
        for (const Installment &i : invoice.installments) {
            // Payment comes between 3 days before and 25 days after the due day, but never before
            // the invoice date. 96% of the payments that fall within the period are made.
            const QDate paidOn = std::max(date, i.dueDate.addDays(m_rng.between(-3, 25)));
            const bool paid = paidOn <= kLastDay && m_rng.chance(96);
            anyPaid = anyPaid || paid;
            installments.push_back({i.dueDate, i.amount, paid, paidOn});
        }

        inserter("FATTURE", kDocumentColumns)
            .insert({id, invoice.vat.codiceIva, term->code, "I", "NO", number, date,
                     orNull(!c.firstName.isEmpty(), c.firstName), c.name, c.address.street, c.address.city,
                     c.address.province, c.address.cap, c.taxCode, orNull(!c.vatNumber.isEmpty(), c.vatNumber), Money(),
                     invoice.vat.aliquotaIva, t.totIva, Money(),
                     orNull(!invoice.vat.descCodiceIva.isEmpty(), invoice.vat.descCodiceIva), invoice.vat.isImponibile,
                     t.totProd, t.totScontoElementi, Money(), t.netto, t.imponibile, t.totale, m_companyBank,
                     term->description, "01", c.subAccount, anyPaid ? "SI" : "", c.id,
                     orNull(QLatin1String(term->transfer) == QLatin1String("S"), m_companyIban)});
        // The set holds one entry per distinct account pair, so three lines on the same revenue
        // account count once.
        std::set<std::pair<QString, QString>> accounts;   // one journal row each
        for (size_t i = 0; i < invoice.lines.size(); ++i) {
            const invoicing::LineValues &l = invoice.lines[i];
            const invoicing::LineAmounts &a = invoice.amounts[i];
            // FATPROD lines are numbered from 0.
            inserter("FATPROD", kDocumentLineColumns)
                .insert({id, static_cast<int>(i), orNull(!l.codiceP.isEmpty(), l.codiceP), l.nomeP, l.prezzo,
                         a.prezzoXQti, a.prezzoNetto, a.sconto, l.percSconto, l.qti, l.numeroConto, l.numeroSottoconto,
                         orNull(!l.um.isEmpty(), l.um)});
            // Rounding lines on "00" are posted on 23/01: no row of their own.
            if (l.numeroConto != QLatin1String("00") && l.numeroSottoconto != QLatin1String("00"))
                accounts.insert({l.numeroConto, l.numeroSottoconto});
        }
        // Installments are numbered from 1 within the invoice; their ids run across all documents.
        int n = 0;
        for (const auto &[due, amount, paid, paidOn] : installments) {
            inserter("RATESCADENZA",
                     "IDRATA, CODICEPAGAMENTO, DATARATA, NUMRATA, IDFATTURA, PAGATA, DATAPAGAMENTO, VALORERATA, CODICEPD")
                .insert({++m_lastInstallmentId, term->code, due, ++n, id, paid ? "S" : "N", orNull(paid, paidOn), amount,
                         c.subAccount});
            if (paid) {
                const QString what = QStringLiteral("INCASSO FT %1/%2 RATA %3").arg(number).arg(date.year()).arg(n);
                const QString sub = c.subAccount;
                const Money value = amount;
                const QDate on = paidOn;
                // The collection is posted on the payment day: bank 18/01 in debit and the
                // customer's sub-account under 01 in credit, both for the installment amount.
                schedule(on, [this, what, sub, value, on]() {
                    postEntry(on, "C", "020", what, {{"18", "01", value, Money(), what}, {"01", sub, Money(), value, what}},
                              true);
                });
            }
        }

        // Posted through the program's own postings once the load is done (the
        // entry's rows are counted now, so that the other entries keep their share).
        m_documents.push_back({date, id, QStringLiteral("I"), QStringLiteral("01"), c.subAccount});
        // The entry is counted now, as its distinct line accounts plus two rows, so the journal
        // target leaves room for it before it is written.
        m_journalRows += static_cast<qint64>(accounts.size()) + 2;

        // Now and then a discount agreed afterwards: a credit note for part of it.
        if (m_rng.chance(3)) {
            const int customer = card.customer;
            const invoicing::HeaderVat vat = invoice.vat;
            const Money net = t.netto;
            // 3% of invoices get a credit note 5 to 40 days after the invoice, written when that
            // day comes.
            const QDate on = date.addDays(m_rng.between(5, 40));
            schedule(on, [this, customer, vat, number, date, net, on]() {
                writeCreditNote(customer, vat, number, date, net, on);
            });
        }
    }

    // One document of a single line, as its window saves it: the line's
    // amounts and the totals of the document rules.
    void writeOneLineDocument(int id, const char *tipo, int number, QDate date, const QString &customerName,
                              const QString &firstName, const Address &address, const QString &taxCode,
                              const QString &vatNumber, const invoicing::HeaderVat &vat, const invoicing::LineValues &l,
                              const char *paymentTerm, const QString &paymentText, const QString &conto,
                              const QString &sottoconto, int idCliente)
    {
        // The single line goes through the same line and totals rules the document windows use,
        // with no document discount or expenses, and with the header's VAT rate and taxable flag.
        const invoicing::LineAmounts a = invoicing::lineAmounts(l.prezzo, l.qti, l.percSconto);
        invoicing::TotalsAccumulator sum;
        sum.add({a.prezzoXQti, a.sconto, a.prezzoNetto});
        const invoicing::DocumentTotals t = sum.totals({Money(), Money(), vat.aliquotaIva, vat.isImponibile});
        inserter("FATTURE", kDocumentColumns)
            .insert({id, vat.codiceIva, paymentTerm, tipo, "NO", number, date, orNull(!firstName.isEmpty(), firstName),
                     customerName, address.street, address.city, address.province, address.cap,
                     orNull(!taxCode.isEmpty(), taxCode), orNull(!vatNumber.isEmpty(), vatNumber), Money(),
                     vat.aliquotaIva, t.totIva, Money(), orNull(!vat.descCodiceIva.isEmpty(), vat.descCodiceIva),
                     vat.isImponibile, t.totProd, t.totScontoElementi, Money(), t.netto, t.imponibile, t.totale,
                     Value(), paymentText, conto, sottoconto, "", idCliente, Value()});
        inserter("FATPROD", kDocumentLineColumns)
            .insert({id, 0, Value(), l.nomeP, l.prezzo, a.prezzoXQti, a.prezzoNetto, a.sconto, l.percSconto, l.qti,
                     l.numeroConto, l.numeroSottoconto, Value()});
        // Self-invoices get one installment due and paid on the document day, for the whole total.
        if (QLatin1String(tipo) != QLatin1String("N"))   // a credit note has no installments
            inserter("RATESCADENZA",
                     "IDRATA, CODICEPAGAMENTO, DATARATA, NUMRATA, IDFATTURA, PAGATA, DATAPAGAMENTO, VALORERATA, CODICEPD")
                .insert({++m_lastInstallmentId, paymentTerm, date, 1, id, "S", date, t.totale, Value()});
    }

    void writeCreditNote(int customerIndex, const invoicing::HeaderVat &vat, int invoiceNumber, QDate invoiceDate,
                         Money invoiceNet, QDate date)
    {
        const Customer &c = m_customers[static_cast<size_t>(customerIndex)];
        invoicing::LineValues l;
        l.nomeP = QStringLiteral("Riduzione concordata sulla fattura n. %1 del %2")
                      .arg(invoiceNumber)
                      .arg(invoiceDate.toString(QStringLiteral("dd/MM/yyyy")));
        l.qti = Money(1);
        // A reduction of 5% to 30% of the invoice's net: a net of 400.00 at 15% gives a line of
        // 60.00.
        l.prezzo = percentOf(invoiceNet, Money(m_rng.between(5, 30))).roundedToCents();
        // The reduction is charged to account 23, sub-account 01.
        l.numeroConto = QStringLiteral("23");
        l.numeroSottoconto = QStringLiteral("01");
        // Credit notes take ids from the invoice sequence but numbers from their own yearly
        // counter.
        const int id = ++m_lastInvoiceId;
        writeOneLineDocument(id, "N", ++m_creditNoteNumber[date.year()], date, c.name, c.firstName, c.address,
                             c.taxCode, c.vatNumber, vat, l, "RD", QStringLiteral("RIMESSA DIRETTA"),
                             QStringLiteral("01"), c.subAccount, c.id);
        m_documents.push_back({date, id, QStringLiteral("N"), QStringLiteral("01"), c.subAccount});
        // Three journal rows are reserved for the posting written later.
        m_journalRows += 3;
    }

    // Each month the agency buys software from a supplier in another EU
    // country and issues itself the self-invoice; its VAT is purchase VAT.
    void writeSelfInvoice(QDate date)
    {
        invoicing::LineValues l;
        l.nomeP = QStringLiteral("Licenze software e servizi cloud da fornitore UE, mese %1")
                      .arg(date.toString(QStringLiteral("MM/yyyy")));
        l.qti = Money(1);
        // 80.00 to 600.00, drawn in cents.
        l.prezzo = cents(m_rng.between(8000, 60000));
        l.numeroConto = QStringLiteral("30");
        l.numeroSottoconto = QStringLiteral("04");
        const invoicing::HeaderVat vat =
            invoicing::vatOfCode({QString::fromLatin1(schema::selfInvoiceVatCode), Money(22),
                                  QStringLiteral("Autofattura ai sensi dell'art. 17 DPR 633/72"), QStringLiteral("S")});
        Address agency;
        agency.street = QStringLiteral("Via dei Traduttori, 12");
        agency.city = QStringLiteral("Bologna");
        agency.province = QStringLiteral("BO");
        agency.cap = QStringLiteral("40121");
        const int id = ++m_lastInvoiceId;
        // The agency is both issuer and customer: the document uses the reserved agency customer
        // id and sub-account 47/IVAA, the purchase VAT account.
        writeOneLineDocument(id, "U", ++m_selfInvoiceNumber[date.year()], date, schema::defaultCompanyName(), QString(),
                             agency, QString(), m_companyVatNumber, vat, l, "RD", QStringLiteral("RIMESSA DIRETTA"),
                             QStringLiteral("47"), QStringLiteral("IVAA"), schema::agencyCustomerId);
        m_documents.push_back({date, id, QStringLiteral("U"), QStringLiteral("47"), QStringLiteral("IVAA")});
        // Four journal rows are reserved for the posting written later.
        m_journalRows += 4;
    }

    // ---- journal and VAT register ----
    // Writes one balanced entry and returns the IDGIORNALE of its first row.
    int postEntry(QDate date, const char *type, const char *causal, const QString &text, const std::vector<JournalRow> &rows,
                  bool manual, int protocol = 0)
    {
        Money debit, credit;
        for (const JournalRow &r : rows) {
            debit += r.debit;
            credit += r.credit;
        }
        // An unbalanced entry throws, and fillDemoData lets that end the whole load.
        if (debit != credit)
            throw std::logic_error("registrazione non quadrata: " + text.toStdString());
        // Entry numbers restart each year. Protocols count per year and register type, unless the
        // caller passes one it has already taken.
        const int number = ++m_entryNumber[date.year()];
        if (protocol == 0)
            protocol = ++m_protocol[{date.year(), QString::fromLatin1(type)}];
        const QString causalCode = QString::fromLatin1(causal);
        int first = 0;
        short line = 0;
        for (const JournalRow &r : rows) {
            const int id = ++m_lastJournalId;
            if (first == 0)
                first = id;
            // TIPODOC and TIPOINSERIMENTO are 'M' for manual entries, otherwise 'F' and 'A'. A
            // row's own description wins over the entry text, cut to 100 characters.
            inserter("GIORNALE",
                     "IDGIORNALE, NUMEROREGISTRAZIONE, DATAREGISTRAZIONE, RIGA, TIPODOC, TIPO, TIPOINSERIMENTO, "
                     "NUMEROCAUSALE, DESCRIZIONECAUSALE, DESCRIZIONE, CONTO, SOTTOCONTO, DATAOPERAZIONE, "
                     "CODICEOPERAZIONE, DARE, AVERE")
                .insert({id, number, date, ++line, manual ? "M" : "F", type, manual ? "M" : "A", causalCode,
                         causalDescription(causalCode), (r.description.isEmpty() ? text : r.description).left(100),
                         r.account, r.subAccount, date, protocol, r.debit, r.credit});
            ++m_journalRows;
        }
        // The first row's id also serves as the IDMOVIVA of a matching VAT registration and as the
        // IDGIORNALE of a payable.
        return first;
    }

    void writeVatRegistration(int id, const char *book, QDate date, const char *kind, int protocol, int documentNumber,
                              QDate documentDate, const QString &subject, const QString &subjectName,
                              const QString &taxId, const QString &note, const std::vector<VatRow> &rows,
                              const char *registerName)
    {
        Money total;
        // TOTALE adds each row's taxable amount and its tax rounded per row: 100.00 at 22% gives
        // 122.00.
        for (const VatRow &r : rows)
            total += r.taxable + (r.taxable * r.percent / 100).roundedToCents();
        inserter("REGISTROIVA",
                 "IDMOVIVA, TIPOREGISTRO, DATAREG, TIPOMOVIMENTO, NUMPROTOCOLLO, NUMERODOC, DATADOC, DIFFERITA, DF, "
                 "CODICESOGGETTO, NOMINATIVO, NOTE, TOTALE, REGISTRO")
            .insert({id, book, date, kind, protocol, documentNumber, documentDate, "N", orNull(!taxId.isEmpty(), taxId),
                     subject, subjectName, note.left(100), total, registerName});
        int line = 0;
        for (const VatRow &r : rows) {
            const VatCode *vat = nullptr;
            for (const VatCode &v : kVatCodes)
                if (r.vatCode == QLatin1String(v.code))
                    vat = &v;
            const QString description = vat ? text(vat->description) : QStringLiteral("IVA ORDINARIA 22%");
            // Codes not in kVatCodes, such as '22', are described as ordinary 22% and counted as
            // deductible.
            const bool deductible = !vat || QLatin1String(vat->taxable) == QLatin1String("S");
            const Money tax = (r.taxable * r.percent / 100).roundedToCents();
            inserter("ELEMENTIREGISTROIVA",
                     "IDMOVIVA, RIGA, TIPOREGISTRO, CODICEIVA, ASSOGGETTAMENTO, DIFFERITA, IMPONIBILE, ALIQUOTA, "
                     "IMPORTO, IMPORTOINDETRAIBILE, DETRAIBILE, PERCINDETRAIBILE, NUMEROCONTO, NUMEROSOTTOCONTO, "
                     "PERCINDEDUCIBILITA")
                .insert({id, line++, book, r.vatCode, description, "N", r.taxable, r.percent, tax, Money(),
                         deductible ? "S" : "N", Money(), r.account, r.subAccount, Money()});
        }
    }

    // ---- fees ----
    void scheduleFeeRuns()
    {
        // One run per month, for the work finished in the month before.
        for (QDate m(kFirstDay.year(), kFirstDay.month(), 1); m <= kLastDay; m = m.addMonths(1)) {
            // One event for each month of the period, running the fees of work finished in that
            // month on its fee-run day in the next month.
            const QDate run = feeRunDate(m);
            const int key = DemoFeeBook::monthKey(m);
            schedule(run, [this, key, run]() { runFees(key, run); });
        }
    }

    // The fees window's own rules make the documents; here they are settled
    // and posted as the agency would.
    void runFees(int key, QDate run)
    {
        // The withholdings of all translators in this run are added up for one payment.
        Money withheld;
        const auto settle = [this, run](DemoFeeDocument &d) {
            // Paid 20 to 40 days after the run, 95% of the payments that fall within the period.
            // Invoicing persons also get a supplier invoice number and date.
            const QDate paidOn = run.addDays(m_rng.between(20, 40));
            if (paidOn <= kLastDay && m_rng.chance(95))
                d.paidOn = paidOn;
            if (d.category.kind == QLatin1String("FATTURA")) {
                d.supplierInvoice = QStringLiteral("%1/%2").arg(m_rng.between(1, 60)).arg(run.year());
                d.supplierInvoiceDate = run;
            }
        };
        for (const DemoFeeDocument &d : m_feeBook.run(key, run, settle)) {
            // Graphic designers have no ledger sub-account: only translators' fees are posted.
            if (d.person.kind != fees::PersonKind::Translator)
                continue;
            const Person &p = m_translators[static_cast<size_t>(d.person.id)];
            const bool invoiceKind = d.category.kind == QLatin1String("FATTURA");
            const Money taxable = d.totals.imponibile, vat = d.totals.iva, withholding = d.totals.inps,
                        total = d.totals.totale;
            const QString description = QStringLiteral("COMPENSO N. %1 %2 %3").arg(d.number).arg(p.surname, p.firstName);
            // Cost 30/01 and any VAT 47/IVAA go in debit; the translator's sub-account under 14 is
            // credited with the total, and any withholding is credited to 48/01. postEntry throws
            // unless debit and credit match.
            std::vector<JournalRow> rows = {{"30", "01", taxable, Money(), description}};
            if (!vat.isZero())
                rows.push_back({"47", "IVAA", vat, Money(), description});
            rows.push_back({"14", p.subAccount, Money(), total, description});
            if (!withholding.isZero())
                rows.push_back({"48", "01", Money(), withholding, description});
            // The purchase protocol is taken here so that the journal entry and the VAT
            // registration share it.
            const int protocol = ++m_protocol[{run.year(), QStringLiteral("A")}];
            const int first = postEntry(run, "A", "004", description, rows, false, protocol);
            withheld += withholding;
            // Only invoicing persons get a purchase VAT registration, keyed by the entry's first
            // journal row.
            if (invoiceKind)
                writeVatRegistration(first, "A", run, "FATTURA", protocol, static_cast<int>(d.number), run,
                                     p.subAccount, p.surname + QLatin1Char(' ') + p.firstName,
                                     p.vatNumber.isEmpty() ? p.taxCode : p.vatNumber, description,
                                     {{d.category.vatCode, taxable, d.rates.vatRate.value_or(Money()), "30", "01"}},
                                     "NORMALE");
            if (d.paidOn) {
                const QDate paidOn = *d.paidOn;
                const QString what = QStringLiteral("PAGAMENTO COMPENSO N. %1/%2").arg(d.number).arg(run.year());
                const QString sub = p.subAccount;
                schedule(paidOn, [this, what, sub, total, paidOn]() {
                    postEntry(paidOn, "C", "022", what, {{"14", sub, total, Money(), what}, {"18", "01", Money(), total, what}},
                              true);
                });
            }
        }
        // The run's withholdings are paid together on the 16th of the run's month, or the next
        // weekday when that falls on a weekend.
        if (!withheld.isZero()) {
            const QDate due = QDate(run.year(), run.month(), 16);
            const QString what = QStringLiteral("VERSAMENTO RITENUTE F24 %1").arg(run.toString(QStringLiteral("MM/yyyy")));
            schedule(nextWeekday(due), [this, what, withheld, due]() {
                postEntry(nextWeekday(due), "C", "042", what,
                          {{"48", "01", withheld, Money(), what}, {"18", "01", Money(), withheld, what}}, true);
            });
        }
    }

    // A person as a fee document copies it, with the rate and wording of the category's VAT code.
    DemoFeePerson feePerson(fees::PersonKind kind, int index) const
    {
        // index selects from m_translators or m_designers depending on kind.
        const Person &p = kind == fees::PersonKind::Translator ? m_translators[static_cast<size_t>(index)]
                                                               : m_designers[static_cast<size_t>(index)];
        const FiscalCategory &cat = kCategories[p.category];
        fees::FiscalCategory category{text(cat.name), text(cat.kind), text(cat.vatCode), std::nullopt, QString(),
                                      Money(cat.withholding), Money(cat.recharge)};
        // The default code has no row in kVatCodes, so its 22% is set here; the loop sets rate and
        // wording for codes that do.
        if (QLatin1String(cat.vatCode) == QLatin1String(schema::defaultVatCode))
            category.vatRate = Money(22);
        for (const VatCode &v : kVatCodes)
            if (QLatin1String(cat.vatCode) == QLatin1String(v.code)) {
                category.vatRate = Money(v.percent);
                category.vatWording = text(v.invoiceText);
            }
        return {p.id, p.surname, p.firstName, p.address.street, p.address.city, p.address.cap, p.address.province,
                p.country, p.vatNumber, p.taxCode, category};
    }

    // ---- purchases and other entries, to give the journal its volume ----
    void makeOtherEntry(QDate day)
    {
        // With no suppliers, or in 10% of cases, the entry is a bank charge of 1.50 to 45.00;
        // otherwise it is a supplier purchase with 22% VAT.
        if (m_suppliers.empty() || m_rng.chance(10)) {
            const Money fee = cents(m_rng.between(150, 4500));
            const QString what = QStringLiteral("COMMISSIONI E SPESE BANCARIE");
            postEntry(day, "C", "041", what, {{"31", "04", fee, Money(), what}, {"18", "01", Money(), fee, what}}, true);
            return;
        }
        static const char *const costAccounts[][2] = {{"30", "03"}, {"30", "04"}, {"31", "01"},
                                                      {"31", "02"}, {"31", "03"}, {"31", "05"}};
        const Supplier &s = m_rng.pick(m_suppliers);
        const auto &cost = costAccounts[m_rng.between(0, 5)];
        const Money taxable = cents(m_rng.between(2000, 300000));
        const Money vat = percentOf(taxable, Money(22)).roundedToCents();
        const Money total = taxable + vat;
        // The supplier's document is dated up to 10 days before its registration, and it falls due
        // 30 days after the document date.
        const QDate documentDate = day.addDays(-m_rng.between(0, 10));
        const int documentNumber = m_rng.between(1, 9999);
        const QString description = QStringLiteral("FATT N. %1").arg(documentNumber);
        const int protocol = ++m_protocol[{day.year(), QStringLiteral("A")}];
        const int first = postEntry(day, "A", "004", description,
                                    {{cost[0], cost[1], taxable, Money(), description},
                                     {"47", "IVAA", vat, Money(), description},
                                     {"12", s.subAccount, Money(), total, description}},
                                    false, protocol);
        writeVatRegistration(first, "A", day, "FATTURA", protocol, documentNumber, documentDate, s.subAccount, s.name,
                             s.vatNumber, description, {{QStringLiteral("22"), taxable, Money(22), cost[0], cost[1]}},
                             "NORMALE");
        const QDate due = documentDate.addDays(30);
        const QDate paidOn = due.addDays(m_rng.between(-5, 10));
        const bool paid = paidOn <= kLastDay && m_rng.chance(95);
        // One payable for each purchase, linked to the entry through its first journal row.
        inserter("SCADENZE",
                 "IDSCADENZA, CODICEPAGAMENTO, IDMOVIVA, TIPOREGISTRO, NUMERODOC, NUMRATA, DATADOC, SOGGETTO, TOTALE, "
                 "DATASCADENZA, PAGATO, DATAPAGAMENTO, VALORERATA, IDFORNITORE, IDGIORNALE, CODICEPD, MASTRO")
            .insert({++m_lastPayableId, "BB30", first, "A", QString::number(documentNumber), 1, documentDate, s.name, total,
                     due, paid ? "SI" : "NO", orNull(paid, paidOn), total, s.id, first, s.subAccount, "12"});
        if (paid) {
            const QString what = QStringLiteral("PAGAMENTO FATT N. %1 %2").arg(documentNumber).arg(s.name).left(100);
            const QString sub = s.subAccount;
            schedule(paidOn, [this, what, sub, total, paidOn]() {
                postEntry(paidOn, "C", "021", what, {{"12", sub, total, Money(), what}, {"18", "01", Money(), total, what}},
                          true);
            });
        }
    }

    void updateCompany()
    {
        // Runs outside the bulk loader, in its own transaction, after the loader's final commit.
        db::Transaction tr(m_connection, QStringLiteral("DemoCompanyTR"), db::Isolation::ReadCommitted);
        db::Statement st(tr, QStringLiteral("UPDATE PRIVATO SET INDIRIZZO = :indirizzo, CITTA = :citta, CAP = :cap, "
                                            "PROV = :prov, TEL = :tel, EMAIL = :email, URL = :url, PIVA = :piva, CF = :cf, "
                                            "BANCA = :banca, IBAN = :iban, REGISTROIMPRESE = :rea, "
                                            "FOROCOMPETENTE = :foro, MAILINTERPRETARIATO = :interpretariato, "
                                            "MAILAMMINISTRAZIONE = :amministrazione"));
        st.bind(QStringLiteral("indirizzo"), "Via dei Traduttori, 12");
        st.bind(QStringLiteral("citta"), "Bologna");
        st.bind(QStringLiteral("cap"), "40121");
        st.bind(QStringLiteral("prov"), "BO");
        st.bind(QStringLiteral("tel"), "051 1234567");
        st.bind(QStringLiteral("email"), "info@versatio-demo.it");
        st.bind(QStringLiteral("url"), "www.versatio-demo.it");
        // The agency's computed VAT number is written as both VAT number and tax code.
        st.bind(QStringLiteral("piva"), m_companyVatNumber);
        st.bind(QStringLiteral("cf"), m_companyVatNumber);
        st.bind(QStringLiteral("banca"), m_companyBank);
        st.bind(QStringLiteral("iban"), m_companyIban);
        st.bind(QStringLiteral("rea"), "BO-123456");
        st.bind(QStringLiteral("foro"), "Bologna");
        st.bind(QStringLiteral("interpretariato"), "interpretariato@versatio-demo.it");
        st.bind(QStringLiteral("amministrazione"), "amministrazione@versatio-demo.it");
        st.execute();
        tr.commit();
    }

public:
    // The sales documents written, in date order, for the postings.
    const std::vector<DemoDocument> &documents() const { return m_documents; }

    void prepare()
    {
        // The agency's VAT number comes from fixed first ten digits and a computed check digit.
        const QString firstTen = QStringLiteral("0412345") + QStringLiteral("037");
        m_companyVatNumber = firstTen + QString::number(vatNumberCheckDigit(firstTen));
        m_companyBank = QStringLiteral("Intesa Sanpaolo - Filiale di Bologna");
        m_companyIban = QStringLiteral("IT60X0542811101000000123456");
        scheduleFeeRuns();
        for (QDate m(kFirstDay.year(), kFirstDay.month(), 1); m <= kLastDay; m = m.addMonths(1)) {
            // A self-invoice on the 12th of each month, or the next weekday when that falls on a
            // weekend.
            const QDate day = nextWeekday(m.addDays(11));
            schedule(day, [this, day]() { writeSelfInvoice(day); });
        }
    }

private:
    db::Connection &m_connection;
    DemoSize m_size;
    QString m_adminCode;
    ProgressCallback m_progress;
    Rng m_rng;
    BulkLoader m_loader;
    std::vector<std::unique_ptr<TableInserter>> m_inserters;
    // Keyed by the address of the column-list literal; see inserter().
    std::unordered_map<const char *, TableInserter *> m_inserterIndex;

    std::vector<PriceRow> m_defaultPrices;
    std::vector<std::vector<int>> m_pairTranslators;
    std::vector<Customer> m_customers;
    std::vector<Person> m_translators, m_designers;
    std::vector<Supplier> m_suppliers;
    std::vector<DemoUserRow> m_projectManagers, m_salesPeople;
    std::vector<DemoUser> m_createdUsers;
    QString m_companyVatNumber, m_companyBank, m_companyIban;

    // Events keyed by Julian day. The multimap keeps same-day events in the order they were added,
    // and runEventsUpTo takes them from the front.
    std::multimap<qint64, Event> m_events;
    DemoFeeBook m_feeBook;
    // Both keyed by (customer id, year).
    std::map<std::pair<int, int>, int> m_cardProgressive, m_quoteProgressive;
    std::map<int, int> m_invoiceNumber, m_creditNoteNumber, m_selfInvoiceNumber, m_entryNumber;
    std::vector<DemoDocument> m_documents;
    // Keyed by (year, register type), such as 'A' for purchases.
    std::map<std::pair<int, QString>, int> m_protocol;

    int m_lastCardId = 0, m_lastQuoteId = 0, m_lastInvoiceId = 0, m_lastInstallmentId = 0, m_lastJournalId = 0,
        m_lastPayableId = 0;
    int m_cardsWritten = 0;
    // -1 so that the first commit reports whatever the card count.
    int m_lastReportedStep = -1;
    qint64 m_journalRows = 0;
};

} // namespace

namespace {

void refreshIndexStatistics(db::Connection &connection)
{
    QStringList names;
    {
        db::Transaction tr(connection, QStringLiteral("DemoStatisticsTR"), db::Isolation::ReadCommitted);
        // Lists user indexes that are active. The names are read and committed first, then each
        // SET STATISTICS runs on its own.
        db::Statement list(tr, QStringLiteral("SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES "
                                              "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND COALESCE(RDB$INDEX_INACTIVE, 0) = 0"));
        list.execute();
        while (list.next())
            names << list.value(0).toString();
        tr.commit();
    }
    // Only plain identifiers are put into the statement text.
    for (const QString &name : names)
        if (db::isSqlIdentifier(name))
            connection.executeImmediate(QStringLiteral("SET STATISTICS INDEX %1").arg(name));
}

} // namespace

DemoResult fillDemoData(db::Connection &connection, const DemoSize &size, const QString &adminCode,
                        const ProgressCallback &progress)
{
    // Zero job cards are allowed, but customers, translators and suppliers must exist, since cards
    // and purchases pick from them.
    if (size.customers < 1 || size.translators < 1 || size.suppliers < 1 || size.jobCards < 0)
        throw std::invalid_argument("dimensioni dei dati dimostrativi non valide");
    // Plain indexes are rebuilt once at the end: far cheaper than keeping
    // them up to date through millions of single-row inserts. Keys and
    // foreign keys stay active, so every row is still checked.
    QStringList indexes;
    // The indexes come from the program's own table definitions; any name that is not a plain
    // identifier is left alone.
    for (const schema::TableDefinition &t : schema::tables())
        for (const schema::IndexDefinition &ix : t.indexes)
            if (db::isSqlIdentifier(ix.name))
                indexes << ix.name;
    auto setIndexes = [&](const char *state) {
        for (const QString &ix : indexes)
            connection.executeImmediate(QStringLiteral("ALTER INDEX %1 %2").arg(ix, QLatin1String(state)));
    };
    // From here on the indexes are switched back on along every path: after success below, or in
    // the catch before rethrowing.
    setIndexes("INACTIVE");
    DemoResult result;
    std::vector<DemoDocument> documents;
    try {
        Generator g(connection, size, adminCode, progress);
        g.prepare();
        result = g.run();
        // The documents are copied out before the generator, and its loader, go out of scope.
        documents = g.documents();
    } catch (...) {
        try {
            setIndexes("ACTIVE");
        } catch (...) {
            // The load's own failure is the one to report.
        }
        throw;
    }
    if (progress)
        progress(QStringLiteral("Ricostruzione di %1 indici...").arg(indexes.size()));
    // Switching each index back on rebuilds it over the loaded rows.
    setIndexes("ACTIVE");
    // Keys and foreign keys were made over empty tables: their selectivity
    // still says so and would steer the optimizer away from them.
    if (progress)
        progress(QStringLiteral("Statistiche degli indici..."));
    refreshIndexStatistics(connection);
    // The books of the sales documents are what the program writes: each
    // document goes through its posting, as a save in its window does.
    postDemoDocuments(connection, documents, result, progress);
    return result;
}

void moveGeneratorsPastKeys(db::Connection &connection)
{
    struct Key {
        const char *generator, *table, *column;
    };
    static const Key keys[] = {
        {"CLIENTI_GEN", "CLIENTI", "IDCLIENTE"},
        {"REFERENTI_GEN", "REFERENTI", "IDREFERENTE"},
        {"SCHEDAID_GEN", "SCHEDE", "IDSCHEDA"},
        {"PREVENTIVIID_GEN", "PREVENTIVI", "IDPREVENTIVO"},
        {"FATTURAID_GEN", "FATTURE", "IDFATTURA"},
        {"RATESCADENZAID_GEN", "RATESCADENZA", "IDRATA"},
        {"NOTECOMPENSIID_GEN", "NOTECOMPENSI", "IDNOTA"},
        {"COMPENSIID_GEN", "COMPENSI", "IDCOMPENSO"},
        {"SCADENZEID_GEN", "SCADENZE", "IDSCADENZA"},
        {"GIORNALEID_GEN", "GIORNALE", "IDGIORNALE"},
        {schema::vatRegistrationGenerator, "REGISTROIVA", "IDMOVIVA"},
    };
    db::Transaction tr(connection, QStringLiteral("DemoGeneratorsTR"), db::Isolation::ReadCommitted);
    for (const Key &k : keys) {
        const QString generator = QString::fromLatin1(k.generator);
        const QString table = QString::fromLatin1(k.table);
        const QString column = QString::fromLatin1(k.column);
        if (!db::isSqlIdentifier(generator) || !db::isSqlIdentifier(table) || !db::isSqlIdentifier(column))
            throw std::invalid_argument("nome non valido per un generatore: " + generator.toStdString());
        // The names were checked as identifiers just above, so they can go into the SQL text.
        db::Statement maxKey(tr, QStringLiteral("SELECT MAX(%1) FROM %2").arg(column, table));
        const std::int64_t largest = maxKey.scalar().toInt();
        db::Statement current(tr, QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(generator));
        const std::int64_t now = current.scalar().toInt();
        // A generator already at or past the largest key is left as it is, so generators only move
        // forward here.
        if (now >= largest)
            continue;
        // GEN_ID with a parameter step moves the generator in the statement's
        // own right, without DDL and without putting a value into the SQL text.
        db::Statement step(tr, QStringLiteral("SELECT GEN_ID(%1, CAST(:passo AS BIGINT)) FROM RDB$DATABASE").arg(generator));
        // With a largest key of 1500 and a generator at 0, a step of 1500 leaves it at 1500, so
        // the next key it hands out is 1501.
        step.bind(QStringLiteral("passo"), Value(largest - now));
        step.scalar();
    }
    // All generator moves are committed together.
    tr.commit();
}

} // namespace versatio::admin
