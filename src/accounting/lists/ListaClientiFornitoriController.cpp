/*
 * Drives the customer and supplier list window over two transactions. A snapshot transaction
 * builds the file, and a read-committed one feeds the read-only "ListaAcquisto" grid. generateList
 * reads and then saves. saveList refuses unless the latest readList succeeded. showPurchaseList
 * reloads the grid with the supplier query for the current year.
 */
#include "accounting/lists/ListaClientiFornitoriController.h"

#include "accounting/lists/ListFileData.h"
#include "app/TData.h"
#include "db/Dataset.h"
#include "db/ErrorText.h"
#include "db/Transaction.h"
#include "ui/Prompter.h"

#include <QDir>

namespace versatio::accounting {

namespace {

const QString kCaption = QStringLiteral("Lista Clienti Fornitori");

} // namespace

ListaClientiFornitoriController::ListaClientiFornitoriController(app::TData &data, ui::Prompter &prompter)
    : m_data(data), m_prompter(prompter),
      // Both registers are read in one stable view, so that the totals match the details.
      m_fileTransaction(std::make_unique<db::Transaction>(data.database(), QStringLiteral("ListaClientiFornitoriTR"),
                                                          db::Isolation::Snapshot)),
      m_gridTransaction(std::make_unique<db::Transaction>(data.database(), QStringLiteral("ListaAcquistoTR"),
                                                          db::Isolation::ReadCommitted)),
      m_purchases(std::make_unique<db::Dataset>(*m_gridTransaction, QStringLiteral("ListaAcquisto")))
{
    m_purchases->setReadOnly(true);
}

ListaClientiFornitoriController::~ListaClientiFornitoriController()
{
    // The dataset is released before its transaction is rolled back.
    m_purchases.reset();
    for (db::Transaction *t : {m_fileTransaction.get(), m_gridTransaction.get()}) {
        try {
            // Only active transactions are rolled back. A throwing rollback must not leave the
            // destructor, and the loop still goes on to the other transaction.
            if (t->isActive())
                t->rollback();
        } catch (const std::exception &) {
            // Read-only work: nothing to keep.
        }
    }
}

QString ListaClientiFornitoriController::generateCaption() const
{
    return QStringLiteral("Genera Lista Clienti Fornitori %1").arg(m_year);
}

bool ListaClientiFornitoriController::generateList()
{
    return readList() && saveList();
}

bool ListaClientiFornitoriController::readList()
{
    // Cleared first, so a failed read also blocks saving a file built by an earlier successful
    // read.
    m_read = false;
    try {
        // The file is built in memory before the rollback ends the read-only snapshot.
        m_file = writeListFile(readListFileInput(*m_fileTransaction, m_year));
        m_fileTransaction->rollback();
    } catch (const std::exception &e) {
        // On failure the flag stays false and the database error is shown under the list caption.
        if (m_fileTransaction->isActive())
            m_fileTransaction->rollback();
        m_prompter.error(db::errorMessage(e), kCaption);
        return false;
    }
    m_read = true;
    return true;
}

bool ListaClientiFornitoriController::saveList()
{
    if (!m_read)
        return false;
    // Proposes ListaClientiFornitori<year>.ecf in the start folder. An empty answer means the user
    // cancelled.
    QString path = m_prompter.saveFileName(
        kCaption, QDir(m_data.startFolder()).filePath(QStringLiteral("ListaClientiFornitori%1.ecf").arg(m_year)),
        QStringLiteral("File di testo (*.ecf)"));
    if (path.isEmpty())
        return false;
    // The extension is added unless already present in any case: "lista" becomes "lista.ecf",
    // while "LISTA.ECF" is kept as it is.
    if (!path.endsWith(QStringLiteral(".ecf"), Qt::CaseInsensitive))
        path += QStringLiteral(".ecf");
    QString error;
    if (!saveListFile(m_file, path, &error)) {
        m_prompter.error(error, kCaption);
        return false;
    }
    m_prompter.information(QStringLiteral("Lista dell'anno %1 scritta in %2: %3 clienti, %4 fornitori.")
                               .arg(m_year)
                               .arg(QDir::toNativeSeparators(path))
                               .arg(m_file.customers.subjects)
                               .arg(m_file.suppliers.subjects),
                           QStringLiteral("Operazione eseguita"));
    return true;
}

bool ListaClientiFornitoriController::showPurchaseList()
{
    const ListQuery q = listQuery(ListRegister::Suppliers, m_year);
    try {
        // The grid is closed before its SQL and parameters change, then reopened with the supplier
        // query for m_year.
        m_purchases->close();
        m_purchases->setSelectSql(q.sql);
        m_purchases->setParams(q.params);
        m_purchases->open();
    } catch (const std::exception &e) {
        m_prompter.error(db::errorMessage(e), QStringLiteral("Lista Acquisto"));
        return false;
    }
    return true;
}

} // namespace versatio::accounting
