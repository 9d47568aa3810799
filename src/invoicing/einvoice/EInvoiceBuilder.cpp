/*
 * Builds the FatturaPA XML of a document and checks its data beforehand. eInvoiceDataProblems
 * collects readable problems about the document type, the parties, the codes, the VAT nature, the
 * lines and the payment. fatturaPaXml runs a one-shot Writer that writes the header with the
 * transmission data, seller and buyer, then the body with the general data, lines, per-rate
 * summaries and payment. latinText squeezes free text into Latin-1 with collapsed blanks and a
 * length limit before any text is written. The file name and the send progressive are formatted
 * separately, so the caller can pair them.
 */
#include "invoicing/einvoice/EInvoiceBuilder.h"

#include "core/PartyCodes.h"

#include <QMap>
#include <QRegularExpression>
#include <QXmlStreamWriter>

namespace versatio::invoicing {

namespace {

const QString kNamespace = QStringLiteral("http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2");
const QString kSignatureNamespace = QStringLiteral("http://www.w3.org/2000/09/xmldsig#");
// Longest Descrizione written in one line. Longer text continues in extra descriptive lines.
constexpr int kDescriptionLength = 1000;

bool matches(const QString &text, const char *pattern)
{
    // The pattern is anchored, so the whole text must match, not just a part of it.
    return QRegularExpression(QRegularExpression::anchoredPattern(QString::fromLatin1(pattern))).match(text).hasMatch();
}

QString compact(const QString &text)
{
    // Upper-cases and removes inner spaces, so " it 0123 " compares as "IT0123".
    QString out = text.trimmed().toUpper();
    out.remove(QLatin1Char(' '));
    return out;
}

// A VAT number split into country and code: "DE123" -> DE, 123; "0123" -> `country`, 0123.
struct VatId {
    QString paese, codice;
};
VatId vatIdOf(const QString &partitaIva, const QString &country)
{
    const QString v = compact(partitaIva);
    // Two leading letters count as a country prefix only when something follows them. "DE" alone
    // is therefore kept whole as the code with `country`.
    if (v.size() > 2 && v.at(0).isLetter() && v.at(1).isLetter())
        return {v.left(2), v.mid(2)};
    return {country, v};
}

// Amounts with two decimals, halves away from zero: "1234.50", "-0.13".
QString amount2(Money m)
{
    // raw() is divided by 100 to get cents, so the raw value carries two more decimals. For
    // example, raw 12345000 becomes 123450 cents and is written as "1234.50".
    const Money r = m.roundedToCents();
    const qint64 cents = r.raw() / 100;
    const qint64 a = cents < 0 ? -cents : cents;
    return QStringLiteral("%1%2.%3").arg(cents < 0 ? QStringLiteral("-") : QString()).arg(a / 100).arg(a % 100, 2, 10, QLatin1Char('0'));
}

// Amounts with two to four decimals, as stored: "0.0825", "12.50".
QString amountN(Money m)
{
    QString s = QString::fromStdString(m.toPlainString());
    // Drops trailing zeros only while more than two decimals remain. For example, "12.5000" loses
    // two zeros and stops at "12.50".
    while (s.endsWith(QLatin1Char('0')) && s.indexOf(QLatin1Char('.')) < s.size() - 3)
        s.chop(1);
    return s;
}

QString rate(Percent p)
{
    // Rates are written like amounts, with exactly two decimals, e.g. "22.00".
    return amount2(p);
}

struct Party {
    const EInvoiceParty &p;
    QString country;   // ISO code, empty when not known
    bool italian() const { return country == QLatin1String("IT"); }
};

// Writes one document into the byte array it was given. lineNumber and summaries build up while
// lines are written, so each Writer serves a single document() call.
class Writer {
public:
    Writer(const EInvoiceDocument &doc, QByteArray &out) : d(doc), w(&out) { w.setAutoFormatting(true); }

