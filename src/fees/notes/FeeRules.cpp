/*
 * Holds the fee rules that need no database: who a line or document pays, whether an element
 * awaits fees, the line built for a cost row, matching a written line against a cost row, the
 * element marks, document rates and totals, numbering, and the mail's file name and text.
 * hasFeeMark, which elementAwaitsFees consults, reads the same COMPENSIGENERATI values that
 * withFeeMark and withoutFeeMark write: "NO", "T", "G" or "TG". computeDocument works from line
 * amounts that computeLine rounds to cents.
 */
#include "fees/notes/FeeRules.h"

#include "core/Dates.h"

namespace versatio::fees {

namespace {

// The marks value of an element with neither kind of work marked.
const QString kNo = QStringLiteral("NO");

// Each of the mark functions goes through this letter: T for translators, G for designers.
QChar letter(PersonKind kind)
{
    return kind == PersonKind::Translator ? QLatin1Char('T') : QLatin1Char('G');
}

} // namespace

// A translator id of 0 still makes the line a translator's. With both ids empty, the result is a
// designer with id 0.
Person lineOwner(std::optional<std::int64_t> idTraduttore, std::optional<std::int64_t> idGrafico)
{
    if (idTraduttore)
        return {PersonKind::Translator, *idTraduttore};
    return {PersonKind::Designer, idGrafico.value_or(0)};
}

// Unlike lineOwner, a translator id of 0 falls through to the designer.
Person documentOwner(std::optional<std::int64_t> idTraduttore, std::optional<std::int64_t> idGrafico)
{
    if (idTraduttore && *idTraduttore != 0)
        return {PersonKind::Translator, *idTraduttore};
    return {PersonKind::Designer, idGrafico.value_or(0)};
}

QString personKindText(PersonKind kind)
{
    return kind == PersonKind::Translator ? QStringLiteral("TRADUTTORE") : QStringLiteral("GRAFICO");
}

QString displayName(const QString &surname, const QString &name)
{
    // Trimming the whole drops the space when either part is blank, so an empty surname gives just
    // the name and two empty parts give "".
    return (surname.trimmed() + QLatin1Char(' ') + name.trimmed()).trimmed();
}

bool elementAwaitsFees(const ElementWork &element, QDate end)
{
    // An id of 0 counts as no person and an invalid delivery counts as not delivered. A delivery
    // on the end date itself is included.
    return element.person && *element.person != 0 && element.delivery.isValid() && element.delivery <= end
           && !hasFeeMark(element.marks, element.kind);
}

QString translationDescription(const QString &source, const QString &target)
{
    return QStringLiteral("TRADUZIONE ") + source + QStringLiteral(" -> ") + target;
}

GeneratedLine generatedLine(const ElementWork &element, const CostRow &row,
                            const std::optional<FiscalCategory> &category, QDate date)
{
    GeneratedLine line;
    line.idScheda = element.idScheda;
    line.numeroElemento = element.numeroElemento;
    line.person = {element.kind, element.person.value_or(0)};
    line.date = date;
    line.category = element.personCategory;
    if (category) {
        line.compensationKind = category->kind;
        // "FATTURA" categories carry the VAT rate (0 when the code was not found) and code, and
        // recharge stays 0. Other kinds carry the withholding rate and the recharge, and no VAT
        // code.
        if (category->kind == QLatin1String("FATTURA")) {
            line.rate = category->vatRate.value_or(Money());
            line.vatCode = category->vatCode;
        } else {
            line.rate = category->withholdingRate;
            line.recharge = category->rechargeRate;
        }
    }
    line.costRate = row.rate;
    line.unit = row.unit;
    line.quantity = row.quantity;
    line.price = row.price;
    line.taxable = row.total;
    // Only translators' lines get a description; designers' lines leave it empty.
    if (element.kind == PersonKind::Translator)
        line.description = translationDescription(element.source, element.target);
    return line;
}

bool lineCoversCostRow(const ExistingLine &line, const ElementWork &element, const CostRow &row)
{
    // A written line only counts for the same card, element and kind of work.
    if (line.idScheda != element.idScheda || line.numeroElemento != element.numeroElemento || line.kind != element.kind)
        return false;
    if (!line.costRate.isEmpty())
        return line.costRate == row.rate;
    return line.unit == row.unit && line.quantity == row.quantity && line.price == row.price;
}

// "TG" holds both letters, so it counts as marked for either kind.
bool hasFeeMark(const QString &marks, PersonKind kind)
{
    return marks.contains(letter(kind));
}

// Examples: "NO" for a translator gives "T", "G" for a translator gives "TG", "T" for a translator
// stays "T", and "TG" stays.
QString withFeeMark(const QString &marks, PersonKind kind)
{
    const QString other = kind == PersonKind::Translator ? QStringLiteral("G") : QStringLiteral("T");
    if (marks == kNo)
        return QString(letter(kind));
    if (marks == other)
        return QStringLiteral("TG");
    return marks;
}

// Examples: "T" for a translator gives "NO", "TG" for a designer gives "T", and "G" for a
// translator stays "G".
QString withoutFeeMark(const QString &marks, PersonKind kind)
{
    if (marks == QString(letter(kind)))
        return kNo;
    if (marks == QLatin1String("TG"))
        return kind == PersonKind::Translator ? QStringLiteral("G") : QStringLiteral("T");
    return marks;
}

DocumentRates documentRates(const std::optional<FiscalCategory> &category)
{
    DocumentRates r;
    if (!category)
        return r;
    r.compensationKind = category->kind;
    r.vatCode = category->vatCode;
    // With a category, the VAT rate is present even when its code was not found, as 0.
    r.vatRate = category->vatRate.value_or(Money());
    r.vatWording = category->vatWording;
    r.withholdingRate = category->withholdingRate;
    r.rechargeRate = category->rechargeRate;
    return r;
}

DocumentTotals computeDocument(const std::vector<Money> &lineTaxables, Money rechargeRate, Money vatRate,
                               Money withholdingRate)
{
    DocumentTotals t;
    for (Money m : lineTaxables)
        t.totaleLavori += m;
    t.rivalsa = percentOf(t.totaleLavori, rechargeRate).roundedToCents();
    t.imponibile = t.totaleLavori + t.rivalsa;
    t.iva = percentOf(t.imponibile, vatRate).roundedToCents();
    t.inps = percentOf(t.imponibile, withholdingRate).roundedToCents();
    t.totale = t.imponibile + t.iva - t.inps;
    return t;
}

Money computeLine(Money quantity, Money price)
{
    // Example: 2.5 × 12.3456 = 30.864, which becomes 30.86.
    return (quantity * price).roundedToCents();
}

std::int64_t nextFeeNumber(std::optional<std::int64_t> highestOfYear)
{
    // The first document of a year, with no highest number, gets 1.
    return highestOfYear ? *highestOfYear + 1 : 1;
}

std::optional<std::int64_t> typedFeeNumber(const QString &text)
{
    bool ok = false;
    // Surrounding spaces are allowed, so " 12 " gives 12. Text that is not a whole number, 0 and
    // negative values give nothing.
    const qlonglong n = text.trimmed().toLongLong(&ok);
    if (!ok || n <= 0)
        return std::nullopt;
    return n;
}

QString feeDocumentFileName(QDate date, std::int64_t number, const QString &personName)
{
    QString name;
    for (const QChar c : personName) {
        // Separators, wildcards, quotes and control characters cannot stand
        // in a file name on every system the PDF may be copied to.
        if (c.category() == QChar::Other_Control || QStringLiteral("/\\:*?\"<>|").contains(c))
            name += QLatin1Char('_');
        else
            name += c;
    }
    // The name is trimmed after replacement, so leading and trailing spaces go but replaced
    // characters stay. For example, "A/B" becomes "A_B".
    return QStringLiteral("Compenso_%1_%2_%3_%4.pdf")
        .arg(date.year())
        .arg(number)
        .arg(formatDate(date, "dd-mm-yyyy"), name.trimmed());
}

QString feeMailSubject()
{
    return QStringLiteral("Documento Compenso");
}

QString feeMailBody(PersonKind kind)
{
    const bool translator = kind == PersonKind::Translator;
    // The Italian paragraph comes first and the English one follows, each worded for the person's
    // kind.
    return (translator ? QStringLiteral("Trova in allegato la nota compenso per le traduzioni effettuate.\n")
                       : QStringLiteral("Trova in allegato la nota compenso per i lavori di DTP effettuati.\n"))
           + QStringLiteral("\nDistinti Saluti\n\n\n")
           + (translator ? QStringLiteral("Please find in attachment the payment notice for the translation done.\n")
                         : QStringLiteral("Please find in attachment the payment notice for the DTP jobs done.\n"))
           + QStringLiteral("\nThank you,\n\nBest regards");
}

} // namespace versatio::fees
