/*
 * Holds the payment-term rules and the register configuration whose hooks use them. One rule marks
 * the reserved system term; the RIBA rule gives a bank-receipt term at least one installment.
 * applyRibaRule reads the row being edited, passes its RIBA and NUMERORATE through
 * installmentsAfterOptionClick, and writes NUMERORATE back only when the rule changed it.
 */
#include "masterdata/codes/PaymentTerms.h"

#include "db/Dataset.h"
#include "schema/Schema.h"
#include "ui/Prompter.h"

namespace versatio::masterdata {

bool isReservedPaymentTerm(const QString &code)
{
    // Surrounding spaces are ignored, so a stored code padded with blanks still matches the
    // reserved one.
    return code.trimmed() == QLatin1String(schema::reservedPaymentTerm);
}

std::optional<int> installmentsAfterOptionClick(const QString &riba, std::optional<int> installments)
{
    // Only a missing count is filled in. RIBA "S" with no count gives 1, while RIBA "S" with a
    // count of 0 or 3 keeps that count.
    if (riba.trimmed() == QLatin1String("S") && !installments)
        return 1;
    return installments;
}

void applyRibaRule(db::Dataset &pagamenti)
{
    // When no row is being edited there is nothing to write, so the rule does nothing.
    if (!pagamenti.isEditing())
        return;
    const db::Value n = pagamenti.value(QStringLiteral("NUMERORATE"));
    const std::optional<int> before = n.isNull() ? std::nullopt : std::optional<int>(static_cast<int>(n.toInt()));
    const auto after = installmentsAfterOptionClick(pagamenti.value(QStringLiteral("RIBA")).toString(), before);
    // after differs from before only when before was empty and after is 1, so *after always holds
    // a value here.
    if (after != before)
        pagamenti.setValue(QStringLiteral("NUMERORATE"), *after);
}

ui::FormRegisterConfig paymentTermsRegisterConfig(ui::Prompter &prompter)
{
    ui::FormRegisterConfig c;
    c.caption = QStringLiteral("Gestione Codici di Pagamento");
    c.listColumns = {
        ui::GridColumn(QStringLiteral("CODICEPAGAMENTO"), QStringLiteral("Codice")).sized(160),
        ui::GridColumn(QStringLiteral("DESCRIZIONE"), QStringLiteral("Descrizione")).sized(250),
        ui::GridColumn(QStringLiteral("RIBA")).centred().sized(60),
        ui::GridColumn(QStringLiteral("BONIFICO")).centred(),
    };
    c.size = QSize(640, 560);
    ui::RegisterConfig &r = c.register_;
    r.closeRefusal = QStringLiteral("Stai modificando l'anagrafica, devi salvare o annullare!");
    r.keyField = QStringLiteral("CODICEPAGAMENTO");
    r.missingKeyMessage = QStringLiteral("Manca il codice del pagamento");
    r.silentFailures = false;
    r.newRowDefaults = [](db::Dataset &d) {
        d.setValue(QStringLiteral("RIBA"), QStringLiteral("N"));
        d.setValue(QStringLiteral("BONIFICO"), QStringLiteral("N"));
    };
    const QString reserved = QStringLiteral("Il pagamento selezionato viene utilizzato dal sistema!");
    // Both hooks refuse the reserved term with an information box that names the refused action.
    // Any other code is allowed.
    r.mayModify = [&prompter, reserved](db::Dataset &d) {
        if (!isReservedPaymentTerm(d.value(QStringLiteral("CODICEPAGAMENTO")).toString()))
            return true;
        prompter.information(reserved, QStringLiteral("Impossibile modificare"));
        return false;
    };
    r.mayRemove = [&prompter, reserved](db::Dataset &d) {
        if (!isReservedPaymentTerm(d.value(QStringLiteral("CODICEPAGAMENTO")).toString()))
            return true;
        prompter.information(reserved, QStringLiteral("Impossibile cancellare"));
        return false;
    };
    return c;
}

} // namespace versatio::masterdata