    void element(const QString &name, const QString &value) { w.writeTextElement(name, value); }
    void open(const QString &name) { w.writeStartElement(name); }
    void close() { w.writeEndElement(); }

    void address(const Party &party)
    {
        open(QStringLiteral("Sede"));
        element(QStringLiteral("Indirizzo"), latinText(party.p.indirizzo, 60));
        const QString cap = party.p.cap.trimmed();
        // A CAP that is not five digits is written as "00000" rather than left out.
        element(QStringLiteral("CAP"), matches(cap, "[0-9]{5}") ? cap : QStringLiteral("00000"));
        element(QStringLiteral("Comune"), latinText(party.p.citta, 60));
        // Provincia is written only for an Italian party that has one.
        if (party.italian() && !party.p.provincia.trimmed().isEmpty())
            element(QStringLiteral("Provincia"), party.p.provincia.trimmed().toUpper());
        element(QStringLiteral("Nazione"), party.country);
        close();
    }

    void idFiscale(const QString &name, const VatId &id)
    {
        open(name);
        element(QStringLiteral("IdPaese"), id.paese);
        element(QStringLiteral("IdCodice"), latinText(id.codice, 28));
        close();
    }

    void anagrafica(const EInvoiceParty &p)
    {
        open(QStringLiteral("Anagrafica"));
        // A party with a first name is written as a person, with Cognome taken from ragione.
        // Otherwise ragione becomes the Denominazione, which allows 80 characters instead of 60.
        if (!p.nome.trimmed().isEmpty()) {
            element(QStringLiteral("Nome"), latinText(p.nome, 60));
            element(QStringLiteral("Cognome"), latinText(p.ragione, 60));
        } else {
            element(QStringLiteral("Denominazione"), latinText(p.ragione, 80));
        }
        close();
    }

    // The fiscal identity of a party: its VAT number when it has one (a
    // foreign party without one is identified by its tax code or by the
    // conventional "99999999999"), then its Italian tax code.
    void fiscalData(const Party &party, bool seller)
    {
        const QString piva = compact(party.p.partitaIva);
        const QString cf = compact(party.p.codiceFiscale);
        if (!piva.isEmpty())
            idFiscale(QStringLiteral("IdFiscaleIVA"), vatIdOf(piva, party.country));
        else if (!party.italian() || seller)
            idFiscale(QStringLiteral("IdFiscaleIVA"), {party.country, cf.isEmpty() ? QStringLiteral("99999999999") : cf});
        // CodiceFiscale is written only for Italian parties. A foreign tax code can appear only
        // inside IdFiscaleIVA.
        if (party.italian() && !cf.isEmpty())
            element(QStringLiteral("CodiceFiscale"), cf);
    }

