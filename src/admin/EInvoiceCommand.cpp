/*
 * Implements the einvoice admin command. parse checks the arguments and the period; the command
 * then resolves the work database and the output folder, reads the ids of the period's invoices
 * and credit notes, and exports each one to its own file. Written and refused documents are
 * counted separately. A refusal does not stop the run, but any thrown error ends it at once
 * without the summary line.
 */
#include "admin/EInvoiceCommand.h"

#include "admin/CommandArguments.h"

#include "core/Dates.h"
#include "db/Connection.h"
#include "db/Transaction.h"
#include "invoicing/einvoice/EInvoiceExport.h"
#include "schema/Schema.h"

#include <QDir>

#include <optional>

namespace versatio::admin {

namespace {

struct EInvoiceOptions {
    QString folder, outFolder;
    std::optional<QDate> from, to;
};

bool parse(const QStringList &args, EInvoiceOptions &o, QString &problem)
{
    const std::optional<CommandArguments> read =
        readCommandArguments(args, {QStringLiteral("--from"), QStringLiteral("--to")}, problem);
    if (!read)
        return false;
    // Both dates go through one loop over name and target pairs. An option that was not given
    // stays empty here and is caught by the missing-period check below, while one that was given
    // but cannot be read fails at once.
    for (const auto &[name, target] : {std::pair{QStringLiteral("--from"), &o.from}, std::pair{QStringLiteral("--to"), &o.to}}) {
        if (!read->has(name))
            continue;
        *target = dayArgument(read->option(name));
        if (!*target) {
            problem = QStringLiteral("data non valida per %1: \"%2\" (scrivere GG/MM/AAAA)").arg(name, read->option(name));
            return false;
        }
    }
    // The positional arguments are the work folder and the output folder; a third one is reported
    // by its text.
    if (read->positional.size() > 2) {
        problem = QStringLiteral("argomento inatteso: %1").arg(read->positional.at(2));
        return false;
    }
    o.folder = read->positional.value(0);
    o.outFolder = read->positional.value(1);
    // The checks run in this order and only the first failure is reported. value() gives an empty
    // string for a missing positional, so a missing work folder is reported before anything else.
    // A one-day period, with to equal to from, passes.
    if (o.folder.isEmpty())
        problem = QStringLiteral("manca la cartella di lavoro");
    else if (!o.from || !o.to)
        problem = QStringLiteral("manca il periodo (--from GG/MM/AAAA --to GG/MM/AAAA)");
    else if (*o.to < *o.from)
        problem = QStringLiteral("la data finale precede quella iniziale");
    else if (o.outFolder.isEmpty())
        problem = QStringLiteral("manca la cartella dei file");
    return problem.isEmpty();
}

} // namespace

QString einvoiceUsageText()
{
    return QStringLiteral(
        "Uso: versatio-admin einvoice CARTELLA --from GG/MM/AAAA --to GG/MM/AAAA CARTELLA_FILE\n"
        "                    [--db-password PASSWORD_FIREBIRD]\n"
        "\n"
        "Scrive in CARTELLA_FILE la fattura elettronica (FatturaPA) di ogni fattura e nota di\n"
        "accredito del periodo, dal database CARTELLA/Database/RidoDE.GDB. Ogni file è\n"
        "controllato con lo schema ufficiale e con i controlli aritmetici prima di essere\n"
        "scritto; i documenti rifiutati sono elencati con i motivi e il comando termina con\n"
        "codice 1.\n");
}

int einvoiceCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    EInvoiceOptions o;
    QString problem;
    if (!parse(arguments, o, problem))
        return wrongUsage(err, problem, einvoiceUsageText());
    const std::optional<QString> path = workDatabase(o.folder, err);
    if (!path)
        return kFailed;
    if (!outputFolder(o.outFolder, err))
        return kFailed;
    int written = 0;
    int refused = 0;
    try {
        db::Connection connection(embeddedSettings(*path));
        connection.open();
        // As the program does at every connection: a database made before
        // the electronic invoice's columns gets them, nothing else changes.
        schema::upgradeDatabase(connection);
        std::vector<int> ids;
        {
            // A read-only transaction used just to collect the ids, rolled back since nothing was
            // written. Each export then gets the connection itself rather than this transaction.
            db::Transaction tr(connection, QStringLiteral("FatturaElettronicaTR"), db::Isolation::ReadCommitted);
            ids = invoicing::invoicesAndCreditNotes(tr, *o.from, *o.to);
            tr.rollback();
        }
        for (const int id : ids) {
            const invoicing::EInvoiceExport e = invoicing::exportEInvoice(connection, id, o.outFolder);
            if (e.written()) {
                ++written;
                out << e.title() << ": " << QDir::toNativeSeparators(e.path) << "\n";
            } else {
                ++refused;
                err << "Rifiutata: " << e.title() << "\n";
                for (const QString &p : e.problems)
                    err << "  - " << p << "\n";
            }
        }
        connection.close();
    } catch (const std::exception &e) {
        err << "Errore: esportazione non riuscita: " << QString::fromUtf8(e.what()) << "\n";
        return kFailed;
    }
    out << "Fatture elettroniche dal " << formatDate(*o.from) << " al " << formatDate(*o.to) << ": " << written
        << " scritte, " << refused << " rifiutate.\n";
    // The exit status is 1 whenever at least one document was refused, even if all the others were
    // written.
    return refused == 0 ? kDone : kFailed;
}

} // namespace versatio::admin
