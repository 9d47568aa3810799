/*
 * Tests mail composition and delivery through sendMail against real SMTP servers on the loopback
 * address, each started by SmtpTestServer as a child process. The servers are a plain one, one
 * requiring STARTTLS with login and one using implicit TLS. sendMail returns an empty string on
 * success and an error text otherwise, so each check either compares with QString() or tests for
 * emptiness. The company-settings test drives smtpSettingsFromCompany through a table of cases.
 * Two more tests check that a silent server times out and that empty settings fail.
 */
#include "SmtpTestServer.h"
#include "sales/quotes/SmtpMail.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <gtest/gtest.h>

namespace versatio::sales {
namespace {

using test::SmtpTestServer;

// One message shared by the tests; its body holds a non-ASCII letter, so both composition and
// delivery exercise the UTF-8 path.
MailMessage productionMail()
{
    return {{QStringLiteral("anna.bianchi@example.com"), QStringLiteral("Anna Bianchi")},
            {QStringLiteral("pm@example.com"), QStringLiteral("Mario Rossi")},
            QStringLiteral("Preventivo AB_CL00004205_1_0007 ACCETTATO"),
            QStringLiteral("Il preventivo AB_CL00004205_1_0007 \u00E8 stato accettato, vi preghiamo di creare la "
                           "scheda lavori!")};
}

// Settings for a server on the loopback address; every other field keeps its SmtpSettings default,
// which the plain delivery test relies on. The port is kept as text, as smtpSettingsFromCompany
// also produces it.
SmtpSettings local(int port)
{
    SmtpSettings s;
    s.server = QStringLiteral("127.0.0.1");
    s.port = QString::number(port);
    s.connectTimeoutSeconds = 5;
    s.overallTimeoutSeconds = 20;
    return s;
}

TEST(SmtpMail, ComposesHeadersAndUtf8Body)
{
    const QString text = QString::fromUtf8(composeMail(productionMail()));
    EXPECT_TRUE(text.contains(QStringLiteral("From: \"Anna Bianchi\" <anna.bianchi@example.com>\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("To: \"Mario Rossi\" <pm@example.com>\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("Subject: Preventivo AB_CL00004205_1_0007 ACCETTATO\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("charset=UTF-8")));
    // Headers and body are separated by an empty line, so the composed text ends with CRLF CRLF,
    // then the body and a closing CRLF.
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n\r\nIl preventivo AB_CL00004205_1_0007 \u00E8 stato accettato, vi "
                                             "preghiamo di creare la scheda lavori!\r\n")));
    MailMessage accented = productionMail();
    accented.to.name = QStringLiteral("Nicol\u00F2 Ferr\u00E0");
    // A non-ASCII display name cannot appear raw in a header, so it is expected as a base64 UTF-8
    // encoded-word.
    EXPECT_TRUE(QString::fromUtf8(composeMail(accented)).contains(QStringLiteral("To: =?UTF-8?B?")));
}

TEST(SmtpMail, DeliversOverPlainSmtp)
{
    SmtpTestServer plain(SmtpTestServer::Mode::Plain);
    ASSERT_TRUE(plain.started()) << plain.error().toStdString();
    EXPECT_EQ(sendMail(local(plain.port()), productionMail()), QString());
    ASSERT_EQ(plain.received().size(), 1);
    // The MAILFROM and RCPTTO lines are written by the test server ahead of each stored message
    // from the SMTP envelope, so they prove the envelope addresses and not just the headers.
    EXPECT_TRUE(plain.received()[0].contains(QStringLiteral("RCPTTO: pm@example.com")));
    EXPECT_TRUE(plain.received()[0].contains(QStringLiteral("MAILFROM: anna.bianchi@example.com")));
    EXPECT_TRUE(plain.received()[0].contains(QStringLiteral("\u00E8 stato accettato")));
}

