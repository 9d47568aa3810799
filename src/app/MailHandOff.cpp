/*
 * Hands a message to the desktop's mail program through xdg-email. It checks that the attachment
 * exists and that the tool is installed, then runs the tool with the recipient, subject, body and
 * attachment as arguments. On any failure it shows one Italian sentence saying where the
 * attachment lies, with the tool's output as details.
 */
#include "app/MailHandOff.h"

#include "ui/Prompter.h"

#include <QDir>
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

QString mailProgramFailure(const QString &attachment)
{
    QString text = QStringLiteral("Non è stato possibile avviare un programma di posta");
    if (attachment.isEmpty())
        return text + QLatin1Char('.');
    // Example: "out/fattura.PDF" gives "...posta: il PDF è stato salvato in <absolute
    // path>/out/fattura.PDF"; any other extension says "il file" instead.
    const QString what = attachment.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) ? QStringLiteral("il PDF")
                                                                                          : QStringLiteral("il file");
    return text + QStringLiteral(": %1 è stato salvato in %2").arg(what, QDir::toNativeSeparators(QFileInfo(attachment).absoluteFilePath()));
}

bool SendMailDialog(const QString &recipient, const QString &attachment, QWidget *,
                    const QString &subject, const QString &body, ui::Prompter &prompter)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    const QString caption = QStringLiteral("Invio e-mail");
    // A missing attachment is reported ahead of a missing tool, and nothing is started.
    if (!attachment.isEmpty() && !QFileInfo::exists(attachment)) {
        prompter.error(QStringLiteral("Impossibile allegare il file:\n%1").arg(attachment), caption);
        return false;
    }
    if (program.isEmpty()) {
        prompter.detailedMessage(mailProgramFailure(attachment), caption, ui::MessageIcon::Error,
                                 QStringLiteral("xdg-email non trovato: installare xdg-utils e configurare un "
                                                "programma di posta."));
        return false;
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, mailHandOffArguments(recipient, attachment, subject, body));
    // The tool gets up to 10 seconds to start and 60 to finish; a timeout on either counts as not
    // run.
    const bool ran = process.waitForStarted(10000) && process.waitForFinished(60000);
    // Only a normal exit with code 0 counts as accepted.
    if (ran && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return true;
    // The desktop tool explains itself at length: that goes under "Dettagli".
    QString output = QString::fromLocal8Bit(process.readAll()).trimmed();
    // When the tool never ran, Qt's own error text comes first, followed by whatever the tool
    // printed.
    if (!ran)
        output = process.errorString() + (output.isEmpty() ? QString() : QStringLiteral("\n") + output);
    else if (output.isEmpty())
        output = QStringLiteral("xdg-email: codice di uscita %1").arg(process.exitCode());
    prompter.detailedMessage(mailProgramFailure(attachment), caption, ui::MessageIcon::Error, output);
    return false;
}

} // namespace versatio::app
