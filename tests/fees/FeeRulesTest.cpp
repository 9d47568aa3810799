/*
 * Unit tests of the fee rules that need no database. They cover document totals from line amounts
 * and the recharge, VAT and withholding percentages, and fee lines built from one element's cost
 * row with rates chosen by the fiscal category's kind. They also check which elements still await
 * fees, the T/G marks on elements, document owners, numbers and file names, when generation from
 * the job cards search is refused, and the search builders' parameters. The helpers category() and
 * work() give one baseline, and each table case changes only the field under test.
 */
#include "fees/notes/FeeGeneration.h"
#include "fees/notes/FeeRules.h"
#include "fees/notes/FeeSearch.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace versatio;
using namespace versatio::fees;

namespace {

// Parses decimal text so that the cases below can write their amounts as plain strings.
Money m(const char *text)
{
    return Money::parse(text);
}

// Each case gives the line amounts and the recharge, VAT and withholding percentages, then the
// expected results. The name becomes the instance's suffix in the test name.
struct TotalsCase {
    const char *name;
    std::vector<const char *> lines;
    const char *recharge, *vat, *withholding;
    const char *rivalsa, *imponibile, *iva, *inps, *totale;
};

class DocumentTotalsTest : public ::testing::TestWithParam<TotalsCase> {};

// The table holds no expected total of works, because it must be the plain sum of the lines. The
// loop below builds that sum to compare.
TEST_P(DocumentTotalsTest, SixSteps)
{
    const TotalsCase &c = GetParam();
    std::vector<Money> lines;
    for (const char *l : c.lines)
        lines.push_back(m(l));
    const DocumentTotals t = computeDocument(lines, m(c.recharge), m(c.vat), m(c.withholding));
    Money works;
    for (Money l : lines)
        works += l;
    EXPECT_EQ(t.totaleLavori, works);
    EXPECT_EQ(t.rivalsa, m(c.rivalsa));
    EXPECT_EQ(t.imponibile, m(c.imponibile));
    EXPECT_EQ(t.iva, m(c.iva));
    EXPECT_EQ(t.inps, m(c.inps));
    EXPECT_EQ(t.totale, m(c.totale));
}

// The expected values follow rivalsa = sum × recharge %, imponibile = sum + rivalsa, iva and inps
// = imponibile × their own %, totale = imponibile + iva − inps. For example, Professional gives
// 1000 → 40.00 → 1040.00, then 228.80 and 208.00, then 1040 + 228.80 − 208 = 1060.80. Empty gives
// zero everywhere, and ForeignNoRates passes the sum straight through.
INSTANTIATE_TEST_SUITE_P(
    Cases, DocumentTotalsTest,
    ::testing::Values(
        TotalsCase{"Professional", {"600.00", "400.00"}, "4", "22", "20", "40.00", "1040.00", "228.80", "208.00",
                   "1060.80"},
        // A withholding category whose VAT code is at 0 %: taxable minus withholding.
        TotalsCase{"WithholdingNoVat", {"300.00", "200.00"}, "4", "0", "20", "20.00", "520.00", "0", "104.00", "416.00"},
        // Every percentage rounded to cents on its own: 4.938, 28.2458, 25.678.
        TotalsCase{"Rounding", {"123.45"}, "4", "22", "20", "4.94", "128.39", "28.25", "25.68", "130.96"},
        // Halves go away from zero: 0.125, 1.263, 2.526.
        TotalsCase{"Halves", {"12.50"}, "1", "10", "20", "0.13", "12.63", "1.26", "2.53", "11.36"},
        // Cost rows carry four decimals: the sum keeps them until the percentages.
        TotalsCase{"FourDecimalLines", {"10.0625", "5.0625"}, "4", "22", "0", "0.61", "15.7350", "3.46", "0", "19.1950"},
        TotalsCase{"Empty", {}, "4", "22", "20", "0", "0", "0", "0", "0"},
        TotalsCase{"ForeignNoRates", {"250.00"}, "0", "0", "0", "0", "250.00", "0", "0", "250.00"}),
    [](const auto &testCase) { return std::string(testCase.param.name); });

// The baseline category has VAT code 22, withholding 20 % and recharge 4 %. Only the kind and the
// VAT rate vary per case. Its name "CAT" equals the person category set by work().
FiscalCategory category(const char *kind, std::optional<Money> vatRate)
{
    FiscalCategory c;
    c.name = QStringLiteral("CAT");
    c.kind = QString::fromLatin1(kind);
    c.vatCode = QStringLiteral("22");
    c.vatRate = vatRate;
    c.vatWording = QStringLiteral("IVA 22%");
    c.withholdingRate = Money(20);
    c.rechargeRate = Money(4);
    return c;
}

// Element 2 of card 5 belongs to person 9 and was delivered on 10 March 2026 with marks "NO". That
// lies inside the interval ending 31 March used by ElementsThatAwaitFees. Source and target feed
// the translator's description.
ElementWork work(PersonKind kind = PersonKind::Translator)
{
    ElementWork e;
    e.idScheda = 5;
    e.numeroElemento = 2;
    e.kind = kind;
    e.person = 9;
    e.personCategory = QStringLiteral("CAT");
    e.delivery = QDate(2026, 3, 10);
    e.marks = QStringLiteral("NO");
    e.source = QStringLiteral("INGLESE");
    e.target = QStringLiteral("ITALIANO");
    return e;
}

} // namespace

