// A second workstation: saves new invoices through the invoice window's
// controller, accepting the proposed number each time, and prints the numbers
// it got. Used by the numbering test.
#include "app/TData.h"
#include "db/Dataset.h"
#include "invoicing/documents/DocumentController.h"
#include "support/WorkerProcess.h"

#include <QCoreApplication>
#include <QDate>
#include <cstdio>
#include <cstring>

using namespace versatio;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // A wrong argument count exits with 2, while a failed save or an exception exits with 1.
    if (argc != 4) {
        std::fprintf(stderr, "usage: invoicing_save_worker DATABASE embedded|server COUNT\n");
        return 2;
    }
    const db::ConnectionSettings settings = testsupport::workerSettings(argv[1], argv[2]);
    try {
        app::TData data(settings);
        data.connectDatabase();
        testsupport::WorkerPrompter prompter(true);
        invoicing::DocumentController c(data, prompter, invoicing::invoiceKind());
        // argv[3] is parsed on every pass; non-numeric text gives 0, so no invoices are saved.
        for (int i = 0; i < std::atoi(argv[3]); ++i) {
            c.openNew();
            c.chooseCustomer(77);
            invoicing::LineValues line;
            line.nomeP = QStringLiteral("Traduzione %1").arg(i);
            line.qti = Money(1);
            // Prices of 100, 101, … make each invoice's line differ.
            line.prezzo = Money(100 + i);
            c.addLine(line);
            if (!c.save())
                return 1;
            // Printed and flushed after each save, so every number reaches the output the test
            // parses.
            std::printf("INVOICE %lld\n", static_cast<long long>(c.header().value(QStringLiteral("NUMERO")).toInt()));
            std::fflush(stdout);
        }
        return 0;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
