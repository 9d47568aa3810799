/*
 * Answers two questions about one number series, picked out by kind, DATAFAT year and ESTERA:
 * which number to propose next, and whether a chosen number is free. Both bind the year's date
 * range from yearRange as a half-open interval. An EndsAfterUse guard rolls the given transaction
 * back on every way out, including a throwing statement, so neither function leaves it running for
 * the next caller.
 */
#include "invoicing/documents/DocumentNumbering.h"

#include "core/Dates.h"
#include "db/Statement.h"
#include "db/Transaction.h"

namespace versatio::invoicing {

namespace {

// Ends whatever the transaction held, also when a statement failed.
struct EndsAfterUse {
    db::Transaction &transaction;
    // Rollback errors are swallowed because this destructor may run while a statement exception
    // unwinds, and a throw from it would end the program.
    ~EndsAfterUse()
    {
        if (transaction.isActive()) {
            try {
                transaction.rollback();
            } catch (...) {
            }
        }
    }
};

} // namespace

int proposedDocumentNumber(db::Transaction &transaction, const QString &tipo, int year, const QString &estera)
{
    EndsAfterUse end{transaction};
    const YearRange range = yearRange(year);
    // The range is half-open: a DATAFAT equal to NEXT belongs to the next year's series.
    db::Statement max(transaction, QStringLiteral("SELECT MAX(NUMERO) FROM FATTURE WHERE DATAFAT >= :FIRST AND "
                                                  "DATAFAT < :NEXT AND TIPO = :TIPO AND ESTERA = :ESTERA"));
    max.bind(QStringLiteral("FIRST"), range.first);
    max.bind(QStringLiteral("NEXT"), range.next);
    max.bind(QStringLiteral("TIPO"), tipo);
    max.bind(QStringLiteral("ESTERA"), estera);
    const db::Value found = max.scalar();
    max.closeCursor();
    // MAX over no rows is NULL, giving 1. Otherwise a highest number of 41 proposes 42, and gaps
    // below the maximum are never proposed.
    return found.isNull() ? 1 : static_cast<int>(found.toInt()) + 1;
}

bool isDocumentNumberFree(db::Transaction &snapshot, const QString &tipo, int year, int numero, int ownId,
                          const QString &estera)
{
    // A snapshot left open from an earlier check would not see later documents.
    if (snapshot.isActive())
        snapshot.rollback();
    EndsAfterUse end{snapshot};
    const YearRange range = yearRange(year);
    // IDFATTURA <> :OWN stops a document saved again from clashing with its own number; a new
    // document passes -1.
    db::Statement check(snapshot, QStringLiteral("SELECT FIRST 1 IDFATTURA FROM FATTURE WHERE DATAFAT >= :FIRST AND "
                                                 "DATAFAT < :NEXT AND NUMERO = :NUMERO AND TIPO = :TIPO AND ESTERA = "
                                                 ":ESTERA AND IDFATTURA <> :OWN"));
    check.bind(QStringLiteral("FIRST"), range.first);
    check.bind(QStringLiteral("NEXT"), range.next);
    check.bind(QStringLiteral("NUMERO"), numero);
    check.bind(QStringLiteral("TIPO"), tipo);
    check.bind(QStringLiteral("ESTERA"), estera);
    check.bind(QStringLiteral("OWN"), ownId);
    // Any row found means another document holds the number; FIRST 1 stops at the first one.
    const bool taken = !check.scalar().isNull();
    check.closeCursor();
    return !taken;
}

} // namespace versatio::invoicing
