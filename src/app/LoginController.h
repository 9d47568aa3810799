#pragma once

#include "app/Roles.h"

#include <QString>
#include <QStringList>

namespace versatio::db {
class Dataset;
}
namespace versatio::ui {
class Prompter;
}

namespace versatio::app {

// The login panel's work on the shared users list `Utenti`: the chosen user is
// its current row, and after a successful login that row is the logged-in user.
class LoginController {
public:
    LoginController(db::Dataset &utenti, ui::Prompter &prompter);

    // Re-reads the users (rows added elsewhere appear) and lists their codes.
    QStringList userCodes();
    void chooseUser(const QString &code);
    QString currentUser() const;

    // Checks the password of the current user. A wrong one shows "Password
    // sbagliata!" and changes nothing. A legacy plain-text password is replaced
    // by its hash on its first successful use.
    bool login(const QString &password);

    bool isLoggedIn() const { return m_loggedIn; }
    QString userType() const;
    RoleCommands commands() const;

private:
    db::Dataset &m_utenti;
    ui::Prompter &m_prompter;
    bool m_loggedIn = false;
};

} // namespace versatio::app
