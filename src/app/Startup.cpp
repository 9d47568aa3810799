#include "app/Startup.h"

#include "app/LoginController.h"
#include "app/TData.h"
#include "app/TMainForm.h"
#include "app/TSplashForm.h"
#include "app/WidgetPrompter.h"
#include "app/Windows.h"
#include "core/version.h"
#include "db/DatabaseError.h"

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace versatio::app {

bool connectOrReport(TData &data, ui::Prompter &prompter)
{
    try {
        data.connectDatabase();
        return true;
    } catch (const db::DatabaseError &e) {
        prompter.message(e.message());
    } catch (const std::exception &e) {
        prompter.message(QString::fromUtf8(e.what()));
    }
    prompter.error(QStringLiteral("Errore nella connessione al Database!"), QStringLiteral("Errore connessione"));
    return false;
}

namespace {

int splashMilliseconds()
{
    // Tests and benchmarks may shorten the splash; people see it for 3 seconds.
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("VERSATIO_SPLASH_MS", &ok);
    return ok && ms >= 0 ? ms : 3000;
}

} // namespace

int runProgram(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Versatio"));
    QApplication::setApplicationVersion(QString::fromLatin1(kVersion));
    db::setAdministratorPasswordFromArguments(QApplication::arguments());
    const QString version = QString::fromLatin1(kVersion);

    TSplashForm splash(version);
    splash.show();
    splash.repaint();
    QApplication::processEvents();
    QEventLoop wait;
    QTimer::singleShot(splashMilliseconds(), &wait, &QEventLoop::quit);
    wait.exec();

    QApplication::setApplicationDisplayName(QStringLiteral("Versatio"));
    WidgetPrompter prompter;
    TData data(db::ConnectionSettings::fromEnvironment());
    // The first start after an update may change an old database for a while.
    data.setUpgradeProgress([&splash](int step, int steps) {
        splash.showStatus(QStringLiteral("Aggiornamento del database: passo %1 di %2...").arg(step).arg(steps));
        QApplication::processEvents();
    });
    if (!connectOrReport(data, prompter))
        return 1;
    data.setUpgradeProgress({});

    LoginController login(data.dataset(QStringLiteral("Utenti")), prompter);
    TMainForm main(version, login);
    registerWindows(main, data, prompter);
    // Without a window manager (a bare X server) maximising does nothing: fill the screen.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        main.setGeometry(screen->availableGeometry());
    main.showMaximized();
    splash.close();
    return QApplication::exec();
}

} // namespace versatio::app
