#pragma once

#include <QString>

namespace versatio::db {
class Transaction;
}

namespace versatio::invoicing {

// The yearly number series of documents: one per kind (FATTURE.TIPO) and
// year of DATAFAT, over the documents with the same ESTERA ("NO" for every
// document the program makes). Numbers are chosen by the user at save, so
// gaps are allowed; a number already used in the series is refused. Both
// queries are meant to run under the allocation lock.

// The largest number of the series plus one; 1 for a year without documents.
// Runs in `transaction` (read committed), which it rolls back afterwards.
int proposedDocumentNumber(db::Transaction &transaction, const QString &tipo, int year,
                           const QString &estera = QStringLiteral("NO"));

// True when no document other than `ownId` (-1 for a new one) holds `numero`
// in the series. Runs in `snapshot` (a concurrency transaction), started
// afresh for this check and ended after it, so that it sees every document
// committed before the check began.
bool isDocumentNumberFree(db::Transaction &snapshot, const QString &tipo, int year, int numero, int ownId,
                          const QString &estera = QStringLiteral("NO"));

} // namespace versatio::invoicing
