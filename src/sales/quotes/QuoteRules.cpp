/*
 * Pricing rules of a quote. The header totals are rebuilt from the lines plus the header's
 * discount, urgency, asseverazione and shipping values. Each line gets an RTF cost description, a
 * picked price-list cell fills a line, and the quote code is composed from its parts. Everything
 * reads only its arguments, except newLine, which raises the instance's highest line number and
 * uses the document reference that afterLineSaved keeps and startNewQuote clears.
 */
#include "sales/quotes/QuoteRules.h"

#include "core/Format.h"
#include "sales/quotes/RtfText.h"

#include <algorithm>

namespace versatio::sales {

namespace {

const QString kMinimumCharge = QStringLiteral("COMPETENZAMINIMA");

// The pattern asks for digit groups, at least one integer digit and two decimals; it is used for
// line costs, while rates keep their own decimals through formatRate.
QString amount(Money m)
{
    return formatMoney(m, "###,###,###,##0.00");
}

} // namespace

const std::vector<RateColumn> &rateColumns()
{
    static const std::vector<RateColumn> columns = {
        {"TARIFFA", "Tariffa Piena"},     {"TARIFFA100", "Trados 100"}, {"TARIFFA7599", "Trados 75% - 99%"},
        {"TARIFFALESS75", "Trados < 75%"}, {"RIPETIZIONI", "Repetition"}, {"COMPETENZAMINIMA", "Comp. Minima"},
    };
    return columns;
}

// Matches ignoring case, so "tariffa100" finds its caption; any other column, an empty one
// included, gives the empty string that loadRateIntoLine reads as no rate.
QString rateColumnCaption(const QString &column)
{
    for (const RateColumn &c : rateColumns())
        if (column.compare(QLatin1String(c.column), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(c.caption);
    return {};
}

// Example: one line of quantity 10 at 2.00 with 5.00 of layout, scontoLavori 10 and no
// scontoTotale gives totaleLavori 20.00, totaleLavoriDtp 25.00, a 2.00 discount and a base of
// 23.00. Urgency at 20 adds 4.60 for a gross of 27.60, so totale is 27 and arrotondamento 0.60.
QuoteTotals QuoteRules::recalculateQuote(const QuoteTotalsInput &h, const std::vector<QuoteLine> &lines)
{
    QuoteTotals t;
    for (const QuoteLine &l : lines) {
        t.totaleLavori += l.quantita * l.tariffa;
        t.totaleImpaginazione += l.totaleImpaginazione;
    }
    t.totaleLavoriDtp = t.totaleLavori + t.totaleImpaginazione;

    t.scontoLavori = h.scontoLavori;
    t.scontoTotale = h.scontoTotale;
    // The discount on works plus layout wins: the two never apply together.
    if (!t.scontoLavori.isZero() && !t.scontoTotale.isZero())
        t.scontoLavori = Money();

    t.totaleScontoLavori = percentOf(t.totaleLavori, t.scontoLavori).roundedToCents();
    t.totaleScontoTotale = percentOf(t.totaleLavoriDtp, t.scontoTotale).roundedToCents();
    t.totaleAsseverazione = (h.puAsseverazione * h.qtaAsseverazione).roundedToCents();

    // A non-zero scontoLavori discounts the works only and adds the layout back undiscounted;
    // otherwise scontoTotale, possibly zero, discounts works plus layout.
    const Money base = !t.scontoLavori.isZero()
                           ? t.totaleLavori - t.totaleScontoLavori + t.totaleImpaginazione
                           : t.totaleLavoriDtp - t.totaleScontoTotale;

    Money gross;
    // Without urgency the header's stored valoreUrgenza is returned unchanged but is not added to
    // the total.
    t.valoreUrgenza = h.valoreUrgenza;
    if (h.urgenza) {
        t.valoreUrgenza = percentOf(base, h.percentualeUrgenza).roundedToCents();
        gross = base + t.valoreUrgenza + t.totaleAsseverazione + h.totaleSpedizione;
    } else {
        gross = base + t.totaleAsseverazione + h.totaleSpedizione;
    }
    t.totale = gross.floorUnits();
    t.arrotondamento = gross - t.totale;
    return t;
}

QByteArray QuoteRules::describeLineCost(const QuoteLine &line)
{
    const QString euro = QString(QChar(0x20AC));
    QString rtf = QStringLiteral(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\\viewkind4\\uc1\\pard"
        "\\lang1040\\sl-280\\f0\\fs20");
    // The RTF header fixes Windows-1252, Arial and Italian; descTariffa goes in bold on its own
    // paragraph, then two captions are reworded and any other is written as it stands.
    rtf += QStringLiteral(" \\b ") + line.descTariffa + QStringLiteral("\\b0 \\par");
    if (line.descTipoTariffa == QLatin1String("Tariffa Piena"))
        rtf += QStringLiteral(" Tariffa No-match:");
    else if (line.descTipoTariffa == QLatin1String("Trados 100"))
        rtf += QStringLiteral(" Tariffa 100%:");
    else
        rtf += QLatin1Char(' ') + line.descTipoTariffa + QLatin1Char(':');

    // A minimum charge shows only its amount in bold; other lines show rate per unit, quantity and
    // quantity × rate, so 1200 at 0.08 shows a cost of 96.
    if (line.tipoTariffa != kMinimumCharge) {
        // The rate with its own decimals, so that rate times quantity gives the cost shown.
        rtf += QLatin1Char(' ') + euro + QStringLiteral("  ") + formatRate(line.tariffa);
        rtf += QStringLiteral(" a ") + line.elementoTariffa.toLower() + QStringLiteral(" \\par ");
        rtf += QStringLiteral("Quantit\u00E0: \\b ") + formatShortest(line.quantita) + QStringLiteral("\\b0 ");
        rtf += QStringLiteral("   Costo: ") + euro + QStringLiteral("  \\b ") + amount(line.quantita * line.tariffa)
               + QStringLiteral("\\b0 ");
    } else {
        rtf += QLatin1Char(' ') + euro + QStringLiteral("  \\b ") + formatRate(line.tariffa) + QStringLiteral("\\b0 ");
    }
    rtf += QStringLiteral(" }");
    return toWindows1252(rtf);
}

Money QuoteRules::computeLineLayout(Money quantitaImpaginazione, Money costoImpaginazione)
{
    return quantitaImpaginazione * costoImpaginazione;
}

// A line of any other kind gives all-empty values, which clear the header's single-layout columns.
SingleLayout QuoteRules::beforeLineSaved(const QuoteLine &line)
{
    SingleLayout s;
    if (line.tipo == QLatin1String("ZZ")) {
        s.fraseImpaginazione = line.fraseImpaginazione;
        s.descImpaginazione = line.descImpaginazione;
        s.costoImpaginazione = line.costoImpaginazione;
        s.quantitaImpaginazione = line.quantitaImpaginazione;
    }
    return s;
}

QuoteLine QuoteRules::newLine(const std::vector<QuoteLine> &existing)
{
    for (const QuoteLine &l : existing)
        m_highestLineNumber = std::max(m_highestLineNumber, l.riga);
    QuoteLine l;
    l.riga = ++m_highestLineNumber;
    l.tipo = QStringLiteral("Traduzione");
    l.riferimentoDoc = m_lastDocumentReference;
    return l;
}

// descTariffa is written before any check, and tipoTariffa and its caption before the amount
// check, so a false return can leave them set; a minimum charge forces quantity 1 and no unit.
bool QuoteRules::loadRateIntoLine(const QuoteRatePick &rate, QuoteLine &line)
{
    line.descTariffa = rate.linguaSource + QLatin1Char('>') + rate.linguaTarget;
    const QString caption = rateColumnCaption(rate.column);
    if (caption.isEmpty())
        return false;  // a column that holds no rate (language, unit...)
    line.tipoTariffa = rate.column.toUpper();
    line.descTipoTariffa = rate.caption.isEmpty() ? caption : rate.caption;
    if (line.tipoTariffa == kMinimumCharge) {
        line.elementoTariffa.clear();
        line.quantita = Money(1);
    } else {
        line.elementoTariffa = rate.elemento;
    }
    if (!rate.value)
        return false;
    line.tariffa = *rate.value;
    return true;
}

// "AB", 42, "X", 7 gives "AB_CL000042X_1_0007"; a missing id or progressive drops that part, and
// wider numbers are not cut to the width.
QString QuoteRules::quoteCode(const QString &siglaCreatore, std::optional<qint64> idCliente,
                              const QString &codiceNumerico, std::optional<qint64> progressivo)
{
    QString code = siglaCreatore + QStringLiteral("_CL");
    if (idCliente)
        code += QStringLiteral("%1").arg(*idCliente, 6, 10, QLatin1Char('0'));
    code += codiceNumerico + QStringLiteral("_1_");
    if (progressivo)
        code += QStringLiteral("%1").arg(*progressivo, 4, 10, QLatin1Char('0'));
    return code;
}

} // namespace versatio::sales