    void header(const QString &progressivo)
    {
        const QString code = recipientCode(d);
        open(QStringLiteral("FatturaElettronicaHeader"));
        open(QStringLiteral("DatiTrasmissione"));
        const EInvoiceParty &agency = d.company.party;
        // The transmitter is always identified as Italian, by the agency's tax code or, failing
        // that, by its VAT code without the country prefix.
        const QString sender = compact(agency.codiceFiscale).isEmpty() ? vatIdOf(agency.partitaIva, QStringLiteral("IT")).codice
                                                                       : compact(agency.codiceFiscale);
        idFiscale(QStringLiteral("IdTrasmittente"), {QStringLiteral("IT"), sender});
        element(QStringLiteral("ProgressivoInvio"), progressivo);
        // A six-character recipient code selects FPA12, any other code FPR12. document() repeats
        // the same choice for the root's versione attribute.
        element(QStringLiteral("FormatoTrasmissione"), code.size() == 6 ? QStringLiteral("FPA12") : QStringLiteral("FPR12"));
        element(QStringLiteral("CodiceDestinatario"), code);
        // The PEC address is added only when the code is "0000000", the value recipientCode gives
        // an Italian customer without a code.
        if (code == QLatin1String("0000000") && !d.pec.trimmed().isEmpty())
            element(QStringLiteral("PECDestinatario"), d.pec.trimmed());
        close();

        // With a supplier, the supplier is the seller and the agency only transmits. Its regime is
        // then RF01 when Italian and RF18 when not, instead of the agency's own regime.
        const EInvoiceParty &sellerParty = d.supplier ? *d.supplier : agency;
        const Party seller{sellerParty, countryCode(sellerParty.nazione)};
        open(QStringLiteral("CedentePrestatore"));
        open(QStringLiteral("DatiAnagrafici"));
        fiscalData(seller, true);
        anagrafica(sellerParty);
        element(QStringLiteral("RegimeFiscale"), d.supplier ? (seller.italian() ? QStringLiteral("RF01") : QStringLiteral("RF18"))
                                                            : regime(d.company));
        close();
        address(seller);
        if (!d.supplier) {
            const QString phone = latinText(d.company.telefono, 40);
            const QString mail = d.company.email.trimmed();
            // Only contacts that fit are written: 5 to 12 printable ASCII characters for the
            // phone, and an address shape of 7 to 256 characters for the mail. When neither fits,
            // Contatti is left out.
            const bool phoneFits = matches(phone, "[\\x20-\\x7e]{5,12}");
            const bool mailFits = matches(mail, ".+@.+[.]+.+") && mail.size() >= 7 && mail.size() <= 256;
            if (phoneFits || mailFits) {
                open(QStringLiteral("Contatti"));
                if (phoneFits)
                    element(QStringLiteral("Telefono"), phone);
                if (mailFits)
                    element(QStringLiteral("Email"), mail);
                close();
            }
        }
        close();

        const Party buyer{d.customer, countryCode(d.customer.nazione)};
        open(QStringLiteral("CessionarioCommittente"));
        open(QStringLiteral("DatiAnagrafici"));
        fiscalData(buyer, false);
        anagrafica(d.customer);
        close();
        address(buyer);
        close();
        close();
    }

    struct Summary {
        Percent aliquota;
        QString natura;
        Money imponibile;
    };

    int lineNumber = 0;
    QMap<QPair<qint64, QString>, Summary> summaries;

    void line(const QString &kind, const QString &code, const QString &description, const QString &um,
              std::optional<Money> qti, Money prezzo, Percent sconto, Money totale, Percent aliquota,
              const QString &natura)
    {
        // A description longer than the format allows goes on in descriptive lines.
        QString text = latinText(description, 1 << 20);
        // A description that is empty after cleaning becomes "-", so Descrizione is never empty.
        if (text.isEmpty())
            text = QStringLiteral("-");
        const QString first = text.left(kDescriptionLength);
        open(QStringLiteral("DettaglioLinee"));
        element(QStringLiteral("NumeroLinea"), QString::number(++lineNumber));
        if (!kind.isEmpty())
            element(QStringLiteral("TipoCessionePrestazione"), kind);
        const QString codeText = latinText(code, 35);
        if (!codeText.isEmpty()) {
            open(QStringLiteral("CodiceArticolo"));
            element(QStringLiteral("CodiceTipo"), QStringLiteral("INTERNO"));
            element(QStringLiteral("CodiceValore"), codeText);
            close();
        }
        element(QStringLiteral("Descrizione"), first);
        // The format takes no negative quantity: the sign moves to the price.
        if (qti) {
            element(QStringLiteral("Quantita"), amountN(qti->abs()));
            // For example, quantity -2 with price 10 is written as Quantita 2 and PrezzoUnitario
            // -10, which keeps the same total.
            if (qti->isNegative())
                prezzo = -prezzo;
            const QString unit = latinText(um, 10);
            if (!unit.isEmpty() && matches(unit, "[\\x20-\\x7e]{1,10}"))
                element(QStringLiteral("UnitaMisura"), unit);
        }
        element(QStringLiteral("PrezzoUnitario"), amountN(prezzo));
        if (!sconto.isZero()) {
            open(QStringLiteral("ScontoMaggiorazione"));
            // A negative discount percentage is written as an increase (MG) of its absolute value.
            // A positive one is written as a discount (SC).
            element(QStringLiteral("Tipo"), sconto.isNegative() ? QStringLiteral("MG") : QStringLiteral("SC"));
            element(QStringLiteral("Percentuale"), rate(sconto.abs()));
            close();
        }
        element(QStringLiteral("PrezzoTotale"), amount2(totale));
        element(QStringLiteral("AliquotaIVA"), rate(aliquota));
        if (!natura.isEmpty())
            element(QStringLiteral("Natura"), natura);
        close();
        // Totals are grouped by rate and nature. QMap orders the summaries by raw rate, then by
        // nature, and continuation lines add zero to the same group.
        Summary &s = summaries[{aliquota.raw(), natura}];
        s.aliquota = aliquota;
        s.natura = natura;
        s.imponibile += totale;
        // The remaining text goes out in chunks of 1000 characters as extra lines with no code,
        // quantity or amounts, keeping the rate and nature. For example, 2500 characters give the
        // line plus two more.
        for (qsizetype from = kDescriptionLength; from < text.size(); from += kDescriptionLength)
            line({}, {}, text.mid(from, kDescriptionLength), {}, std::nullopt, Money(), Money(), Money(), aliquota, natura);
    }

