/*
 * Runs the admin tool: runAdminCommand passes the whole argument list to the handler picked by its
 * first word. The "create" command is implemented here. It reads its options and checks the demo
 * size and the administrator's password. It refuses to touch an existing database and makes the
 * missing folders, recording which ones it made. It then creates the database and, if asked,
 * registers the Firebird owner on a server. If a demo size was given, it loads demo data with
 * bulk-load mode set. When a step fails, the folders it made are removed, and after a failed demo
 * load the database file is removed too.
 */
#include "admin/AdminCommand.h"

#include "admin/BooksCommand.h"
#include "admin/CommandArguments.h"
#include "admin/DbUserCommand.h"

#include "admin/DemoData.h"
#include "admin/EcfCommand.h"
#include "admin/EInvoiceCommand.h"
#include "admin/LoadMode.h"
#include "admin/PdfCommand.h"

#include "db/Connection.h"
#include "db/ConnectionSettings.h"
#include "db/DatabaseError.h"
#include "schema/Schema.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <optional>
#include <stdexcept>

namespace versatio::admin {

namespace {

// The password is optional so that a missing --admin-password and an empty one produce different
// errors.
struct CreateOptions {
    QString folder;
    QString demo;
    QString adminUser = QStringLiteral("ADMIN");
    std::optional<QString> adminPassword;
    QString server, serverPassword;   // where to create the program's Firebird user
};

// Reads "--name value" and "--name=value"; returns false on an unknown option
// or a missing value.
bool parseCreate(const QStringList &args, CreateOptions &o, QString &problem)
{
    // Starts at 1 because the list still begins with "create". Only one bare argument, the work
    // folder, is accepted; a second one is reported as unexpected.
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (!a.startsWith(QLatin1String("--"))) {
            if (!o.folder.isEmpty()) {
                problem = QStringLiteral("argomento inatteso: %1").arg(a);
                return false;
            }
            o.folder = a;
            continue;
        }
        QString name = a;
        QString value;
        bool inlineValue = false;
        // The option is split at its first '=': "--demo=small" gives name "--demo" and value
        // "small", and "--demo=" gives an empty value.
        if (const qsizetype eq = a.indexOf(QLatin1Char('=')); eq > 0) {
            name = a.left(eq);
            value = a.mid(eq + 1);
            inlineValue = true;
        }
        // --db-user and --db-password are listed so that they are not rejected here and their
        // value is consumed, even though they are not stored.
        static const QStringList known = {QStringLiteral("--demo"), QStringLiteral("--admin-user"),
                                          QStringLiteral("--admin-password"), QStringLiteral("--db-password"),
                                          QStringLiteral("--db-user"), QStringLiteral("--server"),
                                          QStringLiteral("--server-password")};
        if (!known.contains(name)) {
            problem = QStringLiteral("opzione sconosciuta: %1").arg(name);
            return false;
        }
        // In the spaced form the next argument is always taken as the value, even if it starts
        // with "--".
        if (!inlineValue) {
            if (i + 1 >= args.size()) {
                problem = QStringLiteral("manca il valore dell'opzione %1").arg(name);
                return false;
            }
            value = args.at(++i);
        }
        if (name == QLatin1String("--demo"))
            o.demo = value;
        else if (name == QLatin1String("--admin-user"))
            o.adminUser = value;
        else if (name == QLatin1String("--admin-password"))
            o.adminPassword = value;
        else if (name == QLatin1String("--server"))
            o.server = value;
        else if (name == QLatin1String("--server-password"))
            o.serverPassword = value;
        // --db-user and --db-password are taken by db::setAdministratorPasswordFromArguments():
        // the database is created by that user, who owns it.
    }
    if (o.folder.isEmpty()) {
        problem = QStringLiteral("manca la cartella di lavoro");
        return false;
    }
    return true;
}

// Creates the missing folders of `path` and remembers them, so that a failed
// creation can take them away again.
class CreatedFolders {
public:
    // Walks up from the absolute path until it finds an existing folder, prepending each missing
    // one so the list runs from top to bottom. It stops at the root, where a path is its own
    // parent.
    bool create(const QString &path)
    {
        QStringList missing;
        QString p = QDir::cleanPath(QDir(path).absolutePath());
        while (!QFileInfo::exists(p)) {
            missing.prepend(p);
            const QString parent = QFileInfo(p).absolutePath();
            if (parent == p)
                break;
            p = parent;
        }
        // Example: with /a present and /a/b/c asked for, it creates /a/b and then /a/b/c.
        // m_created ends up as [/a/b/c, /a/b], so removeAgain deletes the deepest folder first.
        for (const QString &m : missing) {
            if (!QDir().mkdir(m))
                return false;
            m_created.prepend(m);
        }
        // Also returns false when the path already exists but is a file, since then nothing was
        // missing.
        return QFileInfo(path).isDir();
    }
    void removeAgain()
    {
        for (const QString &m : m_created)
            QDir().rmdir(m);   // only if empty
        m_created.clear();
    }

private:
    QStringList m_created;
};

int create(const QStringList &args, QTextStream &out, QTextStream &err)
{
    CreateOptions o;
    QString problem;
    if (!parseCreate(args, o, problem))
        return wrongUsage(err, problem, usageText());
    // Stays empty when --demo is absent; later that means stop right after the database is
    // created.
    std::optional<DemoSize> size;
    if (!o.demo.isEmpty()) {
        size = demoSizeNamed(o.demo);
        if (!size) {
            err << "Errore: dimensione dei dati dimostrativi sconosciuta: " << o.demo << " (ammesse: "
                << demoSizeNames().join(QStringLiteral(", ")) << ")\n";
            return kUsage;
        }
    }
    if (!o.adminPassword) {
        err << "Errore: indicare la password dell'amministratore con --admin-password (non esiste una password "
               "predefinita).\n";
        return kFailed;
    }
    if (o.adminPassword->isEmpty()) {
        err << "Errore: la password dell'amministratore non può essere vuota.\n";
        return kFailed;
    }
    try {
        // A rejected code or password arrives as std::invalid_argument, whose text is shown to the
        // user.
        schema::checkAdministrator(o.adminUser, *o.adminPassword);
    } catch (const std::invalid_argument &e) {
        err << "Errore: " << QString::fromUtf8(e.what()) << ".\n";
        return kFailed;
    }

    const QString databaseFolder = QDir(o.folder).filePath(QStringLiteral("Database"));
    const QString path = QDir(databaseFolder).filePath(QStringLiteral("RidoDE.GDB"));
    // This check runs before any folder is made, so a refusal leaves the disk unchanged.
    if (QFileInfo::exists(path)) {
        err << "Errore: il database esiste già: " << QDir::toNativeSeparators(path)
            << "\nNon viene sovrascritto; per ricrearlo spostarlo o eliminarlo prima.\n";
        return kFailed;
    }
    CreatedFolders folders;
    // A partial failure may have made some parent folders already; they are removed again.
    if (!folders.create(databaseFolder)) {
        folders.removeAgain();
        err << "Errore: impossibile creare la cartella " << QDir::toNativeSeparators(databaseFolder) << ".\n";
        return kFailed;
    }

    // The reported time covers creating the database as well as loading the demo data.
    QElapsedTimer timer;
    timer.start();
    try {
        schema::createDatabase(path, o.adminUser, *o.adminPassword);
    } catch (const std::exception &e) {
        folders.removeAgain();
        err << "Errore: creazione del database non riuscita: " << QString::fromUtf8(e.what()) << "\n";
        return kFailed;
    }
    out << "Database creato: " << QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()) << "\n";
    out << "Amministratore: " << o.adminUser << " (tipo SUPER)\n";
    out << "Proprietario Firebird: " << db::databaseUser().toUpper() << "\n";
    out.flush();
    // An empty --server-password falls back to the VERSATIO_SERVER_PASSWORD environment variable.
    // If this step fails the command returns kFailed, but the database created above stays.
    if (!o.server.isEmpty()) {
        try {
            registerServerUser(o.server,
                               o.serverPassword.isEmpty() ? qEnvironmentVariable("VERSATIO_SERVER_PASSWORD")
                                                          : o.serverPassword,
                               QFileInfo(path).absoluteFilePath(), db::databaseUser(), db::administratorPassword());
            out << "Utente " << db::databaseUser().toUpper() << " creato sul server " << o.server << "\n";
        } catch (const db::DatabaseError &e) {
            err << "Errore: utente Firebird non creato sul server: " << e.message() << "\n";
            return kFailed;
        } catch (const std::exception &e) {
            err << "Errore: utente Firebird non creato sul server: " << QString::fromUtf8(e.what()) << "\n";
            return kFailed;
        }
    }