TEST(FeeLineGeneration, RatesFollowTheCategoryKind)
{
    // Taxable 80 is 1000 × 0.08. Every case reuses this row, so taxable, date and cost rate must
    // come through unchanged whatever the category.
    const CostRow row{QStringLiteral("T-PAROLA"), QStringLiteral("PAROLA"), Money(1000), m("0.08"), Money(80)};
    const QDate date(2026, 4, 7);
    struct Case {
        const char *what;
        std::optional<FiscalCategory> category;
        Money rate, recharge;
        QString vatCode, kind;
    } cases[] = {
        {"invoice: the VAT rate, no recharge", category("FATTURA", Money(22)), Money(22), Money(), "22", "FATTURA"},
        {"invoice with an unknown VAT code", category("FATTURA", std::nullopt), Money(), Money(), "22", "FATTURA"},
        {"withholding: its rate and the recharge", category("RITENUTA ACCONTO", Money(0)), Money(20), Money(4), "",
         "RITENUTA ACCONTO"},
        {"abroad", category("ESTERO", Money(0)), Money(20), Money(4), "", "ESTERO"},
        {"category not found", std::nullopt, Money(), Money(), "", ""},
    };
    for (const Case &c : cases) {
        const GeneratedLine line = generatedLine(work(), row, c.category, date);
        EXPECT_EQ(line.rate, c.rate) << c.what;
        EXPECT_EQ(line.recharge, c.recharge) << c.what;
        EXPECT_EQ(line.vatCode, c.vatCode) << c.what;
        EXPECT_EQ(line.compensationKind, c.kind) << c.what;
        // "CAT" is expected even when no category is found, so the line's category comes from the
        // person and not from the category looked up.
        EXPECT_EQ(line.category, "CAT") << c.what;
        EXPECT_EQ(line.taxable, Money(80)) << c.what;
        EXPECT_EQ(line.date, date) << c.what;
        EXPECT_EQ(line.costRate, "T-PAROLA") << c.what;
    }
    // Only the translator's line gets a description built from source and target. The designer's
    // is empty, and the line's person switches to designer 9.
    EXPECT_EQ(generatedLine(work(), row, std::nullopt, date).description, "TRADUZIONE INGLESE -> ITALIANO");
    const GeneratedLine designer = generatedLine(work(PersonKind::Designer), row, std::nullopt, date);
    EXPECT_TRUE(designer.description.isEmpty());
    EXPECT_EQ(designer.person, (Person{PersonKind::Designer, 9}));
}

TEST(FeeLineGeneration, ElementsThatAwaitFees)
{
    // Delivery on the end date itself still counts, so the interval is inclusive.
    const QDate end(2026, 3, 31);
    struct Case {
        const char *what;
        std::function<void(ElementWork &)> change;
        bool awaits;
    } cases[] = {
        {"delivered in the interval", [](ElementWork &) {}, true},
        {"delivered on the last day", [&](ElementWork &e) { e.delivery = end; }, true},
        {"delivered after the end", [&](ElementWork &e) { e.delivery = end.addDays(1); }, false},
        {"not delivered", [](ElementWork &e) { e.delivery = QDate(); }, false},
        {"nobody assigned", [](ElementWork &e) { e.person.reset(); }, false},
        {"person 0", [](ElementWork &e) { e.person = 0; }, false},
        {"translator paid already", [](ElementWork &e) { e.marks = QStringLiteral("T"); }, false},
        {"both paid already", [](ElementWork &e) { e.marks = QStringLiteral("TG"); }, false},
        {"only the designer paid", [](ElementWork &e) { e.marks = QStringLiteral("G"); }, true},
        {"no marks at all", [](ElementWork &e) { e.marks.clear(); }, true},
    };
    for (const Case &c : cases) {
        ElementWork e = work();
        c.change(e);
        EXPECT_EQ(elementAwaitsFees(e, end), c.awaits) << c.what;
    }
    // The designer is blocked only by "G", so a "T" mark left by the translator's document still
    // leaves the designer's work pending.
    ElementWork designer = work(PersonKind::Designer);
    designer.marks = QStringLiteral("T");
    EXPECT_TRUE(elementAwaitsFees(designer, end)) << "the translator's document leaves the designer's work";
}