    void body()
    {
        open(QStringLiteral("FatturaElettronicaBody"));
        open(QStringLiteral("DatiGenerali"));
        open(QStringLiteral("DatiGeneraliDocumento"));
        element(QStringLiteral("TipoDocumento"), d.tipoDocumento);
        element(QStringLiteral("Divisa"), QStringLiteral("EUR"));
        element(QStringLiteral("Data"), d.data.toString(Qt::ISODate));
        element(QStringLiteral("Numero"), QString::number(d.numero));
        element(QStringLiteral("ImportoTotaleDocumento"), amount2(d.totale));
        close();
        close();

        open(QStringLiteral("DatiBeniServizi"));
        const Percent docRate = effectiveRate(d);
        // A nature applies only when the document's rate is zero. A taxed document never carries
        // one.
        const QString docNature = docRate.isZero() ? d.natura.trimmed().toUpper() : QString();
        for (const EInvoiceLine &l : d.lines) {
            const Percent r = l.aliquota.value_or(docRate);
            const QString n = l.natura.value_or(r.isZero() ? docNature : QString());
            // A line whose price, quantity and net price are all zero is a heading: it is written
            // with no quantity or unit and zero amounts.
            const bool heading = l.prezzo.isZero() && l.qti.isZero() && l.prezzoNetto.isZero();
            if (heading)
                line({}, l.codice, l.descrizione, {}, std::nullopt, Money(), Money(), Money(), r, n);
            else
                line({}, l.codice, l.descrizione, l.um, l.qti, l.prezzo, l.percSconto, l.prezzoNetto, r, n);
        }
        // The header's expenses and rounding change the taxable amount: as
        // lines of their own the lines add up to it.
        if (!d.spese.isZero())
            line(QStringLiteral("AC"), {}, QStringLiteral("Spese"), {}, std::nullopt, d.spese, Money(), d.spese, docRate,
                 docNature);
        // A rounding typed as a negative amount raises the total: then it is
        // no discount but an accessory amount.
        if (!d.totSconto.isZero())
            line(d.totSconto.isNegative() ? QStringLiteral("AC") : QStringLiteral("SC"), {},
                 QStringLiteral("Arrotondamento"), {}, std::nullopt, -d.totSconto, Money(), -d.totSconto, docRate,
                 docNature);

        // With one rate, the stored totals are written as they are, so the
        // checks compare them with the lines; with several, each rate's VAT
        // is computed from its lines.
        const bool single = summaries.size() == 1;
        // With one summary the stored taxable amount and VAT are written unchanged. With several,
        // each VAT is the rounded percentage of its rounded group taxable.
        for (const Summary &s : summaries) {
            open(QStringLiteral("DatiRiepilogo"));
            element(QStringLiteral("AliquotaIVA"), rate(s.aliquota));
            if (!s.natura.isEmpty())
                element(QStringLiteral("Natura"), s.natura);
            const Money taxable = single ? d.imponibile : s.imponibile.roundedToCents();
            element(QStringLiteral("ImponibileImporto"), amount2(taxable));
            element(QStringLiteral("Imposta"), amount2(single ? d.totIva : percentOf(taxable, s.aliquota).roundedToCents()));
            // EsigibilitaIVA "I" is written only for taxed summaries, meaning those without a
            // nature.
            if (s.natura.isEmpty())
                element(QStringLiteral("EsigibilitaIVA"), QStringLiteral("I"));
            const QString wording = latinText(d.descCodiceIva, 100);
            // The VAT code's wording is attached only to the summary whose rate equals the
            // document's rate.
            if (!wording.isEmpty() && s.aliquota == docRate)
                element(QStringLiteral("RiferimentoNormativo"), wording);
            close();
        }
        close();

        payment();
        close();
    }

