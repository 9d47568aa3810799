#pragma once

#include <QApplication>

#include <exception>
#include <functional>

namespace versatio::app {

// Tells the user about an error no window caught, in Italian. A lost server
// is told once: every window that tries the database afterwards fails the
// same way and would only repeat it.
class UncaughtErrors {
public:
    using Reporter = std::function<void(const QString &text)>;
    explicit UncaughtErrors(Reporter reporter) : m_reporter(std::move(reporter)) {}

    void report(const std::exception &error);

private:
    Reporter m_reporter;
    bool m_toldConnectionLost = false;
    bool m_reporting = false;
};

// The program's application object: an error that reaches the event loop (a
// database failure while a list fetches rows, a server gone while a window
// repaints) is shown instead of ending the program, since a Qt event handler
// must not let an exception through.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

private:
    UncaughtErrors m_errors;
};

} // namespace versatio::app
