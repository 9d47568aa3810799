#pragma once

#include "ui/GridRegisterWindow.h"

class QPushButton;

namespace versatio::db {
class Dataset;
}

namespace versatio::app {

class TData;

// Gives the current user of `utenti` a new login password: only its salted hash
// is kept. Posts at once when the row was browsing, else leaves it to "Salva".
void setUserPassword(db::Dataset &utenti, const QString &password);

// The configuration of the user register: columns, messages, pick list.
ui::GridRegisterConfig usersRegisterConfig();

// "Anagrafica Utenti": the user register, reached by the SUPER type only.
// Passwords are never shown; "Imposta Password..." sets a new one.
class TUtentiForm : public ui::GridRegisterWindow {
    Q_OBJECT
public:
    TUtentiForm(TData &dataModule, ui::Prompter &prompter, QWidget *parent = nullptr);
    ~TUtentiForm() override;

    QPushButton *passwordButton() const { return m_password; }
    // Asks the new password twice; replaced in tests.
    std::function<std::optional<QString>()> askNewPassword;

    void done(int result) override;

private:
    void changePassword();

    TData &m_data;
    ui::Prompter &m_prompter;
    QPushButton *m_password;
};

} // namespace versatio::app
