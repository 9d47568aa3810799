/*
 * Keeps one document's header, lines and installments as three cached-update datasets on a single
 * read-committed transaction that the object owns. The constructor sets each dataset's query, key
 * columns and ID generator. open() binds the same IDFATTURA to all three. close() drops pending
 * changes and rolls the transaction back, and both the destructor and every reopen call it.
 */
#include "invoicing/documents/DocumentData.h"

#include "db/Dataset.h"
#include "db/Transaction.h"
#include "invoicing/documents/DocumentRules.h"

namespace versatio::invoicing {

using db::Dataset;
using db::Value;

namespace {

// Recomputes all three amounts from PREZZO, QTI and PERCSCONTO each time any calculated field is
// read, so they follow every edit of those columns.
LineAmounts amountsOf(const Dataset &d, int row)
{
    return lineAmounts(d.value(row, QStringLiteral("PREZZO")).toMoney(), d.value(row, QStringLiteral("QTI")).toMoney(),
                       d.value(row, QStringLiteral("PERCSCONTO")).toMoney());
}

} // namespace

DocumentData::DocumentData(db::Connection &connection, QObject *parent)
    : QObject(parent),
      m_transaction(std::make_unique<db::Transaction>(connection, QStringLiteral("FattureTR"),
                                                      db::Isolation::ReadCommitted))
{
    m_header = std::make_unique<Dataset>(*m_transaction, QStringLiteral("Fatture"));
    m_header->setSelectSql(QStringLiteral("SELECT * FROM FATTURE WHERE IDFATTURA = :IDFATTURA"));
    m_header->setUpdateTable(QStringLiteral("FATTURE"), {QStringLiteral("IDFATTURA")});
    m_header->setGenerator(QStringLiteral("IDFATTURA"), QStringLiteral("FATTURAID_GEN"));
    m_header->setCachedUpdates(true);

    m_lines = std::make_unique<Dataset>(*m_transaction, QStringLiteral("FattProd"));
    m_lines->setSelectSql(QStringLiteral("SELECT * FROM FATPROD WHERE IDFATTURA = :IDFATTURA ORDER BY LINEA"));
    // Lines have no generator: a row's key is IDFATTURA plus LINEA, both taken from the row
    // itself.
    m_lines->setUpdateTable(QStringLiteral("FATPROD"), {QStringLiteral("IDFATTURA"), QStringLiteral("LINEA")});
    m_lines->setCachedUpdates(true);
    m_lines->setFetchBatch(1000);
    m_lines->addCalculatedField(QStringLiteral("DESC"), [](const Dataset &d, int row) {
        return Value(linePreview(d.value(row, QStringLiteral("NOMEP")).toString()));
    });
    m_lines->addCalculatedField(QStringLiteral("PREZZOXQTICALC"),
                                [](const Dataset &d, int row) { return Value(amountsOf(d, row).prezzoXQti); });
    m_lines->addCalculatedField(QStringLiteral("SCONTOCALC"),
                                [](const Dataset &d, int row) { return Value(amountsOf(d, row).sconto); });
    m_lines->addCalculatedField(QStringLiteral("PREZZONETTOCALC"),
                                [](const Dataset &d, int row) { return Value(amountsOf(d, row).prezzoNetto); });

    m_installments = std::make_unique<Dataset>(*m_transaction, QStringLiteral("RateScadenza"));
    m_installments->setSelectSql(
        QStringLiteral("SELECT * FROM RATESCADENZA WHERE IDFATTURA = :IDFATTURA ORDER BY NUMRATA"));
    m_installments->setUpdateTable(QStringLiteral("RATESCADENZA"), {QStringLiteral("IDRATA")});
    m_installments->setGenerator(QStringLiteral("IDRATA"), QStringLiteral("RATESCADENZAID_GEN"));
    m_installments->setCachedUpdates(true);
}

DocumentData::~DocumentData()
{
    close();
}

bool DocumentData::open(int idFattura)
{
    // Closing first cancels the previous document's pending changes and rolls back, so nothing of
    // it carries into the new one.
    close();
    for (Dataset *d : {m_header.get(), m_lines.get(), m_installments.get()}) {
        d->setParam(QStringLiteral("IDFATTURA"), idFattura);
        d->open();
    }
    // Loads every line now rather than in batches of 1000, so anything walking the lines sees all
    // of them.
    m_lines->fetchAll();
    // A new document opens on -1 with an empty header and still succeeds: open(-1) returns true,
    // while open(42) with no FATTURE row returns false.
    return idFattura < 0 || !m_header->isEmpty();
}

void DocumentData::close()
{
    // Skips a dataset that is missing or not open, so a second close, as in the destructor after
    // an explicit close, does nothing more.
    for (Dataset *d : {m_header.get(), m_lines.get(), m_installments.get()})
        if (d && d->isOpen()) {
            d->cancelUpdates();
            d->close();
        }
    if (m_transaction && m_transaction->isActive()) {
        try {
            m_transaction->rollback();
        } catch (...) {
            // Closing after a lost connection: nothing was committed anyway.
        }
    }
}

} // namespace versatio::invoicing
