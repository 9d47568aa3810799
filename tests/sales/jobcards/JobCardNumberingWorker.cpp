// A second workstation: saves new job cards for one customer through the
// controller and prints their progressives. Used by the numbering test.
#include "app/TData.h"
#include "db/ConnectionSettings.h"
#include "db/Dataset.h"
#include "sales/jobcards/JobCardsController.h"
#include "ui/Prompter.h"

#include <QCoreApplication>
#include <QDate>

#include <cstdio>
#include <cstdlib>

namespace {

// Stands in for a user in an unattended worker: messages go to stderr, every question is answered
// no, and every request for a number, amount or file name gets nothing.
class StderrPrompter : public versatio::ui::Prompter {
public:
    void message(const QString &text, const QString &, versatio::ui::MessageIcon) override
    {
        std::fprintf(stderr, "MESSAGE %s\n", qPrintable(text));
    }
    bool question(const QString &, const QString &) override { return false; }
    std::optional<QString> askNumber(const QString &, const QString &) override { return std::nullopt; }
    std::optional<versatio::Money> askAmount(const QString &, versatio::Money) override { return std::nullopt; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
};

} // namespace

// Arguments are the database path, the customer id and the number of cards to save. Exit code 2
// means bad usage, 1 a refused save or an exception, and 0 that every card was saved.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: jobcards_numbering_worker DATABASE IDCLIENTE CARDS\n");
        return 2;
    }
    versatio::db::ConnectionSettings settings;
    settings.database = QString::fromLocal8Bit(argv[1]);
    settings.embedded = true;
    settings.password = versatio::db::administratorPassword();
    try {
        versatio::app::TData data(settings);
        data.connectDatabase();
        StderrPrompter prompter;
        versatio::sales::JobCardsController controller(data, prompter);
        controller.open(QDate::currentDate().year());
        // std::atoi turns non-numeric text into 0, which here means no cards are saved.
        for (int i = 0; i < std::atoi(argv[3]); ++i) {
            controller.newCard();
            controller.cards().setValue(QStringLiteral("IDCLIENTE"), std::atoi(argv[2]));
            if (!controller.save())
                return 1;
            // Each progressive is printed as "CARD n" and flushed at once, so the line reaches the
            // parent test even if a later save fails. The parent collects these lines by the
            // "CARD" prefix.
            std::printf("CARD %lld\n", static_cast<long long>(controller.cards().value(QStringLiteral("PROGRESSIVO")).toInt()));
            std::fflush(stdout);
        }
        return 0;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
