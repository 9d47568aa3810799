#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>
#include <set>
#include <vector>

namespace versatio::testsupport {

// Other workstations working on the same database at once: one process each.
class Workstations {
public:
    // Starts `program` with `arguments`; false when it could not start.
    bool start(const QString &program, const QStringList &arguments);
    // Waits for every process to end, expects each to end well, and gathers
    // the numbers their output gives after `label` ("CARD 7": label "CARD").
    std::multiset<int> numbersAfter(const QString &label, int timeoutMs = 180000);

private:
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

} // namespace versatio::testsupport
