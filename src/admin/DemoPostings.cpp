/*
 * Posts the saved demo sales documents through the program's own posting functions and then tidies
 * the journal that results. postDemoDocuments sorts the documents by date and posts each one
 * through a TData data module that it opens over the same database. It stops at the first refused
 * posting. Then, with that module gone, it renumbers the journal and refreshes the row counts in
 * the DemoResult.
 */
#include "admin/DemoPostings.h"

#include "accounting/posting/DocumentPosting.h"
#include "app/TData.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <algorithm>
#include <stdexcept>

namespace versatio::admin {

namespace {

// Entries bulk-written during the load were numbered before the documents'
// entries were posted after them: the year's numbers follow the dates again,
// entries of one day keeping their order.
void numberJournalByDate(db::Connection &connection)
{
    // DENSE_RANK within each year, ordered by registration date and then by the current number,
    // gives the new number. For example, a bulk entry of 10 January numbered 1 and a posted entry
    // of 5 January numbered 2 become 2 and 1. Only rows whose number changes are updated.
    db::Transaction tr(connection, QStringLiteral("DemoJournalNumbersTR"), db::Isolation::ReadCommitted);
    db::Statement(tr, QStringLiteral("MERGE INTO GIORNALE G USING (SELECT IDGIORNALE, DENSE_RANK() OVER (PARTITION BY "
                                     "EXTRACT(YEAR FROM DATAREGISTRAZIONE) ORDER BY DATAREGISTRAZIONE, "
                                     "NUMEROREGISTRAZIONE) AS NUMERO FROM GIORNALE) N ON G.IDGIORNALE = N.IDGIORNALE "
                                     "WHEN MATCHED AND G.NUMEROREGISTRAZIONE <> N.NUMERO THEN UPDATE SET "
                                     "G.NUMEROREGISTRAZIONE = N.NUMERO"))
        .execute();
    tr.commit();
}

// Counts the journal and VAT tables and writes each count into result.rowsPerTable. A table
// already listed has its count replaced and totalRows moved by the difference (listed at 100, now
// 130: totalRows grows by 30), so calling this again never counts a table twice.
void countRows(db::Connection &connection, DemoResult &result)
{
    db::Transaction tr(connection, QStringLiteral("DemoCountTR"), db::Isolation::ReadCommitted);
    for (const char *table : {"GIORNALE", "REGISTROIVA", "ELEMENTIREGISTROIVA"}) {
        const QString name = QString::fromLatin1(table);
        const qint64 rows = db::Statement(tr, QStringLiteral("SELECT COUNT(*) FROM %1").arg(name)).scalar().toInt();
        auto same = std::find_if(result.rowsPerTable.begin(), result.rowsPerTable.end(),
                                 [&](const auto &r) { return r.first == name; });
        if (same == result.rowsPerTable.end()) {
            result.rowsPerTable.emplace_back(name, rows);
            result.totalRows += rows;
        } else {
            result.totalRows += rows - same->second;
            same->second = rows;
        }
    }
    tr.commit();
}

} // namespace

void postDemoDocuments(db::Connection &connection, const std::vector<DemoDocument> &documents, DemoResult &result,
                       const ProgressCallback &progress)
{
    // The vector is copied so the caller's one stays untouched. stable_sort keeps documents of the
    // same day in their given order, so same-day postings happen in the order the caller listed
    // them.
    std::vector<DemoDocument> inOrder = documents;
    std::stable_sort(inOrder.begin(), inOrder.end(),
                     [](const DemoDocument &a, const DemoDocument &b) { return a.date < b.date; });
    {
        // The program's data module over the same database, as a workstation has it.
        app::TData data(connection.settings());
        data.connectDatabase();
        // Reports about twenty times. With 45 documents step is 2, so progress fires after 2, 4,
        // ..., 44 and at the last one, 45. Below 20 documents step is 1 and every document
        // reports.
        const size_t step = std::max<size_t>(1, inOrder.size() / 20);
        for (size_t i = 0; i < inOrder.size(); ++i) {
            const DemoDocument &d = inOrder[i];
            // Type "U" goes through the self-invoice posting; every other type, such as "I" and
            // "N", goes through the sales document posting.
            const accounting::PostingOutcome outcome =
                d.tipo == QLatin1String("U") ? accounting::postSelfInvoice(data, d.idFattura, d.conto, d.sottoconto)
                                             : accounting::postSalesDocument(data, d.idFattura, d.conto, d.sottoconto);
            if (!outcome.posted)
                throw std::runtime_error(QStringLiteral("registrazione contabile del documento %1 non riuscita: %2")
                                             .arg(d.idFattura)
                                             .arg(outcome.reason)
                                             .toStdString());
            if (progress && ((i + 1) % step == 0 || i + 1 == inOrder.size()))
                progress(QStringLiteral("Registrazioni contabili dei documenti: %1/%2").arg(i + 1).arg(inOrder.size()));
        }
    }
    if (progress)
        progress(QStringLiteral("Numerazione del giornale per data..."));
    // Runs only after every document is posted and the data module's block has ended.
    numberJournalByDate(connection);
    countRows(connection, result);
}

} // namespace versatio::admin
