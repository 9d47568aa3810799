// The server goes away while a window is open: the next operation tells the
// user in Italian, nothing crashes, and the program starts normally once the
// server is back. The server is reached through a relay that the test cuts,
// so the real server keeps serving everybody else.
#include "LoadDatabase.h"
#include "ScriptedPrompter.h"
#include "TcpRelay.h"

#include "app/GuardedApplication.h"
#include "app/Startup.h"
#include "app/TData.h"
#include "db/DatabaseError.h"
#include "db/Dataset.h"
#include "db/ErrorText.h"
#include "masterdata/parties/ClientiController.h"
#include "sales/jobcards/JobCardsController.h"

#include <QDate>

#include <functional>
#include <gtest/gtest.h>

using namespace versatio;
using namespace versatio::test;

namespace {

bool tellsConnectionLost(const QString &shown)
{
    // What the message box shows for the text the window handed it.
    const auto explained = db::explainDatabaseText(shown);
    const QString text = explained ? explained->text : shown;
    return text.startsWith(QStringLiteral("Connessione al database persa"));
}

} // namespace

TEST(ServerLost, TheNextOperationSaysSoInItalianAndTheProgramStartsAgainWhenTheServerIsBack)
{
    if (!throughServer())
        GTEST_SKIP() << "needs the Firebird server (VERSATIO_TEST_SERVER)";
    LoadDatabase database(QStringLiteral("lost"));
    ASSERT_TRUE(database.ok()) << LoadDatabase::problem().toStdString();
    TcpRelay relay(3050);
    const quint16 port = relay.start();
    ASSERT_NE(port, 0);
    db::ConnectionSettings settings = database.settings();
    settings.database = QStringLiteral("127.0.0.1/%1:%2").arg(port).arg(database.file());

    {
        app::TData data(settings);
        data.connectDatabase();
        ScriptedPrompter prompter;
        sales::JobCardsController cards(data, prompter);
        cards.open(QDate::currentDate().year());
        masterdata::ClientiController customers(data, prompter);
        customers.open();

        relay.cut();

        // What the user sees: a window's own message box (database texts
        // explained), or the program's handler for what no window caught.
        QStringList shown;
        app::UncaughtErrors uncaught([&shown](const QString &text) { shown << text; });
        const auto operate = [&](const std::function<bool()> &operation) {
            prompter.clear();
            shown.clear();
            bool done = false;
            try {
                done = operation();
            } catch (const std::exception &e) {
                uncaught.report(e);
            }
            for (const auto &m : prompter.messages())
                shown << m.text;
            return done;
        };

        // A new card, saved.
        EXPECT_FALSE(operate([&] {
            cards.newCard();
            cards.cards().setValue(QStringLiteral("IDCLIENTE"), 1);
            return cards.save();
        }));
        ASSERT_FALSE(shown.empty());
        EXPECT_TRUE(tellsConnectionLost(shown.first())) << shown.join('|').toStdString();
        // Another window's operation: told in the same words, or (by the
        // handler) not told again.
        EXPECT_FALSE(operate([&] { return customers.newCustomer(); }));
        for (const QString &text : shown)
            EXPECT_TRUE(tellsConnectionLost(text)) << text.toStdString();
        operate([&] {
            cards.cancel();
            return true;
        });
    } // the windows and the data module go without the server: no crash

    ASSERT_EQ(relay.start(port), port);
    app::TData again(settings);
    ScriptedPrompter prompter;
    ASSERT_TRUE(app::connectOrReport(again, prompter)) << prompter.last().text.toStdString();
    EXPECT_FALSE(again.dataset(QStringLiteral("Clienti")).isEmpty());
}

TEST(ServerLost, AnErrorNoWindowCaughtIsShownInItalianAndALostServerOnlyOnce)
{
    QStringList shown;
    app::UncaughtErrors errors([&shown](const QString &text) { shown << text; });
    const db::DatabaseError lost(QStringLiteral("Error reading data from the connection."), 335544726L);
    errors.report(lost);
    errors.report(lost); // every window after the first fails the same way
    errors.report(db::DatabaseError(QStringLiteral("connection shutdown"), 335544856L));
    errors.report(db::DatabaseError(QStringLiteral("lock conflict on no wait transaction"), 335544345L));
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown.at(0).startsWith(QStringLiteral("Connessione al database persa")));
    EXPECT_EQ(shown.at(1), QStringLiteral("I dati sono bloccati da un altro utente: riprovare tra poco."));
}
