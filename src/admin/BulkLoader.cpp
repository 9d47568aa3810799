/*
 * Writes rows in batches. A BulkLoader owns one transaction. Each TableInserter built on that
 * loader prepares a single INSERT whose named parameters are its column names in upper case. Every
 * insert binds the values by position, executes, then calls rowWritten. rowWritten counts the row
 * and commits once the pending count reaches the batch size, then runs the after-commit callback.
 * An inserter keeps a reference to its loader and a statement on the loader's transaction, so it
 * must not outlive the loader.
 */
#include "admin/BulkLoader.h"

#include "db/Connection.h"

#include <stdexcept>

namespace versatio::admin {

TableInserter::TableInserter(BulkLoader &loader, const QString &table, const QStringList &columns)
    : m_loader(loader), m_table(table)
{
    // Table and column names come from this program, never from input; still,
    // nothing but plain identifiers goes into the SQL text.
    if (!db::isSqlIdentifier(table))
        throw std::invalid_argument("nome di tabella non valido: " + table.toStdString());
    for (const QString &c : columns) {
        if (!db::isSqlIdentifier(c))
            throw std::invalid_argument("nome di colonna non valido: " + c.toStdString());
        // Parameter names are the column names in upper case, kept in column order, so insert()
        // can bind by position: a column given as 'idcliente' is bound as :IDCLIENTE.
        m_parameters << c.toUpper();
    }
    QStringList placeholders;
    for (const QString &p : m_parameters)
        placeholders << QLatin1Char(':') + p;
    // The statement is prepared once, on the loader's transaction, and reused for every row this
    // inserter writes across all later batch commits.
    m_statement = std::make_unique<db::Statement>(
        loader.transaction(), QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(table, columns.join(QStringLiteral(", ")),
                                       placeholders.join(QStringLiteral(", "))));
}

void TableInserter::insert(std::initializer_list<db::Value> values)
{
    // A count that does not match throws before anything is bound, so a row with too few or too
    // many values never reaches the database.
    if (values.size() != static_cast<size_t>(m_parameters.size()))
        throw std::logic_error("numero di valori diverso dal numero di colonne per " + m_table.toStdString());
    qsizetype i = 0;
    for (const db::Value &v : values)
        m_statement->bind(m_parameters.at(i++), v);
    m_statement->execute();
    ++m_rows;
    m_loader.rowWritten();
}

BulkLoader::BulkLoader(db::Connection &connection, int batchRows)
    : m_transaction(std::make_unique<db::Transaction>(connection, QStringLiteral("DemoLoadTR"),
                                                      db::Isolation::ReadCommitted)),
      m_batchRows(batchRows)
{
}

BulkLoader::~BulkLoader() = default;

void BulkLoader::rowWritten()
{
    ++m_total;
    // With the default batch of 10000, rows 1 to 9999 only raise the pending count and the 10000th
    // commits. A batch size of 1 or less commits after every row.
    if (++m_pending >= m_batchRows)
        commit();
}

void BulkLoader::commit()
{
    // A hard commit: the prepared statements stay valid and start the next
    // transaction on their next execution.
    if (m_transaction->isActive())
        m_transaction->commit();
    // The pending count resets even when no transaction was active, so an explicit commit() from
    // the caller also starts a fresh batch count.
    m_pending = 0;
    if (m_afterCommit)
        m_afterCommit();
}

} // namespace versatio::admin
