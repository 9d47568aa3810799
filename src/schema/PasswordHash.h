#pragma once

#include <QString>

namespace versatio::schema {

// Salted, slow password hashes (argon2id, libsodium's interactive limits) in
// the self-describing text form "$argon2id$v=19$m=...,t=...,p=...$salt$hash".
// Throws std::runtime_error when the library cannot work (out of memory).
QString hashPassword(const QString &password);

// True when `password` matches `hash`; false for a wrong password and for a
// hash that is empty or not in the form above.
bool verifyPassword(const QString &hash, const QString &password);

} // namespace versatio::schema
