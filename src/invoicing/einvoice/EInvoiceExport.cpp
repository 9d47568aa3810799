/*
 * Loads one document and everything its electronic invoice needs into an EInvoiceDocument, checks
 * it, and writes the FatturaPA file. The read happens in its own transaction, which is rolled
 * back; then the data checks run, and then the schema and arithmetic checks on XML built with
 * "00000" as progressive. Only after every check passes is a progressive drawn from the database
 * generator in a second, committed transaction. The XML is then rebuilt with that number, checked
 * again, and saved atomically into the folder. A separate helper lists the invoices and credit
 * notes in a date range, for batch exports.
 */
#include "invoicing/einvoice/EInvoiceExport.h"

#include "core/Dates.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "invoicing/einvoice/EInvoiceBuilder.h"
#include "invoicing/einvoice/EInvoiceChecks.h"
#include "schema/TableDefinitions.h"

#include <QDir>
#include <QSaveFile>

namespace versatio::invoicing {

namespace {

// Every text read goes through this helper, so the document's fields never carry leading or
// trailing blanks.
QString text(const db::Statement &s, const char *column)
{
    return s.value(QString::fromLatin1(column)).toString().trimmed();
}

// A null column gives a default-constructed Money rather than relying on what toMoney does with a
// null.
Money money(const db::Statement &s, const char *column)
{
    const db::Value &v = s.value(QString::fromLatin1(column));
    return v.isNull() ? Money() : v.toMoney();
}

// Runs `sql` with :ID = `id`; calls `row` on the first row when there is one.
template <typename Row>
bool readRow(db::Transaction &tr, const QString &sql, qint64 id, Row row)
{
    // The ID is bound as a 64-bit integer whatever the caller's int type. When no row matches,
    // false is returned and `row` is never called, so the caller's variables keep their defaults.
    db::Statement s(tr, sql);
    s.bind(QStringLiteral("ID"), static_cast<std::int64_t>(id));
    s.execute();
    if (!s.next())
        return false;
    row(s);
    s.closeCursor();
    return true;
}

// A supplier register row has no country: a foreign VAT number carries it
// in its first two letters.
QString countryOfVatNumber(const QString &piva)
{
    // "DE123456789" gives "DE", while "01234567890" gives an empty string. "IT" alone also gives
    // an empty string, because more than two characters are required.
    const QString v = piva.trimmed().toUpper();
    return v.size() > 2 && v.at(0).isLetter() && v.at(1).isLetter() ? v.left(2) : QString();
}

// Any kind other than "N" or "U", including an empty one, is titled "Fattura".
QString kindName(const QString &tipo)
{
    if (tipo == QLatin1String("N"))
        return QStringLiteral("Nota di accredito");
    if (tipo == QLatin1String("U"))
        return QStringLiteral("Autofattura");
    return QStringLiteral("Fattura");
}

} // namespace

QString EInvoiceExport::title() const
{
    // The last two placeholders are filled in one multi-argument arg call, so a percent sign
    // followed by a digit in the customer's name is not taken as another placeholder.
    return QStringLiteral("%1 n. %2 del %3 (%4)").arg(kindName(tipo)).arg(numero).arg(formatDate(data), ragione);
}

// Only a missing FATTURE row gives nullopt. A missing customer, VAT code, payment terms, company
// or supplier row leaves the matching fields empty or unset.
std::optional<EInvoiceDocument> readEInvoiceDocument(db::Transaction &tr, int idFattura, const QString &tipoDocumento,
                                                     std::optional<int> idFornitore)
{
    EInvoiceDocument d;
    // It stays -1 when IDCLIENTE is null. The CLIENTI read below then runs with -1, and when no
    // row matches, the country, recipient code and PEC stay empty.
    qint64 idCliente = -1;
    // These values are captured by the lambda because the later queries need them as keys or
    // overrides, and those queries run only after this row has been read.
    QString codiceIva, codicePagamento, docIban, docBanca;
    const bool found = readRow(tr, QStringLiteral("SELECT * FROM FATTURE WHERE IDFATTURA = :ID"), idFattura,
                               [&](const db::Statement &s) {
                                   d.tipo = text(s, "TIPO");
                                   d.numero = static_cast<int>(s.value(QStringLiteral("NUMERO")).toInt());
                                   d.data = s.value(QStringLiteral("DATAFAT")).toDate();
                                   d.customer.ragione = text(s, "RAGIONE");
                                   d.customer.nome = text(s, "NOME");
                                   d.customer.indirizzo = text(s, "INDIRIZZO");
                                   d.customer.citta = text(s, "CITTA");
                                   d.customer.provincia = text(s, "PROVINCIA");
                                   d.customer.cap = text(s, "CAP");
                                   d.customer.codiceFiscale = text(s, "CF");
                                   d.customer.partitaIva = text(s, "PIVA");
                                   d.spese = money(s, "SPESE");
                                   d.totSconto = money(s, "TOTSCONTO");
                                   d.imponibile = money(s, "IMPONIBILE");
                                   d.totIva = money(s, "TOTIVA");
                                   d.totale = money(s, "TOTALE");
                                   d.aliquota = money(s, "ALIQUOTAIVA");
                                   d.isImponibile = text(s, "ISIMPONIBILE");
                                   d.descCodiceIva = text(s, "DESCCODICEIVA");
                                   codiceIva = text(s, "CODICEIVA");
                                   codicePagamento = text(s, "CODICEPAGAMENTO");
                                   docIban = text(s, "IBAN");
                                   docBanca = text(s, "BANCA");
                                   const db::Value &c = s.value(QStringLiteral("IDCLIENTE"));
                                   idCliente = c.isNull() ? -1 : c.toInt();
                               });
    if (!found)
        return std::nullopt;
    d.codiceIva = codiceIva;
    // An empty tipoDocumento falls back to the kind's default, which is itself empty for a
    // self-invoice ("U").
    d.tipoDocumento = tipoDocumento.isEmpty() ? defaultDocumentType(d.tipo) : tipoDocumento;

    {
        // Lines keep their LINEA order. NOMEP, at column 1, is read untrimmed, unlike the other
        // columns, so its line breaks and spacing survive. Each line's rate and nature are left
        // unset, so every line takes the document's own.
        db::Statement lines(tr, QStringLiteral("SELECT CODICEP, NOMEP, UM, QTI, PREZZO, PERCSCONTO, PREZZONETTO FROM FATPROD "
                                               "WHERE IDFATTURA = :ID ORDER BY LINEA"));
        lines.bind(QStringLiteral("ID"), idFattura);
        lines.execute();
        while (lines.next())
            d.lines.push_back({text(lines, "CODICEP"), lines.value(1).toString(), text(lines, "UM"), money(lines, "QTI"),
                               money(lines, "PREZZO"), money(lines, "PERCSCONTO"), money(lines, "PREZZONETTO"),
                               std::nullopt, std::nullopt});
    }
    {
        // Installments follow NUMRATA order, and DATARATA is read by position (column 0).
        db::Statement due(tr, QStringLiteral("SELECT DATARATA, VALORERATA FROM RATESCADENZA WHERE IDFATTURA = :ID "
                                             "ORDER BY NUMRATA"));
        due.bind(QStringLiteral("ID"), idFattura);
        due.execute();
        while (due.next())
            d.installments.push_back({due.value(0).toDate(), money(due, "VALORERATA")});
    }
    readRow(tr, QStringLiteral("SELECT NAZIONE, CODICEDESTINATARIO, PEC FROM CLIENTI WHERE IDCLIENTE = :ID"), idCliente,
            [&](const db::Statement &s) {
                d.customer.nazione = text(s, "NAZIONE");
                d.codiceDestinatario = text(s, "CODICEDESTINATARIO");
                d.pec = text(s, "PEC");
            });
    {
        db::Statement vat(tr, QStringLiteral("SELECT NATURA FROM CODICIIVA WHERE CODICEIVA = :CODICE"));
        vat.bind(QStringLiteral("CODICE"), codiceIva);
        // The VAT code's nature is trimmed, matching the other text columns read through text().
        d.natura = vat.scalar().toString().trimmed();
    }
    {
        db::Statement terms(tr, QStringLiteral("SELECT MODALITAPAGAMENTO, BONIFICO, RIBA FROM PAGAMENTI "
                                               "WHERE CODICEPAGAMENTO = :CODICE"));
        terms.bind(QStringLiteral("CODICE"), codicePagamento);
        terms.execute();
        // When no PAGAMENTI row matches the code, modalitaPagamento stays empty. Otherwise
        // paymentMethod decides it from the three columns.
        if (terms.next())
            d.modalitaPagamento = paymentMethod(text(terms, "MODALITAPAGAMENTO"), text(terms, "BONIFICO"), text(terms, "RIBA"));
        terms.closeCursor();
    }
    {
        // Only one PRIVATO row is read, and with no ORDER BY it is whichever row the engine
        // returns first. The company's nazione is never set, so countryCode later reads it as
        // "IT".
        db::Statement company(tr, QStringLiteral("SELECT FIRST 1 RAGIONE, INDIRIZZO, CITTA, CAP, PROV, PIVA, CF, TEL, EMAIL, "
                                                 "IBAN, BANCA, REGIMEFISCALE FROM PRIVATO"));
        company.execute();
        if (company.next()) {
            EInvoiceParty &a = d.company.party;
            a.ragione = text(company, "RAGIONE");
            a.indirizzo = text(company, "INDIRIZZO");
            a.citta = text(company, "CITTA");
            a.cap = text(company, "CAP");
            a.provincia = text(company, "PROV");
            a.partitaIva = text(company, "PIVA");
            a.codiceFiscale = text(company, "CF");
            d.company.telefono = text(company, "TEL");
            d.company.email = text(company, "EMAIL");
            // The document's own IBAN and bank take precedence; the agency's are used only when
            // the document's are blank.
            d.company.iban = docIban.isEmpty() ? text(company, "IBAN") : docIban;
            d.company.banca = docBanca.isEmpty() ? text(company, "BANCA") : docBanca;
            d.company.regimeFiscale = text(company, "REGIMEFISCALE");
        }
        company.closeCursor();
    }
    // d.supplier is set only when an id is given and its row exists; otherwise it stays unset,
    // which means the agency itself is the seller.
    if (idFornitore) {
        readRow(tr, QStringLiteral("SELECT RAGIONE, NOME, INDIRIZZO, CITTA, CAP, PROV, PIVA, CF FROM FORNITORI "
                                   "WHERE IDFORNITORE = :ID"),
                *idFornitore, [&](const db::Statement &s) {
                    EInvoiceParty p;
                    p.ragione = text(s, "RAGIONE");
                    p.nome = text(s, "NOME");
                    p.indirizzo = text(s, "INDIRIZZO");
                    p.citta = text(s, "CITTA");
                    p.cap = text(s, "CAP");
                    p.provincia = text(s, "PROV");
                    p.partitaIva = text(s, "PIVA");
                    p.codiceFiscale = text(s, "CF");
                    // FORNITORI has no country column, so an Italian VAT number without a letter
                    // prefix leaves nazione empty, which countryCode also reads as "IT".
                    p.nazione = countryOfVatNumber(p.partitaIva);
                    d.supplier = p;
                });
    }
    return d;
}

EInvoiceExport exportEInvoice(db::Connection &connection, int idFattura, const QString &folder,
                              const QString &tipoDocumento, std::optional<int> idFornitore)
{
    EInvoiceExport result;
    result.idFattura = idFattura;
    std::optional<EInvoiceDocument> doc;
    {
        // The transaction only reads, so it is rolled back, and it is closed before any building
        // or checking starts.
        db::Transaction tr(connection, QStringLiteral("FatturaElettronicaTR"), db::Isolation::ReadCommitted);
        doc = readEInvoiceDocument(tr, idFattura, tipoDocumento, idFornitore);
        tr.rollback();
    }
    if (!doc) {
        result.problems << QStringLiteral("Documento non trovato");
        return result;
    }
    result.tipo = doc->tipo;
    result.numero = doc->numero;
    result.data = doc->data;
    // A person's surname and first name are joined: "Rossi" and "Mario" give "Rossi Mario". A
    // company keeps its name alone.
    result.ragione = doc->customer.nome.isEmpty() ? doc->customer.ragione
                                                  : doc->customer.ragione + QLatin1Char(' ') + doc->customer.nome;
    // Data problems stop the export before any XML is built, so the schema checks never report on
    // incomplete data.
    result.problems = eInvoiceDataProblems(*doc);
    if (!result.problems.isEmpty())
        return result;
    // Checked with a stand-in progressive first: a refused document takes none.
    result.problems = eInvoiceFileProblems(fatturaPaXml(*doc, QStringLiteral("00000")));
    if (!result.problems.isEmpty())
        return result;

    QString progressivo;
    {
        // The generator value is taken and committed in a transaction of its own. It therefore
        // stays consumed even when the second check or the file write below fails.
        db::Transaction tr(connection, QStringLiteral("FatturaElettronicaTR"), db::Isolation::ReadCommitted);
        progressivo = eInvoiceProgressive(
            db::nextGeneratorValue(tr, QString::fromLatin1(schema::electronicInvoiceGenerator)));
        tr.commit();
    }
    // An empty progressive means eInvoiceProgressive could not turn the generator's value into a
    // file progressive; the message reports this as the limit being reached.
    if (progressivo.isEmpty()) {
        result.problems << QStringLiteral("Progressivo dei file esaurito (99999)");
        return result;
    }
    // The progressive is part of the XML, so the file is rebuilt with it and checked once more
    // before anything is written.
    const QByteArray xml = fatturaPaXml(*doc, progressivo);
    result.problems = eInvoiceFileProblems(xml);
    if (!result.problems.isEmpty())
        return result;
    // The file name uses the agency's VAT number, even for a self-invoice whose seller is a
    // supplier.
    const QString path = QDir(folder).filePath(eInvoiceFileName(doc->company.party.partitaIva, progressivo));
    // QSaveFile writes to a temporary file and renames it only on commit, so a failed or short
    // write leaves nothing at `path`.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(xml) != xml.size() || !file.commit()) {
        result.problems << QStringLiteral("Impossibile scrivere il file %1: %2")
                               .arg(QDir::toNativeSeparators(path), file.errorString());
        return result;
    }
    // path is set only here, so written() is true only for a file that was committed.
    result.path = path;
    return result;
}

// Both bounds are inclusive. Self-invoices ("U") are excluded. Results sort by date, then kind
// ('I' before 'N'), then number.
std::vector<int> invoicesAndCreditNotes(db::Transaction &tr, const QDate &from, const QDate &to)
{
    db::Statement s(tr, QStringLiteral("SELECT IDFATTURA FROM FATTURE WHERE DATAFAT >= :DAL AND DATAFAT <= :AL "
                                       "AND TIPO IN ('I', 'N') ORDER BY DATAFAT, TIPO, NUMERO"));
    s.bind(QStringLiteral("DAL"), from).bind(QStringLiteral("AL"), to);
    s.execute();
    std::vector<int> ids;
    while (s.next())
        ids.push_back(static_cast<int>(s.value(0).toInt()));
    return ids;
}

} // namespace versatio::invoicing