    void payment()
    {
        const QString method = d.modalitaPagamento.trimmed().toUpper();
        // With no payment method, or for TD04, DatiPagamento is left out entirely.
        if (method.isEmpty() || d.tipoDocumento == QLatin1String("TD04"))
            return;
        std::vector<EInvoiceInstallment> due = d.installments;
        if (due.empty())
            due.push_back({QDate(), d.totale});
        open(QStringLiteral("DatiPagamento"));
        element(QStringLiteral("CondizioniPagamento"), due.size() > 1 ? QStringLiteral("TP01") : QStringLiteral("TP02"));
        const QString iban = compact(d.company.iban);
        for (const EInvoiceInstallment &i : due) {
            open(QStringLiteral("DettaglioPagamento"));
            element(QStringLiteral("ModalitaPagamento"), method);
            if (i.data.isValid())
                element(QStringLiteral("DataScadenzaPagamento"), i.data.toString(Qt::ISODate));
            element(QStringLiteral("ImportoPagamento"), amount2(i.importo));
            // For MP05 the bank and the IBAN are added. The IBAN appears only when it has the
            // shape of two letters, two digits and 11 to 30 alphanumerics.
            if (method == QLatin1String("MP05")) {
                const QString bank = latinText(d.company.banca, 80);
                if (!bank.isEmpty())
                    element(QStringLiteral("IstitutoFinanziario"), bank);
                if (matches(iban, "[a-zA-Z]{2}[0-9]{2}[a-zA-Z0-9]{11,30}"))
                    element(QStringLiteral("IBAN"), iban);
            }
            close();
        }
        close();
    }

    void document(const QString &progressivo)
    {
        w.writeStartDocument();
        // Binds the prefixes "p" and "ds" on the root. Child elements are written without a
        // namespace.
        w.writeNamespace(kNamespace, QStringLiteral("p"));
        w.writeNamespace(kSignatureNamespace, QStringLiteral("ds"));
        w.writeStartElement(kNamespace, QStringLiteral("FatturaElettronica"));
        w.writeAttribute(QStringLiteral("versione"),
                         recipientCode(d).size() == 6 ? QStringLiteral("FPA12") : QStringLiteral("FPR12"));
        header(progressivo);
        body();
        w.writeEndElement();
        w.writeEndDocument();
    }

    static Percent effectiveRate(const EInvoiceDocument &doc)
    {
        // The document rate counts only when isImponibile is "S". Otherwise every defaulted line
        // rate is zero.
        return doc.isImponibile == QLatin1String("S") ? doc.aliquota : Percent();
    }

