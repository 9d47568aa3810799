// Fee lines on a demo database (a copy: the run writes to it):
//   bench_fees DIR [YEAR MONTH [RUNS]]
// DIR holds Database/RidoDE.GDB. Times generating the translator fee lines of
// the job cards delivered in one month (default: the last demo month, whose
// lines are removed first so that all are written again; then a second run
// that finds them all there), and the fee-line searches of a year with the
// time to the first rows shown (median of RUNS, default 5).
#include "app/TData.h"
#include "db/ConnectionSettings.h"
#include "db/Dataset.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "fees/notes/FeeGeneration.h"
#include "fees/notes/FeesController.h"
#include "fees/notes/TCompensiForm.h"
#include "sales/jobcards/JobCardsController.h"
#include "ui/Prompter.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace versatio;

namespace {

class ConsolePrompter : public ui::Prompter {
public:
    int shown = 0;
    void message(const QString &text, const QString &caption, ui::MessageIcon) override
    {
        ++shown;
        std::fprintf(stderr, "messaggio: %s [%s]\n", qPrintable(text), qPrintable(caption));
    }
    bool question(const QString &, const QString &) override { return false; }
    std::optional<QString> askNumber(const QString &, const QString &) override { return std::nullopt; }
    std::optional<Money> askAmount(const QString &, Money) override { return std::nullopt; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
};

double msSince(const QElapsedTimer &t)
{
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

struct Timing {
    double medianMs = 0, maxMs = 0;
    int rows = 0;
};

Timing measure(int runs, const std::function<int()> &run)
{
    std::vector<double> t;
    int rows = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        rows = run();
        t.push_back(msSince(timer));
    }
    std::sort(t.begin(), t.end());
    return {t[t.size() / 2], t.back(), rows};
}

void print(const QString &what, const Timing &t)
{
    std::printf("%-58s mediana %8.1f ms   massimo %8.1f ms   righe %d\n", qPrintable(what), t.medianMs, t.maxMs, t.rows);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "Uso: %s CARTELLA [ANNO MESE [PROVE]]\n", argv[0]);
        return 2;
    }
    const QString path = QDir(args.at(1)).filePath(QStringLiteral("Database/RidoDE.GDB"));
    if (!QFileInfo::exists(path)) {
        std::fprintf(stderr, "Database non trovato: %s\n", qPrintable(path));
        return 1;
    }
    const int year = args.size() > 3 ? args.at(2).toInt() : 2026;
    const int month = args.size() > 3 ? args.at(3).toInt() : 11;
    const int runs = args.size() > 4 ? std::max(1, args.at(4).toInt()) : 5;
    db::ConnectionSettings settings;
    settings.database = QFileInfo(path).absoluteFilePath();
    settings.embedded = true;
    settings.password = db::administratorPassword();
    ConsolePrompter prompter;

    QElapsedTimer timer;
    timer.start();
    app::TData data(settings);
    data.connectDatabase();
    std::printf("Database: %s\n", qPrintable(settings.database));
    std::printf("%-58s %8.1f ms\n", "Prima connessione (con l'aggiornamento dello schema)", msSince(timer));

