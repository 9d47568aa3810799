// How long the document archive keeps the user waiting on a demo database:
//   bench_archive_documents DIR [RUNS]
// DIR holds Database/RidoDE.GDB (use a copy: the connection may upgrade it).
// For the opening list (every invoice), one month of invoices, the busiest
// customer's invoices and that customer in one year, it times the
// controller's "Cerca" up to the first rows shown and up to every row, each
// the median of RUNS searches (default 5), beside the same statement with its
// values written in, run by isql-fb for the same first rows. Then the
// spreadsheet of the year's invoices. Nothing is written to the database.
#include "BenchSupport.h"
#include "app/TData.h"
#include "core/Dates.h"
#include "db/Dataset.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "invoicing/archive/ArchivioDocController.h"

#include <QApplication>
#include <QTemporaryDir>

using namespace versatio;
using namespace versatio::invoicing;

namespace {

// The spreadsheet goes where the tool says.
class SheetPrompter : public bench::ConsolePrompter {
public:
    QString file;
    QString saveFileName(const QString &, const QString &, const QString &) override { return file; }
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    const auto settings = bench::demoDatabase(args, "CARTELLA [PROVE]");
    if (!settings)
        return 2;
    const int runs = args.size() > 2 ? std::max(1, args.at(2).toInt()) : 5;
    SheetPrompter prompter;
    prompter.countNotices = false;
    app::TData data(*settings);
    data.connectDatabase();

    // What to look for: the latest month with invoices, the customer with the most.
    db::Transaction pick(data.database(), QStringLiteral("BenchPickTR"), db::Isolation::ReadCommitted);
    const QDate latest = db::Statement(pick, QStringLiteral("SELECT MAX(DATAFAT) FROM FATTURE WHERE TIPO = 'I'"))
                             .scalar()
                             .toDate();
    const std::int64_t busiest =
        db::Statement(pick, QStringLiteral("SELECT FIRST 1 IDCLIENTE FROM FATTURE WHERE TIPO = 'I' GROUP BY IDCLIENTE "
                                           "ORDER BY COUNT(*) DESC"))
            .scalar()
            .toInt();
    const int invoices = static_cast<int>(
        db::Statement(pick, QStringLiteral("SELECT COUNT(*) FROM FATTURE")).scalar().toInt());
    pick.rollback();
    const QDate monthStart(latest.year(), latest.month(), 1);
    std::printf("Database: %s\nDocumenti: %d, ultimo mese %s, cliente %lld\n\n", qPrintable(settings->database),
                invoices, qPrintable(formatDate(monthStart, "mm/yyyy")), static_cast<long long>(busiest));

    ArchivioDocController archive(data, prompter);
    const auto dateText = [](QDate d) { return formatDate(d, "dd/mm/yy"); };
    ArchiveCriteria month;
    month.all = false;
    month.byDates = true;
    month.dataIniziale = dateText(monthStart);
    month.dataFinale = dateText(monthStart.addMonths(1).addDays(-1));
    ArchiveCriteria customer;
    customer.all = false;
    customer.byCustomer = true;
    customer.idCliente = busiest;
    ArchiveCriteria customerYear = customer;
    customerYear.byDates = true;
    customerYear.dataIniziale = dateText(QDate(latest.year(), 1, 1));
    customerYear.dataFinale = dateText(QDate(latest.year(), 12, 31));
    const std::vector<std::pair<const char *, ArchiveCriteria>> searches = {
        {"Apertura: tutte le fatture", ArchiveCriteria{}},
        {"Un mese di fatture", month},
        {"Le fatture del cliente", customer},
        {"Il cliente in un anno", customerYear},
    };
    db::Dataset &list = archive.list();
    for (const auto &[what, criteria] : searches) {
        const bench::Timing first = bench::measure(runs, [&archive, &list, c = criteria] {
            archive.search(c);
            return list.rowCount();
        });
        const bench::Timing all = bench::measure(runs, [&archive, &list, c = criteria] {
            archive.search(c);
            list.fetchAll();
            return list.rowCount();
        });
        const auto q = std::get<ArchiveQuery>(buildArchiveSearch(criteria));
        QString error;
        const double isql =
            bench::isqlMs(settings->database, bench::literalSql(q.sql, q.params), first.rows, runs, &error);
        bench::print(QString::fromUtf8(what) + QStringLiteral(" (prime righe)"), first);
        bench::print(QString::fromUtf8(what) + QStringLiteral(" (tutte)"), all);
        if (isql >= 0)
            std::printf("%-44s %8.1f ms per le prime %d righe\n", "  isql-fb, stessa istruzione", isql, first.rows);
        else
            std::printf("  isql-fb non ha risposto: %s\n", qPrintable(error));
    }

    QTemporaryDir folder;
    prompter.file = folder.filePath(QStringLiteral("lista.xlsx"));
    ArchiveCriteria year;
    year.all = false;
    year.byDates = true;
    year.dataIniziale = dateText(QDate(latest.year(), 1, 1));
    year.dataFinale = dateText(QDate(latest.year(), 12, 31));
    archive.search(year);
    const bench::Timing sheet = bench::measure(runs, [&archive, &list] {
        archive.exportList();
        return list.rowCount();
    });
    bench::print(QStringLiteral("XLS delle fatture dell'anno"), sheet);
    if (prompter.shown > 0)
        std::printf("\nAttenzione: %d messaggi mostrati, tempi non validi\n", prompter.shown);
    return prompter.shown > 0 ? 1 : 0;
}