    static QString regime(const EInvoiceCompany &c)
    {
        const QString r = c.regimeFiscale.trimmed().toUpper();
        return r.isEmpty() ? QStringLiteral("RF01") : r;
    }

    // The customer's code; a foreign customer's default code is "XXXXXXX".
    static QString recipientCode(const EInvoiceDocument &doc)
    {
        const QString code = compact(doc.codiceDestinatario);
        const bool foreign = countryCode(doc.customer.nazione) != QLatin1String("IT");
        // For example, a customer with nation DE and code "0000000" gets "XXXXXXX", while an
        // Italian customer with no code gets "0000000".
        if (foreign && (code.isEmpty() || code == QLatin1String("0000000")))
            return QStringLiteral("XXXXXXX");
        return code.isEmpty() ? QStringLiteral("0000000") : code;
    }

private:
    const EInvoiceDocument &d;
    QXmlStreamWriter w;
};

void partyProblems(const EInvoiceParty &p, const QString &whose, bool seller, QStringList &out)
{
    if (p.ragione.trimmed().isEmpty())
        out << QStringLiteral("Manca la ragione sociale %1").arg(whose);
    const QString country = countryCode(p.nazione);
    // An unrecognised nation stops this party's checks, since the VAT, CAP and province rules
    // depend on the country.
    if (country.isEmpty()) {
        out << QStringLiteral("Nazione %1 non riconosciuta: \"%2\" (scrivere il codice di due lettere, per esempio DE)")
                   .arg(whose, p.nazione.trimmed());
        return;
    }
    const bool italian = country == QLatin1String("IT");
    const QString piva = compact(p.partitaIva);
    const QString cf = compact(p.codiceFiscale);
    if (italian) {
        // An Italian seller needs a VAT number. An Italian buyer needs a VAT number or a tax code.
        if (seller && piva.isEmpty())
            out << QStringLiteral("Manca la partita IVA %1").arg(whose);
        else if (piva.isEmpty() && cf.isEmpty())
            out << QStringLiteral("Manca la partita IVA o il codice fiscale %1").arg(whose);
        const QString number = vatIdOf(piva, QStringLiteral("IT")).codice;
        // An Italian VAT number with a foreign prefix is refused, as is one whose digits fail
        // isValidVatNumber.
        if (!piva.isEmpty() && (vatIdOf(piva, QStringLiteral("IT")).paese != QLatin1String("IT") || !isValidVatNumber(number)))
            out << QStringLiteral("Partita IVA %1 non valida: \"%2\"").arg(whose, p.partitaIva.trimmed());
        // An Italian tax code must be 11 digits or 16 letters and digits.
        if (!cf.isEmpty() && !matches(cf, "[0-9]{11}|[A-Z0-9]{16}"))
            out << QStringLiteral("Codice fiscale %1 non valido: \"%2\"").arg(whose, p.codiceFiscale.trimmed());
    } else if (!piva.isEmpty() && vatIdOf(piva, country).codice.isEmpty()) {
        out << QStringLiteral("Partita IVA %1 non valida: \"%2\"").arg(whose, p.partitaIva.trimmed());
    }
    if (latinText(p.indirizzo, 60).isEmpty())
        out << QStringLiteral("Manca l'indirizzo %1").arg(whose);
    if (latinText(p.citta, 60).isEmpty())
        out << QStringLiteral("Manca la città %1").arg(whose);
    if (italian) {
        const QString cap = p.cap.trimmed();
        if (cap.isEmpty())
            out << QStringLiteral("Manca il CAP %1").arg(whose);
        else if (!matches(cap, "[0-9]{5}"))
            out << QStringLiteral("CAP %1 non valido: \"%2\"").arg(whose, cap);
        const QString prov = p.provincia.trimmed();
        if (!prov.isEmpty() && !matches(prov.toUpper(), "[A-Z]{2}"))
            out << QStringLiteral("Provincia %1 non valida: \"%2\" (sigla di due lettere)").arg(whose, prov);
    }
}

} // namespace

QString latinText(const QString &text, int max)
{
    QString out;
    out.reserve(text.size());
    bool blank = false;
    for (const QChar c : text) {
        QString piece;
        const char16_t u = c.unicode();
        // Typographic quotes, dashes, the euro sign and the ellipsis become ASCII equivalents
        // before the Latin-1 test, so they are not turned into "?".
        if (u == u'\x2018' || u == u'\x2019' || u == u'\x201A' || u == u'\x2032')
            piece = QStringLiteral("'");
        else if (u == u'\x201C' || u == u'\x201D' || u == u'\x201E' || u == u'\x2033')
            piece = QStringLiteral("\"");
        else if (u == u'\x2013' || u == u'\x2014' || u == u'\x2212')
            piece = QStringLiteral("-");
        else if (u == u'\x20AC')
            piece = QStringLiteral("EUR");
        else if (u == u'\x2026')
            piece = QStringLiteral("...");
        else if (c.isSpace() || u < 0x20 || (u >= 0x7f && u < 0xa0))
            piece = QStringLiteral(" ");
        else if (u <= 0xff)
            piece = c;
        else if (c.isLowSurrogate())
            continue;
        else {
            // A letter with an accent outside Latin-1 keeps its base letter.
            const QString base = QString(c).normalized(QString::NormalizationForm_D);
            // A character outside Latin-1 keeps its decomposed base letter when that is ASCII,
            // e.g. "ł" gives "?" but "ő" gives "o". A surrogate pair gives one "?", since its low
            // half is skipped.
            piece = !base.isEmpty() && base.at(0).unicode() < 0x80 && base.at(0).isLetter() ? base.left(1)
                                                                                             : QStringLiteral("?");
        }
        if (piece == QLatin1String(" ")) {
            blank = true;
            continue;
        }
        // A blank is written only when text follows it, so leading and trailing blanks never reach
        // the output. For example, "  Caffè – 3€ " becomes "Caffè - 3EUR".
        if (blank && !out.isEmpty())
            out += QLatin1Char(' ');
        blank = false;
        out += piece;
    }
    // The text is cut to `max` after cleaning, and the trim removes any blank left at the cut.
    return out.left(max).trimmed();
}

QStringList eInvoiceDataProblems(const EInvoiceDocument &d)
{
    QStringList out;
    // The accepted types are TD01, TD04 and the self-invoice types. An empty type has its own
    // message.
    const bool known = std::any_of(selfInvoiceDocumentTypes().begin(), selfInvoiceDocumentTypes().end(),
                                   [&](const DocumentTypeChoice &t) { return t.code == d.tipoDocumento; })
                       || d.tipoDocumento == QLatin1String("TD01") || d.tipoDocumento == QLatin1String("TD04");
    if (d.tipoDocumento.isEmpty())
        out << QStringLiteral("Manca il tipo documento dell'autofattura");
    else if (!known)
        out << QStringLiteral("Tipo documento non valido: %1").arg(d.tipoDocumento);
    for (const DocumentTypeChoice &t : selfInvoiceDocumentTypes())
        if (t.code == d.tipoDocumento && t.needsSupplier && !d.supplier)
            out << QStringLiteral("Autofattura %1: manca il fornitore della fattura d'acquisto").arg(t.code);
    if (d.numero <= 0)
        out << QStringLiteral("Manca il numero del documento");
    if (!d.data.isValid())
        out << QStringLiteral("Manca la data del documento");
    if (d.lines.empty())
        out << QStringLiteral("Il documento non ha righe");

    // The agency is checked as a seller, so it needs a VAT number even when it acts only as the
    // transmitter of a self-invoice.
    partyProblems(d.company.party, QStringLiteral("dell'agenzia (Impostazioni)"), true, out);
    const QString regime = d.company.regimeFiscale.trimmed().toUpper();
    if (!regime.isEmpty() && !taxRegimes().contains(regime))
        out << QStringLiteral("Regime fiscale dell'agenzia non valido: \"%1\"").arg(d.company.regimeFiscale.trimmed());
    if (d.supplier)
        partyProblems(*d.supplier, QStringLiteral("del fornitore"), true, out);
    partyProblems(d.customer, QStringLiteral("del cliente"), false, out);

    const QString code = compact(d.codiceDestinatario);
    // A recipient code must be six or seven letters and digits after compacting. An empty code is
    // allowed, since the writer fills in a default.
    if (!code.isEmpty() && !matches(code, "[A-Z0-9]{6,7}"))
        out << QStringLiteral("Codice destinatario del cliente non valido: \"%1\" (7 caratteri, 6 per la pubblica "
                              "amministrazione)")
                   .arg(d.codiceDestinatario.trimmed());
    const QString pec = d.pec.trimmed();
    if (!pec.isEmpty() && !matches(pec, "[^@\\s]+@[^@\\s]+\\.[^@\\s]+"))
        out << QStringLiteral("PEC del cliente non valida: \"%1\"").arg(pec);

    const QString natura = d.natura.trimmed().toUpper();
    const bool charged = d.isImponibile == QLatin1String("S") && !d.aliquota.isZero();
    // A zero or non-taxable VAT code needs a known nature, and a VAT code that charges tax must
    // have none. Only the first rule broken is reported.
    if (!charged && natura.isEmpty())
        out << QStringLiteral("Codice IVA 0% senza natura (%1)").arg(d.codiceIva);
    else if (!natura.isEmpty() && !vatNatures().contains(natura))
        out << QStringLiteral("Natura non valida nel codice IVA %1: \"%2\"").arg(d.codiceIva, d.natura.trimmed());
    else if (charged && !natura.isEmpty())
        out << QStringLiteral("Il codice IVA %1 applica l'IVA ma ha la natura %2").arg(d.codiceIva, natura);

    for (std::size_t i = 0; i < d.lines.size(); ++i) {
        const EInvoiceLine &l = d.lines[i];
        const bool heading = l.prezzo.isZero() && l.qti.isZero() && l.prezzoNetto.isZero();
        // Heading lines may lack a description, because the writer puts "-" in its place.
        if (!heading && latinText(l.descrizione, kDescriptionLength).isEmpty())
            out << QStringLiteral("Riga %1 senza descrizione").arg(i + 1);
        if (l.percSconto.abs() > Percent(100))
            out << QStringLiteral("Riga %1: sconto oltre il 100%").arg(i + 1);
    }
    const QString method = d.modalitaPagamento.trimmed().toUpper();
    if (!method.isEmpty() && !paymentMethods().contains(method))
        out << QStringLiteral("Modalità di pagamento non valida: \"%1\"").arg(d.modalitaPagamento.trimmed());
    // Every problem found is returned in order. An empty list means none of these checks failed.
    return out;
}

QByteArray fatturaPaXml(const EInvoiceDocument &doc, const QString &progressivo)
{
    QByteArray out;
    // A temporary Writer writes the whole document into `out` in one call.
    Writer(doc, out).document(progressivo);
    return out;
}

QString eInvoiceProgressive(qint64 n)
{
    // For example, 42 gives "00042". Values outside 1..99999 give an empty string.
    if (n < 1 || n > 99999)
        return {};
    return QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0'));
}

QString eInvoiceFileName(const QString &companyVatNumber, const QString &progressivo)
{
    // The company's VAT number always appears without its country prefix after "IT", e.g.
    // "IT01234567890" with "00042" gives "IT01234567890_00042.xml".
    return QStringLiteral("IT%1_%2.xml").arg(vatIdOf(companyVatNumber, QStringLiteral("IT")).codice, progressivo);
}

} // namespace versatio::invoicing
