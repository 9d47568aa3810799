/*
 * Turns a VAT settlement into the periodic VAT communication. It checks that a date range is
 * exactly a calendar month or quarter, reads the agency and the signer from the PRIVATO table,
 * derives the figures from the settlement, lists what stops the communication, and builds the XML
 * and its file name. The functions share no state; the controller calls them in turn and checks
 * the problems before building the XML. Amounts go through amount(), which writes a decimal comma,
 * and codes go through compact(), which normalizes the stored tax and VAT codes.
 */
#include "accounting/books/VatCommunication.h"

#include "db/Statement.h"
#include "db/Transaction.h"

#include <QRegularExpression>
#include <QXmlStreamWriter>

namespace versatio::accounting {

namespace {

// Every element is written in this namespace, which is bound to the prefix "iv" when the document
// starts.
const QString kNamespace = QStringLiteral("urn:www.agenziaentrate.gov.it:specificheTecniche:sco:ivp");

// The pattern is anchored, so the whole text must match, not just a part of it.
bool matches(const QString &text, const char *pattern)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(QString::fromLatin1(pattern))).match(text).hasMatch();
}

// "1234,56", "-12,00": two decimals after a comma.
QString amount(Money m)
{
    // The raw value of the rounded amount, divided by 100, is taken as cents, and the sign is
    // split off so the remainders stay positive. Example: -1200 cents gives "-12,00" and 123456
    // gives "1234,56".
    const qint64 cents = m.roundedToCents().raw() / 100;
    const qint64 a = cents < 0 ? -cents : cents;
    return QStringLiteral("%1%2,%3").arg(cents < 0 ? QStringLiteral("-") : QString()).arg(a / 100).arg(a % 100, 2, 10, QLatin1Char('0'));
}

QString compact(const QString &text)
{
    // Example: " it 01234567890" becomes "IT01234567890", which has 13 characters, so the "IT" is
    // dropped and "01234567890" remains.
    QString out = text.trimmed().toUpper();
    out.remove(QLatin1Char(' '));
    if (out.startsWith(QLatin1String("IT")) && out.size() == 13)
        out = out.mid(2);
    return out;
}

// Either eleven digits or a sixteen-character code in the layout shown; it is always matched
// whole, through matches().
const char *kTaxCode = "[0-9]{11}|[A-Z]{6}[0-9LMNPQRSTUV]{2}[A-Z][0-9LMNPQRSTUV]{2}[A-Z][0-9LMNPQRSTUV]{3}[A-Z]";

const QStringList &roleCodes()
{
    // The accepted values of codiceCarica, compared as exact strings after trimming.
    static const QStringList codes = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "11", "12", "13", "14", "15"};
    return codes;
}

} // namespace

std::optional<CommunicationPeriod> communicationPeriod(const Period &p)
{
    // The range must start on day 1 and end on the last day of a month in the same year. Example:
    // 01/04/2024 to 30/06/2024 passes and gives quarter (4-1)/3+1 = 2, while 01/01/2024 to
    // 29/02/2024 passes this test but is neither one month nor a quarter, so it gives nothing.
    if (!p.from.isValid() || !p.to.isValid() || p.from.day() != 1 || p.from.year() != p.to.year()
        || p.to != QDate(p.to.year(), p.to.month(), p.to.daysInMonth()))
        return std::nullopt;
    if (p.from.month() == p.to.month())
        return CommunicationPeriod{p.from.year(), p.from.month(), 0};
    // A quarter starts in month 1, 4, 7 or 10 and ends two months later.
    if ((p.from.month() - 1) % 3 == 0 && p.to.month() == p.from.month() + 2)
        return CommunicationPeriod{p.from.year(), 0, (p.from.month() - 1) / 3 + 1};
    return std::nullopt;
}

