/*
 * Keeps the engine's message together with its GDS and SQL codes. It sorts the GDS code into three
 * groups: lock or update conflicts and deadlocks, unique-key violations, and network or shutdown
 * errors that mean the connection is gone.
 */
#include "db/DatabaseError.h"

#include <firebird/Interface.h>

namespace versatio::db {

// The message is kept both as the what() text and as a QString.
DatabaseError::DatabaseError(const QString &message, long gdsCode, int sqlCode)
    : std::runtime_error(message.toStdString()), m_message(message), m_gdsCode(gdsCode),
      m_sqlCode(sqlCode)
{
}

bool DatabaseError::isLockConflict() const
{
    return m_gdsCode == isc_lock_conflict || m_gdsCode == isc_update_conflict
        || m_gdsCode == isc_deadlock;
}

bool DatabaseError::isUniqueViolation() const
{
    return m_gdsCode == isc_unique_key_violation || m_gdsCode == isc_no_dup;
}

bool DatabaseError::isConnectionLost() const
{
    switch (m_gdsCode) {
    case isc_network_error:
    case isc_net_read_err:
    case isc_net_write_err:
    case isc_lost_db_connection:
    case isc_conn_lost:
    case isc_att_shutdown:
    case isc_shutdown:
        return true;
    default:
        return false;
    }
}

} // namespace versatio::db
