#pragma once

#include "AppFixture.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <QString>

namespace versatio::test {

// The data module on a fresh database, with a few helpers to write and count
// rows outside the windows (through a second attachment, so that only
// committed rows count).
class CodesTest : public AppTest {
protected:
    // Runs `sql` on the data module's master-data transaction and commits it.
    void exec(const QString &sql)
    {
        db::Transaction &tr = data().transaction(QStringLiteral("ClientiTR"));
        db::Statement s(tr, sql);
        s.execute();
        tr.commitRetaining();
    }
    // Committed rows of `table` matching `where`, seen by another attachment.
    int committed(const QString &table, const QString &where = QStringLiteral("1=1"))
    {
        db::Transaction tr(connection(), QStringLiteral("Check"), db::Isolation::ReadCommitted);
        db::Statement s(tr, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where));
        const int n = static_cast<int>(s.scalar().toInt());
        tr.rollback();
        return n;
    }
};

} // namespace versatio::test
