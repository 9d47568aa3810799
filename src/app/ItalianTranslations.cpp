/*
 * Switches the program to Italian: it sets the default locale, then installs Qt's own qtbase
 * translation from the first folder that has one.
 */
#include "app/ItalianTranslations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace versatio::app {

QStringList italianTranslationFolders()
{
    return {QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/versatio/translations")),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
}

QTranslator *installItalianTranslations(QCoreApplication &app)
{
    const QLocale italian(QLocale::Italian, QLocale::Italy);
    // Set before the search, so numbers and dates are Italian even when no translation file loads.
    QLocale::setDefault(italian);
    for (const QString &folder : italianTranslationFolders()) {
        auto *translator = new QTranslator(&app);
        if (translator->load(italian, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
            QCoreApplication::installTranslator(translator);
            return translator;
        }
        // A translator that found nothing is discarded, and the next folder is tried.
        delete translator;
    }
    return nullptr;
}

} // namespace versatio::app
