// The admin program's refusals, run as a real process: exit code, message,
// and nothing left behind.

#include "AdminRun.h"
#include "admin/AdminCommand.h"

#include "db/Connection.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "schema/PasswordHash.h"
#include "support/DatabaseTest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

using namespace versatio;
using test::AdminRun;
using test::runAdmin;

namespace {

// Removes any leftover from an earlier run but does not create the folder, so tests can check that
// nothing was made.
QString freshFolder(const char *name)
{
    const QString path = testsupport::testFolder() + QLatin1Char('/') + QLatin1String(name);
    QDir(path).removeRecursively();
    return path;
}

} // namespace

TEST(AdminCommand, RefusesAnExistingDatabaseAndLeavesItUntouched)
{
    const QString dir = freshFolder("existing");
    // A database file with known bytes stands in the target place; create must refuse and leave
    // those bytes intact.
    ASSERT_TRUE(QDir().mkpath(dir + QStringLiteral("/Database")));
    const QString file = dir + QStringLiteral("/Database/RidoDE.GDB");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("dati del cliente");
    }
    const AdminRun r = runAdmin({QStringLiteral("create"), dir, QStringLiteral("--admin-password"), QStringLiteral("segreta1")});
    // Refusals exit with 1; wrong usage uses 2 (see the usage test).
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("esiste già"))) << r.err.toStdString();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("dati del cliente"));
}

TEST(AdminCommand, RefusesAMissingOrEmptyPasswordBeforeTouchingTheDisk)
{
    const QString dir = freshFolder("nopassword");
    const AdminRun missing = runAdmin({QStringLiteral("create"), dir});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("--admin-password"))) << missing.err.toStdString();

    // An empty value is refused both as a separate argument and written inline after '='.
    const AdminRun empty = runAdmin({QStringLiteral("create"), dir, QStringLiteral("--admin-password"), QString()});
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_TRUE(empty.err.contains(QStringLiteral("vuota"))) << empty.err.toStdString();

    const AdminRun emptyInline = runAdmin({QStringLiteral("create"), dir, QStringLiteral("--admin-password=")});
    EXPECT_EQ(emptyInline.exitCode, 1);
    // None of the three refused runs created the target folder.
    EXPECT_FALSE(QFileInfo::exists(dir));
}

TEST(AdminCommand, RefusesAFolderThatCannotBeCreated)
{
    const QString dir = freshFolder("blocked");
    ASSERT_TRUE(QDir().mkpath(dir));
    const QString plainFile = dir + QStringLiteral("/file");
    {
        QFile f(plainFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The parent path is a regular file, so no folder can be made below it.
    const QString target = plainFile + QStringLiteral("/studio");   // below a regular file
    const AdminRun r = runAdmin({QStringLiteral("create"), target, QStringLiteral("--admin-password"), QStringLiteral("segreta1")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("impossibile creare la cartella"))) << r.err.toStdString();
    // Only the plain file remains, so the failed run left nothing partially created.
    EXPECT_EQ(QDir(dir).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{QStringLiteral("file")});
}

TEST(AdminCommand, WrongUsageIsReportedWithItsOwnExitCode)
{
    const QString dir = freshFolder("usage");
    // No arguments, an unknown command, a missing folder, an invalid --demo value and an unknown
    // option each count as usage errors.
    for (const QStringList &args : {QStringList{},
                                    QStringList{QStringLiteral("crea"), dir},
                                    QStringList{QStringLiteral("create")},
                                    QStringList{QStringLiteral("create"), dir, QStringLiteral("--demo"), QStringLiteral("huge"),
                                                QStringLiteral("--admin-password"), QStringLiteral("x")},
                                    QStringList{QStringLiteral("create"), dir, QStringLiteral("--colour")}}) {
        const AdminRun r = runAdmin(args);
        EXPECT_EQ(r.exitCode, 2) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(r.err.isEmpty());
    }
    // Usage errors are caught before the folder is touched.
    EXPECT_FALSE(QFileInfo::exists(dir));
}

TEST(AdminCommand, CreatesTheDatabaseWithTheNamedAdministrator)
{
    // The target is two levels below a fresh folder; create makes the missing parents too.
    const QString dir = freshFolder("fresh") + QStringLiteral("/two/levels");
    const AdminRun r = runAdmin({QStringLiteral("create"), dir, QStringLiteral("--admin-user"), QStringLiteral("CAPO"),
                            QStringLiteral("--admin-password=Segreta-42")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString file = dir + QStringLiteral("/Database/RidoDE.GDB");
    ASSERT_TRUE(QFileInfo::exists(file));

    db::Connection c(testsupport::settingsFor(file));
    c.open();
    db::Transaction tr(c, QStringLiteral("T"), db::Isolation::ReadCommitted);
    db::Statement st(tr, QStringLiteral("SELECT TIPO, PASSWORDHASH FROM UTENTI WHERE CODICEUTENTE = :codice"));
    st.bind(QStringLiteral("codice"), QStringLiteral("CAPO"));
    st.execute();
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.value(0).toString(), QStringLiteral("SUPER"));
    // Only a hash is stored, and it must verify against the given password.
    EXPECT_TRUE(schema::verifyPassword(st.value(1).toString(), QStringLiteral("Segreta-42")));
    st.closeCursor();
    db::Statement count(tr, QStringLiteral("SELECT COUNT(*) FROM CLIENTI"));
    EXPECT_EQ(count.scalar().toInt(), 1);   // only the agency itself without --demo
    // The connection only reads, so the transaction is rolled back rather than committed.
    tr.rollback();
    c.close();
}
