/*
 * Keeps one DemoProgram per test process behind a function-local static pointer: instance() builds
 * it on first use and shutDown() destroys it. The constructor makes the demo database with the
 * admin command only when its file is missing. It then builds the data module, the login
 * controller and the main window in that order, each using the one before it. Window registrations
 * are added to the app's list only once per process and then applied to this main window. The test
 * admin is logged in through the window's own controls. If the admin command fails, the
 * constructor returns early with the error text kept and no main window, so ready() is false.
 */
#include "DemoProgram.h"

#include "accounting/entry/AccountingWindows.h"
#include "accounting/lists/ListWindows.h"
#include "admin/AdminCommand.h"
#include "app/LoginController.h"
#include "app/TData.h"
#include "app/TMainForm.h"
#include "app/Windows.h"
#include "masterdata/codes/CodeTableWindows.h"
#include "masterdata/parties/PartyWindows.h"
#include "sales/quotes/QuoteWindows.h"
#include "statistics/turnover/StatisticsWindows.h"
#include "support/DatabaseTest.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTextStream>

namespace versatio::test {

namespace {

// A function-local static, so the pointer lasts across instance() calls; shutDown() empties it,
// and the next instance() builds a fresh program on the database file already on disk.
std::unique_ptr<DemoProgram> &holder()
{
    static std::unique_ptr<DemoProgram> program;
    return program;
}

} // namespace

DemoProgram &DemoProgram::instance()
{
    // The constructor is private, so std::make_unique cannot reach it; reset(new DemoProgram) is
    // used instead. The first call pays for making the demo.
    if (!holder())
        holder().reset(new DemoProgram);
    return *holder();
}

void DemoProgram::shutDown()
{
    holder().reset();
}

DemoProgram::DemoProgram()
{
    const QString folder = testsupport::testFolder() + QStringLiteral("/demo");
    // The admin tool's create command lays the database out under this path inside the folder; the
    // existence check below depends on it.
    m_databasePath = QDir(folder).filePath(QStringLiteral("Database/RidoDE.GDB"));
    // The demo is made once per test process; a later suite starts the program again on it.
    if (!QFileInfo::exists(m_databasePath)) {
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        // The admin tool's create command runs in-process, with its output and errors captured
        // into the two strings instead of a console.
        const int rc = admin::runAdminCommand({QStringLiteral("create"), folder, QStringLiteral("--demo"),
                                               QStringLiteral("small"), QStringLiteral("--admin-user"),
                                               testsupport::testAdminCode(), QStringLiteral("--admin-password"),
                                               testsupport::testAdminPassword()},
                                              outStream, errStream);
        // QTextStream buffers its writes, so both streams are flushed before `err` is read.
        outStream.flush();
        errStream.flush();
        if (rc != 0) {
            // The error text is kept and the constructor returns before anything is built; m_main
            // stays null, so ready() is false and DemoProgramTest::SetUp fails with this text.
            m_failure = err;
            return;
        }
    }

    m_data = std::make_unique<app::TData>(testsupport::settingsFor(m_databasePath));
    m_data->connectDatabase();
    // The login controller works on the data module's "Utenti" dataset and shows its messages
    // through the scripted prompter.
    m_login = std::make_unique<app::LoginController>(m_data->dataset(QStringLiteral("Utenti")), m_prompter);
    m_main = std::make_unique<app::TMainForm>(QStringLiteral("1.0.0.0"), *m_login);
    // As main() does, less the job cards window, which is still being built;
    // once per process, as main() does it once.
    static const bool registered = [] {
        // A static local initializer runs its lambda only on the first constructor call, so these
        // additions are not repeated when a later suite builds the program again after shutDown().
        app::addWindowRegistration(&masterdata::registerCodeTableWindows);
        app::addWindowRegistration(&masterdata::registerPartyWindows);
        app::addWindowRegistration(&sales::registerQuoteWindows);
        app::addWindowRegistration(&statistics::registerStatisticsWindows);
        app::addWindowRegistration(&accounting::registerListWindows);
        app::addWindowRegistration(&accounting::registerAccountingEntryWindows);
        return true;
    }();
    Q_UNUSED(registered);
    // Applies the collected registrations to this main window and data module; this runs on every
    // construction, because each construction makes a new main window.
    app::registerWindows(*m_main, *m_data, m_prompter);
    m_main->resize(1280, 860);
    m_main->show();

    // Logs in the way a person does: the user is picked in the list and chosen in the controller,
    // the password is typed, and the button is clicked.
    m_main->userList()->setCurrentText(testsupport::testAdminCode());
    m_login->chooseUser(testsupport::testAdminCode());
    m_main->passwordEdit()->setText(testsupport::testAdminPassword());
    m_main->loginButton()->click();
}

DemoProgram::~DemoProgram()
{
    // m_main is null when the demo could not be made, so close() is called only on a window that
    // exists.
    if (m_main)
        m_main->close();
    // Released in reverse order of construction: the window was built on the login controller, and
    // the controller on a dataset of the data module.
    m_main.reset();
    m_login.reset();
    m_data.reset();
}

} // namespace versatio::test
