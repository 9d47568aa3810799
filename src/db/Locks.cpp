#include "db/Locks.h"

#include "db/Connection.h"
#include "db/Statement.h"
#include "db/Transaction.h"

namespace versatio::db {

TableLock::TableLock(Connection &connection, const char *transactionName, const char *insertSql)
    : m_transaction(std::make_unique<Transaction>(connection, QString::fromLatin1(transactionName),
                                                  Isolation::LockTables))
{
    Statement insert(*m_transaction, QString::fromLatin1(insertSql));
    insert.execute();
}

TableLock::~TableLock()
{
    try {
        release();
    } catch (...) {
        // Rolling back cannot be reported from a destructor; the engine rolls
        // the transaction back when the connection ends anyway.
    }
}

void TableLock::release()
{
    if (m_transaction)
        m_transaction->rollback();
}

AllocationLock::AllocationLock(Connection &connection)
    : TableLock(connection, "Lock1TR", "INSERT INTO LOCK1 (LOCK1) VALUES (1)")
{
}

JournalLock::JournalLock(Connection &connection)
    : TableLock(connection, "LockGiornaleTR", "INSERT INTO LOCKGIORNALE (IDLOCK) VALUES ('S')")
{
}

} // namespace versatio::db
