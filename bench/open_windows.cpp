// How long a person waits for the first windows on a demo database:
//   bench_open_windows DIR [RUNS] [schede]
// DIR holds Database/RidoDE.GDB (versatio-admin create DIR --demo large ...).
// Times, each the median of RUNS (default 5): the start-up to the main window
// (splash aside), the connection of the data module, the customers window, the
// quotes window and its search of the year, the export of a year's quotes, the
// job cards window and its searches by year and by customer. Each list counts
// the rows of its own grid once shown, and is set beside isql-fb reading the
// same statement and as many rows (SET ROWCOUNT), in the same run, and beside
// our data layer reading them without a window ("strato dati").
// With "schede" only the job cards window is opened (for its peak memory).
// Beside each wall-clock time, the processor time the process used ("cpu"):
// on a machine shared with other work the first grows, the second does not.
// The peak memory of the process is printed last.
#include "BenchSupport.h"
#include "app/LoginController.h"
#include "app/SharedDatasets.h"
#include "app/TData.h"
#include "app/TMainForm.h"
#include "app/Windows.h"
#include "core/Dates.h"
#include "db/Connection.h"
#include "db/ConnectionSettings.h"
#include "db/Dataset.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "masterdata/codes/CodeTableWindows.h"
#include "masterdata/parties/PartyWindows.h"
#include "masterdata/parties/TClientiForm.h"
#include "sales/jobcards/JobCardWindows.h"
#include "sales/jobcards/TSchedeForm.h"
#include "sales/quotes/QuoteWindows.h"
#include "sales/quotes/QuotesController.h"
#include "sales/quotes/TPreventiviForm.h"
#include "ui/DatasetModel.h"
#include "ui/Prompter.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

using namespace versatio;
using bench::ConsolePrompter;
using bench::measure;
using bench::Timing;