VatCommunicationSender loadVatCommunicationSender(db::Transaction &tr)
{
    VatCommunicationSender s;
    // Only the first row is read; with no row the sender comes back empty, and
    // vatCommunicationProblems then reports the missing VAT number.
    db::Statement st(tr, QStringLiteral("SELECT FIRST 1 CF, PIVA, CFDICHIARANTE, CODICECARICA FROM PRIVATO"));
    st.execute();
    if (st.next()) {
        s.partitaIva = compact(st.value(1).toString());
        s.codiceFiscale = compact(st.value(0).toString());
        // Falls back to the VAT number when no tax code is stored.
        if (s.codiceFiscale.isEmpty())
            s.codiceFiscale = s.partitaIva;
        s.cfDichiarante = compact(st.value(2).toString());
        s.codiceCarica = st.value(3).toString().trimmed();
        st.closeCursor();
    }
    return s;
}

VatCommunicationFigures communicationFigures(const VatSettlementData &d)
{
    VatCommunicationFigures f;
    // Payments of deferred VAT are no operation of the period: their
    // taxable amounts were counted when the invoices were issued.
    for (const SettlementLine &l : d.lines) {
        // Lines of any register other than V and A add to neither total.
        if (l.differita == QLatin1String("P"))
            continue;
        if (l.tipoRegistro == QLatin1String("V"))
            f.operazioniAttive += l.imponibile;
        else if (l.tipoRegistro == QLatin1String("A"))
            f.operazioniPassive += l.imponibile;
    }
    // The receipts count as sales operations.
    f.operazioniAttive += d.receipts.imponibile;
    f.ivaEsigibile = d.result.sales;
    f.ivaDetratta = d.result.purchases;
    (d.result.balanceSide == VatSide::Credit ? f.ivaCredito : f.ivaDovuta) = d.result.balanceAmount;
    // When the previous side is neither Debit nor Credit, both previous fields stay unset.
    if (d.sums.previousSide == VatSide::Debit)
        f.debitoPrecedente = d.sums.previousAmount;
    else if (d.sums.previousSide == VatSide::Credit)
        f.creditoPrecedente = d.sums.previousAmount;
    (d.result.finalSide == VatSide::Credit ? f.importoACredito : f.importoDaVersare) = d.result.finalAmount;
    return f;
}

QStringList vatCommunicationProblems(const std::optional<CommunicationPeriod> &period, const VatCommunicationSender &s)
{
    QStringList out;
    // The period message is pushed first; communicate relies on this when it shows only the first
    // problem for a bad period.
    if (!period)
        out << QStringLiteral("Il periodo deve essere un mese o un trimestre solare (per esempio dal 01/01/2024 al "
                              "31/03/2024)");
    // Every check runs, so all the problems are reported together.
    if (s.partitaIva.isEmpty())
        out << QStringLiteral("Manca la partita IVA dell'agenzia (Impostazioni)");
    else if (!matches(s.partitaIva, "[0-7][0-9]{10}"))
        out << QStringLiteral("Partita IVA dell'agenzia non valida: \"%1\"").arg(s.partitaIva);
    if (!s.codiceFiscale.isEmpty() && !matches(s.codiceFiscale, kTaxCode))
        out << QStringLiteral("Codice fiscale dell'agenzia non valido: \"%1\"").arg(s.codiceFiscale);
    if (!s.cfDichiarante.isEmpty() && !matches(s.cfDichiarante, kTaxCode))
        out << QStringLiteral("Codice fiscale del dichiarante non valido: \"%1\"").arg(s.cfDichiarante);
    // A signer must also have a role code.
    if (!s.cfDichiarante.isEmpty() && s.codiceCarica.isEmpty())
        out << QStringLiteral("Manca il codice carica del dichiarante (Impostazioni)");
    if (!s.codiceCarica.isEmpty() && !roleCodes().contains(s.codiceCarica))
        out << QStringLiteral("Codice carica del dichiarante non valido: \"%1\"").arg(s.codiceCarica);
    return out;
}

