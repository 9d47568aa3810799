/*
 * Checks logins against the shared users dataset, whose current row is the selected user; a
 * successful login unlocks the commands of that user's type.
 */
#include "app/LoginController.h"

#include "db/Dataset.h"
#include "db/Transaction.h"
#include "schema/PasswordHash.h"
#include "ui/Prompter.h"

namespace versatio::app {

LoginController::LoginController(db::Dataset &utenti, ui::Prompter &prompter)
    : m_utenti(utenti), m_prompter(prompter)
{
}

QStringList LoginController::userCodes()
{
    if (m_utenti.isOpen())
        m_utenti.refresh();
    else
        m_utenti.open();
    // Fetches every row so that rowCount covers the whole table, not only the rows loaded so far.
    m_utenti.fetchAll();
    QStringList codes;
    for (int row = 0; row < m_utenti.rowCount(); ++row)
        codes << m_utenti.value(row, QStringLiteral("CODICEUTENTE")).toString();
    return codes;
}

void LoginController::chooseUser(const QString &code)
{
    m_utenti.locate(QStringLiteral("CODICEUTENTE"), code);
}

QString LoginController::currentUser() const
{
    return m_utenti.value(QStringLiteral("CODICEUTENTE")).toString();
}

bool LoginController::login(const QString &password)
{
    bool ok = false;
    // With no current row the login fails.
    if (m_utenti.currentRow() >= 0) {
        const QString hash = m_utenti.hasField(QStringLiteral("PASSWORDHASH"))
            ? m_utenti.value(QStringLiteral("PASSWORDHASH")).toString()
            : QString();
        if (!hash.isEmpty()) {
            // A stored hash takes precedence, and the plain-text column is then not looked at.
            ok = schema::verifyPassword(hash, password);
        } else {
            ok = m_utenti.value(QStringLiteral("PASSWD")).toString() == password;
            // The password is migrated only where the table has the hash column; otherwise the
            // plain text stays.
            if (ok && m_utenti.hasField(QStringLiteral("PASSWORDHASH"))) {
                // The plain text goes; from now on only the salted hash is kept.
                m_utenti.edit();
                m_utenti.setValue(QStringLiteral("PASSWORDHASH"), schema::hashPassword(password));
                m_utenti.setValue(QStringLiteral("PASSWD"), db::Value());
                m_utenti.post();
                // Commit retaining makes the new hash permanent at once while the shared
                // transaction stays open.
                m_utenti.transaction().commitRetaining();
            }
        }
    }
    if (!ok) {
        m_prompter.error(QStringLiteral("Password sbagliata!"), QStringLiteral("Password sbagliata"));
        return false;
    }
    m_loggedIn = true;
    return true;
}

QString LoginController::userType() const
{
    return m_utenti.value(QStringLiteral("TIPO")).toString();
}

RoleCommands LoginController::commands() const
{
    // Every command stays off until a login succeeds.
    return m_loggedIn ? commandsForType(userType()) : RoleCommands{};
}

} // namespace versatio::app
