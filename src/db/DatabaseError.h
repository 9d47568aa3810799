#pragma once

#include <QString>
#include <stdexcept>

namespace versatio::db {

// A failure reported by the database (or by the client library), carrying the
// database's own message text so windows can show it unchanged.
class DatabaseError : public std::runtime_error {
public:
    DatabaseError(const QString &message, long gdsCode = 0, int sqlCode = 0);

    QString message() const { return m_message; }
    // The first Firebird error code (isc_...), 0 when not from the engine.
    long gdsCode() const { return m_gdsCode; }
    int sqlCode() const { return m_sqlCode; }

    // Conflicts on a row changed by another user's open transaction ("nowait").
    bool isLockConflict() const;
    bool isUniqueViolation() const;
    // The server is gone (stopped, network down, attachment shut down).
    bool isConnectionLost() const;

private:
    QString m_message;
    long m_gdsCode;
    int m_sqlCode;
};

} // namespace versatio::db
