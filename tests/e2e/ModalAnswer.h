#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QTimer>

#include <functional>

namespace versatio::test {

// Runs `trigger`; once a modal window of type Dialog is up, `handle` answers
// it (and must close it). False when no such window appeared.
template <typename Dialog>
bool answerModal(const std::function<void()> &trigger, const std::function<void(Dialog &)> &handle)
{
    bool seen = false;
    QTimer poll;
    poll.setInterval(20);
    const QDeadlineTimer deadline(15000);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            if (deadline.hasExpired())
                poll.stop();
            return;
        }
        poll.stop();
        seen = true;
        handle(*dialog);
    });
    poll.start();
    trigger();
    poll.stop();
    return seen;
}

} // namespace versatio::test
