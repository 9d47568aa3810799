#include "app/MailHandOff.h"

#include "ui/Prompter.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace versatio::app {

QStringList mailHandOffArguments(const QString &recipient, const QString &attachment,
                                 const QString &subject, const QString &body)
{
    // xdg-email refuses an empty subject or body, so those are left out when empty;
    // the recipient goes with --to, which takes any text (a plain name too).
    QStringList args{QStringLiteral("--utf8")};
    if (!recipient.isEmpty())
        args << QStringLiteral("--to") << recipient;
    if (!subject.isEmpty())
        args << QStringLiteral("--subject") << subject;
    if (!body.isEmpty())
        args << QStringLiteral("--body") << body;
    if (!attachment.isEmpty())
        args << QStringLiteral("--attach") << QFileInfo(attachment).absoluteFilePath();
    return args;
}

bool SendMailDialog(const QString &recipient, const QString &attachment, QWidget *,
                    const QString &subject, const QString &body, ui::Prompter &prompter)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    const QString caption = QStringLiteral("Invio e-mail");
    if (program.isEmpty()) {
        prompter.error(QStringLiteral("Nessun programma di posta disponibile: installare xdg-utils e "
                                      "configurare un programma di posta."),
                       caption);
        return false;
    }
    if (!attachment.isEmpty() && !QFileInfo::exists(attachment)) {
        prompter.error(QStringLiteral("Impossibile allegare il file:\n%1").arg(attachment), caption);
        return false;
    }
    QProcess process;
    process.start(program, mailHandOffArguments(recipient, attachment, subject, body));
    if (!process.waitForStarted(10000) || !process.waitForFinished(60000)) {
        prompter.error(QStringLiteral("Impossibile avviare il programma di posta."), caption);
        return false;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        const QString detail = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        prompter.error(QStringLiteral("Il programma di posta non ha accettato il messaggio.%1")
                           .arg(detail.isEmpty() ? QString() : QStringLiteral("\n") + detail),
                       caption);
        return false;
    }
    return true;
}

} // namespace versatio::app
