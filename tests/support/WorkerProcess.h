#pragma once

// What the second-workstation processes of the numbering tests share: how they
// reach the database and a prompter that says yes to the proposed number.

#include "db/ConnectionSettings.h"
#include "ui/Prompter.h"

#include <cstdio>
#include <cstring>

namespace versatio::testsupport {

// DATABASE and "embedded" | "server" as the test passed them.
inline db::ConnectionSettings workerSettings(const char *database, const char *mode)
{
    db::ConnectionSettings settings;
    settings.database = QString::fromLocal8Bit(database);
    settings.embedded = std::strcmp(mode, "embedded") == 0;
    settings.password = db::administratorPassword();
    return settings;
}

// Takes every proposed number, answers each question with `answer`, and
// writes messages to stderr, where the test shows them when it fails.
class WorkerPrompter : public ui::Prompter {
public:
    explicit WorkerPrompter(bool answer) : m_answer(answer) {}

    void message(const QString &text, const QString &, ui::MessageIcon) override
    {
        std::fprintf(stderr, "MESSAGE %s\n", text.toUtf8().constData());
    }
    bool question(const QString &, const QString &) override { return m_answer; }
    std::optional<QString> askNumber(const QString &, const QString &proposed) override { return proposed; }
    std::optional<Money> askAmount(const QString &, Money) override { return std::nullopt; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }

private:
    bool m_answer;
};

} // namespace versatio::testsupport
