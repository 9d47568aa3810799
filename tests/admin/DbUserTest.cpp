// The program's own Firebird user: it owns the database (a new one from its
// creation, an existing one through a copy), the program connects with it,
// a user without rights is refused, and no password is printed. Through the
// server when VERSATIO_TEST_SERVER names it.
#include "AdminRun.h"

#include "admin/DbUserCommand.h"
#include "app/TData.h"
#include "db/Connection.h"
#include "db/DatabaseError.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "support/DatabaseTest.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace versatio;
using versatio::test::runAdmin;

namespace {

bool throughServer()
{
    return !qEnvironmentVariableIsEmpty("VERSATIO_TEST_SERVER");
}

QString workFolder(const QString &stem)
{
    const QString base = throughServer() ? qEnvironmentVariable("VERSATIO_TEST_DIR", QStringLiteral("/tmp/versatio-server-tests"))
                                         : testsupport::testFolder();
    const QString folder = QDir(base).filePath(QStringLiteral("%1-%2").arg(stem).arg(QCoreApplication::applicationPid()));
    QDir(folder).removeRecursively();
    return folder;
}

QString databaseOf(const QString &folder)
{
    return QFileInfo(QDir(folder).filePath(QStringLiteral("Database/RidoDE.GDB"))).absoluteFilePath();
}

db::ConnectionSettings loginAs(const QString &database, bool embedded, const QString &user, const QString &password)
{
    db::ConnectionSettings s;
    s.database = database;
    s.embedded = embedded;
    s.user = user;
    s.password = password;
    return s;
}

// Rows of CLIENTI read as `user`; throws when the database refuses.
int customersReadAs(const QString &database, bool embedded, const QString &user, const QString &password)
{
    db::Connection c(loginAs(database, embedded, user, password));
    c.open();
    db::Transaction tr(c, QStringLiteral("Read"), db::Isolation::ReadCommitted);
    const int rows = static_cast<int>(db::Statement(tr, QStringLiteral("SELECT COUNT(*) FROM CLIENTI")).scalar().toInt());
    tr.rollback();
    c.close();
    return rows;
}

// The Firebird server's own log, as it grows during a test.
class ServerLog {
public:
    ServerLog()
    {
        for (const char *p : {"/var/log/firebird/firebird3.0.log", "/var/log/firebird3.0/firebird.log",
                              "/var/log/firebird/firebird.log"})
            if (QFileInfo::exists(QString::fromLatin1(p)))
                m_path = QString::fromLatin1(p);
        m_start = QFileInfo(m_path).size();
    }
    QString grown() const
    {
        QFile f(m_path);
        if (m_path.isEmpty() || !f.open(QIODevice::ReadOnly))
            return {};
        f.seek(m_start);
        return QString::fromUtf8(f.readAll());
    }

private:
    QString m_path;
    qint64 m_start = 0;
};

} // namespace

TEST(DbUser, AnExistingDatabaseIsHandedToTheProgramsUserWhichThenWorks)
{
    const QString folder = workFolder(QStringLiteral("dbuser-existing"));
    ASSERT_EQ(runAdmin({"create", folder, "--admin-password", "admin"}).exitCode, 0);
    const QString path = databaseOf(folder);
    ASSERT_EQ(admin::databaseOwnerName(path), QStringLiteral("SYSDBA"));
    const QString password = QStringLiteral("Pw-%1-o'k").arg(QCoreApplication::applicationPid());

    const auto run = runAdmin({"dbuser", folder, "--db-user", "versatio_prova", "--db-password", password});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(admin::databaseOwnerName(path), QStringLiteral("VERSATIO_PROVA"));
    EXPECT_TRUE(QFileInfo::exists(path + QStringLiteral(".prima-di-versatio_prova"))) << "the original is kept";
    EXPECT_GT(customersReadAs(path, true, QStringLiteral("VERSATIO_PROVA"), password), -1);
    EXPECT_FALSE(run.out.contains(password) || run.err.contains(password));
    // Asked again: already the owner, nothing copied.
    const auto again = runAdmin({"dbuser", folder, "--db-user", "VERSATIO_PROVA", "--db-password", password});
    EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_TRUE(again.out.contains(QStringLiteral("appartiene già"))) << again.out.toStdString();
    QDir(folder).removeRecursively();
}

