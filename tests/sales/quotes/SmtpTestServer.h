#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace versatio::test {

// A local SMTP server (Debian's python3-aiosmtpd) for the mail tests: plain,
// STARTTLS or implicit TLS with a throw-away certificate, optional login.
// Every message received is written to a file in its folder.
class SmtpTestServer {
public:
    enum class Mode { Plain, StartTls, ImplicitTls };
    SmtpTestServer(Mode mode, QString user = {}, QString password = {});
    ~SmtpTestServer();

    bool started() const { return m_port > 0; }
    QString error() const { return m_error; }
    int port() const { return m_port; }
    QString certificate() const { return m_dir.filePath(QStringLiteral("cert.pem")); }
    // The raw messages received, in order.
    QStringList received() const;

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
    QString m_error;
};

} // namespace versatio::test
