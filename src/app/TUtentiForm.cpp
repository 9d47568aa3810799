/*
 * Sets up the user register as a grid window over the Utenti dataset and the UtentiTR transaction,
 * with an added button that sets the current user's password. A new password goes through
 * askNewPassword, which asks for it twice, and then setUserPassword, which stores only its hash
 * and clears PASSWD. When the window closes, the UtentiList dataset is refreshed.
 */
#include "app/TUtentiForm.h"

#include "app/TData.h"
#include "db/Dataset.h"
#include "db/Transaction.h"
#include "schema/PasswordHash.h"
#include "ui/Prompter.h"
#include "ui/RegisterButtons.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace versatio::app {

void setUserPassword(db::Dataset &utenti, const QString &password)
{
    // A row already being edited is left open, so the hash is saved together with its other
    // pending changes; a browsing row is put into edit and posted here.
    const bool wasBrowsing = !utenti.isEditing();
    if (wasBrowsing)
        utenti.edit();
    utenti.setValue(QStringLiteral("PASSWORDHASH"), schema::hashPassword(password));
    // PASSWD is cleared with a default db::Value, so the hash is the only password data left on
    // the row.
    utenti.setValue(QStringLiteral("PASSWD"), db::Value());
    if (wasBrowsing)
        utenti.post();
}

ui::GridRegisterConfig usersRegisterConfig()
{
    ui::GridRegisterConfig c;
    c.caption = QStringLiteral("Anagrafica Utenti");
    c.columns = {
        ui::GridColumn(QStringLiteral("CODICEUTENTE"), QStringLiteral("CODICE UTENTE")).sized(120),
        ui::GridColumn(QStringLiteral("NOME")).sized(170),
        ui::GridColumn(QStringLiteral("EMAIL")).sized(210),
        ui::GridColumn(QStringLiteral("TIPO")).picking({QStringLiteral("COMMERCIALE"), QStringLiteral("CONTABILITA'"),
                                                        QStringLiteral("GUEST"), QStringLiteral("PM"),
                                                        QStringLiteral("SCHEDE"), QStringLiteral("SUPER")})
            .sized(110),
        ui::GridColumn(QStringLiteral("SIGLA")).centred().sized(60),
        ui::GridColumn(QStringLiteral("SERVERIMMAGINE"), QStringLiteral("Server Immagine")).sized(120),
        ui::GridColumn(QStringLiteral("IMMAGINEFIRMA"), QStringLiteral("Percorso immagine")),
    };
    // Typing is not forced to upper case, so names, e-mails and paths keep the case they are typed
    // in.
    c.upperCaseTyping = false;
    c.size = QSize(1000, 440);
    c.register_.keyField = QStringLiteral("CODICEUTENTE");
    c.register_.missingKeyMessage = QStringLiteral("Manca il codice dell'utente");
    c.register_.namingField = QStringLiteral("NOME");
    c.register_.deletePrefix = QStringLiteral("ELIMINARE L'UTENTE: ");
    c.register_.deleteCaption = QStringLiteral("Eliminazione utente");
    c.register_.afterSave = ui::RegisterConfig::AfterSave::Refresh;
    return c;
}

TUtentiForm::TUtentiForm(TData &dataModule, ui::Prompter &prompter, QWidget *parent)
    : ui::GridRegisterWindow(dataModule.dataset(QStringLiteral("Utenti")),
                             dataModule.transaction(QStringLiteral("UtentiTR")),
                             prompter, usersRegisterConfig(), parent),
      m_data(dataModule), m_prompter(prompter)
{
    setObjectName(QStringLiteral("TUtentiForm"));
    // Freezes the window at whatever size the base constructor left it, so the user cannot resize
    // it.
    setFixedSize(size());
    m_password = new QPushButton(QStringLiteral("Imposta Password..."), this);
    m_password->setObjectName(QStringLiteral("ImpostaPassword"));
    // The button is added only when the base layout is a QVBoxLayout; otherwise it stays an
    // unplaced child.
    if (auto *box = qobject_cast<QVBoxLayout *>(layout()))
        box->addWidget(m_password, 0, Qt::AlignLeft);
    connect(m_password, &QPushButton::clicked, this, &TUtentiForm::changePassword);
    // Both entries must be confirmed and must match. A cancel or a mismatch gives nullopt, and
    // changePassword then does nothing. Two empty entries match, so an empty password is accepted.
    askNewPassword = [this]() -> std::optional<QString> {
        bool ok = false;
        const QString first = QInputDialog::getText(this, QStringLiteral("Imposta Password"),
                                                    QStringLiteral("Nuova password:"), QLineEdit::Password, {}, &ok);
        if (!ok)
            return std::nullopt;
        const QString again = QInputDialog::getText(this, QStringLiteral("Imposta Password"),
                                                    QStringLiteral("Ripetere la password:"), QLineEdit::Password,
                                                    {}, &ok);
        if (!ok)
            return std::nullopt;
        if (first != again) {
            m_prompter.error(QStringLiteral("Le due password non coincidono."), QStringLiteral("Imposta Password"));
            return std::nullopt;
        }
        return first;
    };
}

TUtentiForm::~TUtentiForm() = default;

void TUtentiForm::changePassword()
{
    db::Dataset &utenti = m_data.dataset(QStringLiteral("Utenti"));
    // With no rows or no current row there is nobody to change, and no dialog opens.
    if (utenti.isEmpty() || utenti.currentRow() < 0)
        return;
    const auto password = askNewPassword();
    if (!password)
        return;
    // A failure while editing or posting is reported through the prompter instead of escaping the
    // slot.
    try {
        setUserPassword(utenti, *password);
    } catch (const std::exception &e) {
        m_prompter.message(QString::fromUtf8(e.what()));
    }
}

void TUtentiForm::done(int result)
{
    ui::GridRegisterWindow::done(result);
    // The refresh runs only if the base done actually hid the window.
    if (!isVisible()) {
        // Other windows' user lists see the changes at once.
        db::Dataset &list = m_data.dataset(QStringLiteral("UtentiList"));
        if (list.isOpen())
            list.refresh();
    }
}

} // namespace versatio::app
