#pragma once

#include "ui/Prompter.h"

#include <cstdio>

namespace versatio::bench {

// Whatever a window would show goes to stderr and is counted: the times must
// come from windows that worked without a message.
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

} // namespace versatio::bench
