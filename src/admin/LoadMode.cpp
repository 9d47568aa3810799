/*
 * Switches a database file between load settings and safe settings. It opens one short attachment
 * whose connection parameters carry the forced-write flag and the page buffer count, then
 * detaches. Errors from the Firebird interfaces are turned into DatabaseError.
 */
#include "admin/LoadMode.h"

#include "db/ConnectionSettings.h"
#include "db/DatabaseError.h"

#include <firebird/Interface.h>

namespace versatio::admin {

namespace {

// Pages of 8 KB: about 400 MB while loading; 0 restores the engine's default.
constexpr int kLoadPageBuffers = 50000;

QString statusText(Firebird::IMaster *master, Firebird::IStatus *status)
{
    // formatStatus writes at most the buffer's size, so a longer message is cut there.
    char buffer[1024];
    master->getUtilInterface()->formatStatus(buffer, sizeof buffer, status);
    return QString::fromUtf8(buffer).trimmed();
}

} // namespace

void setBulkLoadMode(const QString &databasePath, bool on)
{
    Firebird::IMaster *master = Firebird::fb_get_master_interface();
    Firebird::ThrowStatusWrapper status(master->getStatus());
    Firebird::IXpbBuilder *dpb = nullptr;
    Firebird::IProvider *provider = nullptr;
    try {
        dpb = master->getUtilInterface()->getXpbBuilder(&status, Firebird::IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&status, isc_dpb_user_name, "SYSDBA");
        dpb->insertString(&status, isc_dpb_password, db::administratorPassword().toUtf8().constData());
        dpb->insertString(&status, isc_dpb_config, "Providers=Engine12");
        // on turns forced writes off and sets the large cache; off turns forced writes on and sets
        // page buffers to 0, the engine default.
        dpb->insertInt(&status, isc_dpb_force_write, on ? 0 : 1);
        dpb->insertInt(&status, isc_dpb_set_page_buffers, on ? kLoadPageBuffers : 0);
        provider = master->getDispatcher();
        Firebird::IAttachment *attachment =
            provider->attachDatabase(&status, databasePath.toUtf8().constData(), dpb->getBufferLength(&status),
                                     dpb->getBuffer(&status));
        // The attachment is needed only for the settings to take effect, so it is detached at
        // once.
        attachment->detach(&status);
        provider->release();
        dpb->dispose();
    } catch (const Firebird::FbException &e) {
        const QString message = statusText(master, e.getStatus());
        if (provider)
            provider->release();
        if (dpb)
            dpb->dispose();
        status.dispose();
        throw db::DatabaseError(message);
    }
    status.dispose();
}

} // namespace versatio::admin
