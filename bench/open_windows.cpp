// How long a person waits for the first windows on a demo database:
//   bench_open_windows DIR [RUNS]
// DIR holds Database/RidoDE.GDB (versatio-admin create DIR --demo large ...).
// Times the connection of the data module, the customers window (its list up
// to the first rows shown) and the quotes window (its opening search up to the
// first rows shown), each the median of RUNS openings (default 5).
#include "BenchSupport.h"
#include "app/SharedDatasets.h"
#include "app/TData.h"
#include "db/ConnectionSettings.h"
#include "db/Dataset.h"
#include "masterdata/parties/TClientiForm.h"
#include "sales/quotes/QuotesController.h"
#include "sales/quotes/TPreventiviForm.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace versatio;
using bench::ConsolePrompter;
using bench::measure;
using bench::print;
using bench::Timing;

namespace {

int shownRows(QTableView *view)
{
    return view && view->model() ? view->model()->rowCount() : 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    const std::optional<db::ConnectionSettings> database = bench::demoDatabase(args, "CARTELLA [PROVE]");
    if (!database)
        return 2;
    const db::ConnectionSettings &settings = *database;
    const int runs = args.size() > 2 ? std::max(1, args.at(2).toInt()) : 5;
    ConsolePrompter prompter;

    const Timing connect = measure(runs, [&] {
        app::TData data(settings);
        data.connectDatabase();
        return data.dataset(QStringLiteral("ClientiList")).rowCount();
    });

    app::TData data(settings);
    data.connectDatabase();
    const Timing customers = measure(runs, [&] {
        masterdata::TClientiForm form(data, prompter);
        form.show();
        QApplication::processEvents();
        return shownRows(form.list());
    });
    const Timing quotes = measure(runs, [&] {
        sales::TPreventiviForm form(data, prompter, {});
        form.show();
        QApplication::processEvents();
        return shownRows(form.findChild<QTableView *>());
    });
    // The same search on the whole list of a year, without the window.
    const Timing quoteSearch = measure(runs, [&] {
        sales::QuotesController controller(data, prompter);
        sales::QuoteSearch all;
        all.anno = QDate::currentDate().year();
        controller.search(all);
        return controller.header().rowCount();
    });

    std::printf("Database: %s\n", qPrintable(settings.database));
    print(QStringLiteral("Connessione e liste condivise (TData)"), connect);
    print(QStringLiteral("Finestra Clienti (lista, prime righe)"), customers);
    print(QStringLiteral("Finestra Preventivi (ricerca all'apertura)"), quotes);
    print(QStringLiteral("Ricerca preventivi dell'anno (controller)"), quoteSearch);
    // Where the time of a re-read of the shared lists goes (each opening
    // window re-reads them): one line per list slower than 50 ms.
    for (const app::SharedDatasetDefinition &d : app::sharedDatasetCatalogue()) {
        if (!d.openAtConnection)
            continue;
        db::Dataset &ds = data.dataset(d.name);
        const Timing t = measure(runs, [&] {
            ds.close();
            ds.open();
            return ds.rowCount();
        });
        if (t.medianMs >= 50)
            print(QStringLiteral("  lista condivisa ") + d.name, t);
    }
    if (prompter.shown > 0)
        std::printf("ATTENZIONE: %d messaggi mostrati durante le aperture\n", prompter.shown);
    return prompter.shown > 0 ? 1 : 0;
}
