/*
 * Handles the dbuser command, which gives a work folder's database an owner other than SYSDBA and
 * can register that user on a server. dbUserCommand reads the arguments, checks the user name and
 * that a password was given, then asks databaseOwnerName for the current owner. When the owner
 * differs, transferOwnership backs the file up with gbak, restores it as the new user and swaps
 * the files. With --server, registerServerUser then creates or updates the user over a SYSDBA
 * connection, and the command proves the account works by connecting as it and reading PRIVATO.
 */
#include "admin/DbUserCommand.h"

#include "admin/CommandArguments.h"
#include "db/Connection.h"
#include "db/DatabaseError.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace versatio::admin {

namespace {

// A password written into CREATE USER, which takes no parameter: a literal
// with its quotes doubled, so no text can end it early.
QString passwordLiteral(const QString &password)
{
    QString doubled = password;
    doubled.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

QString checkedUserName(const QString &user)
{
    // Trimmed and upper-cased first, so ' app ' and 'APP' name the same user. The 31-character
    // limit is checked on that form.
    const QString name = user.trimmed().toUpper();
    if (name.isEmpty() || !db::isSqlIdentifier(name) || name.size() > 31)
        throw std::invalid_argument("il nome dell'utente Firebird deve essere fatto di lettere, cifre e _ (al "
                                    "massimo 31)");
    // Compared after upper-casing, so 'sysdba' is refused as well.
    if (name == QLatin1String("SYSDBA"))
        throw std::invalid_argument("l'utente del programma non può essere l'amministratore SYSDBA");
    return name;
}

// gbak on the in-process engine (the environment of this tool), its output
// kept for a failure.
bool runGbak(const QStringList &arguments, QString &output)
{
    QProcess gbak;
    // Merging the channels puts gbak's errors and messages into one stream, which is read once at
    // the end as the failure text.
    gbak.setProcessChannelMode(QProcess::MergedChannels);
    gbak.start(QStringLiteral("gbak"), arguments);
    if (!gbak.waitForStarted(10000)) {
        output = QStringLiteral("gbak non avviato (pacchetto firebird3.0-utils)");
        return false;
    }
    // -1 waits with no time limit, since backing up or restoring a large database can take long.
    gbak.waitForFinished(-1);
    output = QString::fromLocal8Bit(gbak.readAll()).trimmed();
    // Both a crash and a non-zero exit code count as failure.
    return gbak.exitStatus() == QProcess::NormalExit && gbak.exitCode() == 0;
}

// Makes `user` the owner of the file: a backup restored by `user` (the
// restoring user owns what it creates). The original stays beside it.
bool transferOwnership(const QString &path, const QString &user, QTextStream &out, QTextStream &err)
{
    // Three files are made beside the database: the backup, the restored copy, and the kept
    // original named after the user in lower case. Leftovers of an earlier run are removed first
    // so that gbak starts on clean names.
    const QString backup = path + QStringLiteral(".utente.fbk");
    const QString restored = path + QStringLiteral(".utente.nuovo");
    const QString original = path + QStringLiteral(".prima-di-") + user.toLower();
    QFile::remove(backup);
    QFile::remove(restored);
    const auto cleanUp = [&] {
        QFile::remove(backup);
        QFile::remove(restored);
    };
    QString output;
    // The in-process engine takes any password; SYSDBA reads everything.
    if (!runGbak({QStringLiteral("-b"), QStringLiteral("-g"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), path,
                  backup},
                 output)
        || !runGbak({QStringLiteral("-c"), QStringLiteral("-user"), user, backup, restored}, output)) {
        // Either gbak step failing leaves the database file itself untouched; only the two work
        // files are removed.
        cleanUp();
        err << "Errore: copia del database per il nuovo proprietario non riuscita (chiudere il programma su "
               "tutte le postazioni e riprovare):\n"
            << output << "\n";
        return false;
    }
    // Once the restore has succeeded the backup has no further use.
    QFile::remove(backup);
    // The server's user must be able to open the new file as it did the old one.
    struct stat st {};
    // The restored copy gets the permission bits of the old file. Owner and group can only be
    // changed when running as root; otherwise the copy keeps the owner of the process that ran
    // gbak.
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        ::chmod(QFile::encodeName(restored).constData(), st.st_mode & 07777);
        if (::getuid() == 0 && ::chown(QFile::encodeName(restored).constData(), st.st_uid, st.st_gid) != 0)
            err << "Attenzione: proprietario del file non copiato.\n";
    }
    // An earlier kept original of the same name is removed first, since QFile::rename does not
    // replace an existing file.
    QFile::remove(original);
    // The old file is renamed to the kept original, then the copy takes the database's name. If
    // the second rename fails, the original is renamed back so the database path points at a file
    // again.
    if (!QFile::rename(path, original) || !QFile::rename(restored, path)) {
        if (!QFileInfo::exists(path))
            QFile::rename(original, path);
        cleanUp();
        err << "Errore: impossibile sostituire il database con la copia del nuovo proprietario.\n";
        return false;
    }
    out << "Database copiato con proprietario " << user << "; l'originale resta in "
        << QDir::toNativeSeparators(original) << "\n";
    return true;
}

} // namespace

