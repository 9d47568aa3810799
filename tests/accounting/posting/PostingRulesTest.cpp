/*
 * Tests the pure posting rules salesPosting and selfInvoicePosting without a database. Each builds
 * planned journal rows and planned VAT rows from the document's amounts and its line groups.
 * shown() turns those rows into short strings so that whole plans can be compared. Every sales
 * case also checks that debits equal credits.
 */
#include "accounting/posting/PostingRules.h"

#include <gtest/gtest.h>

using namespace versatio;
using namespace versatio::accounting;

namespace {

Money m(const char *text)
{
    // Parses decimal text into Money.
    return Money::parse(text);
}

// Amounts of the postings are in cents: shown with two decimals.
QString cents(Money v)
{
    // Drops the last two characters of the plain string, so "1220.0000" shows as "1220.00".
    return QString::fromStdString(v.toPlainString()).chopped(2);
}

// "conto/sottoconto D|A amount", one text per row, for readable comparisons.
std::vector<std::string> shown(const std::vector<PlannedJournalRow> &rows)
{
    std::vector<std::string> out;
    for (const PlannedJournalRow &r : rows) {
        // Every planned row must carry exactly one side, debit or credit.
        EXPECT_NE(r.dare.has_value(), r.avere.has_value()) << "one side per row";
        const bool debit = r.dare.has_value();
        out.push_back((r.conto + QLatin1Char('/') + r.sottoconto + (debit ? QStringLiteral(" D ") : QStringLiteral(" A "))
                       + cents(debit ? *r.dare : *r.avere))
                          .toStdString());
    }
    return out;
}

std::vector<std::string> shown(const std::vector<PlannedVatRow> &rows)
{
    std::vector<std::string> out;
    for (const PlannedVatRow &r : rows)
        out.push_back((r.conto + QLatin1Char('/') + r.sottoconto + QLatin1Char(' ') + cents(r.imponibile)).toStdString());
    return out;
}

Money debitMinusCredit(const std::vector<PlannedJournalRow> &rows)
{
    // Sums debit minus credit, counting a missing side as zero, so a balanced plan gives zero.
    Money balance;
    for (const PlannedJournalRow &r : rows)
        balance += r.dare.value_or(Money()) - r.avere.value_or(Money());
    return balance;
}

// One sales case: credit-note flag, amounts, line groups, and the expected journal and VAT
// strings.
struct SalesCase {
    const char *name;
    bool creditNote;
    DocumentAmounts amounts;
    std::vector<LineGroup> groups;
    std::vector<std::string> journal;
    std::vector<std::string> vat;
};

} // namespace

