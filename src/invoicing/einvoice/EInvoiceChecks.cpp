/*
 * Checks a FatturaPA XML file after it is built: parse walks the XML once with a stack of open
 * element names and collects lines, their discounts, the VAT summaries and the document total into
 * plain structs. eInvoiceArithmeticProblems recomputes each line from price, quantity and
 * discounts, sums line totals per rate and nature, and checks each summary's taxable amount, tax
 * and the document total against those sums. Every comparison allows one cent of difference.
 * eInvoiceFileProblems puts the schema problems first, then the arithmetic ones, each as an
 * Italian sentence.
 */
#include "invoicing/einvoice/EInvoiceChecks.h"

#include "core/Format.h"
#include "core/Money.h"
#include "reports/XmlSchema.h"

#include <QMap>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <optional>
#include <vector>

namespace versatio::invoicing {

namespace {

// The one-cent tolerance used by withinCent.
const Money kCent = Money::fromRaw(100);

// A decimal of the format ("-12.3456", up to eight decimals) as an amount;
// beyond four decimals the value is truncated, which no check needs.
std::optional<Money> decimal(const QString &text)
{
    // Sign, up to fifteen integer digits, up to eight decimals; anything else, including a comma
    // separator, yields no value.
    static const QRegularExpression number(QStringLiteral("^(-?)([0-9]{1,15})(?:\\.([0-9]{1,8}))?$"));
    const QRegularExpressionMatch m = number.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    // Pads the decimals to four digits and then cuts them to four, so "12.3" gives 3000 and
    // "12.123456" gives 1234.
    const QString decimals = (m.captured(3) + QStringLiteral("0000")).left(4);
    const qint64 raw = m.captured(2).toLongLong() * Money::kScale + decimals.toLongLong();
    return Money::fromRaw(m.captured(1).isEmpty() ? raw : -raw);
}

QString shown(Money m)
{
    return formatMoney(m.roundedToCents(), "0.00");
}

struct Discount {
    bool surcharge = false;
    std::optional<Money> percent, amount;
};

struct Line {
    int number = 0;
    std::optional<Money> quantity, unitPrice, total, rate;
    QString nature;
    std::vector<Discount> discounts;
};

struct Summary {
    std::optional<Money> rate, taxable, tax, rounding;
    QString nature;
};

struct Parsed {
    std::vector<Line> lines;
    std::vector<Summary> summaries;
    std::optional<Money> documentTotal;
    bool malformed = false;
};

// The element path is a stack of open names, so a value is read by its direct parent: an
// AliquotaIVA under DettaglioLinee goes to the current line, one under DatiRiepilogo to the
// current summary.
Parsed parse(const QByteArray &xml)
{
    Parsed p;
    QXmlStreamReader r(xml);
    QStringList path;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const QString name = r.name().toString();
            const QString parent = path.isEmpty() ? QString() : path.last();
            path << name;
            // A line or summary is appended when its element opens, so the text events that follow
            // always find it at the back.
            if (name == QLatin1String("DettaglioLinee"))
                p.lines.emplace_back();
            else if (name == QLatin1String("DatiRiepilogo"))
                p.summaries.emplace_back();
            else if (name == QLatin1String("ScontoMaggiorazione") && parent == QLatin1String("DettaglioLinee"))
                p.lines.back().discounts.emplace_back();
        } else if (r.isEndElement()) {
            if (!path.isEmpty())
                path.removeLast();
        } else if (r.isCharacters() && !r.isWhitespace() && !path.isEmpty()) {
            const QString name = path.last();
            const QString parent = path.size() > 1 ? path.at(path.size() - 2) : QString();
            const QString text = r.text().toString();
            // Only discounts directly inside a DettaglioLinee are read; any other
            // ScontoMaggiorazione is ignored.
            if (parent == QLatin1String("ScontoMaggiorazione") && path.size() > 2
                && path.at(path.size() - 3) == QLatin1String("DettaglioLinee")) {
                Discount &d = p.lines.back().discounts.back();
                if (name == QLatin1String("Tipo"))
                    d.surcharge = text == QLatin1String("MG");
                else if (name == QLatin1String("Percentuale"))
                    d.percent = decimal(text);
                else if (name == QLatin1String("Importo"))
                    d.amount = decimal(text);
            } else if (parent == QLatin1String("DettaglioLinee")) {
                Line &l = p.lines.back();
                if (name == QLatin1String("NumeroLinea"))
                    l.number = text.toInt();
                else if (name == QLatin1String("Quantita"))
                    l.quantity = decimal(text);
                else if (name == QLatin1String("PrezzoUnitario"))
                    l.unitPrice = decimal(text);
                else if (name == QLatin1String("PrezzoTotale"))
                    l.total = decimal(text);
                else if (name == QLatin1String("AliquotaIVA"))
                    l.rate = decimal(text);
                else if (name == QLatin1String("Natura"))
                    l.nature = text;
            } else if (parent == QLatin1String("DatiRiepilogo")) {
                Summary &s = p.summaries.back();
                if (name == QLatin1String("AliquotaIVA"))
                    s.rate = decimal(text);
                else if (name == QLatin1String("Natura"))
                    s.nature = text;
                else if (name == QLatin1String("ImponibileImporto"))
                    s.taxable = decimal(text);
                else if (name == QLatin1String("Imposta"))
                    s.tax = decimal(text);
                else if (name == QLatin1String("Arrotondamento"))
                    s.rounding = decimal(text);
            } else if (name == QLatin1String("ImportoTotaleDocumento")) {
                p.documentTotal = decimal(text);
            }
        }
    }
    // On a reader error the partly filled structs are returned too, but the caller looks only at
    // this flag.
    p.malformed = r.hasError();
    return p;
}

