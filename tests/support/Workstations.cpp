/*
 * Starts worker processes that play extra workstations, then collects their results. `start` keeps
 * only the processes that actually started. `numbersAfter` waits for each of them, records a test
 * failure for a timeout or a nonzero exit, and parses the numbers from their standard output.
 */
#include "support/Workstations.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace versatio::testsupport {

bool Workstations::start(const QString &program, const QStringList &arguments)
{
    auto p = std::make_unique<QProcess>();
    p->start(program, arguments);
    // A process that does not start within 10 seconds is dropped, so `numbersAfter` never waits on
    // it.
    if (!p->waitForStarted(10000))
        return false;
    m_processes.push_back(std::move(p));
    return true;
}

std::multiset<int> Workstations::numbersAfter(const QString &label, int timeoutMs)
{
    std::multiset<int> numbers;
    // Matches the escaped label, a space and a run of digits. A multiset keeps duplicates, so a
    // number handed out twice shows up twice.
    const QRegularExpression number(QRegularExpression::escape(label) + QStringLiteral(" (\\d+)"));
    for (auto &p : m_processes) {
        EXPECT_TRUE(p->waitForFinished(timeoutMs)) << label.toStdString() << " worker still running";
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        auto it = number.globalMatch(QString::fromUtf8(p->readAllStandardOutput()));
        while (it.hasNext())
            numbers.insert(it.next().captured(1).toInt());
    }
    return numbers;
}

} // namespace versatio::testsupport