TEST(FeeLineGeneration, ALineCoversOnlyItsOwnCostRow)
{
    const ElementWork e = work();
    const CostRow row{QStringLiteral("T-PAROLA"), QStringLiteral("PAROLA"), Money(1000), m("0.08"), Money(80)};
    // A line matches a cost row only on the same card, element, kind and cost rate. Each copy
    // below breaks exactly one of these.
    ExistingLine same{5, 2, PersonKind::Translator, QStringLiteral("T-PAROLA"), QStringLiteral("PAROLA"), Money(1000),
                      m("0.08")};
    EXPECT_TRUE(lineCoversCostRow(same, e, row));
    ExistingLine otherRate = same;
    otherRate.costRate = QStringLiteral("T-REVISIONE");
    EXPECT_FALSE(lineCoversCostRow(otherRate, e, row));
    ExistingLine otherElement = same;
    otherElement.numeroElemento = 3;
    EXPECT_FALSE(lineCoversCostRow(otherElement, e, row));
    ExistingLine designers = same;
    designers.kind = PersonKind::Designer;
    EXPECT_FALSE(lineCoversCostRow(designers, e, row));
    // Lines written before the rate was kept: known by unit, quantity and price.
    ExistingLine older = same;
    // With the cost rate empty, the match falls back to unit, quantity and price. One changed
    // quantity is then enough to refuse it.
    older.costRate.clear();
    EXPECT_TRUE(lineCoversCostRow(older, e, row));
    older.quantity = Money(999);
    EXPECT_FALSE(lineCoversCostRow(older, e, row));
}

