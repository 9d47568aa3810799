#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;
class QTranslator;

namespace versatio::app {

// The folders searched for Qt's Italian translation (qtbase_it.qm), in order:
// the one installed with the program (<prefix>/share/versatio/translations),
// then Qt's own.
QStringList italianTranslationFolders();

// Sets the Italian locale and loads Qt's Italian texts, so that the file
// dialogs, page setup, print dialog and message box buttons speak Italian.
// Returns the translator installed (owned by `app`), null when no file was
// found (the texts stay English).
QTranslator *installItalianTranslations(QCoreApplication &app);

} // namespace versatio::app
