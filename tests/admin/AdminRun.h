#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QStringList>

namespace versatio::test {

// The admin program run as a real process: exit code and what it printed.
struct AdminRun {
    int exitCode = -1;
    QString out, err;
};

inline AdminRun runAdmin(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(VERSATIO_ADMIN_EXE), args);
    EXPECT_TRUE(p.waitForFinished(120000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

} // namespace versatio::test
