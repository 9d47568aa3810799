/*
 * Gives the rest of db/ the Firebird master interface and turns Firebird status vectors into
 * DatabaseError. master() is created once, on first use, after prepareEmbeddedEnvironment has
 * pointed the FIREBIRD variable at a private per-user directory, so the engine reads that
 * configuration when it loads. Status wraps a status object taken from the master and disposes of
 * it on destruction. rethrow and toError turn a caught FbException into a DatabaseError with the
 * formatted text, the primary error code and the SQL code.
 */
#include "db/FbApi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <mutex>
#include <unistd.h>

#ifndef VERSATIO_FIREBIRD_ROOT
#define VERSATIO_FIREBIRD_ROOT "/usr/lib/x86_64-linux-gnu/firebird/3.0"
#endif

namespace versatio::db::fb {

Firebird::IMaster *master()
{
    // A function-local static is initialised once, even with concurrent callers; the environment
    // is prepared before fb_get_master_interface so that its settings apply.
    static Firebird::IMaster *m = [] {
        prepareEmbeddedEnvironment();
        return Firebird::fb_get_master_interface();
    }();
    return m;
}

Firebird::IUtil *util()
{
    return master()->getUtilInterface();
}

Status::Status() : Firebird::ThrowStatusWrapper(master()->getStatus()) {}

Status::~Status()
{
    dispose();
}

DatabaseError toError(const Firebird::IStatus *status)
{
    // formatStatus writes at most sizeof buffer bytes, so a longer text is cut short.
    char buffer[2048];
    util()->formatStatus(buffer, sizeof buffer, const_cast<Firebird::IStatus *>(status));
    const intptr_t *v = const_cast<Firebird::IStatus *>(status)->getErrors();
    long gds = 0;
    // The vector is a list of (kind, value) pairs ending in isc_arg_end; gds is its first code
    // when it starts with a gds argument, and 0 otherwise.
    if (v && v[0] == isc_arg_gds)
        gds = static_cast<long>(v[1]);
    // A lock conflict is reported as a generic code followed by the specific one.
    if (v && (gds == isc_lock_conflict || gds == isc_update_conflict)) {
        // Steps pair by pair and skips the first entry. A later update-conflict or
        // concurrent-transaction code turns the result into isc_update_conflict.
        for (const intptr_t *p = v; *p != isc_arg_end; p += 2) {
            if (p[0] == isc_arg_gds && p != v) {
                if (p[1] == isc_update_conflict || p[1] == isc_concurrent_transaction) {
                    gds = isc_update_conflict;
                    break;
                }
            }
        }
    }
    int sqlCode = 0;
    if (v)
        sqlCode = isc_sqlcode(reinterpret_cast<const ISC_STATUS *>(v));
    return DatabaseError(QString::fromUtf8(buffer).trimmed(), gds, sqlCode);
}

void rethrow()
{
    try {
        // Rethrows the exception currently being handled, so this works only inside a catch block;
        // anything other than FbException propagates unchanged.
        throw;
    } catch (const Firebird::FbException &e) {
        throw toError(e.getStatus());
    }
}

void prepareEmbeddedEnvironment()
{
    static std::once_flag once;
    std::call_once(once, [] {
        const QString installRoot = QString::fromUtf8(VERSATIO_FIREBIRD_ROOT);
        // One directory per user id under the temporary directory.
        const QString root = QDir::temp().filePath(QStringLiteral("versatio-firebird-%1").arg(getuid()));
        QDir().mkpath(root);
        // SuperClassic lets several processes on this machine open the same file
        // through the in-process engine, each with its own cache.
        const QByteArray conf = "ServerMode = SuperClassic\n";
        QFile f(root + QStringLiteral("/firebird.conf"));
        bool current = false;
        if (f.open(QIODevice::ReadOnly)) {
            current = f.readAll() == conf;
            f.close();
        }
        if (!current) {
            // Writes under a per-process name and then renames it over firebird.conf, so a process
            // reading at the same moment sees either the old file or the complete new one.
            const QString tmp = root + QStringLiteral("/firebird.conf.%1").arg(getpid());
            QFile out(tmp);
            if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                out.write(conf);
                out.close();
                ::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(f.fileName()).constData());
            }
        }
        // Links the install's files into the private root. Existing links are kept, and targets
        // that are missing are skipped.
        for (const char *entry : {"firebird.msg", "intl", "plugins", "lib", "UDF", "plugins.conf",
                                  "databases.conf", "fbtrace.conf"}) {
            const QString link = root + QLatin1Char('/') + QLatin1String(entry);
            const QString target = installRoot + QLatin1Char('/') + QLatin1String(entry);
            if (!QFileInfo(link).isSymLink() && QFileInfo::exists(target))
                QFile::link(target, link);
        }
        // Set last, once the directory is complete.
        qputenv("FIREBIRD", QFile::encodeName(root));
    });
}

} // namespace versatio::db::fb
