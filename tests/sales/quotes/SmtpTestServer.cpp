/*
 * Runs a throw-away SMTP server for the mail tests as a python3 child process built on aiosmtpd.
 * For the TLS modes, the constructor first has openssl write a certificate. It then writes the
 * embedded script into the temporary folder, starts it and waits for the line giving its port;
 * started() then reports success. The script stores each accepted message as a numbered file in
 * that folder, which received() reads back. The script runs until its standard input is closed,
 * which the destructor does to stop it.
 */
#include "SmtpTestServer.h"

#include <QDir>
#include <QFile>

namespace versatio::test {

namespace {

// The script takes mode, folder, user and password as arguments. It finds a free port by binding
// port 0 and closing the socket, prints READY and the port, then blocks reading stdin. Login is
// offered only when a user is given. Messages are written as msg001.eml, msg002.eml and so on,
// each preceded by MAILFROM and RCPTTO lines carrying the envelope addresses.
const char *kServer = R"PY(
import asyncio, os, socket, ssl, sys, time
from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult

mode, folder, user, password = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4]

class Handler:
    count = 0
    async def handle_DATA(self, server, session, envelope):
        Handler.count += 1
        with open(os.path.join(folder, "msg%03d.eml" % Handler.count), "wb") as f:
            f.write(("MAILFROM: %s\nRCPTTO: %s\n" % (envelope.mail_from, ",".join(envelope.rcpt_tos))).encode())
            f.write(envelope.original_content)
        return "250 OK"

def authenticator(server, session, envelope, mechanism, auth_data):
    ok = auth_data.login.decode() == user and auth_data.password.decode() == password
    return AuthResult(success=ok)

s = socket.socket(); s.bind(("127.0.0.1", 0)); port = s.getsockname()[1]; s.close()
ctx = None
if mode != "plain":
    ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    ctx.load_cert_chain(os.path.join(folder, "cert.pem"), os.path.join(folder, "key.pem"))
kwargs = dict(hostname="127.0.0.1", port=port)
if user:
    kwargs.update(authenticator=authenticator, auth_require_tls=False)
if mode == "starttls":
    kwargs.update(tls_context=ctx, require_starttls=True)
if mode == "implicit":
    kwargs.update(ssl_context=ctx)
controller = Controller(Handler(), **kwargs)
controller.start()
print("READY %d" % port, flush=True)
sys.stdin.read()
controller.stop()
)PY";

} // namespace

SmtpTestServer::SmtpTestServer(Mode mode, QString user, QString password)
{
    const QString dir = m_dir.path();
    if (mode != Mode::Plain) {
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                       QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=localhost"),
                       QStringLiteral("-addext"), QStringLiteral("subjectAltName=DNS:localhost,IP:127.0.0.1"),
                       QStringLiteral("-keyout"), dir + QStringLiteral("/key.pem"), QStringLiteral("-out"),
                       dir + QStringLiteral("/cert.pem")});
        // On failure m_port stays at zero, so started() is false and error() carries openssl's
        // message.
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0) {
            m_error = QStringLiteral("openssl: ") + QString::fromUtf8(openssl.readAllStandardError());
            return;
        }
    }
    QFile script(dir + QStringLiteral("/server.py"));
    script.open(QIODevice::WriteOnly);
    script.write(kServer);
    script.close();
    // These names must match the mode strings the script compares against.
    const QString modeName = mode == Mode::Plain      ? QStringLiteral("plain")
                             : mode == Mode::StartTls ? QStringLiteral("starttls")
                                                      : QStringLiteral("implicit");
    m_process.start(QStringLiteral("/usr/bin/python3"), {script.fileName(), modeName, dir, user, password});
    if (!m_process.waitForStarted(10000)) {
        m_error = QStringLiteral("python3 non avviato");
        return;
    }
    // Reads lines until one starts with READY; for READY 40123, the text after the six-character
    // prefix gives port 40123. If nothing arrives within 20 seconds the loop ends with m_port
    // still zero.
    while (m_process.waitForReadyRead(20000)) {
        const QByteArray line = m_process.readLine().trimmed();
        if (line.startsWith("READY ")) {
            m_port = line.mid(6).toInt();
            break;
        }
    }
    // Without a port, the script's standard error becomes the error text.
    if (m_port == 0)
        m_error = QString::fromUtf8(m_process.readAllStandardError());
}

SmtpTestServer::~SmtpTestServer()
{
    if (m_process.state() != QProcess::NotRunning) {
        // Closing stdin ends the script's sys.stdin.read(), after which it stops the controller
        // and exits; kill is the fallback after five seconds.
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(2000);
        }
    }
}

QStringList SmtpTestServer::received() const
{
    QStringList out;
    const QDir d(m_dir.path());
    // Sorting by name gives arrival order, because the script pads the counter to three digits.
    for (const QString &name : d.entryList({QStringLiteral("msg*.eml")}, QDir::Files, QDir::Name)) {
        QFile f(d.filePath(name));
        f.open(QIODevice::ReadOnly);
        out << QString::fromUtf8(f.readAll());
    }
    return out;
}

} // namespace versatio::test
