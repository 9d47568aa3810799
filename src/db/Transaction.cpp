/*
 * Wraps one Firebird transaction whose handle starts lazily. handle() starts it on first use with
 * a parameter block built from the isolation choice; commit or rollback end it, and the next
 * handle() starts a fresh one. Each end emits aboutToEnd first, so statements close their cursors,
 * then committed or rolledBack; the retaining variants keep the handle and skip aboutToEnd. The
 * dirty flag is cleared at every start and end. The object is registered with its connection for
 * its lifetime and on destruction ends according to its EndAction.
 */
#include "db/Transaction.h"

#include "db/Connection.h"
#include "db/FbApi.h"

using namespace Firebird;

namespace versatio::db {

namespace {

// ReadCommitted reads the latest committed record versions and fails at once on a lock conflict.
// Snapshot reads one consistent view, also without waiting. LockTables takes consistency-level
// access for writing and waits on conflicts. ServerDefault inserts no tags.
QByteArray buildTpb(Isolation isolation)
{
    fb::Status status;
    IXpbBuilder *tpb = fb::util()->getXpbBuilder(&status, IXpbBuilder::TPB, nullptr, 0);
    switch (isolation) {
    case Isolation::ReadCommitted:
        tpb->insertTag(&status, isc_tpb_read_committed);
        tpb->insertTag(&status, isc_tpb_rec_version);
        tpb->insertTag(&status, isc_tpb_nowait);
        break;
    case Isolation::Snapshot:
        tpb->insertTag(&status, isc_tpb_concurrency);
        tpb->insertTag(&status, isc_tpb_nowait);
        break;
    case Isolation::LockTables:
        tpb->insertTag(&status, isc_tpb_write);
        tpb->insertTag(&status, isc_tpb_consistency);
        tpb->insertTag(&status, isc_tpb_wait);
        break;
    case Isolation::ServerDefault:
        break;
    }
    // The bytes are copied out before dispose frees the builder and its buffer.
    QByteArray bytes(reinterpret_cast<const char *>(tpb->getBuffer(&status)),
                     static_cast<int>(tpb->getBufferLength(&status)));
    tpb->dispose();
    return bytes;
}

} // namespace

Transaction::Transaction(Connection &connection, QString name, Isolation isolation,
                         EndAction endAction, QObject *parent)
    : QObject(parent), m_connection(connection), m_name(std::move(name)), m_isolation(isolation),
      m_endAction(endAction)
{
    m_connection.registerTransaction(this);
}

Transaction::~Transaction()
{
    // end() can throw, and a destructor must not let that escape.
    try {
        end();
    } catch (...) {
        // The connection may already be gone; the engine rolls back on detach.
    }
    m_connection.unregisterTransaction(this);
}

void Transaction::start()
{
    // Calling start on a live transaction does nothing, so handle() can call it every time.
    if (m_handle)
        return;
    fb::guarded([&] {
        fb::Status status;
        const QByteArray tpb = buildTpb(m_isolation);
        m_handle = m_connection.attachment()->startTransaction(
            &status, static_cast<unsigned>(tpb.size()),
            reinterpret_cast<const unsigned char *>(tpb.constData()));
    });
    m_dirty = false;
}

ITransaction *Transaction::handle()
{
    start();
    return m_handle;
}

void Transaction::commit()
{
    if (!m_handle)
        return;
    // Emitted while the handle is still live, so cursors close before the commit; if commit
    // throws, the handle stays set.
    emit aboutToEnd();
    fb::guarded([&] {
        fb::Status status;
        m_handle->commit(&status);
    });
    m_handle = nullptr;
    m_dirty = false;
    emit committed();
}

void Transaction::rollback()
{
    if (!m_handle)
        return;
    emit aboutToEnd();
    // The handle is cleared before the rollback so a failure cannot leave it set; on failure the
    // interface is released and the error is rethrown.
    ITransaction *h = m_handle;
    m_handle = nullptr;
    m_dirty = false;
    fb::guarded([&] {
        fb::Status status;
        try {
            h->rollback(&status);
        } catch (...) {
            h->release();
            throw;
        }
    });
    emit rolledBack();
}

void Transaction::commitRetaining()
{
    if (!m_handle)
        return;
    fb::guarded([&] {
        fb::Status status;
        m_handle->commitRetaining(&status);
    });
    m_dirty = false;
    emit committed();
}

void Transaction::rollbackRetaining()
{
    if (!m_handle)
        return;
    fb::guarded([&] {
        fb::Status status;
        m_handle->rollbackRetaining(&status);
    });
    m_dirty = false;
    emit rolledBack();
}

void Transaction::end()
{
    if (!m_handle)
        return;
    if (m_endAction == EndAction::Commit)
        commit();
    else
        rollback();
}

} // namespace versatio::db