    if (!size)
        return kDone;

    DemoResult result;
    try {
        db::ConnectionSettings settings;
        settings.database = path;
        settings.embedded = true;
        settings.password = db::administratorPassword();
        // Bulk-load mode is set on the closed file. The inner block destroys the connection before
        // the mode is switched off again.
        setBulkLoadMode(path, true);
        {
            db::Connection connection(settings);
            connection.open();
            // Progress lines go to err and are flushed one by one, so they show up while a long
            // load is still running.
            result = fillDemoData(connection, *size, o.adminUser, [&err](const QString &line) {
                err << line << "\n";
                err.flush();
            });
            connection.close();
        }
        setBulkLoadMode(path, false);
    } catch (const std::exception &e) {
        // The connection is closed by now (its destructor), so the file can go.
        QFile::remove(path);
        folders.removeAgain();
        err << "Errore: caricamento dei dati dimostrativi non riuscito: " << QString::fromUtf8(e.what())
            << "\nIl database incompleto è stato eliminato.\n";
        return kFailed;
    }

    // The elapsed milliseconds are shown in seconds with one decimal: 12345 ms prints as "12.3 s".
    out << "Dati dimostrativi \"" << size->name << "\": " << result.totalRows << " righe in "
        << QString::number(static_cast<double>(timer.elapsed()) / 1000.0, 'f', 1) << " s\n";
    for (const auto &[table, rows] : result.rowsPerTable)
        out << "  " << table.leftJustified(28) << rows << "\n";
    out << "Utenti dimostrativi (codice, tipo, password; annotarle ora, il database conserva solo l'impronta):\n";
    // This is the only place the demo passwords are shown.
    for (const DemoUser &u : result.users)
        out << "  " << u.code.leftJustified(20) << u.type.leftJustified(14) << u.password << "\n";
    return kDone;
}

} // namespace

