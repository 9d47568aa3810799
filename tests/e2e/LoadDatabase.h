#pragma once

// What the concurrency tests share: a small demo database made once per test
// process by the admin tool, copied for each test where the server (when
// VERSATIO_TEST_SERVER names one) can open it, and the load tool's clients
// run as separate processes.

#include "db/ConnectionSettings.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

namespace versatio::test {

bool throughServer();
// "embedded" or "server", as the load tool's clients take it.
QString modeWord();

// A folder holding Database/RidoDE.GDB, a copy of the demo; removed with it.
class LoadDatabase {
public:
    explicit LoadDatabase(const QString &stem);
    ~LoadDatabase();
    LoadDatabase(const LoadDatabase &) = delete;
    LoadDatabase &operator=(const LoadDatabase &) = delete;

    bool ok() const { return !m_folder.isEmpty(); }
    QString folder() const { return m_folder; }
    QString file() const;
    // The path the clients open: the file, or host:file through the server.
    QString database() const;
    db::ConnectionSettings settings() const;

    // Why the demo could not be made (the admin tool's output).
    static QString problem();

private:
    QString m_folder;
};

// One workstation of the load tool, as a process of its own.
class LoadClient {
public:
    // Starts `bench_concurrent --client INDEX DATABASE MODE SAVES [extra]`.
    LoadClient(const LoadDatabase &database, int index, int saves, const QStringList &extra = {});
    ~LoadClient();

    // Reads output until it holds `token`; false at `timeoutMs` or when the process ended.
    bool waitFor(const QByteArray &token, int timeoutMs);
    void go();
    // Gathers what the process wrote during `ms`.
    void collect(int ms);
    void killHard();
    // Waits for the end; true when it ended by itself with exit code 0.
    bool finish(int timeoutMs);
    const QByteArray &output() const { return m_output; }
    int count(const QByteArray &prefix) const;

private:
    QProcess m_process;
    QByteArray m_output;
};

} // namespace versatio::test
