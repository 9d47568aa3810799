// How long an invoice of many job cards takes, on a demo database:
//   bench_invoice_from_jobcards DIR [CARDS] [RUNS]
// DIR holds Database/RidoDE.GDB (versatio-admin create DIR --demo large ...);
// the tool SAVES invoices into it, so run it on a copy. CARDS closed job cards
// (default 200) stand for the job cards window's search; each run builds the
// invoice from them in the invoice window, computes its installments, saves
// it (number accepted as proposed) and writes its PDF. Then the totals are
// recomputed over documents of growing size, to show their cost per line.
#include "BenchSupport.h"
#include "app/TData.h"
#include "db/ConnectionSettings.h"
#include "db/Dataset.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "invoicing/documents/DocumentController.h"
#include "invoicing/documents/TDocumentForm.h"
#include "invoicing/fromjobcards/InvoiceFromJobCards.h"
#include "invoicing/print/DocumentPrint.h"
#include "reports/Output.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <vector>

using namespace versatio;

namespace {

// Accepts every proposed number; anything else shown goes to stderr.
class BenchPrompter : public bench::ConsolePrompter {
public:
    bool question(const QString &, const QString &) override { return true; }
    std::optional<QString> askNumber(const QString &, const QString &proposed) override { return proposed; }
};

// The processor time of this process: on a machine shared with other work the
// wall-clock time also counts the waits for a processor.
double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// The job cards window's search, standing in: `cards` closed cards.
void searchCards(app::TData &data, int cards, int skip)
{
    db::Dataset &schede = data.dataset(QStringLiteral("Schede"));
    schede.close();
    schede.setSelectSql(QStringLiteral("SELECT FIRST %1 SKIP %2 * FROM SCHEDE WHERE STATO = 'CHIUSO' ORDER BY "
                                       "DATAINIZIO DESC, CODICECLIENTE, CODICENUMERICO, TIPOOPERAZIONE, PROGRESSIVO")
                            .arg(cards)
                            .arg(skip));
    schede.open();
    schede.fetchAll();
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const std::optional<db::ConnectionSettings> settings =
        bench::demoDatabase(QApplication::arguments(), "CARTELLA [SCHEDE] [RIPETIZIONI]");
    if (!settings)
        return 1;
    const int cards = argc > 2 ? std::atoi(argv[2]) : 200;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 3;
    QTemporaryDir pdfFolder;
    try {
        app::TData data(*settings);
        data.connectDatabase();
        BenchPrompter prompter;
        std::printf("Fattura da %d schede (%s)\n", cards, qPrintable(settings->database));
        for (int run = 0; run < runs; ++run) {
            searchCards(data, cards, run * cards);
            invoicing::TFatturaImmediataForm window(data, prompter, {}, QStringLiteral("N"), -1);
            window.resize(1400, 860);
            window.show();
            invoicing::DocumentController &c = window.controller();

            QElapsedTimer t;
            t.start();
            double cpu = cpuMs();
            invoicing::buildInvoiceFromSearchedJobCards(data, c);
            QApplication::processEvents();
            const double build = bench::millisecondsSince(t);
            const double buildCpu = cpuMs() - cpu;
            const int lines = c.lines().rowCount();

            t.restart();
            cpu = cpuMs();
            c.computeInstallments();
            const bool saved = c.save();
            const double save = bench::millisecondsSince(t);
            const double saveCpu = cpuMs() - cpu;
            const int id = static_cast<int>(c.header().value(QStringLiteral("IDFATTURA")).toInt());
            if (!saved) {
                std::fprintf(stderr, "salvataggio non riuscito\n");
                return 1;
            }

            t.restart();
            cpu = cpuMs();
            db::Transaction tr(data.database(), QStringLiteral("PdfTR"), db::Isolation::ReadCommitted);
            const auto doc = invoicing::readDocumentPrintData(tr, id);
            tr.rollback();
            const reports::Document pages = invoicing::documentReport(*doc);
            const QString file = QDir(pdfFolder.path()).filePath(invoicing::documentFileName(*doc));
            reports::writePdf(pages, file);
            const double pdf = bench::millisecondsSince(t);
            const double pdfCpu = cpuMs() - cpu;
            std::printf("  %d: %5d righe   costruzione %7.1f ms (cpu %7.1f)   salvataggio %7.1f ms (cpu %7.1f)   PDF "
                        "%zu pagine, %lld KB %7.1f ms (cpu %7.1f)\n",
                        run + 1, lines, build, buildCpu, save, saveCpu, pages.pages.size(),
                        static_cast<long long>(QFileInfo(file).size() / 1024), pdf, pdfCpu);
        }

        {
            // The same build without a window: what the rules and the data cost alone.
            searchCards(data, cards, 0);
            invoicing::DocumentController c(data, prompter, invoicing::invoiceKind());
            c.openNew();
            QElapsedTimer t;
            t.start();
            const double cpu = cpuMs();
            invoicing::buildInvoiceFromSearchedJobCards(data, c);
            std::printf("  senza finestra: %5d righe   costruzione %7.1f ms (cpu %7.1f)\n", c.lines().rowCount(),
                        bench::millisecondsSince(t), cpuMs() - cpu);
            c.mayClose();
        }
        std::printf("Totali del documento (ricalcolo, media di 200) per numero di righe\n");
        for (int n : {50, 100, 200, 400}) {
            searchCards(data, n, 0);
            invoicing::DocumentController c(data, prompter, invoicing::invoiceKind());
            c.openNew();
            invoicing::buildInvoiceFromSearchedJobCards(data, c);
            c.recomputeTotals();   // warm
            QElapsedTimer t;
            t.start();
            for (int i = 0; i < 200; ++i)
                c.recomputeTotals();
            const double each = bench::millisecondsSince(t) / 200;
            const int lines = c.lines().rowCount();
            std::printf("  %3d schede %5d righe   %7.3f ms   %6.2f us per riga\n", n, lines, each,
                        each * 1000 / std::max(lines, 1));
            c.mayClose();
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
