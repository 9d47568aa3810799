#pragma once

#include "core/Money.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace versatio::fees {

// Who a fee line or document pays.
enum class PersonKind { Translator, Designer };

struct Person {
    PersonKind kind = PersonKind::Translator;
    std::int64_t id = 0;
    bool operator==(const Person &) const = default;
};

// The person a fee line pays: its translator when it has one, else its
// graphic designer.
Person lineOwner(std::optional<std::int64_t> idTraduttore, std::optional<std::int64_t> idGrafico);
// The person a fee document pays: its translator when neither empty nor 0,
// else its graphic designer.
Person documentOwner(std::optional<std::int64_t> idTraduttore, std::optional<std::int64_t> idGrafico);
// "TRADUTTORE" or "GRAFICO".
QString personKindText(PersonKind kind);
// Surname and name as lists and prints show a person.
QString displayName(const QString &surname, const QString &name);

// A fiscal category as fees read it: the CATEGORIEFISCALI row with the rate
// and the invoice wording of its VAT code.
struct FiscalCategory {
    QString name;                 // CATEGORIA
    QString kind;                 // TIPO: "ESTERO", "FATTURA", "RITENUTA ACCONTO"
    QString vatCode;              // CODICEIVA
    std::optional<Money> vatRate; // CODICIIVA.VALORE; empty when the code is not found
    QString vatWording;           // CODICIIVA.DESCFATTURA
    Money withholdingRate;        // ALIQUOTAINPS
    Money rechargeRate;           // RIVALSA
};

// ---- generating lines ------------------------------------------------------

// One cost row of a job-card element.
struct CostRow {
    QString rate; // TARIFFATRADUTTORE / TARIFFAGRAFICO
    QString unit; // ELEMENTO
    Money quantity, price, total;
};

// The element a cost row belongs to, as generation needs it.
struct ElementWork {
    std::int64_t idScheda = 0;
    std::int64_t numeroElemento = 0;
    PersonKind kind = PersonKind::Translator;
    std::optional<std::int64_t> person; // IDTRADUTTORE or IDGRAFICO
    QString personCategory;             // the person's CATEGORIA
    QDate delivery;                     // FINETRADUTTORE or FINEGRAFICO
    QString marks;                      // COMPENSIGENERATI
    QString source, target;             // LINGUASOURCE, LINGUATARGET
};

// Whether the element's work of its kind is paid by this generation: it has
// its person, a delivery date not after `end`, and no fee document of that
// kind marked on it.
bool elementAwaitsFees(const ElementWork &element, QDate end);

// A fee line (NOTECOMPENSI) as generation writes it.
struct GeneratedLine {
    std::int64_t idScheda = 0;
    std::int64_t numeroElemento = 0;
    Person person;
    QDate date;
    QString category;         // CATEGORIA, the person's own even when not found
    QString compensationKind; // TIPOCOMPENSO
    QString vatCode;          // CODICEIVA, only for categories of kind "FATTURA"
    Money rate;               // ALIQUOTA: VAT rate ("FATTURA") or withholding rate
    Money recharge;           // RIVALSAPERC, 0 for "FATTURA"
    QString costRate;         // the cost row's rate name (TARIFFACOSTO)
    QString unit;
    Money quantity, price, taxable;
    QString description;
};

// The line for one cost row of an element. `category` is empty when the
// person's category is not found: rate and recharge are then 0.
GeneratedLine generatedLine(const ElementWork &element, const CostRow &row,
                            const std::optional<FiscalCategory> &category, QDate date);

// "TRADUZIONE " + source + " -> " + target.
QString translationDescription(const QString &source, const QString &target);

// A fee line already written for a cost row, as the check against a second
// generation sees it. Lines written before the rate name was kept carry an
// empty one and are matched by unit, quantity and price.
struct ExistingLine {
    std::int64_t idScheda = 0;
    std::int64_t numeroElemento = 0;
    PersonKind kind = PersonKind::Translator;
    QString costRate;
    QString unit;
    Money quantity, price;
};
bool lineCoversCostRow(const ExistingLine &line, const ElementWork &element, const CostRow &row);

// ---- element marks ---------------------------------------------------------

// Saving a document that pays the element: "NO" -> "T" / "G", "G" -> "TG"
// (translator) or "T" -> "TG" (designer); any other value stays.
QString withFeeMark(const QString &marks, PersonKind kind);
// Deleting it: "T" -> "NO", "TG" -> "G" (translator); "G" -> "NO", "TG" -> "T".
QString withoutFeeMark(const QString &marks, PersonKind kind);
bool hasFeeMark(const QString &marks, PersonKind kind);

// ---- documents -------------------------------------------------------------

// The rates a gathered document takes from its category. Without a category
// every rate stays empty and counts as 0.
struct DocumentRates {
    QString compensationKind; // TIPOCOMPENSO
    QString vatCode;          // CODICEIVA
    QString vatWording;       // IVADESC
    std::optional<Money> vatRate, withholdingRate, rechargeRate;
};
DocumentRates documentRates(const std::optional<FiscalCategory> &category);

struct DocumentTotals {
    Money totaleLavori; // sum of the lines' taxable amounts
    Money rivalsa;      // contribution recharge
    Money imponibile;
    Money iva;
    Money inps;         // withholding tax
    Money totale;       // imponibile + iva - inps
};

// The six steps of the document totals: each percentage is the product
// truncated to four decimals, divided by 100, then rounded to cents.
DocumentTotals computeDocument(const std::vector<Money> &lineTaxables, Money rechargeRate, Money vatRate,
                               Money withholdingRate);

// A line's taxable amount after an edit: quantity × price rounded to cents.
Money computeLine(Money quantity, Money price);

// The number proposed for a new document: 1 + the highest of its year.
std::int64_t nextFeeNumber(std::optional<std::int64_t> highestOfYear);
// The number typed in the number dialog; nothing for an empty text or 0,
// which end the save.
std::optional<std::int64_t> typedFeeNumber(const QString &text);

// ---- mail ------------------------------------------------------------------

// "Compenso_<year>_<number>_<dd-mm-yyyy>_<person>.pdf", with any character a
// file name cannot hold replaced, so the name stays one plain file in the
// folder whatever the person's name holds.
QString feeDocumentFileName(QDate date, std::int64_t number, const QString &personName);
QString feeMailSubject();
QString feeMailBody(PersonKind kind);

} // namespace versatio::fees
