// Fee lines on a demo database (a copy: the run writes to it):
//   bench_fees DIR [YEAR MONTH [RUNS]]
// DIR holds Database/RidoDE.GDB. Times generating the translator fee lines of
// the job cards delivered in one month (default: the last demo month, whose
// lines are removed first so that all are written again; then a second run
// that finds them all there), and the fee-line searches of a year with the
// time to the first rows shown (median of RUNS, default 5).
#include "BenchSupport.h"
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
using bench::ConsolePrompter;
using bench::measure;
using bench::Timing;

namespace {
// The label width of 58 matches the "%-58s" lines printed directly below.
void show(const QString &what, const Timing &t)
{
    bench::print(what, t, 58);
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    const std::optional<db::ConnectionSettings> database = bench::demoDatabase(args, "CARTELLA [ANNO MESE [PROVE]]");
    if (!database)
        return 2;
    const db::ConnectionSettings &settings = *database;
    // Year and month are taken only when both are given, since there must be more than 3
    // arguments. A year given alone is ignored, and the defaults are 2026/11. RUNS is at least 1.
    const int year = args.size() > 3 ? args.at(2).toInt() : 2026;
    const int month = args.size() > 3 ? args.at(3).toInt() : 11;
    const int runs = args.size() > 4 ? std::max(1, args.at(4).toInt()) : 5;
    ConsolePrompter prompter;

    QElapsedTimer timer;
    timer.start();
    app::TData data(settings);
    data.connectDatabase();
    std::printf("Database: %s\n", qPrintable(settings.database));
    std::printf("%-58s %8.1f ms\n", "Prima connessione (con l'aggiornamento dello schema)", bench::millisecondsSince(timer));

    // ---- generating the translator lines of one month ----
    const QDate first(year, month, 1);
    // The last day of the month. For 11/2026: 1 Nov plus one month is 1 Dec, minus one day is 30
    // Nov.
    const QDate last = first.addMonths(1).addDays(-1);
    sales::JobCardsController jobCards(data, prompter);
    jobCards.open(year);
    sales::JobCardCriteria criteria;
    // Job cards from the search whose translator delivery falls within the month and that still
    // have no fee lines for their translators.
    criteria.listaCompleta = false;
    criteria.year = year;
    criteria.feeState = QStringLiteral("TRADUTTORI SENZA COMPENSI");
    criteria.translatorDelivery = sales::DateInterval{first, last};
    timer.restart();
    jobCards.search(criteria);
    std::vector<std::int64_t> ids;
    db::Dataset &cards = jobCards.cards();
    // Fetches everything, so the row count and the ids cover all matching cards, not just the
    // first batch.
    cards.fetchAll();
    for (int r = 0; r < cards.rowCount(); ++r)
        ids.push_back(cards.value(r, QStringLiteral("IDSCHEDA")).toInt());
    std::printf("%-58s %8.1f ms   schede %zu\n", qPrintable(QStringLiteral("Ricerca schede %1/%2 (tutte le righe)").arg(month).arg(year)),
                bench::millisecondsSince(timer), ids.size());
    {
        // Lines of the month not gathered yet are removed, so the first run writes them all.
        db::Transaction tr(data.database(), QStringLiteral("BenchTR"), db::Isolation::ReadCommitted);
        // Deletes only lines with a translator that are not yet gathered into a fee (IDCOMPENSO
        // null), one card at a time.
        db::Statement clear(tr, QStringLiteral("DELETE FROM NOTECOMPENSI WHERE IDCOMPENSO IS NULL AND IDTRADUTTORE IS NOT "
                                               "NULL AND IDSCHEDA = :ID"));
        for (std::int64_t id : ids)
            clear.bind(QStringLiteral("ID"), id).execute();
        tr.commit();
        // The removed rows are swept now, not by the generation's reads.
        timer.restart();
        db::Transaction sweep(data.database(), QStringLiteral("BenchSweepTR"), db::Isolation::ReadCommitted);
        // The timer is restarted after the delete's commit, so this figure is the count's full
        // read alone.
        db::Statement(sweep, QStringLiteral("SELECT COUNT(*) FROM NOTECOMPENSI")).scalar();
        sweep.commit();
        std::printf("%-58s %8.1f ms\n", "(righe del mese tolte e ripulite, per riscriverle)", bench::millisecondsSince(timer));
    }
    const fees::GenerationRequest request{fees::PersonKind::Translator, ids, last, last.addDays(7)};
    // The same request is run twice. The first run should write every line; the second should find
    // them all already there.
    for (const char *what : {"Generazione compensi traduttori del mese", "Seconda generazione (tutte gia' presenti)"}) {
        timer.restart();
        const fees::GenerationResult r = fees::generateFeeLines(data.database(), request);
        std::printf("%-58s %8.1f ms   scritte %d, gia' presenti %d\n", what, bench::millisecondsSince(timer), r.written, r.alreadyThere);
    }

    // ---- fee-line searches of a year ----
    fees::FeesController controller(data, prompter);
    // The searches use the year before the generated month, for example 2025 with the defaults.
    const int searchYear = year - 1;
    db::Transaction read(data.database(), QStringLiteral("BenchReadTR"), db::Isolation::ReadCommitted);
    // The engine's plan of a search: which indexes serve it.
    auto plan = [&read](const std::optional<fees::FeeQuery> &q) {
        // A plan is printed only when the builder returns a query with SQL. simplified() collapses
        // the plan's whitespace onto one line.
        if (q && !q->sql.isEmpty())
            std::printf("    %s\n", qPrintable(db::Statement(read, q->sql).plan().simplified()));
    };
    auto lines = [&](const fees::FeeLineCriteria &c) {
        plan(fees::buildFeeLineSearch(c));
        // Each run repeats the controller's search. The rows counted are those the list holds
        // without fetchAll, which is the first rows shown.
        return measure(runs, [&] {
            controller.searchLines(c);
            return controller.lines().rowCount();
        });
    };
    fees::FeeLineCriteria all;
    all.year = searchYear;
    all.state = QStringLiteral("VISUALIZZA TUTTI");
    show(QStringLiteral("Note compenso %1, lista completa (prime righe)").arg(searchYear), lines(all));
    // A single run, because fetchAll reads the whole year.
    const Timing whole = measure(1, [&] {
        controller.searchLines(all);
        controller.lines().fetchAll();
        return controller.lines().rowCount();
    });
    show(QStringLiteral("Note compenso %1, lista completa (tutte le righe)").arg(searchYear), whole);

    // The translator with the most fee lines, counted over the whole table with no year filter.
    db::Statement busiest(read, QStringLiteral("SELECT FIRST 1 IDTRADUTTORE FROM NOTECOMPENSI WHERE IDTRADUTTORE IS NOT NULL "
                                               "GROUP BY IDTRADUTTORE ORDER BY COUNT(*) DESC"));
    fees::FeeLineCriteria translator = all;
    // The translator and date searches turn off the full list that `all` asks for.
    translator.listaCompleta = false;
    translator.idTraduttore = busiest.scalar().toInt();
    show(QStringLiteral("Note compenso %1 del traduttore %2").arg(searchYear).arg(*translator.idTraduttore),
          lines(translator));
    fees::FeeLineCriteria byDates = all;
    byDates.listaCompleta = false;
    byDates.lineDates = fees::DateInterval{QDate(searchYear, 3, 1), QDate(searchYear, 3, 31)};
    show(QStringLiteral("Note compenso per data (marzo %1)").arg(searchYear), lines(byDates));
    // Default criteria except for the year, which here is the generated year, not searchYear.
    fees::FeeLineCriteria unpaid;
    unpaid.year = year;
    show(QStringLiteral("Note compenso %1 senza documento").arg(year), lines(unpaid));
    fees::FeeDocumentCriteria documents;
    documents.year = searchYear;
    plan(fees::buildFeeDocumentSearch(documents));
    show(QStringLiteral("Documenti compenso %1, lista completa").arg(searchYear), measure(runs, [&] {
              controller.searchDocuments(documents);
              return controller.documents().rowCount();
          }));
    // A new window is built on each run. One processEvents() lets it show its first rows. The
    // count is 0 if the grid named "GrigliaNote" or its model is missing.
    show(QStringLiteral("Finestra Compensi (apertura, prime righe mostrate)"), measure(runs, [&] {
              fees::TCompensiForm form(data, prompter, QStringLiteral("NC"));
              form.show();
              QApplication::processEvents();
              auto *grid = form.findChild<QTableView *>(QStringLiteral("GrigliaNote"));
              return grid && grid->model() ? grid->model()->rowCount() : 0;
          }));
    // Any message the prompter showed during the run makes the exit code 1.
    if (prompter.shown > 0)
        std::printf("ATTENZIONE: %d messaggi mostrati\n", prompter.shown);
    return prompter.shown > 0 ? 1 : 0;
}
