// Several workstations at once on one demo database: the load tool run small,
// and a workstation killed in the middle of a save. Through the Firebird
// server when VERSATIO_TEST_SERVER names it; embedded otherwise (two
// processes on one file, then the file is validated).
#include "LoadDatabase.h"

#include "db/FbApi.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

using namespace versatio;
using namespace versatio::test;

namespace {

// Result of one load-tool run: the exit code, or -1 if the tool did not exit normally, plus its
// standard output and error merged into one text.
struct ToolRun {
    int exitCode = -1;
    QString output;
};

// Starts the tool at the path BENCH_CONCURRENT and waits up to 1 200 000 ms (20 minutes) for it.
ToolRun runLoadTool(const QStringList &arguments)
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(QStringLiteral(BENCH_CONCURRENT), arguments);
    tool.waitForFinished(1200000);
    return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1, QString::fromUtf8(tool.readAll())};
}

// Server mode passes the server named by VERSATIO_TEST_SERVER. Otherwise the tool runs embedded.
QStringList modeArguments()
{
    if (throughServer())
        return {QStringLiteral("--server"), qEnvironmentVariable("VERSATIO_TEST_SERVER")};
    return {QStringLiteral("--embedded")};
}

// Finds the label followed by a space and digits and returns the number. For example, "Salvataggi
// riusciti: 100" gives 100. It returns -1 when the label is absent.
int printedNumber(const QString &output, const QString &label)
{
    const QRegularExpression re(QRegularExpression::escape(label) + QStringLiteral(" (\\d+)"));
    const auto m = re.match(output);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

} // namespace

// Four workstations of 25 saves each must give 100 successful saves and none failed.
TEST(LoadTool, FourWorkstationsOfTwentyFiveSavesLoseNothingAndNumberEverythingOnce)
{
    if (!throughServer())
        GTEST_SKIP() << "the load runs through the Firebird server (VERSATIO_TEST_SERVER)";
    LoadDatabase database(QStringLiteral("load"));
    ASSERT_TRUE(database.ok()) << LoadDatabase::problem().toStdString();
    const ToolRun run = runLoadTool(QStringList{database.folder(), QStringLiteral("4"), QStringLiteral("25")} + modeArguments());
    // The tool's output is printed even when the test passes, so its figures appear in the log.
    std::printf("%s\n", qPrintable(run.output));
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_EQ(printedNumber(run.output, QStringLiteral("Salvataggi riusciti:")), 100);
    EXPECT_EQ(printedNumber(run.output, QStringLiteral("Salvataggi non riusciti:")), 0);
    EXPECT_TRUE(run.output.contains(QStringLiteral("Controlli superati")));
}

// Where the killed workstation stops for good, and which saves it and the
// others make (they all need the lock it holds).
struct KillPoint {
    const char *name;
    // The statement after which the victim pauses while holding the lock.
    const char *pauseAfter;
    // Passed with --kinds to every client, so all of them make the same kind of save.
    const char *kinds;
    // Whether the point also runs embedded, without a server.
    bool embeddedToo;
};

class KilledWorkstation : public ::testing::TestWithParam<KillPoint> {};

TEST_P(KilledWorkstation, OthersGoOnWithinSecondsAndNothingHalfWrittenStays)
{
    const KillPoint &point = GetParam();
    if (!throughServer() && !point.embeddedToo)
        GTEST_SKIP() << "through the server only";
    LoadDatabase database(QStringLiteral("kill-") + QString::fromLatin1(point.name));
    ASSERT_TRUE(database.ok()) << LoadDatabase::problem().toStdString();
    const QStringList kinds{QStringLiteral("--kinds"), QString::fromLatin1(point.kinds)};

    // The victim reports READY when set up. After go() it reports PAUSED once it stops after the
    // pauseAfter statement.
    LoadClient victim(database, 9, 5, kinds + QStringList{QStringLiteral("--pause-after"), QString::fromLatin1(point.pauseAfter)});
    ASSERT_TRUE(victim.waitFor("READY", 300000)) << victim.output().toStdString();
    victim.go();
    ASSERT_TRUE(victim.waitFor("PAUSED", 120000)) << victim.output().toStdString();

    LoadClient first(database, 1, 3, kinds), second(database, 2, 3, kinds);
    ASSERT_TRUE(first.waitFor("READY", 300000) && second.waitFor("READY", 300000));
    first.go();
    second.go();
    // They wait for the lock the stopped workstation holds.
    first.collect(1500);
    second.collect(10);
    EXPECT_EQ(first.count("SAVED") + second.count("SAVED"), 0) << "a save went through a lock held elsewhere";

    QElapsedTimer sinceKill;
    victim.killHard();
    sinceKill.start();
    // The second client gets only one extra second, because the first has already waited up to two
    // minutes.
    ASSERT_TRUE(first.waitFor("SAVED", 120000) || second.waitFor("SAVED", 1000))
        << first.output().toStdString() << second.output().toStdString();
    // Seconds from the kill to the first save by another client, printed and recorded as a test
    // property.
    const double seconds = static_cast<double>(sinceKill.elapsed()) / 1000.0;
    std::printf("%s: first save of the others %.1f s after the kill\n", point.name, seconds);
    RecordProperty("seconds_to_go_on", QString::number(seconds, 'f', 1).toStdString());
    // "Within seconds", not after a network time-out of minutes.
    EXPECT_LT(seconds, 30.0);

    EXPECT_TRUE(first.finish(300000)) << first.output().toStdString();
    EXPECT_TRUE(second.finish(300000)) << second.output().toStdString();
    // Two clients of three saves each give 6 saves, so nothing was lost after the kill.
    EXPECT_EQ(first.count("SAVED") + second.count("SAVED"), 6) << first.output().toStdString() << second.output().toStdString();

    // The tool's --check mode must pass on the database the clients left.
    const ToolRun check = runLoadTool(QStringList{QStringLiteral("--check"), database.folder()} + modeArguments());
    EXPECT_EQ(check.exitCode, 0) << check.output.toStdString();

    if (!throughServer()) {
        // The file two engines shared, one of them killed, is sound.
        db::fb::prepareEmbeddedEnvironment();
        QProcess gfix;
        gfix.setProcessChannelMode(QProcess::MergedChannels);
        gfix.start(QStringLiteral("gfix"), {QStringLiteral("-v"), QStringLiteral("-full"), QStringLiteral("-user"),
                                            QStringLiteral("SYSDBA"), database.file()});
        ASSERT_TRUE(gfix.waitForFinished(300000));
        const QString out = QString::fromUtf8(gfix.readAll());
        EXPECT_EQ(gfix.exitCode(), 0) << out.toStdString();
        // "rror" matches both "Error" and "error" anywhere in gfix's output.
        EXPECT_FALSE(out.contains(QStringLiteral("rror"), Qt::CaseInsensitive)) << out.toStdString();
    }
}

// Three kill points, each named after its point. Only "allocation" also runs embedded. The others
// skip without a server.
INSTANTIATE_TEST_SUITE_P(
    Kills, KilledWorkstation,
    ::testing::Values(KillPoint{"allocation", "INSERT INTO LOCK1", "preventivo", true},
                      KillPoint{"journal", "INSERT INTO LOCKGIORNALE", "registrazione", false},
                      KillPoint{"header", "INSERT INTO FATTURE ", "fattura", false}),
    [](const ::testing::TestParamInfo<KillPoint> &point) { return std::string(point.param.name); });
