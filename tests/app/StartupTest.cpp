// What the program sets up before its first window: Qt's own texts in
// Italian, and the working folder of a program started from the desktop menu.
#include "app/ItalianTranslations.h"
#include "app/WorkingFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QTranslator>
#include <gtest/gtest.h>

using namespace versatio;

namespace {

// installItalianTranslations returns null when qtbase_it.qm is not found; the failure message
// lists the folders searched.
TEST(StartupTest, QtsOwnDialogsSpeakItalian)
{
    QTranslator *translator = app::installItalianTranslations(*QCoreApplication::instance());
    ASSERT_NE(translator, nullptr) << "qtbase_it.qm not found in " << app::italianTranslationFolders().join(", ").toStdString();
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Annulla"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Cerca in:"));
    // Installing the translations also makes Italian the default locale.
    EXPECT_EQ(QLocale().language(), QLocale::Italian);
    // The translator is removed and the default locale reset to C, so later tests in the same
    // process do not run in Italian.
    QCoreApplication::removeTranslator(translator);
    delete translator;
    QLocale::setDefault(QLocale::c());
}

class WorkingFolderTest : public ::testing::Test {
protected:
    // The Database subfolder is always created, but RidoDE.GDB only when withDatabase is set. A
    // folder without the file therefore does not count as a working folder.
    QString folder(const char *name, bool withDatabase)
    {
        const QString path = root.filePath(QString::fromLatin1(name));
        QDir().mkpath(path + QStringLiteral("/Database"));
        if (withDatabase) {
            QFile f(path + QStringLiteral("/Database/RidoDE.GDB"));
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        }
        return path;
    }
    // Asks by answering the queued folders in turn, recording each problem shown.
    std::function<QString(const QString &)> asker()
    {
        // An empty answer, once the queued answers run out, is what the chooser treats as a
        // cancel.
        return [this](const QString &problem) {
            problems << problem;
            return answers.isEmpty() ? QString() : answers.takeFirst();
        };
    }

    QTemporaryDir root;
    // The settings live in an INI file inside the temporary root, so the user's own settings are
    // never touched.
    QSettings settings{root.filePath(QStringLiteral("versatio.ini")), QSettings::IniFormat};
    QStringList answers;
    QStringList problems;
};

TEST_F(WorkingFolderTest, AFolderWithADatabaseIsUsedAsIs)
{
    const QString work = folder("lavoro", true);
    // false means the chooser need not ask again when the given folder already has the database.
    EXPECT_EQ(app::chooseWorkingFolder(work, settings, false, asker()), work);
    EXPECT_TRUE(problems.isEmpty());
}

TEST_F(WorkingFolderTest, FromElsewhereTheFolderIsChosenOnceAndRemembered)
{
    const QString home = folder("casa", false);
    const QString empty = folder("vuota", false);
    const QString work = folder("lavoro", true);
    answers = {empty, work};
    // Trace: home lacks the file, so the first question has no problem text. The empty folder is
    // refused, with "non contiene Database/RidoDE.GDB". Then work is accepted and returned as an
    // absolute path.
    EXPECT_EQ(app::chooseWorkingFolder(home, settings, false, asker()), QDir(work).absolutePath());
    ASSERT_EQ(problems.size(), 2);
    EXPECT_TRUE(problems.at(0).isEmpty());
    EXPECT_TRUE(problems.at(1).contains(QStringLiteral("non contiene Database/RidoDE.GDB")));

    problems.clear();
    // The folder chosen before is remembered, so starting from home again asks nothing.
    EXPECT_EQ(app::chooseWorkingFolder(home, settings, false, asker()), QDir(work).absolutePath());
    EXPECT_TRUE(problems.isEmpty());   // remembered: not asked again

    answers = {work};
    // true forces the question even though the folder given already holds the database.
    EXPECT_EQ(app::chooseWorkingFolder(work, settings, true, asker()), QDir(work).absolutePath());
    EXPECT_EQ(problems.size(), 1);     // asked again on request
}

TEST_F(WorkingFolderTest, ALostFolderIsAskedAgainAndACancelChangesNothing)
{
    const QString home = folder("casa", false);
    // The remembered folder exists but has no database file, so the chooser explains that and
    // asks. On cancel it returns the starting folder and leaves the setting as it was.
    settings.setValue(QString::fromLatin1(app::workingFolderSetting), folder("spostata", false));
    EXPECT_EQ(app::chooseWorkingFolder(home, settings, false, asker()), home);   // cancelled
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems.at(0).contains(QStringLiteral("non contiene più il database")));
    EXPECT_EQ(settings.value(QString::fromLatin1(app::workingFolderSetting)).toString(), root.filePath("spostata"));
}

} // namespace
