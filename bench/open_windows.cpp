// How long a person waits for the first windows on a demo database:
//   bench_open_windows DIR [RUNS]
// DIR holds Database/RidoDE.GDB (versatio-admin create DIR --demo large ...).
// Times the connection of the data module, the customers window (its list up
// to the first rows shown) and the quotes window (its opening search up to the
// first rows shown), each the median of RUNS openings (default 5).
#include "ConsolePrompter.h"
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

namespace {

struct Timing {
    double medianMs = 0;
    double maxMs = 0;
    int rows = 0;   // rows the window's list shows once opened
};

Timing measure(int runs, const std::function<int()> &open)
{
    std::vector<double> t;
    int rows = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        rows = open();
        t.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(t.begin(), t.end());
    return {t[t.size() / 2], t.back(), rows};
}

void print(const char *what, const Timing &t)
{
    std::printf("%-44s mediana %8.1f ms   massimo %8.1f ms   righe mostrate %d\n", what, t.medianMs, t.maxMs, t.rows);
}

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
    if (args.size() < 2) {
        std::fprintf(stderr, "Uso: %s CARTELLA [PROVE]\n", argv[0]);
        return 2;
    }
    const QString path = QDir(args.at(1)).filePath(QStringLiteral("Database/RidoDE.GDB"));
    if (!QFileInfo::exists(path)) {
        std::fprintf(stderr, "Database non trovato: %s\n", qPrintable(path));
        return 1;
    }
    const int runs = args.size() > 2 ? std::max(1, args.at(2).toInt()) : 5;
    db::ConnectionSettings settings;
    settings.database = QFileInfo(path).absoluteFilePath();
    settings.embedded = true;
    settings.password = db::administratorPassword();
    bench::ConsolePrompter prompter;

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
    print("Connessione e liste condivise (TData)", connect);
    print("Finestra Clienti (lista, prime righe)", customers);
    print("Finestra Preventivi (ricerca all'apertura)", quotes);
    print("Ricerca preventivi dell'anno (controller)", quoteSearch);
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
            print(qPrintable(QStringLiteral("  lista condivisa ") + d.name), t);
    }
    if (prompter.shown > 0)
        std::printf("ATTENZIONE: %d messaggi mostrati durante le aperture\n", prompter.shown);
    return prompter.shown > 0 ? 1 : 0;
}
