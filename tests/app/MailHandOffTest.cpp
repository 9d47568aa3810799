/*
 * Tests SendMailDialog, which hands a message to the desktop mail program. The fixture points
 * MAILER at a shell script that writes its first argument to mail.txt, so each test reads back the
 * mailto: address it was given and checks the recipient, subject, body and attachment name in it.
 * Failures, such as a program that exits with an error or an attachment that does not exist, must
 * be reported through the prompter with an error icon. Long diagnostic output goes to the
 * message's details, not its text.
 */
#include "ScriptedPrompter.h"
#include "app/MailHandOff.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

using namespace versatio;

namespace {

// xdg-email hands the message to $MAILER as one mailto: address; a fake mail
// program records it.
class MailHandOffTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        script = folder.filePath("fake-mailer.sh");
        record = folder.filePath("mail.txt");
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // printf '%s' writes "$1" with no newline added. arg() replaces only %1, with the record
        // path, so the shell's %s is left as written.
        f.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\n").arg(record).toUtf8());
        f.close();
        // The owner execute bit is needed for the script to be run as MAILER.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("MAILER", script.toUtf8());
    }
    // MAILER is unset so no later test inherits the fake mail program.
    void TearDown() override { qunsetenv("MAILER"); }
    // A PDF of the folder, as the quotes window leaves it before handing it over.
    QString pdf(const QString &name)
    {
        const QString path = folder.filePath(name);
        QFile a(path);
        EXPECT_TRUE(a.open(QIODevice::WriteOnly));
        // The file must exist; "%PDF" is enough content for these tests.
        a.write("%PDF");
        return path;
    }
    QString recorded()
    {
        QFile f(record);
        // The address is percent-decoded so names like "Preventivo - X.pdf" compare as typed. An
        // empty string means the script never ran.
        return f.open(QIODevice::ReadOnly) ? QUrl::fromPercentEncoding(f.readAll()) : QString();
    }

    QTemporaryDir folder;
    QString script, record;
    test::ScriptedPrompter prompter;
};

TEST_F(MailHandOffTest, MessageWithRecipientAndAttachment)
{
    const QString attachment = pdf("Preventivo - X.pdf");
    ASSERT_TRUE(app::SendMailDialog("cliente@example.it", attachment, nullptr, "Preventivo", "Gentile cliente,",
                                    prompter));
    const QString mail = recorded();
    EXPECT_TRUE(mail.startsWith("mailto:")) << mail.toStdString();
    EXPECT_TRUE(mail.contains("cliente@example.it"));
    EXPECT_TRUE(mail.contains("subject=Preventivo"));
    EXPECT_TRUE(mail.contains("Gentile cliente,"));
    EXPECT_TRUE(mail.contains("Preventivo - X.pdf"));
    // On success the prompter must have shown nothing.
    EXPECT_TRUE(prompter.empty());
}

TEST_F(MailHandOffTest, NoRecipientAndAPlainNameRecipient)
{
    ASSERT_TRUE(app::SendMailDialog({}, {}, nullptr, "Oggetto", {}, prompter));
    // With no recipient the query follows the scheme at once, as "mailto:?".
    EXPECT_TRUE(recorded().startsWith("mailto:?")) << recorded().toStdString();
    ASSERT_TRUE(app::SendMailDialog("Mario Rossi", {}, nullptr, "Oggetto", {}, prompter));
    EXPECT_TRUE(recorded().contains("to=Mario Rossi")) << recorded().toStdString();
    // A plain name, not an address, goes into to= as given, with no SMTP: prefix.
    EXPECT_FALSE(recorded().contains("SMTP:"));
}

TEST_F(MailHandOffTest, FailingMailProgramIsReportedNotIgnored)
{
    // "false" runs but exits with a failure, which must give the error message.
    qputenv("MAILER", "false");
    EXPECT_FALSE(app::SendMailDialog("a@b.it", {}, nullptr, "Oggetto", "Testo", prompter));
    EXPECT_EQ(prompter.last().icon, ui::MessageIcon::Error);
    EXPECT_EQ(prompter.last().text, QStringLiteral("Non è stato possibile avviare un programma di posta."));
    // A missing attachment is refused too, and the message names the file.
    EXPECT_FALSE(app::SendMailDialog("a@b.it", folder.filePath("missing.pdf"), nullptr, "Oggetto", "Testo", prompter));
    EXPECT_TRUE(prompter.last().text.contains("missing.pdf"));
}

TEST_F(MailHandOffTest, AChattyFailureSaysInOneSentenceWhereThePdfIsAndKeepsTheOutputForDetails)
{
    const QString attachment = pdf("Preventivo - X.pdf");
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The script is rewritten to print 40 diagnostic lines to stderr and exit with status 3.
    f.write("#!/bin/sh\nfor i in $(seq 1 40); do echo \"gio: riga di diagnostica $i\" >&2; done\nexit 3\n");
    f.close();
    EXPECT_FALSE(app::SendMailDialog("a@b.it", attachment, nullptr, "Preventivo", "Testo", prompter));
    const auto &shown = prompter.last();
    EXPECT_EQ(shown.text, QStringLiteral("Non è stato possibile avviare un programma di posta: il PDF è stato salvato in ")
                              + QDir::toNativeSeparators(attachment));
    EXPECT_FALSE(shown.text.contains(QLatin1Char('\n')));
    EXPECT_TRUE(shown.details.contains("riga di diagnostica 40")) << shown.details.toStdString();
}

} // namespace
