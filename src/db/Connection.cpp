/*
 * Manages one Firebird attachment. attach builds a database parameter block, asks the dispatcher
 * provider to create or attach, and stores the resulting IAttachment. close first ends every
 * registered transaction and then detaches. Transactions add and remove themselves through the
 * private register calls, and engine calls run inside fb::guarded with a local fb::Status.
 */
#include "db/Connection.h"

#include "db/FbApi.h"
#include "db/Transaction.h"

#include <algorithm>

using namespace Firebird;

namespace versatio::db {

namespace {

QByteArray buildDpb(const ConnectionSettings &s, bool forCreate)
{
    fb::Status status;
    IXpbBuilder *dpb = fb::util()->getXpbBuilder(&status, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&status, isc_dpb_user_name, s.user.toUtf8().constData());
    dpb->insertString(&status, isc_dpb_password, s.password.toUtf8().constData());
    dpb->insertString(&status, isc_dpb_lc_ctype, "UTF8");
    dpb->insertInt(&status, isc_dpb_sql_dialect, 3);
    if (s.embedded)
        dpb->insertString(&status, isc_dpb_config, "Providers=Engine12");
    // Page size, database charset and dialect apply only when the file is created.
    if (forCreate) {
        dpb->insertInt(&status, isc_dpb_page_size, 8192);
        dpb->insertString(&status, isc_dpb_set_db_charset, "UTF8");
        dpb->insertInt(&status, isc_dpb_set_db_sql_dialect, 3);
    }
    // The builder's buffer is copied before dispose so that the returned bytes outlive the
    // builder.
    QByteArray bytes(reinterpret_cast<const char *>(dpb->getBuffer(&status)),
                     static_cast<int>(dpb->getBufferLength(&status)));
    dpb->dispose();
    return bytes;
}

} // namespace

Connection::Connection(ConnectionSettings settings) : m_settings(std::move(settings)) {}

Connection::~Connection()
{
    // A destructor must not throw, so any failure from close stops here.
    try {
        close();
    } catch (...) {
        // A failing detach at shutdown has nobody left to tell.
    }
}

void Connection::open()
{
    // open on an already open connection does nothing, while create refuses.
    if (m_attachment)
        return;
    attach(false);
}

void Connection::create()
{
    if (m_attachment)
        throw DatabaseError(QStringLiteral("La connessione è già aperta"));
    attach(true);
}

void Connection::attach(bool create)
{
    fb::guarded([&] {
        fb::Status status;
        const QByteArray dpb = buildDpb(m_settings, create);
        const QByteArray path = m_settings.database.toUtf8();
        const auto length = static_cast<unsigned>(dpb.size());
        const auto *bytes = reinterpret_cast<const unsigned char *>(dpb.constData());
        IProvider *provider = fb::master()->getDispatcher();
        try {
            m_attachment = create ? provider->createDatabase(&status, path.constData(), length, bytes)
                                  : provider->attachDatabase(&status, path.constData(), length, bytes);
        } catch (...) {
            // The dispatcher reference is released on both the failure and the success path.
            provider->release();
            throw;
        }
        provider->release();
    });
}

void Connection::close()
{
    // Copy: ending a transaction does not unregister it, but be safe anyway.
    const auto transactions = m_transactions;
    for (Transaction *t : transactions)
        t->end();
    if (!m_attachment)
        return;
    IAttachment *att = m_attachment;
    // Cleared before detaching, so even a failed detach leaves the Connection closed; on failure
    // the attachment is released before the error is rethrown.
    m_attachment = nullptr;
    fb::guarded([&] {
        fb::Status status;
        try {
            att->detach(&status);
        } catch (...) {
            att->release();
            throw;
        }
    });
}

IAttachment *Connection::attachment() const
{
    if (!m_attachment)
        throw DatabaseError(QStringLiteral("Database non connesso"));
    return m_attachment;
}

void Connection::executeImmediate(const QString &sql)
{
    // The statement gets a transaction of its own and is committed only after execute returns; the
    // 3 passed to execute is the SQL dialect.
    Transaction t(*this, QStringLiteral("ExecuteImmediate"), Isolation::ReadCommitted);
    fb::guarded([&] {
        fb::Status status;
        attachment()->execute(&status, t.handle(), 0, sql.toUtf8().constData(), 3, nullptr, nullptr,
                              nullptr, nullptr);
    });
    t.commit();
}

void Connection::registerTransaction(Transaction *t)
{
    m_transactions.push_back(t);
}

void Connection::unregisterTransaction(Transaction *t)
{
    // Erase-remove drops every entry equal to t.
    m_transactions.erase(std::remove(m_transactions.begin(), m_transactions.end(), t),
                         m_transactions.end());
}

} // namespace versatio::db