TEST(DbUser, RefusesWhatCannotBeTheProgramsUser)
{
    const QString folder = workFolder(QStringLiteral("dbuser-refused"));
    ASSERT_EQ(runAdmin({"create", folder, "--admin-password", "admin"}).exitCode, 0);
    const struct {
        QStringList args;
        const char *said;
    } cases[] = {
        {{"--db-user", "VERSATIO"}, "password"},                           // no password, none by default
        {{"--db-user", "SYSDBA", "--db-password", "x"}, "SYSDBA"},        // the administrator itself
        {{"--db-user", "A'; DROP", "--db-password", "x"}, "lettere"},     // not a plain name
        {{"--db-password", "x"}, "SYSDBA"},                               // no user: SYSDBA by default
    };
    for (const auto &c : cases) {
        const auto run = runAdmin(QStringList{"dbuser", folder} + c.args);
        EXPECT_EQ(run.exitCode, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromLatin1(c.said))) << run.err.toStdString();
    }
    EXPECT_EQ(admin::databaseOwnerName(databaseOf(folder)), QStringLiteral("SYSDBA"));
    QDir(folder).removeRecursively();
}

TEST(DbUser, ThroughTheServerTheProgramsUserWorksAndAUserWithoutRightsIsRefused)
{
    if (!throughServer())
        GTEST_SKIP() << "needs the Firebird server (VERSATIO_TEST_SERVER)";
    const QString host = qEnvironmentVariable("VERSATIO_TEST_SERVER");
    const QString pid = QString::number(QCoreApplication::applicationPid());
    const QString user = QStringLiteral("VERSATIO_T") + pid;
    const QString stranger = QStringLiteral("ESTRANEO_T") + pid;
    const QString password = QStringLiteral("Segreta-") + pid;
    const QString folder = workFolder(QStringLiteral("dbuser-server"));
    const ServerLog log;

    const auto created = runAdmin({"create", folder, "--admin-password", "admin", "--db-user", user, "--db-password",
                                   password, "--server", host, "--server-password", db::administratorPassword()});
    ASSERT_EQ(created.exitCode, 0) << created.err.toStdString() << created.out.toStdString();
    const QString path = databaseOf(folder);
    const QString remote = host + QLatin1Char(':') + path;
    EXPECT_EQ(admin::databaseOwnerName(path), user);

    // The program's user works: the data module connects and reads.
    {
        app::TData data(loginAs(remote, false, user, password));
        EXPECT_NO_THROW({
            data.connectDatabase();
            data.dataset(QStringLiteral("Clienti"));   // shared lists are read when first asked for
        });
    }
    // A wrong password is refused at the door.
    EXPECT_THROW(customersReadAs(remote, false, user, QStringLiteral("sbagliata")), db::DatabaseError);
    // A user the server knows but who has no rights on this database is refused.
    admin::registerServerUser(host, db::administratorPassword(), path, stranger, password);
    EXPECT_THROW(customersReadAs(remote, false, stranger, password), db::DatabaseError);
    {
        app::TData data(loginAs(remote, false, stranger, password));
        EXPECT_THROW({
            data.connectDatabase();
            data.dataset(QStringLiteral("Clienti"));
        }, std::exception);
    }

    // No password in what the tool printed nor in the server's log.
    EXPECT_FALSE(created.out.contains(password) || created.err.contains(password));
    EXPECT_FALSE(log.grown().contains(password));

    for (const QString &u : {user, stranger}) {
        db::Connection c(loginAs(remote, false, QStringLiteral("SYSDBA"), db::administratorPassword()));
        c.open();
        c.executeImmediate(QStringLiteral("DROP USER ") + u);
        c.close();
    }
    QDir(folder).removeRecursively();
}
