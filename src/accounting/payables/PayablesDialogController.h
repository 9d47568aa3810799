#pragma once

#include "core/Money.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>

namespace versatio::db {
class Dataset;
}
namespace versatio::ui {
class Prompter;
}

namespace versatio::accounting {

// What the payables of one document are computed from: the entry window
// fills it from the VAT registration saved or from the current journal row.
struct PayablesContext {
    Money total;
    QDate documentDate;
    QString documentNumber;
    QString codicePD;  // the party's sub-account
    QString mastro;    // "12" suppliers, "14" translators
    std::optional<std::int64_t> idFornitore;   // -1 for a translator
    std::optional<std::int64_t> idTraduttore;
    QString soggetto;  // the party's name, for the payables window
    std::optional<std::int64_t> idMovIva;
    QString tipoRegistro;
    std::optional<std::int64_t> idGiornale;
};

// The payables dialog without its widgets: "Calcola Rate" splits the total
// into the installments of the chosen terms and puts them, unpaid, in place
// of the rows the dataset held. The rows stay cached: the entry window writes
// them with the registration (or drops them when the dialog is cancelled).
class PayablesDialogController {
public:
    PayablesDialogController(db::Dataset &payables, ui::Prompter &prompter, PayablesContext context);

    const PayablesContext &context() const { return m_context; }
    db::Dataset &payables() const { return m_payables; }

    // "Calcola Rate" with the terms chosen in "Pagamento" and the document
    // number of "Numero Doc:". False, with the rows unchanged, when the terms
    // cannot split the total (the message says why).
    bool computeInstallments(const QString &codicePagamento, const QString &documentNumber);

private:
    db::Dataset &m_payables;
    ui::Prompter &m_prompter;
    PayablesContext m_context;
};

} // namespace versatio::accounting