QByteArray vatCommunicationXml(const CommunicationPeriod &period, const VatCommunicationSender &s,
                               const VatCommunicationFigures &f)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    const auto element = [&](const QString &name, const QString &value) { w.writeTextElement(kNamespace, name, value); };
    // Amounts that round to zero cents are left out entirely.
    const auto optional = [&](const QString &name, Money value) {
        if (!value.roundedToCents().isZero())
            element(name, amount(value));
    };
    // The signer elements are written only when a signer tax code is stored.
    const bool signer = !s.cfDichiarante.isEmpty();
    w.writeStartDocument();
    w.writeNamespace(kNamespace, QStringLiteral("iv"));
    w.writeStartElement(kNamespace, QStringLiteral("Fornitura"));
    w.writeStartElement(kNamespace, QStringLiteral("Intestazione"));
    // The controller checks these bytes against the schema before saving, so any change to element
    // names or order here must still pass it.
    element(QStringLiteral("CodiceFornitura"), QStringLiteral("IVP17"));
    w.writeEndElement();
    w.writeStartElement(kNamespace, QStringLiteral("Comunicazione"));
    w.writeAttribute(QStringLiteral("identificativo"), QStringLiteral("00001"));
    w.writeStartElement(kNamespace, QStringLiteral("Frontespizio"));
    element(QStringLiteral("CodiceFiscale"), s.codiceFiscale);
    element(QStringLiteral("AnnoImposta"), QString::number(period.year));
    element(QStringLiteral("PartitaIVA"), s.partitaIva);
    if (signer) {
        element(QStringLiteral("CFDichiarante"), s.cfDichiarante);
        element(QStringLiteral("CodiceCaricaDichiarante"), s.codiceCarica);
    }
    element(QStringLiteral("FirmaDichiarazione"), QStringLiteral("1"));
    w.writeEndElement();
    w.writeStartElement(kNamespace, QStringLiteral("DatiContabili"));
    w.writeStartElement(kNamespace, QStringLiteral("Modulo"));
    if (period.month > 0)
        element(QStringLiteral("Mese"), QString::number(period.month));
    else
        element(QStringLiteral("Trimestre"), QString::number(period.quarter));
    element(QStringLiteral("TotaleOperazioniAttive"), amount(f.operazioniAttive));
    element(QStringLiteral("TotaleOperazioniPassive"), amount(f.operazioniPassive));
    element(QStringLiteral("IvaEsigibile"), amount(f.ivaEsigibile));
    element(QStringLiteral("IvaDetratta"), amount(f.ivaDetratta));
    // Only one of the pair is written: IvaCredito when it is not zero, otherwise IvaDovuta, which
    // is written even when it is zero.
    if (!f.ivaCredito.roundedToCents().isZero())
        element(QStringLiteral("IvaCredito"), amount(f.ivaCredito));
    else
        element(QStringLiteral("IvaDovuta"), amount(f.ivaDovuta));
    optional(QStringLiteral("DebitoPrecedente"), f.debitoPrecedente);
    optional(QStringLiteral("CreditoPeriodoPrecedente"), f.creditoPrecedente);
    // The same choice as above: ImportoDaVersare is written, even at zero, whenever there is no
    // credit.
    if (!f.importoACredito.roundedToCents().isZero())
        element(QStringLiteral("ImportoACredito"), amount(f.importoACredito));
    else
        element(QStringLiteral("ImportoDaVersare"), amount(f.importoDaVersare));
    // These four calls close Modulo, DatiContabili, Comunicazione and Fornitura, in that order.
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

QString vatCommunicationFileName(const CommunicationPeriod &period, const VatCommunicationSender &s)
{
    // Example: year 2024 with quarter 1 gives "24T01", and with month 3 gives "24M03".
    const QString when = QStringLiteral("%1%2%3")
                             .arg(period.year % 100, 2, 10, QLatin1Char('0'))
                             .arg(period.month > 0 ? QStringLiteral("M") : QStringLiteral("T"))
                             .arg(period.month > 0 ? period.month : period.quarter, 2, 10, QLatin1Char('0'));
    // compact() has already stripped any leading "IT" from codiceFiscale, so the prefix appears
    // only once.
    return QStringLiteral("IT%1_LI_%2.xml").arg(s.codiceFiscale, when);
}

} // namespace versatio::accounting
