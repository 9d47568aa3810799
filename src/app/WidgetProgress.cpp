/*
 * Shows long work in a progress dialog that is created on the first start and then reused. start
 * sets the text, total and cancel mode; step moves the bar at most once every 100 ms and pumps
 * events so the dialog stays responsive; finish resets and hides the dialog for the next start.
 */
#include "app/WidgetProgress.h"

#include <QCoreApplication>
#include <QProgressDialog>

#include <algorithm>

namespace versatio::app {

namespace {
// The bar counts in per mille: totals may exceed an int.
constexpr int kScale = 1000;
} // namespace

WidgetProgress::WidgetProgress(QWidget *parent) : m_parent(parent) {}

WidgetProgress::~WidgetProgress()
{
    delete m_dialog;
}

void WidgetProgress::start(const QString &text, std::int64_t total, CancelMode mode)
{
    if (!m_dialog) {
        m_dialog = new QProgressDialog(m_parent);
        m_dialog->setWindowTitle(QStringLiteral("Attendere"));
        m_dialog->setWindowModality(Qt::ApplicationModal);
        // The dialog appears only if the work is still running after half a second. Auto close and
        // auto reset are off, so reaching the maximum neither hides nor resets it before finish.
        m_dialog->setMinimumDuration(500);
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        m_dialog->setMinimumWidth(420);
    }
    m_total = total;
    m_cancellable = mode == Cancellable;
    m_dialog->setLabelText(text);
    m_dialog->setCancelButtonText(m_cancellable ? QStringLiteral("Annulla") : QString());
    // A total of zero or less gives a 0 to 0 range, which QProgressDialog shows as a busy
    // indicator without a percentage.
    m_dialog->setRange(0, total > 0 ? kScale : 0);
    m_dialog->setValue(0);
    m_sinceUpdate.start();
    QCoreApplication::processEvents();
}

void WidgetProgress::step(std::int64_t done)
{
    if (!m_dialog || m_sinceUpdate.elapsed() < 100)
        return;
    m_sinceUpdate.restart();
    if (m_total > 0)
        m_dialog->setValue(static_cast<int>(std::min<std::int64_t>(kScale, done * kScale / m_total)));
    else
        m_dialog->setValue(0);
    QCoreApplication::processEvents();
}

bool WidgetProgress::cancelRequested() const
{
    return m_cancellable && m_dialog && m_dialog->wasCanceled();
}

void WidgetProgress::disallowCancel()
{
    m_cancellable = false;
    if (m_dialog)
        m_dialog->setCancelButtonText(QString());
}

void WidgetProgress::finish()
{
    if (m_dialog) {
        m_dialog->reset();
        m_dialog->hide();
    }
}

} // namespace versatio::app
