#pragma once

// What the screenshot tools share: a prompter that writes to the console (a
// picture must not wait for a click), letting the events settle, and saving a
// window's picture.

#include "core/Money.h"
#include "db/ConnectionSettings.h"
#include "ui/Prompter.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <cstdio>
#include <optional>

namespace versatio::tools {

class ConsolePrompter : public ui::Prompter {
public:
    // Whether the number dialog takes the proposed number (a tool that saves).
    bool acceptsProposedNumbers = false;

    void message(const QString &text, const QString &caption, ui::MessageIcon) override
    {
        std::fprintf(stderr, "messaggio: %s [%s]\n", qPrintable(text), qPrintable(caption));
    }
    bool question(const QString &text, const QString &) override
    {
        std::fprintf(stderr, "domanda: %s\n", qPrintable(text));
        return false;
    }
    std::optional<QString> askNumber(const QString &, const QString &proposed) override
    {
        return acceptsProposedNumbers ? std::optional<QString>(proposed) : std::nullopt;
    }
    std::optional<Money> askAmount(const QString &, Money) override { return std::nullopt; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
};

// The embedded connection to the demo database in `demoFolder`, as its
// administrator; nothing (and a message) when the folder holds none.
inline std::optional<db::ConnectionSettings> demoDatabase(const QString &demoFolder)
{
    const QString path = QDir(demoFolder).filePath(QStringLiteral("Database/RidoDE.GDB"));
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

inline void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

inline void savePicture(QWidget &w, const QString &path)
{
    settle();
    if (w.grab().save(path))
        std::printf("%s\n", qPrintable(path));
    else
        std::fprintf(stderr, "impossibile scrivere %s\n", qPrintable(path));
}

} // namespace versatio::tools
