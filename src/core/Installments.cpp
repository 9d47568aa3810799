#include "core/Installments.h"

namespace versatio {

namespace {

// Day `day` of month `month` (which may run past December) of `year`; a day
// past the month's end falls back to the month's last day.
QDate validDate(int day, int month, int year)
{
    while (month > 12) {
        month -= 12;
        ++year;
    }
    while (day > 0 && !QDate::isValid(year, month, day))
        --day;
    return QDate(year, month, day);
}

Money sum(const std::vector<Installment> &rows)
{
    Money s;
    for (const Installment &r : rows)
        s += r.amount;
    return s;
}

} // namespace

QDate firstInstallmentDate(QDate baseDate, const PaymentTerms &terms)
{
    const int day = terms.endOfMonth ? 31 : baseDate.day();
    return validDate(day, baseDate.month() + terms.firstInstallmentMonths, baseDate.year());
}

QDate laterInstallmentDate(QDate firstDate, int number, bool endOfMonth)
{
    const int day = endOfMonth ? 31 : firstDate.day();
    return validDate(day, firstDate.month() + number - 1, firstDate.year());
}

std::vector<Installment> computeInstallments(Money total, QDate baseDate, const PaymentTerms &terms)
{
    const int n = terms.installments;
    if (n < 1)
        throw InstallmentTermsError(
            "Il pagamento scelto non indica il numero delle rate: impossibile calcolare le scadenze.");

    const Money quota = (total / n).roundedToCents();
    const QDate first = firstInstallmentDate(baseDate, terms);
    std::vector<Installment> rows;
    rows.reserve(static_cast<std::size_t>(n));
    for (int k = 1; k <= n; ++k)
        rows.push_back({k, quota, k == 1 ? first : laterInstallmentDate(first, k, terms.endOfMonth)});
    if (n == 1)
        return rows;

    // The usual one-cent corrections on the last installment...
    const Money cent = Money::fromRaw(100);
    Money &last = rows.back().amount;
    if (sum(rows) != total)
        last += cent;
    if (sum(rows) != total)
        last -= cent * 2;
    // ...and whatever they could not absorb (two cents and more with four or
    // more installments), so that the installments add up to the total.
    const Money difference = total.roundedToCents() - sum(rows);
    if (!difference.isZero())
        last += difference;
    return rows;
}

} // namespace versatio
