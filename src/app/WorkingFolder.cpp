/*
 * Picks the working folder by looking for the embedded database file below each candidate: first
 * the current folder, then the one remembered in settings, then as many of the user's answers as
 * it takes. Settings are written only for an answer that holds the database.
 */
#include "app/WorkingFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace versatio::app {

bool holdsDatabase(const QString &folder)
{
    return !folder.isEmpty() && QFileInfo(QDir(folder).filePath(QStringLiteral("Database/RidoDE.GDB"))).isFile();
}

QString chooseWorkingFolder(const QString &current, QSettings &settings, bool askAgain,
                            const std::function<QString(const QString &problem)> &ask)
{
    if (!askAgain && holdsDatabase(current))
        return current;
    const QString remembered = settings.value(QString::fromLatin1(workingFolderSetting)).toString();
    if (!askAgain && holdsDatabase(remembered))
        return remembered;
    // There is no warning when nothing was remembered or a new choice was asked for; otherwise the
    // first prompt says why the remembered folder was dropped.
    QString problem = remembered.isEmpty() || askAgain
        ? QString()
        : QStringLiteral("La cartella di lavoro %1 non contiene più il database.").arg(QDir::toNativeSeparators(remembered));
    while (true) {
        const QString chosen = ask(problem);
        if (chosen.isEmpty())
            return current;
        // A relative answer is resolved against the process's current folder before it is checked
        // and stored.
        const QString folder = QDir(chosen).absolutePath();
        if (holdsDatabase(folder)) {
            settings.setValue(QString::fromLatin1(workingFolderSetting), folder);
            settings.sync();
            return folder;
        }
        problem = QStringLiteral("La cartella %1 non contiene Database/RidoDE.GDB.").arg(QDir::toNativeSeparators(folder));
    }
}

} // namespace versatio::app