namespace {

// The statement a list ran, with its parameters written as literals, for isql.
struct ListStatement {
    QString sql;
    int rows = 0;
};

ListStatement statementOf(const db::Dataset &ds)
{
    static const QRegularExpression param(QStringLiteral(":([A-Za-z_][A-Za-z0-9_$]*)"));
    QHash<QString, db::Value> params;
    for (auto it = param.globalMatch(ds.selectSql()); it.hasNext();) {
        const QString name = it.next().captured(1);
        params.insert(name, ds.param(name));
    }
    return {bench::literalSql(ds.selectSql(), params), ds.rowCount()};
}

// isql-fb reading the same statement and stopping after the same rows.
struct IsqlTiming {
    double medianMs = -1;
    QString error;
};

IsqlTiming isql(const QString &database, const ListStatement &list, int runs)
{
    IsqlTiming t;
    t.medianMs = bench::isqlMs(database, list.sql, list.rows, runs, &t.error);
    return t;
}

// The same statement and rows read by our data layer alone (execute and
// fetch, prepared once), beside isql: the part of the window's time that is
// the database's.
double ownRead(db::Connection &connection, const ListStatement &list, int runs)
{
    db::Transaction tr(connection, QStringLiteral("BenchTR"), db::Isolation::ReadCommitted);
    db::Statement st(tr, list.sql);
    const Timing t = measure(runs, [&] {
        st.execute();
        int rows = 0;
        while (rows < std::max(list.rows, 1) && st.next())
            ++rows;
        st.closeCursor();
        return rows;
    });
    tr.rollback();
    return t.medianMs;
}

// One line of the table; `rows` < 0: no list to count.
void print(const char *what, const Timing &t, const std::optional<IsqlTiming> &reference = std::nullopt,
           double own = -1)
{
    std::printf("%-48s mediana %8.1f ms   massimo %8.1f ms", what, t.medianMs, t.maxMs);
    if (t.cpuMedianMs >= 0)
        std::printf("   cpu %7.1f ms", t.cpuMedianMs);
    if (t.rows >= 0)
        std::printf("   righe mostrate %5d", t.rows);
    if (reference) {
        if (reference->medianMs >= 0)
            std::printf("   isql %7.1f ms (x%.2f)", reference->medianMs,
                        reference->medianMs > 0 ? t.medianMs / reference->medianMs : 0.0);
        else
            std::printf("   isql: %s", qPrintable(reference->error.simplified()));
    }
    if (own >= 0)
        std::printf("   strato dati %6.1f ms", own);
    std::printf("\n");
    std::fflush(stdout);
}

int shownRows(QTableView *view)
{
    return view && view->model() ? view->model()->rowCount() : 0;
}

// The rows of a window's own list: the grid over `list` (a window has other grids).
int shownRows(QWidget *window, const db::Dataset &list)
{
    for (QTableView *view : window->findChildren<QTableView *>()) {
        const auto *model = qobject_cast<const ui::DatasetModel *>(view->model());
        if (model && &model->dataset() == &list)
            return shownRows(view);
    }
    return -1;
}

double peakMemoryMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

// The customer with the most job cards in `year`: the heaviest search by customer.
std::int64_t busiestCustomer(app::TData &data, int year)
{
    db::Transaction tr(data.database(), QStringLiteral("BenchTR"), db::Isolation::ReadCommitted);
    const YearRange range = yearRange(year);
    db::Statement st(tr, QStringLiteral("SELECT FIRST 1 IDCLIENTE FROM SCHEDE WHERE DATAINIZIO >= :F AND DATAINIZIO < :N "
                                        "GROUP BY IDCLIENTE ORDER BY COUNT(*) DESC"));
    st.bind(QStringLiteral("F"), range.first).bind(QStringLiteral("N"), range.next);
    const std::int64_t id = st.scalar().toInt();
    tr.rollback();
    return id;
}

// The job cards window, opened and searched by year and by customer.
void benchJobCards(app::TData &data, ui::Prompter &prompter, const QString &database, int runs)
{
    const int year = QDate::currentDate().year();
    std::optional<ListStatement> opening;
    const Timing open = measure(runs, [&] {
        sales::TSchedeForm form(data, prompter);
        form.show();
        QApplication::processEvents();
        opening = statementOf(form.controller().cards());
        return shownRows(&form, form.controller().cards());
    });
    sales::TSchedeForm form(data, prompter);
    form.show();
    QApplication::processEvents();
    sales::JobCardCriteria byYear;
    byYear.year = year - 1;
    std::optional<ListStatement> yearList, customerList;
    const Timing searchYear = measure(runs, [&] {
        form.controller().search(byYear);
        QApplication::processEvents();
        yearList = statementOf(form.controller().cards());
        return shownRows(&form, form.controller().cards());
    });
    sales::JobCardCriteria byCustomer;
    byCustomer.year = year;
    byCustomer.listaCompleta = false;
    byCustomer.idCliente = busiestCustomer(data, year);
    const Timing searchCustomer = measure(runs, [&] {
        form.controller().search(byCustomer);
        QApplication::processEvents();
        customerList = statementOf(form.controller().cards());
        return shownRows(&form, form.controller().cards());
    });
    db::Connection &c = data.database();
    print("Finestra Schede (apertura, prime righe)", open, isql(database, *opening, runs), ownRead(c, *opening, runs));
    print(qPrintable(QStringLiteral("Ricerca schede per anno (%1)").arg(byYear.year)), searchYear,
          isql(database, *yearList, runs), ownRead(c, *yearList, runs));
    print(qPrintable(QStringLiteral("Ricerca schede per cliente (%1, %2)").arg(*byCustomer.idCliente).arg(year)),
          searchCustomer, isql(database, *customerList, runs), ownRead(c, *customerList, runs));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    const std::optional<db::ConnectionSettings> database = bench::demoDatabase(args, "CARTELLA [PROVE] [schede]");
    if (!database)
        return 2;
    const db::ConnectionSettings &settings = *database;
    const int runs = args.size() > 2 ? std::max(1, args.at(2).toInt()) : 5;
    const bool jobCardsOnly = args.size() > 3 && args.at(3) == QLatin1String("schede");
    ConsolePrompter prompter;
    prompter.countNotices = false;   // the export ends with "Operazione eseguita!"
    std::printf("Database: %s\n", qPrintable(settings.database));

    if (jobCardsOnly) {
        app::TData data(settings);
        data.connectDatabase();
        benchJobCards(data, prompter, settings.database, runs);
        std::printf("Memoria massima del processo: %.1f MiB\n", peakMemoryMiB());
        return prompter.shown > 0 ? 1 : 0;
    }

    // Start-up as the program does it, splash aside: data module, login panel, main window.
    app::addWindowRegistration(&masterdata::registerCodeTableWindows);
    app::addWindowRegistration(&masterdata::registerPartyWindows);
    app::addWindowRegistration(&sales::registerQuoteWindows);
    app::addWindowRegistration(&sales::registerJobCardWindows);
    const Timing startup = measure(runs, [&] {
        app::TData data(settings);
        data.connectDatabase();
        app::LoginController login(data.dataset(QStringLiteral("Utenti")), prompter);
        app::TMainForm main(QStringLiteral("bench"), login);
        app::registerWindows(main, data, prompter);
        main.resize(1280, 900);
        main.show();
        QApplication::processEvents();
        return -1;
    });
    print("Avvio fino alla finestra principale", startup);

    const Timing connect = measure(runs, [&] {
        app::TData data(settings);
        data.connectDatabase();
        return -1;
    });
    print("Connessione e liste condivise (TData)", connect);

    app::TData data(settings);
    data.connectDatabase();
    const Timing customers = measure(runs, [&] {
        masterdata::TClientiForm form(data, prompter);
        form.show();
        QApplication::processEvents();
        return shownRows(form.list());
    });
    print("Finestra Clienti (lista, prime righe)", customers);

    std::optional<ListStatement> quoteList;
    const Timing quotes = measure(runs, [&] {
        sales::TPreventiviForm form(data, prompter, {});
        form.show();
        QApplication::processEvents();
        quoteList = statementOf(form.controller().header());
        return shownRows(&form, form.controller().header());
    });
    print("Finestra Preventivi (ricerca all'apertura)", quotes, isql(settings.database, *quoteList, runs),
          ownRead(data.database(), *quoteList, runs));

    sales::QuotesController controller(data, prompter);
    sales::QuoteSearch all;
    all.anno = QDate::currentDate().year();
    const Timing quoteSearch = measure(runs, [&] {
        controller.search(all);
        return controller.header().rowCount();
    });
    print("Ricerca preventivi dell'anno (controller)", quoteSearch);
    QTemporaryDir folder;
    const Timing quoteExport = measure(runs, [&] {
        controller.search(all);
        controller.exportList(folder.filePath(QStringLiteral("preventivi.xlsx")));
        return -1;
    });
    // The part of the export that reads the rows and their order numbers (the rest: the search and the file).
    const Timing exportRows = measure(runs, [&] { return static_cast<int>(controller.listTable().rows.size()); });
    print("Esportazione preventivi dell'anno (xlsx)",
          {quoteExport.medianMs, quoteExport.maxMs, exportRows.rows, quoteExport.cpuMedianMs});
    print("  di cui righe e numeri d'ordine letti", exportRows);

    benchJobCards(data, prompter, settings.database, runs);

    // Where the time of a re-read of the shared lists goes (each opening
    // window re-reads them): one line per list slower than 20 ms.
    for (const app::SharedDatasetDefinition &d : app::sharedDatasetCatalogue()) {
        if (!d.openAtConnection)
            continue;
        db::Dataset &ds = data.dataset(d.name);
        const Timing t = measure(runs, [&] {
            ds.close();
            ds.open();
            return ds.rowCount();
        });
        if (t.medianMs >= 20)
            print(qPrintable(QStringLiteral("  lista condivisa ") + d.name), t);
    }
    std::printf("Memoria massima del processo: %.1f MiB\n", peakMemoryMiB());
    if (prompter.shown > 0)
        std::printf("ATTENZIONE: %d messaggi mostrati durante le aperture\n", prompter.shown);
    return prompter.shown > 0 ? 1 : 0;
}
