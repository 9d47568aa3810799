// Several workstations saving at once through the Firebird server:
//   bench_concurrent DIR CLIENTS SAVES [--server HOST | --embedded] [--kinds K1,K2,...]
// starts CLIENTS processes (this program again, as clients) on
// DIR/Database/RidoDE.GDB, each saving SAVES numbered documents of mixed
// kinds through the program's own controllers; reports saves per second, the
// longest wait for a lock and the failures by kind, then checks the database
// (left in DIR for inspection). Exit code 0 when every check holds and every
// client ended normally.
//   bench_concurrent --check DIR [--server HOST | --embedded]   the checks alone
// The server (default 127.0.0.1) must be able to open the file: the tool
// gives the file read and write rights for everybody, as the test databases have.
#include "ConcurrentChecks.h"
#include "ConcurrentClient.h"

#include "db/Connection.h"
#include "db/ErrorText.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace versatio;

namespace {

struct Target {
    QString file;
    db::ConnectionSettings settings;
};

// "--name value" from `args` (removed from it); empty when absent.
QString takeOption(QStringList &args, const QString &name)
{
    // Only the first occurrence is taken, with the word after it. A name given last, with no value
    // after it, yields an empty string and stays in `args`, so the positional-count checks later
    // reject the command line.
    const qsizetype at = args.indexOf(name);
    if (at < 0 || at + 1 >= args.size())
        return {};
    const QString value = args.at(at + 1);
    args.remove(at, 2);
    return value;
}

bool takeFlag(QStringList &args, const QString &name)
{
    // Removes every occurrence of the flag. Returns true if there was at least one, so a repeated
    // flag is harmless.
    return args.removeAll(name) > 0;
}

std::optional<Target> targetOf(const QString &folder, const QString &host, bool embedded)
{
    Target t;
    // Made absolute because in server mode the string goes to the server as "HOST:path", and the
    // server does not resolve paths from this process's working directory.
    t.file = QFileInfo(QDir(folder).filePath(QStringLiteral("Database/RidoDE.GDB"))).absoluteFilePath();
    // A missing file is reported here. Callers then exit with 2, the same code as a usage error.
    if (!QFileInfo::exists(t.file)) {
        std::fprintf(stderr, "Database non trovato: %s\n", qPrintable(t.file));
        return std::nullopt;
    }
    t.settings.embedded = embedded;
    t.settings.password = db::administratorPassword();
    t.settings.database = embedded ? t.file : host + QLatin1Char(':') + t.file;
    // Only in server mode, where the server process rather than this user opens the file. Read and
    // write are granted to owner, group and others.
    if (!embedded)
        QFile::setPermissions(t.file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup
                                          | QFile::ReadOther | QFile::WriteOther);
    return t;
}

// The checks, printed; true when all hold.
bool printChecks(const Target &target, const std::vector<bench::SavedRow> &saved)
{
    // Opens its own connection, separate from the clients'. Open or check errors propagate as
    // exceptions, which both callers catch.
    db::Connection connection(target.settings);
    connection.open();
    const std::vector<bench::CheckResult> results = bench::checkDatabase(connection, saved);
    connection.close();
    bool allHold = true;
    std::printf("Controlli:\n");
    for (const bench::CheckResult &r : results) {
        // The description is padded to 62 columns. A count of 0 prints OK; otherwise it prints "NO
        // (count)" followed by each problem on an indented line.
        std::printf("  %s %s\n", qPrintable(r.what.leftJustified(62)),
                    r.count == 0 ? "OK" : qPrintable(QStringLiteral("NO (%1)").arg(r.count)));
        for (const QString &p : r.problems)
            std::printf("      %s\n", qPrintable(p));
        // Every result is still printed after the first failure; the return value only records
        // whether all counts were zero.
        allHold = allHold && r.count == 0;
    }
    return allHold;
}

// Each child process and the stdout collected from it. Collection happens across the READY wait
// and again after exit, so a line split between reads is still whole when parsed.
struct ClientRun {
    std::unique_ptr<QProcess> process;
    QByteArray output;
    bool ready = false;
};

// The options are removed first, so that exactly six words remain: program, --client, INDEX,
// DATABASE, mode, SAVES. Any other count returns 2.
int runClientMode(QStringList args)
{
    bench::ClientOptions o;
    o.pauseAfter = takeOption(args, QStringLiteral("--pause-after"));
    const QString kinds = takeOption(args, QStringLiteral("--kinds"));
    if (!kinds.isEmpty())
        o.kinds = kinds.split(QLatin1Char(','));
    // --client INDEX DATABASE embedded|server SAVES
    if (args.size() != 6)
        return 2;
    // A non-numeric index or save count becomes 0. Any mode word other than "embedded" means
    // server.
    o.index = args.at(2).toInt();
    o.settings.database = args.at(3);
    o.settings.embedded = args.at(4) == QLatin1String("embedded");
    o.settings.password = db::administratorPassword();
    o.saves = args.at(5).toInt();
    return bench::runClient(o);
}

} // namespace

