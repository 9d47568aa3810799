/*
 * Writes one year's books as PDF files for archiving. It parses the work folder, the PDF folder
 * and --year, finds the work database and checks the output folder. All reads then go through one
 * embedded connection and one snapshot transaction, which is rolled back at the end. The files
 * come in a fixed order: the journal, four VAT registers, the four quarterly VAT settlements, then
 * the balance. A print with nothing in it produces no file. A database or delivery error stops the
 * whole run, and a run that writes no file also counts as failed.
 */
#include "admin/BooksCommand.h"

#include "admin/CommandArguments.h"

#include "accounting/books/BalancePrint.h"
#include "accounting/books/JournalPrint.h"
#include "accounting/books/PrintOutput.h"
#include "accounting/books/VatPrints.h"
#include "db/Connection.h"
#include "db/ConnectionSettings.h"
#include "db/DatabaseError.h"
#include "db/Transaction.h"

#include <QDir>

#include <functional>

namespace versatio::admin {

using namespace accounting;

namespace {

struct BooksOptions {
    QString folder;
    QString outFolder;
    int year = 0;
};

// Needs exactly two bare arguments, the work folder and then the PDF folder; if there are more,
// the third is named in the error. --year is read as an option that takes a value.
bool parse(const QStringList &args, BooksOptions &o, QString &problem)
{
    const std::optional<CommandArguments> read = readCommandArguments(args, {QStringLiteral("--year")}, problem);
    if (!read)
        return false;
    const QStringList &positional = read->positional;
    if (positional.size() != 2) {
        problem = positional.size() < 2 ? QStringLiteral("indicare la cartella di lavoro e la cartella dei PDF")
                                        : QStringLiteral("argomento inatteso: %1").arg(positional.at(2));
        return false;
    }
    const QString year = read->option(QStringLiteral("--year"));
    if (year.isEmpty()) {
        problem = QStringLiteral("indicare l'anno con --year AAAA");
        return false;
    }
    const std::optional<int> valid = yearArgument(year);
    if (!valid) {
        problem = QStringLiteral("anno non valido: %1 (atteso un anno di quattro cifre)").arg(year);
        return false;
    }
    o.year = *valid;
    o.folder = positional.at(0);
    o.outFolder = positional.at(1);
    return true;
}

} // namespace

QString booksUsageText()
{
    return QStringLiteral(
        "Uso: versatio-admin books CARTELLA --year AAAA CARTELLA_PDF [--db-password PASSWORD_FIREBIRD]\n"
        "\n"
        "Scrive in CARTELLA_PDF i libri dell'anno in PDF per l'archivio: il giornale (stampa di\n"
        "controllo, nessuna numerazione), i registri IVA di ogni libro, la liquidazione IVA di ogni\n"
        "trimestre (il credito di un trimestre passa al successivo) e il bilancio dell'anno.\n");
}

int runBooksCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    BooksOptions o;
    QString problem;
    if (!parse(args, o, problem))
        return wrongUsage(err, problem, booksUsageText());
    const std::optional<QString> path = workDatabase(o.folder, err);
    if (!path)
        return kFailed;
    if (!outputFolder(o.outFolder, err))
        return kFailed;
    const QDir outDir(o.outFolder);
    // The period is the whole calendar year, from 1 January to 31 December.
    const Period year{QDate(o.year, 1, 1), QDate(o.year, 12, 31)};
    int written = 0;
    try {
        db::Connection connection(embeddedSettings(*path));
        connection.open();
        // One snapshot: every file shows the books as they were at one moment.
        db::Transaction tr(connection, QStringLiteral("LibriTR"), db::Isolation::Snapshot);
        const BooksCompany company = loadBooksCompany(tr);

        // Writes one file; `fill` lays the print out and says whether there was anything to print.
        const auto write = [&](const QString &name, const QString &what,
                               const std::function<bool(PrintOutput &)> &fill) {
            const QString file = outDir.filePath(name);
            PdfOutput pdf(file);
            if (!fill(pdf)) {
                out << what << ": nessuna registrazione, nessun file\n";
                return;
            }
            QString error;
            if (!pdf.deliver(&error))
                throw std::runtime_error(error.toStdString());
            out << QDir::toNativeSeparators(file) << "  (" << what << ", " << pdf.pageCount() << " pagine)\n";
            out.flush();
            ++written;
        };

        // The journal takes every row (tutto) in the control layout; its file exists only if at
        // least one row was fetched.
        write(QStringLiteral("giornale-%1.pdf").arg(o.year), QStringLiteral("Libro giornale"), [&](PrintOutput &pdf) {
            JournalFilter all;
            all.tutto = true;
            JournalRows rows(tr, year.from, year.to, all);
            JournalLayout layout;
            layout.control = true;
            layout.year = o.year;
            pdf.add(journalReport(layout, rows));
            return rows.fetched() > 0;
        });
        // Each choice also indexes vatPrintChoices() to get the label, so the enum values must
        // match that list's positions.
        const struct {
            VatPrintChoice choice;
            const char *file;
        } registers[] = {{VatPrintChoice::Vendite, "registro-vendite"},
                         {VatPrintChoice::Acquisti, "registro-acquisti"},
                         {VatPrintChoice::AutofattureVendite, "registro-autofatture-vendite"},
                         {VatPrintChoice::AutofattureAcquisti, "registro-autofatture-acquisti"}};
        for (const auto &r : registers)
            write(QStringLiteral("%1-%2.pdf").arg(QString::fromLatin1(r.file)).arg(o.year),
                  vatPrintChoices().at(static_cast<int>(r.choice)), [&](PrintOutput &pdf) {
                      const VatRegister reg = readVatRegister(tr, vatBookOf(r.choice), year);
                      if (reg.lines.empty())
                          return false;
                      pdf.add(vatRegisterReport(company, reg));
                      return true;
                  });
        // Carries the credit from one quarter to the next, so quarters must run in order. A
        // quarter with no lines returns before resetting it, which passes the credit on to the
        // next quarter that has lines.
        Receipts carried;
        for (int q = 1; q <= 4; ++q) {
            // The end date is the first day of the quarter's last month, plus one month, minus one
            // day: Q1 gives 1 March → 1 April → 31 March, and Q4 gives 1 December → 1 January → 31
            // December.
            const Period quarter{QDate(o.year, 3 * q - 2, 1), QDate(o.year, 3 * q, 1).addMonths(1).addDays(-1)};
            write(QStringLiteral("liquidazione-iva-%1-T%2.pdf").arg(o.year).arg(q),
                  QStringLiteral("Liquidazione IVA trimestre %1").arg(q), [&](PrintOutput &pdf) {
                      const VatSettlementData data = readVatSettlement(tr, quarter, carried);
                      if (data.lines.empty())
                          return false;
                      pdf.add(vatSettlementReport(company, data));
                      // A credit goes on to the next quarter; a debt was paid.
                      carried = Receipts{};
                      // A zero credit is not carried; after a debt the next quarter starts with
                      // empty receipts.
                      if (data.result.finalSide == VatSide::Credit && !data.result.finalAmount.isZero()) {
                          carried.previousSide = VatSide::Credit;
                          carried.previous = data.result.finalAmount;
                      }
                      return true;
                  });
        }
        write(QStringLiteral("bilancio-%1.pdf").arg(o.year), QStringLiteral("Bilancio di verifica e bilancio"),
              [&](PrintOutput &pdf) {
                  const std::vector<AccountBalance> balances = readBalances(tr, year);
                  if (balances.empty())
                      return false;
                  printBalance(pdf, company, year, balanceContents(balances, {}));
                  return true;
              });
        // Rolled back because nothing was changed; the transaction only provided a consistent
        // snapshot.
        tr.rollback();
        connection.close();
    } catch (const db::DatabaseError &e) {
        err << "Errore del database: " << e.message() << "\n";
        return kFailed;
    } catch (const std::exception &e) {
        err << "Errore: " << QString::fromUtf8(e.what()) << "\n";
        return kFailed;
    }
    // A year with no registrations at all is reported as a failure, even though no error occurred.
    if (written == 0) {
        err << "Nessuna registrazione nell'anno " << o.year << ": nessun file scritto.\n";
        return kFailed;
    }
    out << written << " file scritti in " << QDir::toNativeSeparators(outDir.absolutePath()) << "\n";
    return kDone;
}

} // namespace versatio::admin
