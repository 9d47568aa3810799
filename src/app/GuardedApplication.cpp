/*
 * Keeps exceptions thrown from Qt event handlers inside the application object: notify catches
 * them and UncaughtErrors turns each into one Italian message box, dropping repeats while a box is
 * open and every lost-connection error after the first.
 */
#include "app/GuardedApplication.h"

#include "app/WidgetPrompter.h"
#include "db/DatabaseError.h"
#include "db/ErrorText.h"

#include <stdexcept>

namespace versatio::app {

void UncaughtErrors::report(const std::exception &error)
{
    const auto *dbError = dynamic_cast<const db::DatabaseError *>(&error);
    // A connection loss is recognised either by the error's own flag or by its message text.
    const bool lost = dbError && (dbError->isConnectionLost() || db::isConnectionLostText(dbError->message()));
    if (lost && m_toldConnectionLost)
        return;
    // The box's own events may fail the same way: one box at a time.
    if (m_reporting)
        return;
    m_reporting = true;
    if (lost)
        m_toldConnectionLost = true;
    m_reporter(lost ? db::connectionLostText() : db::userMessage(error));
    m_reporting = false;
}

GuardedApplication::GuardedApplication(int &argc, char **argv)
    : QApplication(argc, argv), m_errors([](const QString &text) {
          WidgetPrompter prompter;
          prompter.error(text, QStringLiteral("Errore"));
      })
{
}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        m_errors.report(e);
    } catch (...) {
        m_errors.report(std::runtime_error("Errore imprevisto"));
    }
    // Reached only after a caught exception, so the event counts as not handled.
    return false;
}

} // namespace versatio::app