QString databaseOwnerName(const QString &databasePath)
{
    // Opens the embedded engine as SYSDBA, whatever --db-user says. MON$OWNER reports the owner
    // recorded in the database.
    db::ConnectionSettings settings = embeddedSettings(databasePath);
    settings.user = QStringLiteral("SYSDBA");
    db::Connection connection(settings);
    connection.open();
    db::Transaction tr(connection, QStringLiteral("Owner"), db::Isolation::ReadCommitted);
    const QString owner = db::Statement(tr, QStringLiteral("SELECT MON$OWNER FROM MON$DATABASE")).scalar().toString();
    // The read changes nothing, so the transaction is rolled back rather than committed.
    tr.rollback();
    connection.close();
    // Trimmed and upper-cased so it compares directly with checkedUserName's result.
    return owner.trimmed().toUpper();
}

void registerServerUser(const QString &host, const QString &administratorPassword, const QString &databasePath,
                        const QString &user, const QString &password)
{
    const QString name = checkedUserName(user);
    if (password.isEmpty())
        throw std::invalid_argument("la password dell'utente Firebird non può essere vuota");
    db::ConnectionSettings settings;
    settings.embedded = false;
    // The 'host:path' form reaches a database on a remote server; the path has to be the one that
    // server sees.
    settings.database = host + QLatin1Char(':') + databasePath;
    settings.user = QStringLiteral("SYSDBA");
    settings.password = administratorPassword;
    db::Connection connection(settings);
    connection.open();
    // CREATE OR ALTER creates a new user or sets a new password for an existing one, so running
    // the command again updates rather than fails.
    connection.executeImmediate(QStringLiteral("CREATE OR ALTER USER %1 PASSWORD %2").arg(name, passwordLiteral(password)));
    connection.close();
}

QString dbUserUsageText()
{
    return QStringLiteral(
        "Uso: versatio-admin dbuser CARTELLA --db-user UTENTE --db-password PASSWORD\n"
        "                     [--server HOST --server-password PASSWORD_SYSDBA]\n"
        "\n"
        "Rende UTENTE (un utente Firebird del programma, non l'amministratore) proprietario del\n"
        "database di CARTELLA; un database esistente viene copiato e l'originale resta accanto.\n"
        "Con --server crea UTENTE su quel server con PASSWORD (o gli dà quella password) e prova\n"
        "a connettersi. Le postazioni si connettono poi con --db-user/--db-password oppure con\n"
        "VERSATIO_DB_USER/VERSATIO_DB_PASSWORD. Chiudere il programma su tutte le postazioni prima.\n"
        "\n");
}

int dbUserCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QString problem;
    // --db-user and --db-password are the connection's own options: read here as well.
    const auto read = readCommandArguments(args, {QStringLiteral("--server"), QStringLiteral("--server-password")},
                                           problem);
    // Exactly one positional word is expected, the work folder. An unknown option or a missing
    // value supplies its own problem text; otherwise the message asks for the folder.
    if (!read || read->positional.size() != 1) {
        err << "Errore: " << (problem.isEmpty() ? QStringLiteral("indicare la cartella di lavoro") : problem) << "\n\n"
            << dbUserUsageText();
        return kUsage;
    }
    const std::optional<QString> path = workDatabase(read->positional.first(), err);
    if (!path)
        return kFailed;
    // readCommandArguments skips the connection's options, so the user and password are taken
    // through db::databaseUser and db::administratorPassword.
    const QString user = db::databaseUser();
    const QString password = db::administratorPassword();
    QString name;
    try {
        name = checkedUserName(user);
    } catch (const std::invalid_argument &e) {
        err << "Errore: " << QString::fromUtf8(e.what()) << " (--db-user).\n";
        return kUsage;
    }
    // The password must be given explicitly, either as an option in one of its two forms or
    // through VERSATIO_DB_PASSWORD.
    const bool passwordGiven = std::any_of(args.begin(), args.end(), [](const QString &a) {
        return a == QLatin1String("--db-password") || a.startsWith(QLatin1String("--db-password="));
    });
    if (!passwordGiven && qEnvironmentVariableIsEmpty("VERSATIO_DB_PASSWORD")) {
        err << "Errore: indicare la password dell'utente con --db-password (non esiste una password predefinita).\n";
        return kUsage;
    }
    // Made absolute because gbak works on the file directly and the server connection below names
    // it as 'host:path'.
    const QString absolute = QFileInfo(*path).absoluteFilePath();
    try {
        // Ownership is moved only when it differs, so a second run on the same folder skips the
        // copy and goes straight to the server step.
        if (databaseOwnerName(absolute) != name) {
            if (!transferOwnership(absolute, name, out, err))
                return kFailed;
        } else {
            out << "Il database appartiene già a " << name << "\n";
        }
        if (read->has(QStringLiteral("--server"))) {
            const QString host = read->option(QStringLiteral("--server"));
            // Without --server-password, the SYSDBA password comes from VERSATIO_SERVER_PASSWORD,
            // which may be empty.
            const QString adminPassword = read->has(QStringLiteral("--server-password"))
                                              ? read->option(QStringLiteral("--server-password"))
                                              : qEnvironmentVariable("VERSATIO_SERVER_PASSWORD");
            registerServerUser(host, adminPassword, absolute, name, password);
            db::ConnectionSettings check;
            check.embedded = false;
            check.database = host + QLatin1Char(':') + absolute;
            check.user = name;
            check.password = password;
            db::Connection connection(check);
            connection.open();
            db::Transaction tr(connection, QStringLiteral("Check"), db::Isolation::ReadCommitted);
            // Reading any table proves that the new user can log in and reach the database it now
            // owns; the count itself is discarded.
            db::Statement(tr, QStringLiteral("SELECT COUNT(*) FROM PRIVATO")).scalar();
            tr.rollback();
            connection.close();
            out << "Utente " << name << " pronto sul server " << host << ": le postazioni si connettono con "
                << "--db-user " << name << " e la sua password.\n";
        } else {
            out << "Creare l'utente sul server con: versatio-admin dbuser CARTELLA --db-user " << name
                << " --db-password ... --server HOST --server-password ...\n";
        }
    } catch (const db::DatabaseError &e) {
        // Database errors carry their own message. Other exceptions, including the
        // invalid_argument thrown by registerServerUser for a bad name or empty password, are
        // reported through what().
        err << "Errore: " << e.message() << "\n";
        return kFailed;
    } catch (const std::exception &e) {
        err << "Errore: " << QString::fromUtf8(e.what()) << "\n";
        return kFailed;
    }
    return kDone;
}

} // namespace versatio::admin