    // ---- generating the translator lines of one month ----
    const QDate first(year, month, 1);
    const QDate last = first.addMonths(1).addDays(-1);
    sales::JobCardsController jobCards(data, prompter);
    jobCards.open(year);
    sales::JobCardCriteria criteria;
    criteria.listaCompleta = false;
    criteria.year = year;
    criteria.feeState = QStringLiteral("TRADUTTORI SENZA COMPENSI");
    criteria.translatorDelivery = sales::DateInterval{first, last};
    timer.restart();
    jobCards.search(criteria);
    std::vector<std::int64_t> ids;
    db::Dataset &cards = jobCards.cards();
    cards.fetchAll();
    for (int r = 0; r < cards.rowCount(); ++r)
        ids.push_back(cards.value(r, QStringLiteral("IDSCHEDA")).toInt());
    std::printf("%-58s %8.1f ms   schede %zu\n", qPrintable(QStringLiteral("Ricerca schede %1/%2 (tutte le righe)").arg(month).arg(year)),
                msSince(timer), ids.size());
    {
        // Lines of the month not gathered yet are removed, so the first run writes them all.
        db::Transaction tr(data.database(), QStringLiteral("BenchTR"), db::Isolation::ReadCommitted);
        db::Statement clear(tr, QStringLiteral("DELETE FROM NOTECOMPENSI WHERE IDCOMPENSO IS NULL AND IDTRADUTTORE IS NOT "
                                               "NULL AND IDSCHEDA = :ID"));
        for (std::int64_t id : ids)
            clear.bind(QStringLiteral("ID"), id).execute();
        tr.commit();
    }
    const fees::GenerationRequest request{fees::PersonKind::Translator, ids, last, last.addDays(7)};
    for (const char *what : {"Generazione compensi traduttori del mese", "Seconda generazione (tutte gia' presenti)"}) {
        timer.restart();
        const fees::GenerationResult r = fees::generateFeeLines(data.database(), request);
        std::printf("%-58s %8.1f ms   scritte %d, gia' presenti %d\n", what, msSince(timer), r.written, r.alreadyThere);
    }

    // ---- fee-line searches of a year ----
    fees::FeesController controller(data, prompter);
    const int searchYear = year - 1;
    auto lines = [&](const fees::FeeLineCriteria &c) {
        return measure(runs, [&] {
            controller.searchLines(c);
            return controller.lines().rowCount();
        });
    };
    fees::FeeLineCriteria all;
    all.year = searchYear;
    all.state = QStringLiteral("VISUALIZZA TUTTI");
    print(QStringLiteral("Note compenso %1, lista completa (prime righe)").arg(searchYear), lines(all));
    const Timing whole = measure(1, [&] {
        controller.searchLines(all);
        controller.lines().fetchAll();
        return controller.lines().rowCount();
    });
    print(QStringLiteral("Note compenso %1, lista completa (tutte le righe)").arg(searchYear), whole);

    db::Transaction read(data.database(), QStringLiteral("BenchReadTR"), db::Isolation::ReadCommitted);
    db::Statement busiest(read, QStringLiteral("SELECT FIRST 1 IDTRADUTTORE FROM NOTECOMPENSI WHERE IDTRADUTTORE IS NOT NULL "
                                               "GROUP BY IDTRADUTTORE ORDER BY COUNT(*) DESC"));
    fees::FeeLineCriteria translator = all;
    translator.listaCompleta = false;
    translator.idTraduttore = busiest.scalar().toInt();
    print(QStringLiteral("Note compenso %1 del traduttore %2").arg(searchYear).arg(*translator.idTraduttore),
          lines(translator));
    fees::FeeLineCriteria byDates = all;
    byDates.listaCompleta = false;
    byDates.lineDates = fees::DateInterval{QDate(searchYear, 3, 1), QDate(searchYear, 3, 31)};
    print(QStringLiteral("Note compenso per data (marzo %1)").arg(searchYear), lines(byDates));
    fees::FeeLineCriteria unpaid;
    unpaid.year = year;
    print(QStringLiteral("Note compenso %1 senza documento").arg(year), lines(unpaid));
    fees::FeeDocumentCriteria documents;
    documents.year = searchYear;
    print(QStringLiteral("Documenti compenso %1, lista completa").arg(searchYear), measure(runs, [&] {
              controller.searchDocuments(documents);
              return controller.documents().rowCount();
          }));
    print(QStringLiteral("Finestra Compensi (apertura, prime righe mostrate)"), measure(runs, [&] {
              fees::TCompensiForm form(data, prompter, QStringLiteral("NC"));
              form.show();
              QApplication::processEvents();
              auto *grid = form.findChild<QTableView *>(QStringLiteral("GrigliaNote"));
              return grid && grid->model() ? grid->model()->rowCount() : 0;
          }));
    if (prompter.shown > 0)
        std::printf("ATTENZIONE: %d messaggi mostrati\n", prompter.shown);
    return prompter.shown > 0 ? 1 : 0;
}
