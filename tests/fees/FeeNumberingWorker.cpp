// A second workstation: gathers and saves fee documents through the fees
// window's controller, accepting the number proposed each time, and prints
// the numbers it got. Used by the numbering test.
#include "app/TData.h"
#include "db/ConnectionSettings.h"
#include "db/Dataset.h"
#include "fees/notes/FeesController.h"
#include "support/WorkerProcess.h"

#include <QCoreApplication>
#include <QDate>

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace versatio;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 6) {
        std::fprintf(stderr, "usage: fees_numbering_worker DATABASE embedded|server IDTRADUTTORE YEAR DOCUMENTS\n");
        return 2;
    }
    const db::ConnectionSettings settings = testsupport::workerSettings(argv[1], argv[2]);
    const int translator = std::atoi(argv[3]);
    const int year = std::atoi(argv[4]);
    try {
        app::TData data(settings);
        data.connectDatabase();
        testsupport::WorkerPrompter prompter(false);
        fees::FeesController fees(data, prompter);
        // The translator's lines are dated one a day from 1 January: one document a day.
        for (int i = 0; i < std::atoi(argv[5]); ++i) {
            fees::FeeLineCriteria c;
            c.listaCompleta = false;
            c.year = year;
            c.idTraduttore = translator;
            c.lineDates = fees::DateInterval{QDate(year, 1, 1).addDays(i), QDate()};
            if (!fees.searchLines(c) || !fees.gatherDocument())
                return 1;
            fees.documents().setValue(QStringLiteral("DATACOMPENSO"), QDate(year, 6, 1));
            if (!fees.save())
                return 1;
            std::printf("DOC %lld\n", static_cast<long long>(fees.documents().value(QStringLiteral("NUMEROCOMPENSO")).toInt()));
            std::fflush(stdout);
        }
        return 0;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
