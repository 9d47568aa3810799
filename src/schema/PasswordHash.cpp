/*
 * Turns passwords into libsodium's self-describing pwhash strings and checks a password against
 * such a string. Both functions initialise libsodium first and hash the password's UTF-8 bytes.
 */
#include "schema/PasswordHash.h"

#include <sodium.h>

#include <stdexcept>

namespace versatio::schema {

namespace {

void initialiseSodium()
{
    // Safe to call many times and from several threads.
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium non inizializzabile");
}

} // namespace

QString hashPassword(const QString &password)
{
    initialiseSodium();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // Failure here is reported as running out of memory, thrown rather than returned as an empty
    // hash.
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw std::runtime_error("memoria insufficiente per calcolare l'hash della password");
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString &hash, const QString &password)
{
    initialiseSodium();
    const QByteArray stored = hash.toLatin1();
    // Empty strings, and strings too long to fit libsodium's terminated buffer, are rejected
    // without calling verify.
    if (stored.isEmpty() || stored.size() >= static_cast<qsizetype>(crypto_pwhash_STRBYTES))
        return false;
    const QByteArray utf8 = password.toUtf8();
    return crypto_pwhash_str_verify(stored.constData(), utf8.constData(),
                                    static_cast<unsigned long long>(utf8.size()))
        == 0;
}

} // namespace versatio::schema
