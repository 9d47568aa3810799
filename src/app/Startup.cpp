/*
 * Drives start-up. It sets up the application, moves into the working folder, shows the splash for
 * a timed wait, then connects the data module while the splash reports each schema upgrade step.
 * After that it builds the main window around the login controller, registers the windows and
 * enters the event loop. connectOrReport turns a connection exception into messages for the user
 * and a false result, which runProgram turns into exit code 1.
 */
#include "app/Startup.h"

#include "app/GuardedApplication.h"
#include "app/Icons.h"
#include "app/ItalianTranslations.h"
#include "app/LoginController.h"
#include "app/TData.h"
#include "app/TMainForm.h"
#include "app/TSplashForm.h"
#include "app/WidgetPrompter.h"
#include "app/Windows.h"
#include "app/WorkingFolder.h"
#include "core/version.h"
#include "db/DatabaseError.h"
#include "reports/PreviewWindow.h"
#include "ui/Look.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QSettings>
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
        // The user sees two messages on failure: first the exception's own text, then the fixed
        // connection error box.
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
    // An unset, non-numeric or negative value gives 3000. For example VERSATIO_SPLASH_MS=0 gives
    // no wait, and -5 gives 3000.
    return ok && ms >= 0 ? ms : 3000;
}

// The folder of the embedded database, asked the first time the program is
// started from somewhere else than a working folder (the desktop menu).
void enterWorkingFolder()
{
    if (!qEnvironmentVariableIsEmpty("VERSATIO_DB_SERVER"))
        return;   // the path is the server's: nothing to look for here
    QSettings settings;
    const bool askAgain = QApplication::arguments().contains(QStringLiteral("--scegli-cartella"));
    // The callback is used to ask the user for a folder. It first shows any problem text as a
    // warning, then opens a folder picker starting at the home folder. The --scegli-cartella
    // argument makes it ask again even when a folder was already chosen.
    const QString folder = chooseWorkingFolder(QDir::currentPath(), settings, askAgain, [](const QString &problem) {
        WidgetPrompter prompter;
        if (!problem.isEmpty())
            prompter.warning(problem, QStringLiteral("Cartella di lavoro"));
        return QFileDialog::getExistingDirectory(nullptr,
                                                 QStringLiteral("Scegliere la cartella di lavoro di Versatio "
                                                                "(quella che contiene la cartella Database)"),
                                                 QDir::homePath());
    });
    // This must happen before TData is built, because TData records QDir::currentPath() as its
    // start folder, the default folder of exported documents.
    QDir::setCurrent(folder);
}

} // namespace

int runProgram(int argc, char **argv)
{
    GuardedApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Versatio"));
    QApplication::setApplicationName(QStringLiteral("Versatio"));
    QApplication::setApplicationVersion(QString::fromLatin1(kVersion));
    QApplication::setWindowIcon(programIcon());
    QApplication::setDesktopFileName(QStringLiteral("versatio"));
    installItalianTranslations(app);
    QApplication::setPalette(ui::programPalette(QApplication::palette()));
    db::setAdministratorPasswordFromArguments(QApplication::arguments());
    const QString version = QString::fromLatin1(kVersion);
    enterWorkingFolder();

    TSplashForm splash(version);
    splash.show();
    // repaint() and processEvents() draw the splash before the local loop starts waiting on the
    // timer.
    splash.repaint();
    QApplication::processEvents();
    QEventLoop wait;
    QTimer::singleShot(splashMilliseconds(), &wait, &QEventLoop::quit);
    // A local event loop, rather than a sleep, keeps the splash painted while the timer runs.
    wait.exec();

    QApplication::setApplicationDisplayName(QStringLiteral("Versatio"));
    WidgetPrompter prompter;
    TData data(db::ConnectionSettings::fromEnvironment());
    // The first start after an update may change an old database for a while.
    data.setUpgradeProgress([&splash](int step, int steps) {
        // processEvents() lets the new status text show while a long upgrade is still running.
        splash.showStatus(QStringLiteral("Aggiornamento del database: passo %1 di %2...").arg(step).arg(steps));
        QApplication::processEvents();
    });
    // When the connection fails the messages have already been shown, and the program ends with
    // exit code 1.
    if (!connectOrReport(data, prompter))
        return 1;
    reports::PreviewWindow::setDocumentFolder(data.startFolder());
    // The callback holds a reference to the splash, which closes shortly. Clearing it stops any
    // later connectDatabase() from touching the splash.
    data.setUpgradeProgress({});

    // The login controller binds to the shared Utenti dataset. Asking for it after connecting
    // means it is read at once.
    LoginController login(data.dataset(QStringLiteral("Utenti")), prompter);
    TMainForm main(version, login);
    registerWindows(main, data, prompter);
    // Without a window manager (a bare X server) maximising does nothing: fill the screen.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        main.setGeometry(screen->availableGeometry());
    main.showMaximized();
    // The splash closes only after the main window is shown, so the screen is never left empty.
    splash.close();
    return QApplication::exec();
}

} // namespace versatio::app