TEST(FeeMarks, SavingAndDeletingDocuments)
{
    struct Case {
        const char *before;
        PersonKind kind;
        const char *saved;
        const char *deleted;
    } cases[] = {
        {"NO", PersonKind::Translator, "T", "NO"}, {"G", PersonKind::Translator, "TG", "G"},
        {"T", PersonKind::Translator, "T", "NO"},  {"TG", PersonKind::Translator, "TG", "G"},
        {"NO", PersonKind::Designer, "G", "NO"},   {"T", PersonKind::Designer, "TG", "T"},
        {"G", PersonKind::Designer, "G", "NO"},    {"TG", PersonKind::Designer, "TG", "T"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(withFeeMark(QString::fromLatin1(c.before), c.kind), c.saved) << c.before;
        EXPECT_EQ(withoutFeeMark(QString::fromLatin1(c.before), c.kind), c.deleted) << c.before;
    }
    // Other values are left as they are.
    EXPECT_EQ(withFeeMark(QString(), PersonKind::Translator), "");
    // A designer's delete on "NO" finds no "G" to remove and returns the value unchanged.
    EXPECT_EQ(withoutFeeMark(QStringLiteral("NO"), PersonKind::Designer), "NO");
}

TEST(FeeDocuments, OwnersNumbersAndFileNames)
{
    // A line counts as the translator's whenever a translator id is present, even 0. A document
    // falls to the designer when the translator id is 0 or absent.
    EXPECT_EQ(lineOwner(3, std::nullopt), (Person{PersonKind::Translator, 3}));
    EXPECT_EQ(lineOwner(0, 4), (Person{PersonKind::Translator, 0})) << "a line only asks whether it has a translator";
    EXPECT_EQ(documentOwner(0, 4), (Person{PersonKind::Designer, 4}));
    EXPECT_EQ(documentOwner(std::nullopt, 4), (Person{PersonKind::Designer, 4}));

    // With no number yet in the year the proposal is 1. Otherwise it is the given number plus one.
    EXPECT_EQ(nextFeeNumber(std::nullopt), 1);
    EXPECT_EQ(nextFeeNumber(6), 7);
    // Typed numbers are trimmed and read as integers, so " 012 " gives 12. Empty, zero and
    // non-numeric text yield no number.
    EXPECT_EQ(typedFeeNumber("7"), 7);
    EXPECT_EQ(typedFeeNumber(" 012 "), 12);
    for (const char *refused : {"", "0", "00", "abc"})
        EXPECT_FALSE(typedFeeNumber(QString::fromLatin1(refused))) << refused;

    // The pattern is Compenso_year_number_dd-MM-yyyy_name.pdf.
    EXPECT_EQ(feeDocumentFileName(QDate(2026, 3, 5), 7, QStringLiteral("ROSSI MARIO")),
              "Compenso_2026_7_05-03-2026_ROSSI MARIO.pdf");
    // Whatever the name holds, the result is one plain file name.
    const QString odd = feeDocumentFileName(QDate(2026, 3, 5), 8, QStringLiteral("../D'ANGELO/BIS: \"X\"*?\n"));
    // Slashes, the colon, double quotes, '*', '?' and the newline each become '_'. Dots, the
    // apostrophe and spaces are kept. So "../" turns into ".._" and can no longer climb out of the
    // folder.
    EXPECT_EQ(odd, "Compenso_2026_8_05-03-2026_.._D'ANGELO_BIS_ _X____.pdf");
    EXPECT_EQ(QFileInfo(odd).fileName(), odd);
}

TEST(FeeGenerationFilter, OnlyOnTheStateAndDeliveryCriteriaOfThePeople)
{
    sales::JobCardCriteria c;
    c.listaCompleta = false;
    c.feeState = QStringLiteral("TRADUTTORI SENZA COMPENSI");
    c.translatorDelivery = sales::DateInterval{QDate(2026, 3, 1), QDate(2026, 3, 31)};
    // No refusal needs three things: the full list off, a fee state chosen, and the delivery
    // interval of the kind being generated. The designer refusal below fails only on its missing
    // interval.
    EXPECT_FALSE(generationRefusal(PersonKind::Translator, c));
    // The generation end is the interval's end. When the end is open, the start is used instead,
    // as oneDay shows with 12 March.
    EXPECT_EQ(generationEnd(PersonKind::Translator, c), QDate(2026, 3, 31));
    EXPECT_EQ(generationRefusal(PersonKind::Designer, c).value_or(QString()),
              "Per generare i compensi filtrare per Int. Inizio Grafici e Stato Doc. Compenso");

    sales::JobCardCriteria noState = c;
    noState.feeState.reset();
    EXPECT_EQ(generationRefusal(PersonKind::Translator, noState).value_or(QString()),
              "Per generare i compensi filtrare per Int. Inizio Trad e Stato Doc. Compenso");
    sales::JobCardCriteria full = c;
    full.listaCompleta = true;
    // Listing the whole year is refused even when every other filter is set.
    EXPECT_TRUE(generationRefusal(PersonKind::Translator, full));

    sales::JobCardCriteria oneDay;
    oneDay.listaCompleta = false;
    oneDay.feeState = QStringLiteral("GRAFICI SENZA COMPENSI");
    oneDay.designerDelivery = sales::DateInterval{QDate(2026, 3, 12), QDate()};
    EXPECT_FALSE(generationRefusal(PersonKind::Designer, oneDay));
    EXPECT_EQ(generationEnd(PersonKind::Designer, oneDay), QDate(2026, 3, 12));
}

TEST(FeeSearches, TypedValuesAreParametersNeverText)
{
    FeeLineCriteria lines;
    lines.listaCompleta = false;
    lines.year = 2026;
    lines.idTraduttore = 12;
    lines.invoiceDates = DateInterval{QDate(2026, 1, 1), QDate(2026, 1, 31)};
    QString error;
    const auto q = buildFeeLineSearch(lines, &error);
    ASSERT_TRUE(q);
    // Neither the translator id nor the year may appear in the SQL text. They travel only as named
    // parameters.
    EXPECT_FALSE(q->sql.contains(QStringLiteral("12"))) << q->sql.toStdString();
    EXPECT_FALSE(q->sql.contains(QStringLiteral("2026"))) << q->sql.toStdString();
    EXPECT_EQ(q->params.value(QStringLiteral("IDTRADUTTORE")), db::Value(12));
    EXPECT_EQ(q->params.value(QStringLiteral("FATTURAAL")), db::Value(QDate(2026, 1, 31)));
    EXPECT_EQ(q->params.value(QStringLiteral("PRIMO")), db::Value(QDate(2026, 1, 1)));
    // The year becomes the half-open range from PRIMO, 1 January, to SUCCESSIVO, the next 1
    // January. The invoice end date is passed as FATTURAAL.
    EXPECT_EQ(q->params.value(QStringLiteral("SUCCESSIVO")), db::Value(QDate(2027, 1, 1)));

    FeeDocumentCriteria nothing;
    nothing.listaCompleta = false;
    // With no criterion ticked the builder succeeds with empty SQL. An interval present but empty
    // is refused with the message instead.
    EXPECT_TRUE(buildFeeDocumentSearch(nothing)->sql.isEmpty()) << "nothing ticked lists nothing";
    FeeDocumentCriteria noStart = nothing;
    noStart.dates = DateInterval{};
    EXPECT_FALSE(buildFeeDocumentSearch(noStart, &error));
    EXPECT_EQ(error, "Inserire almeno una data!");
}