int main(int argc, char **argv)
{
    // Forced offscreen unless already set, so the tool runs without a display. The clients started
    // below inherit this environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = QApplication::arguments();
    db::setAdministratorPasswordFromArguments(args);
    // Client mode is recognised only when --client is the very first argument, as the parent
    // passes it.
    if (args.value(1) == QLatin1String("--client"))
        return runClientMode(args);

    const QString usage = QStringLiteral("Uso: bench_concurrent CARTELLA CLIENT SALVATAGGI [--server HOST | --embedded] "
                                         "[--kinds %1]\n     bench_concurrent --check CARTELLA [--server HOST | --embedded]\n")
                              .arg(bench::saveKinds().join(QLatin1Char(',')));
    // Options are stripped before the positional words are counted, so they may appear anywhere.
    // If --embedded is given, any --server host is not used for the database string.
    const bool embedded = takeFlag(args, QStringLiteral("--embedded"));
    QString host = takeOption(args, QStringLiteral("--server"));
    if (host.isEmpty())
        host = QStringLiteral("127.0.0.1");
    const QString kinds = takeOption(args, QStringLiteral("--kinds"));
    // Each name must be one of saveKinds(); empty parts are skipped, so "a,,b" passes. The check
    // also runs in --check mode, where the kinds are otherwise unused.
    for (const QString &k : kinds.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!bench::saveKinds().contains(k)) {
            std::fprintf(stderr, "Tipo sconosciuto: %s\n%s", qPrintable(k), qPrintable(usage));
            return 2;
        }
    // The checks run with no saved rows. Exit codes: 2 for a missing database, 1 for a failed
    // check or a database error.
    if (args.value(1) == QLatin1String("--check")) {
        const auto target = targetOf(args.value(2), host, embedded);
        if (!target)
            return 2;
        try {
            return printChecks(*target, {}) ? 0 : 1;
        } catch (const std::exception &e) {
            std::fprintf(stderr, "%s\n", qPrintable(db::userMessage(e)));
            return 1;
        }
    }
    // Exactly program, DIR, CLIENTS and SAVES must remain. Non-numeric counts parse to 0 and fail
    // the "< 1" test.
    if (args.size() != 4 || args.at(2).toInt() < 1 || args.at(3).toInt() < 1) {
        std::fprintf(stderr, "%s", qPrintable(usage));
        return 2;
    }
    const auto target = targetOf(args.at(1), host, embedded);
    if (!target)
        return 2;
    const int clients = args.at(2).toInt();
    const int saves = args.at(3).toInt();

    // Every client connects and opens its windows first; the saves start together.
    std::vector<ClientRun> runs(static_cast<size_t>(clients));
    for (int i = 0; i < clients; ++i) {
        ClientRun &r = runs[static_cast<size_t>(i)];
        r.process = std::make_unique<QProcess>();
        // A client's stderr goes straight to this process's stderr. Only stdout is captured, and
        // that is where the protocol lines are read from.
        r.process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The argument order must match what runClientMode reads. Client indexes start at 1.
        QStringList clientArgs = {QStringLiteral("--client"), QString::number(i + 1), target->settings.database,
                                  embedded ? QStringLiteral("embedded") : QStringLiteral("server"), QString::number(saves)};
        if (!kinds.isEmpty())
            clientArgs << QStringLiteral("--kinds") << kinds;
        r.process->start(QApplication::applicationFilePath(), clientArgs);
        // Each client gets 10 s to start; any that fails to start ends the run with 1.
        if (!r.process->waitForStarted(10000)) {
            std::fprintf(stderr, "Client %d non avviato\n", i + 1);
            return 1;
        }
    }
    // One timer covers all clients. The 600000 ms (10 minute) limit is therefore for all of them
    // to become ready, not for each one.
    QElapsedTimer opening;
    opening.start();
    for (ClientRun &r : runs) {
        while (!r.output.contains("READY\n")) {
            // A client that exits before writing READY fails the whole run, and its output is
            // printed.
            if (r.process->state() == QProcess::NotRunning || opening.elapsed() > 600000) {
                std::fprintf(stderr, "Un client non si è connesso:\n%s\n", r.output.constData());
                return 1;
            }
            r.process->waitForReadyRead(1000);
            r.output += r.process->readAllStandardOutput();
        }
    }
    const double openSeconds = static_cast<double>(opening.elapsed()) / 1000.0;
    QElapsedTimer timer;
    // Started only after every client is ready, so connecting and opening windows are not counted
    // in the saves per second.
    timer.start();
    for (ClientRun &r : runs)
        r.process->write("GO\n");
    int crashed = 0;
    for (ClientRun &r : runs) {
        // Clients are awaited in order with no timeout. A client that ended abnormally or with a
        // non-zero code is counted as crashed.
        r.process->closeWriteChannel();
        r.process->waitForFinished(-1);
        r.output += r.process->readAllStandardOutput();
        if (r.process->exitStatus() != QProcess::NormalExit || r.process->exitCode() != 0)
            ++crashed;
    }
    // Measures from sending GO until the last client has finished.
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;

    std::vector<bench::SavedRow> saved;
    QMap<QString, int> savedByKind, failedByKind;
    QMap<QString, QStringList> failureTexts;
    qint64 longestWait = 0;
    int unexplained = 0;
    // Raw engine error texts. A FAILED message containing one of them means a conflict reached the
    // user untranslated; these are counted as unexplained.
    static const QRegularExpression rawConflict(
        QStringLiteral("lock conflict|deadlock|update conflicts|Error reading data|Error writing data"));
    for (const ClientRun &r : runs) {
        // Recognised lines are "SAVED kind a b" (exactly four words), "FAILED kind text…" and
        // "LOCKWAIT ms". Any other line is ignored.
        for (const QByteArray &raw : r.output.split('\n')) {
            const QString line = QString::fromUtf8(raw);
            const QStringList w = line.split(QLatin1Char(' '));
            if (w.value(0) == QLatin1String("SAVED") && w.size() == 4) {
                ++savedByKind[w.at(1)];
                // The third word and the fourth word, read as a number, become a SavedRow for the
                // checks. A non-numeric fourth word becomes 0.
                saved.push_back({w.at(2), w.at(3).toLongLong()});
            } else if (w.value(0) == QLatin1String("FAILED") && w.size() >= 2) {
                ++failedByKind[w.at(1)];
                // Field 2 onwards, so the whole message is kept, including its spaces.
                const QString text = line.section(QLatin1Char(' '), 2);
                if (rawConflict.match(text).hasMatch())
                    ++unexplained;
                // At most three distinct messages are kept per kind for the report.
                if (!failureTexts[w.at(1)].contains(text) && failureTexts[w.at(1)].size() < 3)
                    failureTexts[w.at(1)] << text;
            } else if (w.value(0) == QLatin1String("LOCKWAIT")) {
                // The maximum over all clients. A LOCKWAIT line without a number counts as 0.
                longestWait = std::max(longestWait, w.value(1).toLongLong());
            }
        }
    }
    const int done = static_cast<int>(saved.size());
    int failed = 0;
    for (int f : failedByKind)
        failed += f;
    std::printf("Database: %s\n", qPrintable(target->settings.database));
    std::printf("Client: %d   salvataggi per client: %d   apertura delle finestre: %.1f s\n", clients, saves, openSeconds);
    // `seconds` is positive here, because the timer spans the clients' whole runs.
    std::printf("Salvataggi riusciti: %d in %.2f s = %.2f salvataggi/s\n", done, seconds, done / seconds);
    std::printf("Attesa più lunga di un blocco: %lld ms\n", static_cast<long long>(longestWait));
    std::printf("Salvataggi non riusciti: %d\n", failed);
    std::printf("Client terminati male: %d\n", crashed);
    std::printf("Per tipo (riusciti / non riusciti):\n");
    // Iterating saveKinds() keeps the report order fixed. Kinds with neither successes nor
    // failures are left out.
    for (const QString &kind : bench::saveKinds())
        if (savedByKind.contains(kind) || failedByKind.contains(kind)) {
            std::printf("  %-14s %4d / %d\n", qPrintable(kind), savedByKind.value(kind), failedByKind.value(kind));
            for (const QString &text : failureTexts.value(kind))
                std::printf("      messaggio: %s\n", qPrintable(text));
        }
    bool ok = crashed == 0;
    try {
        // printChecks comes first in the && expression, so the checks are printed even when a
        // client crashed.
        ok = printChecks(*target, saved) && ok;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "Controlli non eseguiti: %s\n", qPrintable(db::userMessage(e)));
        ok = false;
    }
    // Printed in the same format as the checks, as one more check row.
    std::printf("  %s %s\n", qPrintable(QStringLiteral("Conflitti mostrati all'utente con un messaggio italiano").leftJustified(62)),
                unexplained == 0 ? "OK" : qPrintable(QStringLiteral("NO (%1)").arg(unexplained)));
    ok = ok && unexplained == 0;
    std::printf("%s\n", ok ? "Controlli superati" : "Controlli NON superati");
    // 0 only when no client crashed, every database check held and no raw conflict text was seen.
    return ok ? 0 : 1;
}
