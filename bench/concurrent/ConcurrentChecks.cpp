/*
 * Checks the database after a load without changing it. Inside one snapshot transaction it looks
 * for numbers given twice in a series and year, client-reported saves missing from their table,
 * journal registrations whose debit and credit differ, invoice headers with no lines, and rows
 * left in the lock tables. It then tries to take each lock in a separate transaction. Every check
 * fills one CheckResult whose count covers every violating row. Results come back in a fixed
 * order: duplicates, lost saves, balance, half-written documents, locks.
 */
#include "ConcurrentChecks.h"

#include "db/Connection.h"
#include "db/Statement.h"
#include "db/Transaction.h"

namespace versatio::bench {

namespace {

// The cap applies to the listed examples, not to count: 12 violating rows give count 12 and 5
// examples.
constexpr int kExamples = 5;

// Every row of `sql` is a problem; its columns joined make the example.
void collect(db::Transaction &tr, const QString &sql, const QString &label, CheckResult &result)
{
    // Every statement runs in the caller's transaction, so all checks read the same snapshot.
    db::Statement s(tr, sql);
    s.execute();
    while (s.next()) {
        ++result.count;
        // The loop continues instead of breaking so count still sees every row. The seven series
        // share one result, so early series can use up all five examples.
        if (result.problems.size() >= kExamples)
            continue;
        // Each row is flattened into text: the label, then the trimmed column values joined by " /
        // ". For example, values 7, 12 and 2 give "label: 7 / 12 / 2".
        QStringList values;
        for (const db::Value &v : s.row())
            values << v.toString().trimmed();
        result.problems << label + QStringLiteral(": ") + values.join(QStringLiteral(" / "));
    }
}

// One kind's series: its number columns, grouped; a number held twice is a problem.
struct Series {
    // Names the query's columns in order, so the joined values in an example can be read against
    // it.
    const char *label;
    // Returns only the groups whose count exceeds one; each row is one duplicated number.
    const char *sql;
};

// Most series skip rows with no number yet. The journal series groups by RIGA too, so a
// registration's own rows are not duplicates of each other. The purchase-protocol series counts
// distinct registrations because one registration's rows repeat its protocol.
const Series kSeries[] = {
    {"preventivo (cliente, anno, progressivo, volte)",
     "SELECT IDCLIENTE, EXTRACT(YEAR FROM DATAPREV), PROGRESSIVO, COUNT(*) FROM PREVENTIVI WHERE PROGRESSIVO IS NOT "
     "NULL GROUP BY IDCLIENTE, EXTRACT(YEAR FROM DATAPREV), PROGRESSIVO HAVING COUNT(*) > 1"},
    {"scheda (cliente, anno, progressivo, volte)",
     "SELECT IDCLIENTE, EXTRACT(YEAR FROM DATAINIZIO), PROGRESSIVO, COUNT(*) FROM SCHEDE WHERE PROGRESSIVO IS NOT NULL "
     "GROUP BY IDCLIENTE, EXTRACT(YEAR FROM DATAINIZIO), PROGRESSIVO HAVING COUNT(*) > 1"},
    {"documento (tipo, estera, anno, numero, volte)",
     "SELECT TIPO, ESTERA, EXTRACT(YEAR FROM DATAFAT), NUMERO, COUNT(*) FROM FATTURE WHERE NUMERO IS NOT NULL "
     "GROUP BY TIPO, ESTERA, EXTRACT(YEAR FROM DATAFAT), NUMERO HAVING COUNT(*) > 1"},
    {"compenso (anno, numero, volte)",
     "SELECT EXTRACT(YEAR FROM DATACOMPENSO), NUMEROCOMPENSO, COUNT(*) FROM COMPENSI WHERE NUMEROCOMPENSO IS NOT NULL "
     "GROUP BY EXTRACT(YEAR FROM DATACOMPENSO), NUMEROCOMPENSO HAVING COUNT(*) > 1"},
    // Two entries given one number would share it with rows of the same place.
    {"registrazione (anno, numero, riga, volte)",
     "SELECT EXTRACT(YEAR FROM DATAREGISTRAZIONE), NUMEROREGISTRAZIONE, RIGA, COUNT(*) FROM GIORNALE GROUP BY "
     "EXTRACT(YEAR FROM DATAREGISTRAZIONE), NUMEROREGISTRAZIONE, RIGA HAVING COUNT(*) > 1"},
    {"protocollo acquisti (anno, protocollo, registrazioni)",
     "SELECT EXTRACT(YEAR FROM DATAREGISTRAZIONE), CODICEOPERAZIONE, COUNT(DISTINCT NUMEROREGISTRAZIONE) FROM GIORNALE "
     "WHERE TIPO = 'A' AND CODICEOPERAZIONE IS NOT NULL GROUP BY EXTRACT(YEAR FROM DATAREGISTRAZIONE), "
     "CODICEOPERAZIONE HAVING COUNT(DISTINCT NUMEROREGISTRAZIONE) > 1"},
    // Invoices and credit notes share the sales register, each with its own numbers.
    {"protocollo IVA (registro, movimento, anno, protocollo, volte)",
     "SELECT TIPOREGISTRO, TIPOMOVIMENTO, EXTRACT(YEAR FROM DATAREG), NUMPROTOCOLLO, COUNT(*) FROM REGISTROIVA WHERE "
     "NUMPROTOCOLLO IS NOT NULL GROUP BY TIPOREGISTRO, TIPOMOVIMENTO, EXTRACT(YEAR FROM DATAREG), NUMPROTOCOLLO "
     "HAVING COUNT(*) > 1"},
};

} // namespace

// `saved` holds what the clients reported as SAVED; each entry is looked up by its key column.
std::vector<CheckResult> checkDatabase(db::Connection &connection, const std::vector<SavedRow> &saved)
{
    std::vector<CheckResult> results;
    // Snapshot isolation lets every query see one committed state even while other work goes on;
    // the transaction is rolled back at the end.
    db::Transaction tr(connection, QStringLiteral("Controlli"), db::Isolation::Snapshot);

    CheckResult duplicates{QStringLiteral("Nessun numero dato due volte nello stesso anno"), {}, 0};
    for (const Series &s : kSeries)
        collect(tr, QString::fromLatin1(s.sql), QString::fromUtf8(s.label), duplicates);
    results.push_back(duplicates);

    CheckResult lost{QStringLiteral("Ogni salvataggio contato è nel database"), {}, 0};
    for (const SavedRow &row : saved) {
        // "CLIENTI.IDCLIENTE" splits into table CLIENTI and column IDCLIENTE; text with no dot
        // leaves the column empty.
        const QString table = row.keyColumn.section(QLatin1Char('.'), 0, 0);
        const QString column = row.keyColumn.section(QLatin1Char('.'), 1, 1);
        // Table and column names are pasted into the SQL text, where they cannot be bound, so both
        // are checked first. A bad name is counted as lost.
        if (!db::isSqlIdentifier(table) || !db::isSqlIdentifier(column)) {
            ++lost.count;
            lost.problems << QStringLiteral("chiave non valida: ") + row.keyColumn;
            continue;
        }
        db::Statement present(tr, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :KEY").arg(table, column));
        present.bind(QStringLiteral("KEY"), row.key);
        // A count of zero means the reported key is not in its table.
        if (present.scalar().toInt() == 0) {
            ++lost.count;
            if (lost.problems.size() < kExamples)
                lost.problems << QStringLiteral("%1 = %2 manca").arg(row.keyColumn).arg(row.key);
        }
    }
    results.push_back(lost);

    // COALESCE lets a side left null count as 0, the way the client writes zero amounts as null.
    CheckResult balance{QStringLiteral("Ogni registrazione del giornale quadra (dare = avere)"), {}, 0};
    collect(tr,
            QStringLiteral("SELECT EXTRACT(YEAR FROM DATAREGISTRAZIONE), NUMEROREGISTRAZIONE, SUM(COALESCE(DARE, 0)), "
                           "SUM(COALESCE(AVERE, 0)) FROM GIORNALE GROUP BY EXTRACT(YEAR FROM DATAREGISTRAZIONE), "
                           "NUMEROREGISTRAZIONE HAVING SUM(COALESCE(DARE, 0)) <> SUM(COALESCE(AVERE, 0))"),
            QStringLiteral("anno, numero, dare, avere"), balance);
    results.push_back(balance);

    CheckResult halves{QStringLiteral("Nessun documento scritto a metà (testata senza righe)"), {}, 0};
    collect(tr,
            QStringLiteral("SELECT F.IDFATTURA, F.TIPO, F.NUMERO FROM FATTURE F WHERE NOT EXISTS (SELECT 1 FROM "
                           "FATPROD P WHERE P.IDFATTURA = F.IDFATTURA)"),
            QStringLiteral("documento (id, tipo, numero)"), halves);
    results.push_back(halves);

    CheckResult locks{QStringLiteral("Le tabelle dei blocchi sono vuote"), {}, 0};
    // count adds rows, not tables: two stale rows in LOCK1 add 2.
    for (const char *table : {"LOCK1", "LOCKGIORNALE"}) {
        const int rows = static_cast<int>(
            db::Statement(tr, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table))).scalar().toInt());
        if (rows > 0) {
            locks.count += rows;
            locks.problems << QStringLiteral("%1: %2 righe").arg(QString::fromLatin1(table)).arg(rows);
        }
    }
    // A lock still held (by a workstation that died, say) refuses a writer
    // that does not wait.
    for (const char *insert : {"INSERT INTO LOCK1 (LOCK1) VALUES (1)", "INSERT INTO LOCKGIORNALE (IDLOCK) VALUES ('S')"}) {
        // Each probe has its own ReadCommitted transaction, so a refused insert leaves the
        // snapshot transaction untouched.
        db::Transaction probe(connection, QStringLiteral("ProvaBlocco"), db::Isolation::ReadCommitted);
        try {
            db::Statement(probe, QString::fromLatin1(insert)).execute();
        } catch (const std::exception &e) {
            ++locks.count;
            // Word 2 of the insert is the table name, e.g. LOCK1; simplified() keeps a multi-line
            // error on one line.
            locks.problems << QStringLiteral("blocco ancora tenuto (%1): %2")
                                  .arg(QString::fromLatin1(insert).section(QLatin1Char(' '), 2, 2),
                                       QString::fromUtf8(e.what()).simplified());
        }
        // The rollback removes the probe's row when the insert succeeded and ends the transaction
        // when it failed.
        probe.rollback();
    }
    results.push_back(locks);
    tr.rollback();
    return results;
}

} // namespace versatio::bench
