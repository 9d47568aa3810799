#pragma once

#include "ui/Progress.h"

#include <QElapsedTimer>
#include <QPointer>

class QProgressDialog;
class QWidget;

namespace versatio::app {

// The progress dialog of the running program. Everything runs on the user
// interface thread, so step() lets the event loop paint the dialog and see
// the "Annulla" button now and then (at most every 100 ms). The dialog shows
// itself only when the work lasts more than half a second.
class WidgetProgress : public ui::Progress {
public:
    explicit WidgetProgress(QWidget *parent = nullptr);
    ~WidgetProgress() override;

    void start(const QString &text, std::int64_t total = 0, CancelMode mode = NotCancellable) override;
    void step(std::int64_t done) override;
    bool cancelRequested() const override;
    void disallowCancel() override;
    void finish() override;

private:
    QWidget *m_parent;
    QPointer<QProgressDialog> m_dialog;
    QElapsedTimer m_sinceUpdate;
    std::int64_t m_total = 0;
    bool m_cancellable = false;
};

} // namespace versatio::app
