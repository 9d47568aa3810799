#pragma once

#include "core/Money.h"

#include <QDate>

#include <stdexcept>
#include <vector>

namespace versatio {

// The part of a payment-terms row (PAGAMENTI) that splits a total into dues.
struct PaymentTerms {
    int installments = 1;           // NUMERORATE
    int firstInstallmentMonths = 0; // PRIMARATA: 0 "Immediato" to 4
    bool endOfMonth = false;        // FINEMESE = "S"
};

struct Installment {
    int number = 0; // 1-based
    Money amount;
    QDate dueDate;
};

// Terms that cannot split anything (no number of installments): the caller
// keeps the installments it had and shows what() to the user.
class InstallmentTermsError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Splits `total` into the monthly installments of `terms` from `baseDate`.
// Each installment is total / n rounded to cents; the last one absorbs what is
// left over, so the installments always add up to the total. Any number of
// installments is handled; none (or fewer) throws InstallmentTermsError.
std::vector<Installment> computeInstallments(Money total, QDate baseDate, const PaymentTerms &terms);

// Due date of the first installment: the base date's day (31 at end of month)
// `firstInstallmentMonths` later, falling back to the month's last day.
QDate firstInstallmentDate(QDate baseDate, const PaymentTerms &terms);

// Due date of installment k (2, 3, ...) from the first one: k - 1 months later.
QDate laterInstallmentDate(QDate firstDate, int number, bool endOfMonth);

} // namespace versatio
