#pragma once

#include "core/Money.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace versatio::accounting {

// The VAT of one registration row, split into the deductible and the
// non-deductible share. The VAT is taxable × rate / 100, each step truncated
// to four decimals; each share is VAT × its percentage / 100, truncated, then
// rounded to cents (halves away from zero).
struct VatAmounts {
    Money vat;
    Money deductible;     // IMPORTO
    Money nonDeductible;  // IMPORTOINDETRAIBILE
};
VatAmounts computeVatAmounts(Money taxable, Percent rate, Percent nonDeductiblePercent);

// One row as the registration total reads it.
struct VatRowAmounts {
    Money taxable;
    Money deductible;
    Money nonDeductible;
};
// TOTALE: taxable amounts plus deductible and non-deductible VAT of every row.
Money registrationTotal(const std::vector<VatRowAmounts> &rows);

// Rows are numbered from 0; a new row takes the highest number + 1.
int nextVatRowNumber(std::optional<int> highestRow);

// The name a subject lookup gives when the code matches no subject.
inline const QString kSubjectNotFound = QStringLiteral("NON TROVATO");
// Registrations of costs without VAT need no subject.
inline const QString kCostsWithoutVat = QStringLiteral("COSTI NO IVA");
// A row can be added only for a known subject (or a cost without VAT).
bool subjectAllowsRows(const QString &nominativo, const QString &tipoMovimento);

// The kinds offered in the drop-down; any other text may be typed.
inline const QStringList kMovementKinds = {QStringLiteral("FATTURA"), QStringLiteral("NOTA CREDITO"),
                                           QStringLiteral("AUTOFATTURA")};
inline const QStringList kRegisterBooks = {QStringLiteral("NORMALE"), QStringLiteral("AUTOFATTURE")};

// Intra-community purchases and their credit notes are registered in the
// sales register too.
bool isIntraCommunityPurchase(const QString &tipoMovimento, const QString &tipoRegistro);

// "V" sales, "A" purchases.
bool isRegisterType(const QString &tipoRegistro);

} // namespace versatio::accounting
