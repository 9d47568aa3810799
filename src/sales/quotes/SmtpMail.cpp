/*
 * Builds SMTP settings from the company's text fields, writes a plain-text UTF-8 message with its
 * headers, and sends it in one libcurl transfer. composeMail produces the whole message up front.
 * sendMail places it in an Upload buffer that readPayload streams to libcurl piece by piece.
 * sendMail returns an empty text on success and a description of the failure otherwise.
 */
#include "sales/quotes/SmtpMail.h"

#include <QDateTime>
#include <QLocale>
#include <QUuid>
#include <curl/curl.h>

#include <cstring>

namespace versatio::sales {

namespace {

bool isPlainAscii(const QString &text)
{
    // Control characters below 0x20 also count as non-plain, so a name or subject containing a tab
    // is encoded too.
    for (const QChar c : text)
        if (c.unicode() >= 0x80 || c.unicode() < 0x20)
            return false;
    return true;
}

// RFC 2047 for header texts that are not plain ASCII.
QByteArray headerText(const QString &text)
{
    // "Offerta 12" goes out unchanged. Any non-ASCII character base64-encodes the whole text as a
    // single encoded word.
    if (isPlainAscii(text))
        return text.toUtf8();
    return "=?UTF-8?B?" + text.toUtf8().toBase64() + "?=";
}

QByteArray mailbox(const MailAddress &a)
{
    // With no display name only the bracketed address is written.
    if (a.name.isEmpty())
        return "<" + a.address.toUtf8() + ">";
    QByteArray name = headerText(a.name);
    if (isPlainAscii(a.name))
        name = "\"" + name.replace("\\", "\\\\").replace("\"", "\\\"") + "\"";
    return name + " <" + a.address.toUtf8() + ">";
}

struct Upload {
    QByteArray data;
    // How many bytes of data have already been handed to libcurl.
    qsizetype offset = 0;
};

// Copies as much as libcurl's buffer holds. With 10 bytes and room for 4, the calls return 4, 4, 2
// and then 0, which tells libcurl the upload is complete.
size_t readPayload(char *buffer, size_t size, size_t count, void *userData)
{
    auto *u = static_cast<Upload *>(userData);
    const size_t room = size * count;
    const size_t left = static_cast<size_t>(u->data.size() - u->offset);
    const size_t n = std::min(room, left);
    std::memcpy(buffer, u->data.constData() + u->offset, n);
    u->offset += static_cast<qsizetype>(n);
    return n;
}

} // namespace

SmtpSettings smtpSettingsFromCompany(const QString &server, const QString &port, const QString &autenticazione,
                                     const QString &user, const QString &password, const QString &usaSsl)
{
    SmtpSettings s;
    s.server = server.trimmed();
    const QString ssl = usaSsl.trimmed().toUpper();
    // The SSL flag is case-insensitive: "s" and "T" both count.
    const bool useSsl = ssl == QLatin1String("S") || ssl == QLatin1String("T");
    bool ok = false;
    const int number = port.trimmed().toInt(&ok);
    // A missing, non-numeric or non-positive port falls back to the default. Empty with SSL gives
    // 465, and therefore implicit TLS. "587" with SSL gives STARTTLS. "abc" without SSL gives 25.
    s.port = ok && number > 0 ? QString::number(number) : QString::number(useSsl ? 465 : 25);
    if (useSsl)
        s.tls = s.port == QLatin1String("465") ? SmtpSettings::Tls::Implicit : SmtpSettings::Tls::StartTls;
    // User and password are copied only when authentication is on, so they stay empty otherwise.
    s.authenticate = autenticazione.trimmed().toUpper() == QLatin1String("SI");
    if (s.authenticate) {
        s.user = user;
        s.password = password;
    }
    return s;
}

QByteArray composeMail(const MailMessage &m)
{
    QString body = m.body;
    // CRLF is first reduced to LF, so the second replace cannot produce CR CR LF.
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    body.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // A line holding only a dot would end the transfer early.
    QStringList lines = body.split(QStringLiteral("\r\n"));
    // Each line that starts with a dot gets one more dot.
    for (QString &l : lines)
        if (l.startsWith(QLatin1Char('.')))
            l.prepend(QLatin1Char('.'));

    QByteArray out;
    // The C locale keeps the day and month names in English, whatever the system language.
    out += "Date: " + QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss t")).toUtf8() + "\r\n";
    out += "From: " + mailbox(m.from) + "\r\n";
    out += "To: " + mailbox(m.to) + "\r\n";
    out += "Subject: " + headerText(m.subject) + "\r\n";
    // A fresh random UUID on each call makes every Message-ID unique.
    out += "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toUtf8() + "@versatio>\r\n";
    out += "MIME-Version: 1.0\r\n";
    out += "Content-Type: text/plain; charset=UTF-8\r\n";
    out += "Content-Transfer-Encoding: 8bit\r\n";
    out += "\r\n";
    out += lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
    return out;
}

QString sendMail(const SmtpSettings &s, const MailMessage &message)
{
    // Initialised once per process on first use. A failed initialisation stays failed for every
    // later call.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!initialised)
        return QStringLiteral("libcurl non inizializzata");
    if (s.server.trimmed().isEmpty())
        return QStringLiteral("Server SMTP non impostato");
    CURL *curl = curl_easy_init();
    if (!curl)
        return QStringLiteral("libcurl non disponibile");

    bool portOk = true;
    int port = s.port.trimmed().toInt(&portOk);
    // Settings that did not come from smtpSettingsFromCompany may still carry a bad port, so the
    // same defaults apply here.
    if (!portOk || port <= 0)
        port = s.tls == SmtpSettings::Tls::Implicit ? 465 : 25;
    const bool implicitTls = s.tls == SmtpSettings::Tls::Implicit;
    const QByteArray url = QStringLiteral("%1://%2:%3")
                               .arg(implicitTls ? QStringLiteral("smtps") : QStringLiteral("smtp"), s.server.trimmed())
                               .arg(port)
                               .toUtf8();
    const QByteArray from = "<" + message.from.address.toUtf8() + ">";
    const QByteArray to = "<" + message.to.address.toUtf8() + ">";
    const QByteArray user = s.user.toUtf8(), password = s.password.toUtf8(), ca = s.caFile.toUtf8();
    // libcurl keeps only pointers to the read data, the error buffer and the recipient list. All
    // three must live until curl_easy_perform returns, as these locals do.
    Upload upload{composeMail(message)};
    char error[CURL_ERROR_SIZE] = {0};

    curl_slist *recipients = curl_slist_append(nullptr, to.constData());
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readPayload);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    // Stops libcurl from using signals for its timeouts.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // An unanswering server must never hang the window.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(s.connectTimeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(s.overallTimeoutSeconds));
    // CURLUSESSL_ALL makes the transfer fail when the server does not offer STARTTLS. Implicit TLS
    // is chosen through the smtps scheme instead.
    if (s.tls == SmtpSettings::Tls::StartTls)
        curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    if (!ca.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, ca.constData());
    if (s.authenticate) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    }

    const CURLcode rc = curl_easy_perform(curl);
    QString result;
    if (rc != CURLE_OK)
        result = QString::fromUtf8(error[0] ? error : curl_easy_strerror(rc));
    // The list and handle are freed only after the error text has been read.
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);
    return result;
}

} // namespace versatio::sales
