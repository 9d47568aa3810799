/*
 * Opens the accounting causals, in code order, on a transaction that belongs to this register, and
 * hands both out to the window that edits them. It also supplies the fixed settings a register
 * window uses for causals. The dataset is built on the transaction, so on destruction the dataset
 * is released first and any work never committed is rolled back.
 */
#include "accounting/chart/CausalsRegister.h"

#include "db/Dataset.h"
#include "db/Transaction.h"

namespace versatio::accounting {

CausalsRegister::CausalsRegister(db::Connection &connection)
{
    m_transaction = std::make_unique<db::Transaction>(connection, QStringLiteral("CausaliTR"),
                                                      db::Isolation::ReadCommitted);
    m_causals = std::make_unique<db::Dataset>(*m_transaction, QStringLiteral("CausaliContabili"));
    // In code order, so that a causal is found where one looks for it.
    m_causals->setSelectSql(QStringLiteral("select * from CAUSALICONTABILI order by CODICE"));
    m_causals->setUpdateTable(QStringLiteral("CAUSALICONTABILI"), {QStringLiteral("CODICE")});
    m_causals->open();
}

CausalsRegister::~CausalsRegister()
{
    // The dataset goes before the transaction it was built on. A rollback error is swallowed
    // because an exception leaving a destructor would end the program.
    m_causals.reset();
    try {
        if (m_transaction->isActive())
            m_transaction->rollback();
    } catch (...) {
    }
}

ui::RegisterConfig CausalsRegister::config()
{
    ui::RegisterConfig c;
    c.keyField = QStringLiteral("CODICE");
    c.missingKeyMessage = QStringLiteral("Manca il codice della causale!");
    c.missingKeyCaption = QStringLiteral("Attenzione");
    c.closeRefusal = QStringLiteral("Stai modificando l'anagrafica, devi salvare o annullare!");
    c.closeRefusalCaption = QStringLiteral("Attenzione");
    c.afterSave = ui::RegisterConfig::AfterSave::Keep;
    c.commitOnBrowse = true;
    c.rollbackFailedSave = true;
    return c;
}

} // namespace versatio::accounting
