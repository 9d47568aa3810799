/*
 * Implements the ecf admin command. After the arguments are parsed, the work database is resolved
 * and the target file's folder must exist. The list file is then built in memory from the year's
 * VAT registers inside one read-only transaction. Only after the connection is closed is it saved
 * to disk. Each failure reports on err and returns kFailed before anything later runs.
 */
#include "admin/EcfCommand.h"

#include "admin/CommandArguments.h"

#include "accounting/lists/ListFileData.h"
#include "db/Connection.h"
#include "db/ConnectionSettings.h"
#include "db/Transaction.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace versatio::admin {

namespace {

struct EcfOptions {
    QString folder;
    QString file;
    std::optional<int> year;
};

bool parse(const QStringList &args, EcfOptions &o, QString &problem)
{
    const std::optional<CommandArguments> read = readCommandArguments(args, {QStringLiteral("--year")}, problem);
    if (!read)
        return false;
    // --year is optional to the argument reader. When present it must parse as a year; when
    // absent, the missing year is reported below, after the work folder check.
    if (read->has(QStringLiteral("--year"))) {
        const QString value = read->option(QStringLiteral("--year"));
        o.year = yearArgument(value);
        if (!o.year) {
            problem = QStringLiteral("anno non valido: \"%1\" (scrivere le quattro cifre, per esempio 2023)").arg(value);
            return false;
        }
    }
    if (read->positional.size() > 2) {
        problem = QStringLiteral("argomento inatteso: %1").arg(read->positional.at(2));
        return false;
    }
    o.folder = read->positional.value(0);
    o.file = read->positional.value(1);
    if (o.folder.isEmpty())
        problem = QStringLiteral("manca la cartella di lavoro");
    else if (!o.year)
        problem = QStringLiteral("manca l'anno (--year AAAA)");
    else if (o.file.isEmpty())
        problem = QStringLiteral("manca il file da scrivere");
    return problem.isEmpty();
}

} // namespace

QString ecfUsageText()
{
    return QStringLiteral(
        "Uso: versatio-admin ecf CARTELLA --year AAAA FILE [--db-password PASSWORD_FIREBIRD]\n"
        "\n"
        "Scrive in FILE l'elenco clienti e fornitori dell'anno AAAA (record \"ECF00\" di 1798\n"
        "caratteri) dai registri IVA del database CARTELLA/Database/RidoDE.GDB: lo stesso file\n"
        "che scrive la finestra \"Elenchi Clienti - Fornitori\". Un file esistente viene\n"
        "sostituito solo a lavoro finito; in caso di errore non resta nessun file a metà.\n");
}

int ecfCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    EcfOptions o;
    QString problem;
    if (!parse(arguments, o, problem))
        return wrongUsage(err, problem, ecfUsageText());
    const std::optional<QString> path = workDatabase(o.folder, err);
    if (!path)
        return kFailed;
    const QFileInfo target(o.file);
    // Checked before the database is opened, so a wrong folder fails fast without reading the
    // registers.
    if (!target.absoluteDir().exists()) {
        err << "Errore: la cartella del file non esiste: " << QDir::toNativeSeparators(target.absolutePath()) << "\n";
        return kFailed;
    }
    accounting::ListFile file;
    try {
        db::Connection connection(embeddedSettings(*path));
        connection.open();
        {
            // Snapshot isolation gives the whole read one consistent view of the registers; the
            // transaction only reads, so it is rolled back.
            db::Transaction tr(connection, QStringLiteral("ListaClientiFornitoriTR"), db::Isolation::Snapshot);
            file = accounting::writeListFile(accounting::readListFileInput(tr, *o.year));
            tr.rollback();
        }
        connection.close();
    } catch (const std::exception &e) {
        err << "Errore: lettura dei registri IVA non riuscita: " << QString::fromUtf8(e.what()) << "\n";
        return kFailed;
    }
    QString error;
    // Saving happens outside the try block: its failure comes back as a message in error, not as
    // an exception.
    if (!accounting::saveListFile(file, o.file, &error)) {
        err << "Errore: " << error << "\n";
        return kFailed;
    }
    out << "Elenco clienti e fornitori " << *o.year << " scritto in " << QDir::toNativeSeparators(target.absoluteFilePath())
        << ": " << file.customers.subjects << " clienti, " << file.suppliers.subjects << " fornitori, "
        << file.records.size() << " record.\n";
    return kDone;
}

} // namespace versatio::admin
