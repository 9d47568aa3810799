// Saves new translators through the translators window's controller, as a
// second workstation would, and prints the keys it got. Used by the tests of
// concurrent saves.
#include "app/TData.h"
#include "db/Dataset.h"
#include "masterdata/parties/PersonRegisterController.h"
#include "ui/Prompter.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstring>

using namespace versatio;

namespace {

// Answers every question in the negative and every request with nothing, and only echoes messages
// to stderr, so the worker never waits on a dialog.
class SilentPrompter : public ui::Prompter {
public:
    void message(const QString &text, const QString &, ui::MessageIcon) override
    {
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    }
    bool question(const QString &, const QString &) override { return false; }
    std::optional<QString> askNumber(const QString &, const QString &) override { return std::nullopt; }
    std::optional<Money> askAmount(const QString &, Money) override { return std::nullopt; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
};

// A view with no pages or focus; only non-empty status text is echoed to stderr.
class StderrView : public masterdata::PartyView {
public:
    void showPage(Page) override {}
    void focusField(const QString &) override {}
    void showStatus(const QString &text) override
    {
        if (!text.isEmpty())
            std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Exit code 2 marks bad arguments; 1 marks a failed step or an exception.
    if (argc != 5) {
        std::fprintf(stderr, "usage: parties_save_worker DATABASE embedded|server COUNT NAME\n");
        return 2;
    }
    db::ConnectionSettings settings;
    settings.database = QString::fromUtf8(argv[1]);
    settings.embedded = std::strcmp(argv[2], "embedded") == 0;
    settings.password = db::administratorPassword();
    // A non-numeric count gives 0 from atoi, so no translator is saved.
    const int count = std::atoi(argv[3]);
    try {
        app::TData data(settings);
        data.connectDatabase();
        SilentPrompter prompter;
        masterdata::PersonRegisterController c(masterdata::PersonRegisterController::Kind::Translators, data, prompter);
        StderrView view;
        c.setView(&view);
        c.open();
        // READY is flushed only once the controller is open, so a reader of stdout knows the saves
        // are about to start.
        std::printf("READY\n");
        std::fflush(stdout);
        for (int i = 0; i < count; ++i) {
            if (!c.newPerson())
                return 1;
            // Each surname is NAME followed by the loop index, e.g. "W 0", then "W 1".
            c.persons().setValue(QStringLiteral("COGNOME"), QStringLiteral("%1 %2").arg(QString::fromUtf8(argv[4])).arg(i));
            if (!c.save())
                return 1;
            // The key read back after each save is printed one per line and flushed at once, so
            // the reader sees each key as soon as it is assigned.
            std::printf("KEY %lld\n", static_cast<long long>(c.persons().value(QStringLiteral("IDTRADUTTORE")).toInt()));
            std::fflush(stdout);
        }
        return 0;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
