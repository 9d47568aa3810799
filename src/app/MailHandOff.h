#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace versatio::ui {
class Prompter;
}

namespace versatio::app {

// The arguments the desktop's mail program is started with: a compose window
// with subject and body, the recipient and the attachment when given.
QStringList mailHandOffArguments(const QString &recipient, const QString &attachment,
                                 const QString &subject, const QString &body);

// Hands a message to the user's mail program (xdg-email) for editing and
// sending there. When no mail program can be started, says so in one sentence
// that tells where the attachment is saved, the tool's own output under
// "Dettagli". Returns true when the mail program accepted the message.
// "Non è stato possibile avviare un programma di posta: il PDF è stato salvato in ...".
QString mailProgramFailure(const QString &attachment);

bool SendMailDialog(const QString &recipient, const QString &attachment, QWidget *owner,
                    const QString &subject, const QString &body, ui::Prompter &prompter);

} // namespace versatio::app
