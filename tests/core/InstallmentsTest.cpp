/*
 * Tests computeInstallments, which splits a Money total into numbered installments with due dates
 * from a base date and PaymentTerms. The terms are written as a count, the months to the first due
 * date, and a flag that moves each date to the end of its month. Each amount is the total divided
 * by the count and rounded to cents, with the last one taking whatever makes the sum equal the
 * total rounded to cents. A count of zero or less is refused with InstallmentTermsError.
 */
#include "core/Installments.h"

#include <gtest/gtest.h>

#include <vector>

using namespace versatio;

namespace {

Money eur(const char *text)
{
    return Money::parse(text);
}

// Keeps only the amounts, so whole vectors can be compared at once.
std::vector<Money> amountsOf(const std::vector<Installment> &rows)
{
    std::vector<Money> out;
    for (const Installment &r : rows)
        out.push_back(r.amount);
    return out;
}

} // namespace

TEST(Installments, AmountsAddUpToTheTotal)
{
    struct Case {
        const char *total;
        int n;
        std::vector<const char *> expected;
    };
    // In every case the last amount is the total rounded to cents minus the other amounts. For
    // example, 1,10 in 4: 0,275 rounds to 0,28, three of those make 0,84, and the last is 0,26.
    // Likewise 1000,00 in 12 gives 83,33 eleven times and 83,37.
    const std::vector<Case> cases{
        {"100,00", 1, {"100,00"}},
        {"100,005", 1, {"100,01"}},                       // one installment: the total in cents
        {"100,00", 3, {"33,33", "33,33", "33,34"}},       // one cent up
        {"200,00", 3, {"66,67", "66,67", "66,66"}},       // one cent down after the first try
        {"1,10", 4, {"0,28", "0,28", "0,28", "0,26"}},    // two cents over: the rest on the last
        {"100,02", 5, {"20,00", "20,00", "20,00", "20,00", "20,02"}}, // two cents under
        {"100,03", 5, {"20,01", "20,01", "20,01", "20,01", "19,99"}},
        {"1000,00", 2, {"500,00", "500,00"}},
        {"-100,00", 3, {"-33,33", "-33,33", "-33,34"}},    // a credit note's negative total
        {"0,00", 3, {"0,00", "0,00", "0,00"}},
        {"100,00", 6, {"16,67", "16,67", "16,67", "16,67", "16,67", "16,65"}}, // more than five
        {"1000,00", 12, {"83,33", "83,33", "83,33", "83,33", "83,33", "83,33", "83,33", "83,33", "83,33",
                         "83,33", "83,33", "83,37"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.total) + " in " + std::to_string(c.n));
        // The base date plays no part in the amounts; the terms ask for c.n installments, the
        // first one month later.
        const auto rows = computeInstallments(eur(c.total), QDate(2019, 1, 15), {c.n, 1, false});
        std::vector<Money> expected;
        for (const char *e : c.expected)
            expected.push_back(eur(e));
        EXPECT_EQ(amountsOf(rows), expected);
        Money sum;
        for (const Installment &r : rows)
            sum += r.amount;
        // The sum must match the total rounded to cents (100,005 gives 100,01), and installments
        // are numbered from 1 in order.
        EXPECT_EQ(sum, eur(c.total).roundedToCents());
        for (std::size_t k = 0; k < rows.size(); ++k)
            EXPECT_EQ(rows[k].number, static_cast<int>(k) + 1);
    }
}

TEST(Installments, DueDatesFollowTheTerms)
{
    struct Case {
        QDate base;
        PaymentTerms terms;
        std::vector<QDate> expected;
    };
    // With the end-of-month flag each date is the last day of its month. Without it the base day
    // is kept and clipped to shorter months: 31 January gives 28 February, and 28 carries on to
    // March and April. Zero months makes the base date itself the first due date.
    const std::vector<Case> cases{
        {QDate(2019, 1, 15), {3, 1, true}, {QDate(2019, 2, 28), QDate(2019, 3, 31), QDate(2019, 4, 30)}},
        {QDate(2019, 1, 31), {3, 1, false}, {QDate(2019, 2, 28), QDate(2019, 3, 28), QDate(2019, 4, 28)}},
        {QDate(2019, 5, 10), {1, 0, false}, {QDate(2019, 5, 10)}},   // "Immediato": the base date itself
        {QDate(2019, 11, 30), {1, 3, true}, {QDate(2020, 2, 29)}},   // into the next year, leap February
        {QDate(2019, 11, 15), {3, 2, false}, {QDate(2020, 1, 15), QDate(2020, 2, 15), QDate(2020, 3, 15)}},
        {QDate(2019, 10, 31), {4, 4, true},
         {QDate(2020, 2, 29), QDate(2020, 3, 31), QDate(2020, 4, 30), QDate(2020, 5, 31)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.base.toString(Qt::ISODate).toStdString());
        const auto rows = computeInstallments(eur("100,00"), c.base, c.terms);
        ASSERT_EQ(rows.size(), c.expected.size());
        for (std::size_t k = 0; k < rows.size(); ++k)
            EXPECT_EQ(rows[k].dueDate, c.expected[k]) << "installment " << k + 1;
    }
}

TEST(Installments, ManyInstallmentsRunIntoLaterYears)
{
    // Twenty-four monthly dates from 30 June 2019, each at month end: the first is 31 July 2019,
    // the eighth falls on 29 February 2020 and the last on 30 June 2021.
    const auto rows = computeInstallments(eur("2400,00"), QDate(2019, 6, 30), {24, 1, true});
    ASSERT_EQ(rows.size(), 24u);
    EXPECT_EQ(rows.front().dueDate, QDate(2019, 7, 31));
    EXPECT_EQ(rows[7].dueDate, QDate(2020, 2, 29));
    EXPECT_EQ(rows.back().dueDate, QDate(2021, 6, 30));
}

TEST(Installments, TermsWithoutInstallmentsAreRefused)
{
    // Both zero and negative counts must throw.
    for (int n : {0, -1})
        EXPECT_THROW(computeInstallments(eur("100,00"), QDate(2019, 1, 1), {n, 0, false}), InstallmentTermsError);
}
