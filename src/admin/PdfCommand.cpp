/*
 * Implements the pdf admin command. parse only collects the two folders and the raw date texts.
 * The command then validates the dates, resolves the work database and the output folder, lists
 * the period's invoices, credit notes and self-invoices, and writes one PDF per document. freeName
 * gives each file the name the mail would use, with a number added when the run already used that
 * name.
 */
#include "admin/PdfCommand.h"

#include "admin/CommandArguments.h"

#include "core/Dates.h"
#include "db/Connection.h"
#include "db/ConnectionSettings.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "invoicing/print/DocumentPrint.h"
#include "reports/Output.h"

#include <QDir>
#include <QSet>

#include <optional>
#include <vector>

namespace versatio::admin {

namespace {

struct PdfOptions {
    QString folder;
    QString outFolder;
    QString from, to;
};

bool parse(const QStringList &args, PdfOptions &o, QString &problem)
{
    const std::optional<CommandArguments> read =
        readCommandArguments(args, {QStringLiteral("--from"), QStringLiteral("--to")}, problem);
    if (!read)
        return false;
    o.from = read->option(QStringLiteral("--from"));
    o.to = read->option(QStringLiteral("--to"));
    // Exactly two positionals are required and both dates must be present; their format is checked
    // later, in runPdfCommand.
    if (read->positional.size() != 2 || o.from.isEmpty() || o.to.isEmpty()) {
        problem = QStringLiteral("indicare la cartella di lavoro, --from, --to e la cartella dei PDF");
        return false;
    }
    o.folder = read->positional.at(0);
    o.outFolder = read->positional.at(1);
    return true;
}

// The mail's name for the document, unless an earlier document of this run
// took it (an invoice and a credit note of the same number, day and customer).
QString freeName(const QString &name, QSet<QString> &taken)
{
    // Names are compared in lower case, so "Fattura 1.pdf" and "fattura 1.pdf" collide. The last
    // four characters, the .pdf extension, are cut and a counter is added starting from 2: if
    // "Fattura 1.pdf" is taken the next is "Fattura 1 (2).pdf", then "Fattura 1 (3).pdf". The
    // chosen name is recorded so later documents avoid it.
    QString candidate = name;
    for (int n = 2; taken.contains(candidate.toLower()); ++n)
        candidate = name.left(name.size() - 4) + QStringLiteral(" (%1).pdf").arg(n);
    taken.insert(candidate.toLower());
    return candidate;
}

} // namespace

QString pdfUsageText()
{
    return QStringLiteral(
        "       versatio-admin pdf CARTELLA --from GG/MM/AAAA --to GG/MM/AAAA CARTELLA_PDF\n"
        "                          [--db-password PASSWORD_FIREBIRD]\n"
        "\n"
        "Con pdf scrive in CARTELLA_PDF un file PDF per ogni fattura, nota di accredito e\n"
        "autofattura del periodo (date comprese), con il nome usato per l'invio per e-mail.\n");
}

int runPdfCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    PdfOptions o;
    QString problem;
    if (!parse(args, o, problem))
        return wrongUsage(err, problem, pdfUsageText());
    const std::optional<QDate> from = dayArgument(o.from);
    const std::optional<QDate> to = dayArgument(o.to);
    // Each invalid date is reported with the text as typed; a bad date counts as wrong usage and
    // returns kUsage.
    for (const auto &[text, date] : {std::pair{o.from, from}, std::pair{o.to, to}})
        if (!date) {
            err << "Errore: data non valida: " << text << " (scrivere GG/MM/AAAA, per esempio 31/01/2026)\n";
            return kUsage;
        }
    if (*to < *from) {
        err << "Errore: la data finale (" << o.to << ") precede quella iniziale (" << o.from << ")\n";
        return kUsage;
    }
    const std::optional<QString> path = workDatabase(o.folder, err);
    if (!path)
        return kFailed;
    if (!outputFolder(o.outFolder, err))
        return kFailed;

    int written = 0;
    try {
        db::Connection connection(embeddedSettings(*path));
        connection.open();
        // One snapshot transaction serves both the list and every document read, so all PDFs come
        // from the same state of the database.
        db::Transaction tr(connection, QStringLiteral("PdfTR"), db::Isolation::Snapshot);
        std::vector<int> ids;
        {
            // Both bounds are inclusive. The fixed order (date, type, number, id) decides which of
            // two same-named documents keeps the plain name.
            db::Statement list(tr, QStringLiteral("SELECT IDFATTURA FROM FATTURE WHERE DATAFAT >= :DAL AND DATAFAT <= "
                                                  ":AL AND TIPO IN ('I', 'N', 'U') ORDER BY DATAFAT, TIPO, NUMERO, "
                                                  "IDFATTURA"));
            list.bind(QStringLiteral("DAL"), *from);
            list.bind(QStringLiteral("AL"), *to);
            list.execute();
            while (list.next())
                ids.push_back(static_cast<int>(list.value(0).toInt()));
        }
        QSet<QString> taken;
        for (int id : ids) {
            const std::optional<invoicing::DocumentPrintData> d = invoicing::readDocumentPrintData(tr, id);
            // A document whose print data cannot be read is skipped silently and not counted.
            if (!d)
                continue;
            const QString file = QDir(o.outFolder).filePath(freeName(invoicing::documentFileName(*d), taken));
            QString error;
            if (!reports::writePdf(invoicing::documentReport(*d), file, &error)) {
                err << "Errore: impossibile scrivere " << QDir::toNativeSeparators(file)
                    << (error.isEmpty() ? QString() : QStringLiteral(": ") + error) << "\n";
                // The first file that cannot be written ends the run with kFailed; files written
                // before it stay in the folder.
                return kFailed;
            }
            // Progress goes to err every hundred documents and is flushed so it shows while the
            // run continues.
            if (++written % 100 == 0) {
                err << written << " di " << ids.size() << " documenti\n";
                err.flush();
            }
        }
        tr.rollback();
        connection.close();
    } catch (const std::exception &e) {
        err << "Errore: " << QString::fromUtf8(e.what()) << "\n";
        return kFailed;
    }
    out << "Documenti scritti: " << written << " in " << QDir::toNativeSeparators(QDir(o.outFolder).absolutePath())
        << "\n";
    return kDone;
}

} // namespace versatio::admin