// Combines the create text with each other command's usage text into the single help output.
QString usageText()
{
    return QStringLiteral(
        "Uso: versatio-admin create CARTELLA [--demo small|medium|large] [--admin-user CODICE]\n"
        "                     --admin-password PASSWORD [--db-user UTENTE --db-password PASSWORD_FIREBIRD]\n"
        "                     [--server HOST --server-password PASSWORD_SYSDBA]\n"
        "\n"
        "Crea CARTELLA/Database/RidoDE.GDB con le tabelle e i dati di base, e l'utente\n"
        "amministratore (tipo SUPER, codice predefinito ADMIN). Con --demo aggiunge dati\n"
        "dimostrativi (clienti, schede, fatture, compensi, contabilità) e un utente per ruolo.\n"
        "Un database esistente non viene mai sovrascritto. Con --db-user il database appartiene a\n"
        "quell'utente Firebird; con --server l'utente viene creato su quel server con la sua password.\n"
        "\n")
        + dbUserUsageText() + pdfUsageText() + booksUsageText() + QStringLiteral("\n") + einvoiceUsageText();
}

int runAdminCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    // Called before any dispatch, so every subcommand already sees the values of --db-user and
    // --db-password.
    db::setAdministratorPasswordFromArguments(arguments);
    // With no arguments, usage goes to err and the result is kUsage. An explicit help request
    // prints to out and returns kDone.
    if (arguments.isEmpty() || arguments.first() == QLatin1String("--help")
        || arguments.first() == QLatin1String("-h") || arguments.first() == QLatin1String("help")) {
        (arguments.isEmpty() ? err : out) << usageText();
        return arguments.isEmpty() ? kUsage : kDone;
    }
    if (arguments.first() == QLatin1String("create"))
        return create(arguments, out, err);
    if (arguments.first() == QLatin1String("pdf"))
        return runPdfCommand(arguments, out, err);
    if (arguments.first() == QLatin1String("ecf"))
        return ecfCommand(arguments, out, err);
    if (arguments.first() == QLatin1String("dbuser"))
        return dbUserCommand(arguments, out, err);
    if (arguments.first() == QLatin1String("books"))
        return runBooksCommand(arguments, out, err);
    if (arguments.first() == QLatin1String("einvoice"))
        return einvoiceCommand(arguments, out, err);
    err << "Errore: comando sconosciuto: " << arguments.first() << "\n\n" << usageText();
    return kUsage;
}

} // namespace versatio::admin
