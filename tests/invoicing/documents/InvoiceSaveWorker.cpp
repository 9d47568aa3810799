// A second workstation: saves new invoices through the invoice window's
// controller, accepting the proposed number each time, and prints the numbers
// it got. Used by the numbering test.
#include "app/TData.h"
#include "db/Dataset.h"
#include "invoicing/documents/DocumentController.h"
#include "ui/Prompter.h"

#include <QCoreApplication>
#include <QDate>
#include <cstdio>
#include <cstring>

using namespace versatio;

namespace {

class ProposalPrompter : public ui::Prompter {
public:
    void message(const QString &text, const QString &, ui::MessageIcon) override
    {
        std::fprintf(stderr, "MESSAGE %s\n", text.toUtf8().constData());
    }
    bool question(const QString &, const QString &) override { return true; }
    std::optional<QString> askNumber(const QString &, const QString &proposed) override { return proposed; }
    std::optional<Money> askAmount(const QString &, Money) override { return std::nullopt; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: invoicing_save_worker DATABASE embedded|server COUNT\n");
        return 2;
    }
    db::ConnectionSettings settings;
    settings.database = QString::fromUtf8(argv[1]);
    settings.embedded = std::strcmp(argv[2], "embedded") == 0;
    settings.password = db::administratorPassword();
    try {
        app::TData data(settings);
        data.connectDatabase();
        ProposalPrompter prompter;
        invoicing::DocumentController c(data, prompter, invoicing::invoiceKind());
        for (int i = 0; i < std::atoi(argv[3]); ++i) {
            c.openNew();
            c.chooseCustomer(77);
            invoicing::LineValues line;
            line.nomeP = QStringLiteral("Traduzione %1").arg(i);
            line.qti = Money(1);
            line.prezzo = Money(100 + i);
            c.addLine(line);
            if (!c.save())
                return 1;
            std::printf("INVOICE %lld\n", static_cast<long long>(c.header().value(QStringLiteral("NUMERO")).toInt()));
            std::fflush(stdout);
        }
        return 0;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
