/*
 * Field rules and the controller of the settings window's two pages over the single row of
 * m_privato. The controller keeps two pieces of state: the page being edited, if any, and whether
 * its OK is enabled. Every change of that state calls changed(), so the view refreshes through
 * stateChanged. A page moves through modify, then a key release (for Generali), then ok or cancel.
 * mayChangePage and mayClose ask before dropping an edit in progress.
 */
#include "masterdata/codes/CompanySettings.h"

#include "db/DatabaseError.h"
#include "db/Dataset.h"
#include "db/Transaction.h"
#include "ui/Prompter.h"

namespace versatio::masterdata {

bool keyAllowed(const QString &column, QChar typed)
{
    // A null character and control characters such as backspace always pass, whatever the column.
    if (typed.isNull() || typed.category() == QChar::Other_Control)
        return true;
    if (column == QLatin1String("PIVA") || column == QLatin1String("CAP"))
        return typed >= QLatin1Char('0') && typed <= QLatin1Char('9');
    if (column == QLatin1String("PROV"))   // two of the letters A to Z, whatever the keyboard offers
        return (typed >= QLatin1Char('a') && typed <= QLatin1Char('z')) || (typed >= QLatin1Char('A') && typed <= QLatin1Char('Z'));
    return true;
}

std::optional<FieldProblem> lengthProblem(const QString &column, const QString &text)
{
    // An empty value always passes. For CAP, "" passes, "2010" fails with 4 characters, and
    // "20100" passes with 5.
    const auto n = text.size();
    if (column == QLatin1String("PIVA") && n != 0 && n != 11)
        return FieldProblem{QStringLiteral("ATTENZIONE: Partita I.V.A. errata."),
                            QStringLiteral("Errore in un inserimento")};
    if (column == QLatin1String("CAP") && n != 0 && n != 5)
        return FieldProblem{QStringLiteral("ATTENZIONE: il C.A.P. è sbagliato."), QStringLiteral("Manca un valore")};
    if (column == QLatin1String("PROV") && n != 0 && n != 2)
        return FieldProblem{QStringLiteral("ATTENZIONE: la sigla della Provincia è sbagliata."),
                            QStringLiteral("Errore in un inserimento")};
    return std::nullopt;
}

CompanySettingsController::CompanySettingsController(db::Dataset &privato, db::Transaction &transaction,
                                                     ui::Prompter &prompter)
    : m_privato(privato), m_transaction(transaction), m_prompter(prompter)
{
}

void CompanySettingsController::changed()
{
    if (m_view.stateChanged)
        m_view.stateChanged();
}

QString CompanySettingsController::text(const QString &column) const
{
    return m_privato.value(column).toString();
}

void CompanySettingsController::open()
{
    // A pending edit is cancelled first, so the close and reopen re-read the stored row.
    if (m_privato.isEditing())
        m_privato.cancel();
    m_privato.close();
    m_privato.open();
    m_editing.reset();
    m_okEnabled = false;
    changed();
}

bool CompanySettingsController::modify(Page page)
{
    // Only one page is edited at a time: modify is refused while either page is being edited.
    if (m_editing)
        return false;
    try {
        // With no row yet, "Modifica" appends one, so the table ends up with a single row.
        if (m_privato.isEmpty())
            m_privato.append();
        else
            m_privato.edit();
    } catch (const std::exception &e) {
        // A database error shows its own message, and any other exception shows what().
        const auto *dbError = dynamic_cast<const db::DatabaseError *>(&e);
        m_prompter.message(dbError ? dbError->message() : QString::fromUtf8(e.what()), {}, ui::MessageIcon::Error);
        return false;
    }
    m_editing = page;
    // The mail page can be confirmed at once; the company page after a key.
    m_okEnabled = page == Mail;
    changed();
    return true;
}

void CompanySettingsController::keyReleased(Page page)
{
    // Only the first key released on the page being edited enables OK; later releases do nothing.
    if (m_editing != page || m_okEnabled)
        return;
    m_okEnabled = true;
    changed();
}

bool CompanySettingsController::leaveField(const QString &column, const QString &value)
{
    // Length checks apply only while the company page is edited; mail fields always pass.
    if (m_editing != Generali)
        return true;
    if (const auto problem = lengthProblem(column, value)) {
        m_prompter.error(problem->message, problem->caption);
        if (m_view.focusField)
            m_view.focusField(column);
        return false;
    }
    return true;
}

bool CompanySettingsController::ok(Page page)
{
    if (m_editing != page || !m_okEnabled)
        return false;
    // Checks run in order: RAGIONE must not be blank, then PIVA, CAP and PROV. The first failure
    // stops with focus on that field.
    if (page == Generali) {
        if (text(QStringLiteral("RAGIONE")).trimmed().isEmpty()) {
            m_prompter.error(QStringLiteral("Manca il Cognome / Ragione del cliente."), QStringLiteral("Manca un valore"));
            if (m_view.focusField)
                m_view.focusField(QStringLiteral("RAGIONE"));
            return false;
        }
        for (const char *column : {"PIVA", "CAP", "PROV"}) {
            const QString c = QString::fromLatin1(column);
            if (!leaveField(c, text(c)))
                return false;
        }
    }
    try {
        m_privato.post();
        // The change is committed while the transaction is kept open for the window's datasets.
        m_transaction.commitRetaining();
    } catch (const std::exception &e) {
        // The row stays in editing so that nothing typed is lost.
        const auto *dbError = dynamic_cast<const db::DatabaseError *>(&e);
        m_prompter.message(dbError ? dbError->message() : QString::fromUtf8(e.what()), {}, ui::MessageIcon::Error);
        return false;
    }
    // The editing state is cleared only after a successful commit.
    m_editing.reset();
    m_okEnabled = false;
    changed();
    return true;
}

void CompanySettingsController::cancel(Page page)
{
    if (m_editing != page)
        return;
    m_privato.cancel();
    m_editing.reset();
    m_okEnabled = false;
    changed();
}

bool CompanySettingsController::confirmLeaving(const QString &question, const QString &caption)
{
    if (!m_editing)
        return true;
    if (!m_prompter.question(question, caption))
        return false;
    // A yes cancels the edit on whichever page is being edited, not only the current one.
    cancel(*m_editing);
    return true;
}

bool CompanySettingsController::mayChangePage()
{
    return confirmLeaving(QStringLiteral("Stai modificando dell'impostazioni, cambiare pagina comunque?"),
                          QStringLiteral("Cambiare pagina?"));
}

bool CompanySettingsController::mayClose()
{
    return confirmLeaving(QStringLiteral("Stai modificando dell'impostazioni, vuoi uscire comunque?"),
                          QStringLiteral("Uscire?"));
}

QString CompanySettingsController::captionFor(int page)
{
    // Any page other than Generali, such as 1 or 7, gets the "Programma" caption.
    return page == Generali ? QStringLiteral("Impostazioni - Ditta") : QStringLiteral("Impostazioni - Programma");
}

} // namespace versatio::masterdata
