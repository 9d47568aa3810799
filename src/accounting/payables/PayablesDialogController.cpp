/*
 * Splits one document's total into installment rows in the payables dataset. computeInstallments
 * checks the terms code and the document date, reads the number of installments, the months to the
 * first one and the end-of-month flag from PAGAMENTI, and lets the core routine split the total.
 * Every failure up to that point shows a warning and returns false before the dataset is touched.
 * Only then are the old rows removed and one row per installment appended and posted, each
 * carrying the document's context. The two helpers turn empty optionals and empty strings into
 * database nulls.
 */
#include "accounting/payables/PayablesDialogController.h"

#include "core/Installments.h"
#include "db/Dataset.h"
#include "db/Statement.h"
#include "ui/Prompter.h"

namespace versatio::accounting {

using db::Value;

namespace {

Value orNull(const std::optional<std::int64_t> &v)
{
    return v ? Value(*v) : Value();
}

// An empty string is stored as null, never as an empty text.
Value textOrNull(const QString &s)
{
    return s.isEmpty() ? Value() : Value(s);
}

} // namespace

PayablesDialogController::PayablesDialogController(db::Dataset &payables, ui::Prompter &prompter,
                                                   PayablesContext context)
    : m_payables(payables), m_prompter(prompter), m_context(std::move(context))
{
}

bool PayablesDialogController::computeInstallments(const QString &codicePagamento, const QString &documentNumber)
{
    const QString caption = QStringLiteral("Attenzione");
    if (codicePagamento.isEmpty()) {
        m_prompter.warning(QStringLiteral("Scegliere il pagamento!"), caption);
        return false;
    }
    // The due dates are counted from the document date, so there is nothing to split without it.
    if (!m_context.documentDate.isValid()) {
        m_prompter.warning(QStringLiteral("Manca la data del documento: impossibile calcolare le scadenze."), caption);
        return false;
    }
    PaymentTerms terms;
    {
        // The block limits the statement's lifetime to the reading of the terms, before the
        // dataset is changed.
        db::Statement q(m_payables.transaction(), QStringLiteral("select NUMERORATE, PRIMARATA, FINEMESE from PAGAMENTI "
                                                                 "where CODICEPAGAMENTO = :codice"));
        q.bind(QStringLiteral("codice"), codicePagamento);
        q.execute();
        // No row for the code means the terms were not found.
        if (!q.next()) {
            m_prompter.warning(QStringLiteral("Pagamento non trovato!"), caption);
            return false;
        }
        terms.installments = static_cast<int>(q.value(0).toInt());
        terms.firstInstallmentMonths = static_cast<int>(q.value(1).toInt());
        // Only the exact text "S" sets end of month; any other text leaves it false.
        terms.endOfMonth = q.value(2).toString() == QLatin1String("S");
        q.closeCursor();
    }
    std::vector<Installment> installments;
    // Only InstallmentTermsError becomes a warning; any other exception goes on to the caller.
    try {
        installments = versatio::computeInstallments(m_context.total, m_context.documentDate, terms);
    } catch (const InstallmentTermsError &e) {
        m_prompter.warning(QString::fromUtf8(e.what()), caption);
        return false;
    }
    // Stored only after the split succeeded, so a failed call leaves the context as it was.
    m_context.documentNumber = documentNumber;
    // Drops any pending edit, then deletes from the top until no row is left; with three old rows,
    // row 0 is removed three times.
    m_payables.cancel();
    while (!m_payables.isEmpty()) {
        m_payables.moveTo(0);
        m_payables.remove();
    }
    for (const Installment &i : installments) {
        m_payables.append();
        m_payables.setValue(QStringLiteral("CODICEPAGAMENTO"), codicePagamento);
        m_payables.setValue(QStringLiteral("IDMOVIVA"), orNull(m_context.idMovIva));
        m_payables.setValue(QStringLiteral("TIPOREGISTRO"), textOrNull(m_context.tipoRegistro));
        m_payables.setValue(QStringLiteral("NUMERODOC"), textOrNull(documentNumber));
        m_payables.setValue(QStringLiteral("NUMRATA"), i.number);
        m_payables.setValue(QStringLiteral("DATADOC"), m_context.documentDate);
        // The party's name is cut to its first 200 characters.
        m_payables.setValue(QStringLiteral("SOGGETTO"), textOrNull(m_context.soggetto.left(200)));
        // TOTALE repeats the whole document total on every row, while VALORERATA holds that
        // installment's share.
        m_payables.setValue(QStringLiteral("TOTALE"), m_context.total);
        m_payables.setValue(QStringLiteral("DATASCADENZA"), i.dueDate);
        m_payables.setValue(QStringLiteral("PAGATO"), QStringLiteral("NO"));
        m_payables.setValue(QStringLiteral("VALORERATA"), i.amount);
        m_payables.setValue(QStringLiteral("IDFORNITORE"), orNull(m_context.idFornitore));
        m_payables.setValue(QStringLiteral("IDTRADUTTORE"), orNull(m_context.idTraduttore));
        m_payables.setValue(QStringLiteral("IDGIORNALE"), orNull(m_context.idGiornale));
        m_payables.setValue(QStringLiteral("CODICEPD"), textOrNull(m_context.codicePD));
        m_payables.setValue(QStringLiteral("MASTRO"), textOrNull(m_context.mastro));
        m_payables.post();
    }
    // Leaves the first installment as the current row.
    m_payables.first();
    return true;
}

} // namespace versatio::accounting