TEST(PostingRules, SalesDocumentsBalanceWhateverTheirLinesHold)
{
    const QString c = QStringLiteral("Cliente001");
    const auto g = [](const char *conto, const char *sotto, const char *amount) {
        return LineGroup{QString::fromLatin1(conto), QString::fromLatin1(sotto), m(amount)};
    };
    // Amounts are ordered total, VAT, expenses, header rounding, as the "header rounding" case and
    // its comment show.
    const std::vector<SalesCase> cases = {
        {"invoice", false, {m("1220"), m("220"), Money(), Money()}, {g("23", "01", "1000")},
         {"01/Cliente001 D 1220.00", "23/01 A 1000.00", "47/IVAV A 220.00"}, {"23/01 1000.00"}},
        {"credit note, the mirror image", true, {m("1220"), m("220"), Money(), Money()}, {g("23", "01", "1000")},
         {"01/Cliente001 A 1220.00", "23/01 D 1000.00", "47/IVAV D 220.00"}, {"23/01 -1000.00"}},
        {"expenses on 23/21", false, {m("134.20"), m("24.20"), m("10"), Money()}, {g("23", "37", "100")},
         {"01/Cliente001 D 134.20", "23/37 A 100.00", "23/21 A 10.00", "47/IVAV A 24.20"}, {"23/37 100.00", "23/21 10.00"}},
        // Two groups on "00": both go to 23/01 (not only the last one).
        {"rounding lines absorbed into 23/01", false, {m("122"), m("22"), Money(), Money()},
         {g("00", "00", "-3"), g("00", "01", "-2"), g("23", "01", "105")},
         {"01/Cliente001 D 122.00", "23/01 A 100.00", "47/IVAV A 22.00"}, {"23/01 100.00"}},
        {"a credit note's rounding line too", true, {m("122"), m("22"), Money(), Money()},
         {g("00", "00", "-5"), g("23", "01", "105")},
         {"01/Cliente001 A 122.00", "23/01 D 100.00", "47/IVAV D 22.00"}, {"23/01 -100.00"}},
        // The totals example: nets 92.82 and 150.00, rounding 2.82, expenses 10, total 305.00.
        {"header rounding", false, {m("305"), m("55"), m("10"), m("2.82")}, {g("23", "01", "92.82"), g("23", "37", "150")},
         {"01/Cliente001 D 305.00", "23/01 A 90.00", "23/37 A 150.00", "23/21 A 10.00", "47/IVAV A 55.00"},
         {"23/01 90.00", "23/37 150.00", "23/21 10.00"}},
        {"header rounding without a 23/01 group", false, {m("305"), m("55"), m("10"), m("2.82")},
         {g("23", "02", "92.82"), g("23", "37", "150")},
         {"01/Cliente001 D 305.00", "23/01 D 2.82", "23/02 A 92.82", "23/37 A 150.00", "23/21 A 10.00",
          "47/IVAV A 55.00"},
         {"23/01 -2.82", "23/02 92.82", "23/37 150.00", "23/21 10.00"}},
    };
    for (const SalesCase &k : cases) {
        SCOPED_TRACE(k.name);
        // The customer sub-account c is the same in every case.
        const SalesPosting p = salesPosting(k.creditNote, k.amounts, c, k.groups);
        EXPECT_EQ(shown(p.journal), k.journal);
        EXPECT_EQ(shown(p.vat), k.vat);
        EXPECT_EQ(debitMinusCredit(p.journal), Money());
    }
}

TEST(PostingRules, SelfInvoiceChargesItsVatToItsOwnAccount)
{
    const std::vector<LineGroup> groups = {{QStringLiteral("00"), QStringLiteral("00"), m("-0.50")},
                                           {QStringLiteral("30"), QStringLiteral("01"), m("400.50")}};
    // Amounts 500.20 total, 90.20 VAT and 10 expenses. The journal debits the subject and the
    // given 47/IVAA, then credits the subject and 47/IVAVAF for the same sums.
    const SelfInvoicePosting p = selfInvoicePosting({m("500.20"), m("90.20"), m("10"), Money()},
                                                    QStringLiteral("VRK0000000"), QStringLiteral("47"),
                                                    QStringLiteral("IVAA"), groups);
    EXPECT_EQ(shown(p.journal), (std::vector<std::string>{"01/VRK0000000 D 500.20", "47/IVAA D 90.20",
                                                          "01/VRK0000000 A 500.20", "47/IVAVAF A 90.20"}));
    // Every group has its row, "00" included; only the purchase side names accounts.
    EXPECT_EQ(shown(p.salesVat), (std::vector<std::string>{"/ -0.50", "/ 400.50", "/ 10.00"}));
    // Expenses appear as a 23/21 row on the purchase side.
    EXPECT_EQ(shown(p.purchaseVat), (std::vector<std::string>{"00/00 -0.50", "30/01 400.50", "23/21 10.00"}));

    // A header rounding lowers the taxable amounts as it lowers the document's.
    const SelfInvoicePosting rounded = selfInvoicePosting({m("488"), m("88"), Money(), m("0.50")},
                                                          QStringLiteral("VRK0000000"), QStringLiteral("47"),
                                                          QStringLiteral("IVAA"), {groups[1]});
    // The 0.50 header rounding takes 400.50 down to 400.00 on both sides.
    EXPECT_EQ(shown(rounded.salesVat), (std::vector<std::string>{"/ 400.00"}));
    EXPECT_EQ(shown(rounded.purchaseVat), (std::vector<std::string>{"30/01 400.00"}));
}
