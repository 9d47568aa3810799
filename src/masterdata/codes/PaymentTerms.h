#pragma once

#include "ui/FormRegisterWindow.h"

#include <optional>

namespace versatio::db {
class Dataset;
}

namespace versatio::masterdata {

// The payment term the system itself uses: never edited or deleted.
bool isReservedPaymentTerm(const QString &code);

// A bank receipt term needs at least one installment: with RIBA "S" and no
// number of installments the number becomes 1; otherwise it stays.
std::optional<int> installmentsAfterOptionClick(const QString &riba, std::optional<int> installments);
// The same on the row being edited in `pagamenti`.
void applyRibaRule(db::Dataset &pagamenti);

// "Gestione Codici di Pagamento": list, messages and the reserved-term rules.
ui::FormRegisterConfig paymentTermsRegisterConfig(ui::Prompter &prompter);

} // namespace versatio::masterdata
