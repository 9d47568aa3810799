#pragma once

// What the timed tools share: a prompter that writes to stderr whatever a
// window would show, and the median of repeated runs.

#include "db/ConnectionSettings.h"
#include "db/Value.h"
#include "ui/Prompter.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <QElapsedTimer>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace versatio::bench {

// Times must come from windows that worked without a message: each one is
// counted (a notice such as "Operazione eseguita!" too, unless told otherwise).
class ConsolePrompter : public ui::Prompter {
public:
    int shown = 0;
    bool countNotices = true;
    void message(const QString &text, const QString &caption, ui::MessageIcon icon) override
    {
        if (countNotices || icon != ui::MessageIcon::Information)
            ++shown;
        std::fprintf(stderr, "messaggio: %s [%s]\n", qPrintable(text), qPrintable(caption));
    }
    bool question(const QString &text, const QString &) override
    {
        ++shown;
        std::fprintf(stderr, "domanda: %s\n", qPrintable(text));
        return false;
    }
    std::optional<QString> askNumber(const QString &, const QString &) override { return std::nullopt; }
    std::optional<Money> askAmount(const QString &, Money) override { return std::nullopt; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
};

struct Timing {
    double medianMs = 0;
    double maxMs = 0;
    int rows = 0; // rows shown (or returned) by the last run
    // The median processor time of the process (every thread, the embedded
    // engine's included) over the runs: on a machine busy with other work the
    // wall-clock times grow, this one does not.
    double cpuMedianMs = -1;
};

// Processor time used by this process so far, in milliseconds.
inline double processCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

inline double millisecondsSince(const QElapsedTimer &t)
{
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

// `run` returns the rows it shows; the median and the slowest of `runs` runs.
inline Timing measure(int runs, const std::function<int()> &run)
{
    std::vector<double> t, cpu;
    int rows = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        const double cpuStart = processCpuMs();
        timer.start();
        rows = run();
        t.push_back(millisecondsSince(timer));
        cpu.push_back(processCpuMs() - cpuStart);
    }
    std::sort(t.begin(), t.end());
    std::sort(cpu.begin(), cpu.end());
    return {t[t.size() / 2], t.back(), rows, cpu[cpu.size() / 2]};
}

inline void print(const QString &what, const Timing &t, int width = 44)
{
    std::printf("%-*s mediana %8.1f ms   massimo %8.1f ms   righe mostrate %d\n", width, qPrintable(what), t.medianMs,
                t.maxMs, t.rows);
}

// The embedded connection to DIR/Database/RidoDE.GDB, DIR being the tool's
// first argument; nothing (after a line on stderr) when it is missing.
inline std::optional<db::ConnectionSettings> demoDatabase(const QStringList &args, const char *usage)
{
    if (args.size() < 2) {
        std::fprintf(stderr, "Uso: %s %s\n", qPrintable(args.value(0)), usage);
        return std::nullopt;
    }
    const QString path = QDir(args.at(1)).filePath(QStringLiteral("Database/RidoDE.GDB"));
    if (!QFileInfo::exists(path)) {
        std::fprintf(stderr, "Database non trovato: %s\n", qPrintable(path));
        return std::nullopt;
    }
    db::ConnectionSettings settings;
    settings.database = QFileInfo(path).absoluteFilePath();
    settings.embedded = true;
    settings.password = db::administratorPassword();
    return settings;
}

// A statement with its parameters written in as literals, for isql-fb
// (longer names first, so that :ANNO never takes the start of :ANNOX).
inline QString literalSql(QString sql, const QHash<QString, db::Value> &params)
{
    QStringList names = params.keys();
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &name : names) {
        const db::Value v = params.value(name);
        QString literal;
        switch (v.kind()) {
        case db::Value::Kind::Null:
            literal = QStringLiteral("NULL");
            break;
        case db::Value::Kind::Int:
        case db::Value::Kind::Money:
            literal = v.toString();
            break;
        case db::Value::Kind::Date:
            literal = QStringLiteral("DATE '%1'").arg(v.toDate().toString(Qt::ISODate));
            break;
        default:
            literal = QLatin1Char('\'') + v.toString().replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
        }
        sql.replace(QLatin1Char(':') + name, literal, Qt::CaseInsensitive);
    }
    return sql;
}

// isql-fb running `sql` `runs` times in one session and stopping after
// `rows` rows each time (SET ROWCOUNT), text blobs read as a list reads
// them: the median of the elapsed times isql reports, in ms; -1 (and the end
// of isql's output in `error`) when it gave none. isql inherits the
// engine settings of the tool (FIREBIRD), so it opens the file the same way.
inline double isqlMs(const QString &database, const QString &sql, int rows, int runs, QString *error = nullptr)
{
    QString script = QStringLiteral("SET BLOB ALL;\nSET ROWCOUNT %1;\nSET STATS ON;\n").arg(std::max(rows, 1));
    for (int i = 0; i < runs; ++i)
        script += sql + QStringLiteral(";\n");
    QProcess isql;
    isql.setProcessChannelMode(QProcess::MergedChannels);
    isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-user"), QStringLiteral("SYSDBA"), QStringLiteral("-password"),
                                           db::administratorPassword(), QStringLiteral("-q"), database});
    if (!isql.waitForStarted(5000)) {
        if (error)
            *error = QStringLiteral("isql-fb non avviato");
        return -1;
    }
    isql.write(script.toUtf8());
    isql.closeWriteChannel();
    isql.waitForFinished(600000);
    const QString out = QString::fromUtf8(isql.readAll());
    static const QRegularExpression elapsed(QStringLiteral("Elapsed time\\s*=\\s*([0-9.]+) sec"));
    std::vector<double> t;
    for (auto it = elapsed.globalMatch(out); it.hasNext();)
        t.push_back(it.next().captured(1).toDouble() * 1000.0);
    if (t.empty()) {
        if (error)
            *error = out.right(400);
        return -1;
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

} // namespace versatio::bench