QString rateText(Money rate, const QString &nature)
{
    return nature.isEmpty() ? QStringLiteral("%1%").arg(formatMoney(rate, "0.00"))
                            : QStringLiteral("%1% %2").arg(formatMoney(rate, "0.00"), nature);
}

bool withinCent(Money a, Money b)
{
    return (a - b).abs() <= kCent;
}

} // namespace

QStringList eInvoiceArithmeticProblems(const QByteArray &xml)
{
    const Parsed p = parse(xml);
    QStringList out;
    if (p.malformed)
        return {QStringLiteral("Il file non è un XML leggibile")};
    // Line totals summed per rate and nature, keyed by the rate's raw value so that equal rates
    // compare exactly.
    QMap<QPair<qint64, QString>, Money> lineSums;
    for (const Line &l : p.lines) {
        // An incomplete line is reported and left out of the sums, so its summary will also look
        // short.
        if (!l.unitPrice || !l.total || !l.rate) {
            out << QStringLiteral("Riga %1: mancano il prezzo, il totale o l'aliquota").arg(l.number);
            continue;
        }
        // Discounts apply one after the other; a percentage works the same on
        // the unit price as on price × quantity, which keeps the decimals of
        // a small price over a large quantity.
        const Money quantity = l.quantity.value_or(Money(1));
        // With no Quantita the quantity counts as one.
        Money expected = *l.unitPrice * quantity;
        for (const Discount &d : l.discounts) {
            // An Importo is per unit and is multiplied by the quantity; a percentage is taken from
            // the running amount, so 10% then 5% on 100.00 gives 90.00 then 85.50. A discount with
            // neither value changes nothing.
            const Money cut = d.amount ? *d.amount * quantity : d.percent ? percentOf(expected, *d.percent) : Money();
            expected = d.surcharge ? expected + cut : expected - cut;
        }
        // Example: price 10.00, quantity 3 and a 10% discount expect 27.00, and a total anywhere
        // from 26.99 to 27.01 passes.
        if (!withinCent(expected, *l.total))
            out << QStringLiteral("Riga %1: il totale %2 non è prezzo × quantità meno gli sconti (%3)")
                       .arg(l.number)
                       .arg(shown(*l.total), shown(expected));
        // The line total as written, not the recomputed one, goes into the sums.
        lineSums[{l.rate->raw(), l.nature}] += *l.total;
    }
    Money documentTotal;
    QMap<QPair<qint64, QString>, bool> summarised;
    for (const Summary &s : p.summaries) {
        if (!s.rate || !s.taxable || !s.tax) {
            out << QStringLiteral("Riepilogo IVA incompleto");
            continue;
        }
        const QPair<qint64, QString> key{s.rate->raw(), s.nature};
        // Remembers which rate-and-nature pairs have a summary, for the missing-summary check
        // below.
        summarised[key] = true;
        const QString what = rateText(*s.rate, s.nature);
        if (s.rate->isZero() && s.nature.isEmpty())
            out << QStringLiteral("Aliquota 0% senza natura nel riepilogo IVA");
        // The summary's Arrotondamento is added to the line sum, since the rounding typed on the
        // header is a line of its own but is also recorded here.
        const Money lines = lineSums.value(key) + s.rounding.value_or(Money());
        if (!withinCent(lines, *s.taxable))
            out << QStringLiteral("Aliquota %1: l'imponibile %2 non è la somma delle righe (%3)")
                       .arg(what, shown(*s.taxable), shown(lines));
        // The tax is recomputed from the declared taxable amount, not from the line sum, so each
        // mismatch is reported only once: 100.00 at 22 expects 22.00.
        const Money tax = percentOf(*s.taxable, *s.rate);
        if (!withinCent(tax, *s.tax))
            out << QStringLiteral("Aliquota %1: l'imposta %2 non è l'imponibile per l'aliquota (%3)")
                       .arg(what, shown(*s.tax), shown(tax));
        // Only complete summaries count towards the expected document total.
        documentTotal += *s.taxable + *s.tax;
    }
    // A rate used on some line but with no complete summary is reported here.
    for (auto it = lineSums.cbegin(); it != lineSums.cend(); ++it)
        if (!summarised.contains(it.key()))
            out << QStringLiteral("Manca il riepilogo IVA dell'aliquota %1")
                       .arg(rateText(Money::fromRaw(it.key().first), it.key().second));
    // The document total is optional in the file; when it is absent nothing is compared.
    if (p.documentTotal && !withinCent(*p.documentTotal, documentTotal))
        out << QStringLiteral("Il totale del documento %1 non è imponibile più imposta (%2)")
                   .arg(shown(*p.documentTotal), shown(documentTotal));
    return out;
}

QStringList eInvoiceFileProblems(const QByteArray &xml)
{
    QStringList out;
    // Schema messages come first, each prefixed so that they can be told apart from the arithmetic
    // ones.
    for (const QString &s : reports::schemaProblems(xml, reports::XmlSchema::FatturaPA))
        out << QStringLiteral("Schema FatturaPA: %1").arg(s);
    // The arithmetic checks run even when the schema check has failed.
    out << eInvoiceArithmeticProblems(xml);
    return out;
}

} // namespace versatio::invoicing
