#pragma once

#include <QString>

namespace versatio::sales {

// The mail server settings of the company record.
struct SmtpSettings {
    QString server;
    QString port;            // empty: 25, or 465 for implicit TLS
    bool authenticate = false;
    QString user;
    QString password;
    enum class Tls { None, StartTls, Implicit };
    Tls tls = Tls::None;
    QString caFile;          // certificate authorities to trust; empty: the system's
    int connectTimeoutSeconds = 20;
    int overallTimeoutSeconds = 60;
};

struct MailAddress {
    QString address;
    QString name;
};

struct MailMessage {
    MailAddress from;
    MailAddress to;
    QString subject;
    QString body;
};

// The company's settings as the mail uses them: SSL when USASSLSMTP is "S" or
// "T", implicit TLS on port 465 and STARTTLS (required) on any other port;
// login only when AUTENTICAZIONESMTP is "SI". An empty port is 25, or 465 with SSL.
SmtpSettings smtpSettingsFromCompany(const QString &server, const QString &port, const QString &autenticazione,
                                     const QString &user, const QString &password, const QString &usaSsl);

// The message as it goes on the wire: headers (names and subject encoded
// when not plain ASCII), a blank line, the UTF-8 body with CRLF line ends.
QByteArray composeMail(const MailMessage &message);

// Connects, sends and disconnects. Returns an empty text on success, else
// the transfer library's description of the failure (never the password).
QString sendMail(const SmtpSettings &settings, const MailMessage &message);

} // namespace versatio::sales
