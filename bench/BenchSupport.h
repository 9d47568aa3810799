#pragma once

// What the timed tools share: a prompter that writes to stderr whatever a
// window would show, and the median of repeated runs.

#include "db/ConnectionSettings.h"
#include "ui/Prompter.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <QElapsedTimer>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace versatio::bench {

// Times must come from windows that worked without a message: each one is counted.
class ConsolePrompter : public ui::Prompter {
public:
    int shown = 0;
    void message(const QString &text, const QString &caption, ui::MessageIcon) override
    {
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
};

inline double millisecondsSince(const QElapsedTimer &t)
{
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

// `run` returns the rows it shows; the median and the slowest of `runs` runs.
inline Timing measure(int runs, const std::function<int()> &run)
{
    std::vector<double> t;
    int rows = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        rows = run();
        t.push_back(millisecondsSince(timer));
    }
    std::sort(t.begin(), t.end());
    return {t[t.size() / 2], t.back(), rows};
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

} // namespace versatio::bench