TEST(SmtpMail, StartTlsWithLoginAndAWrongPassword)
{
    // This server demands STARTTLS before any mail and accepts only this user and password.
    SmtpTestServer server(SmtpTestServer::Mode::StartTls, QStringLiteral("agenzia"), QStringLiteral("segreta"));
    ASSERT_TRUE(server.started()) << server.error().toStdString();
    SmtpSettings s = local(server.port());
    s.server = QStringLiteral("localhost");
    s.tls = SmtpSettings::Tls::StartTls;
    // The server's certificate is self-signed, so the test gives that certificate as the CA to
    // trust.
    s.caFile = server.certificate();
    s.authenticate = true;
    s.user = QStringLiteral("agenzia");
    s.password = QStringLiteral("segreta");
    EXPECT_EQ(sendMail(s, productionMail()), QString());
    EXPECT_EQ(server.received().size(), 1);

    s.password = QStringLiteral("sbagliata");
    const QString failure = sendMail(s, productionMail());
    EXPECT_FALSE(failure.isEmpty());
    // The error text must not echo the password, and a failed login must not add a stored message.
    EXPECT_FALSE(failure.contains(QStringLiteral("sbagliata")));
    EXPECT_EQ(server.received().size(), 1);

    // A certificate nobody vouches for is refused.
    s.password = QStringLiteral("segreta");
    s.caFile.clear();
    EXPECT_FALSE(sendMail(s, productionMail()).isEmpty());
}

TEST(SmtpMail, ImplicitTls)
{
    SmtpTestServer server(SmtpTestServer::Mode::ImplicitTls);
    ASSERT_TRUE(server.started()) << server.error().toStdString();
    SmtpSettings s = local(server.port());
    s.server = QStringLiteral("localhost");
    s.tls = SmtpSettings::Tls::Implicit;
    s.caFile = server.certificate();
    EXPECT_EQ(sendMail(s, productionMail()), QString());
    EXPECT_EQ(server.received().size(), 1);
}

TEST(SmtpMail, CompanySettings)
{
    using Tls = SmtpSettings::Tls;
    struct Case {
        const char *port, *auth, *ssl;
        const char *expectedPort;
        Tls tls;
        bool login;
    };
    // Each row gives the port, auth flag and SSL flag as stored for the company, then the expected
    // port, TLS mode and login. Traced from the rows: an empty port with flag S becomes 465 with
    // implicit TLS, while 587 with S gives STARTTLS; an empty SSL flag gives port 25 without TLS;
    // a non-numeric port such as abc is treated like an empty one; lower-case si and t are
    // accepted.
    const Case cases[] = {
        {"25", "NO", "N", "25", Tls::None, false},      {"587", "SI", "S", "587", Tls::StartTls, true},
        {"465", "SI", "T", "465", Tls::Implicit, true}, {"", "", "S", "465", Tls::Implicit, false},
        {"", "", "", "25", Tls::None, false},           {"abc", "si", "t", "465", Tls::Implicit, true},
    };
    for (const Case &c : cases) {
        const SmtpSettings s =
            smtpSettingsFromCompany(QStringLiteral(" mail.example.com "), QString::fromUtf8(c.port),
                                    QString::fromUtf8(c.auth), QStringLiteral("u"), QStringLiteral("p"),
                                    QString::fromUtf8(c.ssl));
        // The server name arrives with spaces around it and must come out trimmed.
        EXPECT_EQ(s.server, QStringLiteral("mail.example.com"));
        EXPECT_EQ(s.port, QString::fromUtf8(c.expectedPort)) << c.port;
        EXPECT_EQ(s.tls, c.tls) << c.ssl << c.port;
        EXPECT_EQ(s.authenticate, c.login);
        // The user name is kept only when login is on.
        EXPECT_EQ(s.user, c.login ? QStringLiteral("u") : QString());
    }
}

TEST(SmtpMail, ASilentServerTimesOut)
{
    QTcpServer silent;  // accepts connections (in the kernel) and never greets
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    // Timeouts of 2 and 3 seconds sit well under the 15 second limit checked below, so a sendMail
    // that waited for the greeting without a timeout would fail the test.
    SmtpSettings s = local(silent.serverPort());
    s.connectTimeoutSeconds = 2;
    s.overallTimeoutSeconds = 3;
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(sendMail(s, productionMail()).isEmpty());
    EXPECT_LT(clock.elapsed(), 15000);
}

TEST(SmtpMail, NoServerConfigured)
{
    // Default settings name no server, and sending must still return an error text.
    EXPECT_FALSE(sendMail(SmtpSettings{}, productionMail()).isEmpty());
}

} // namespace
} // namespace versatio::sales
