#pragma once

#include <QString>

#include <cstdint>
#include <stdexcept>

namespace versatio::ui {

// Raised by a long operation when the user cancelled it; whoever started the
// work catches it, undoes what it began (roll back) and tells nothing more.
class OperationCancelled : public std::runtime_error {
public:
    OperationCancelled() : std::runtime_error("operazione annullata") {}
};

// How long work (a year's journal, the registers, the balance sheet, the year
// closing) shows that it is going on. Controllers report through it; the
// program shows a progress dialog (app::WidgetProgress), tests use a scripted
// one, command-line tools none (ui::NoProgress).
//
//     progress.start(QStringLiteral("Stampa del giornale..."), rows, Progress::Cancellable);
//     for (...) { ...; progress.step(done); }   // throws OperationCancelled when asked to stop
//     progress.disallowCancel();                // from the first write onwards
//     progress.finish();
//
// Work that can be cancelled is work that has written nothing yet (or writes
// in a transaction it will roll back): call disallowCancel() before the first
// write that would stay.
class Progress {
public:
    enum CancelMode { NotCancellable, Cancellable };

    virtual ~Progress() = default;

    // A new phase: `text` is shown, `total` steps are expected (0: unknown).
    virtual void start(const QString &text, std::int64_t total = 0, CancelMode mode = NotCancellable) = 0;
    // `done` of `total` steps so far. Implementations update the display only
    // now and then, so calling it for every row costs next to nothing.
    virtual void step(std::int64_t done) = 0;
    // True once the user asked to stop a cancellable phase.
    virtual bool cancelRequested() const = 0;
    // From now on the phase cannot be stopped any more (hides the button).
    virtual void disallowCancel() = 0;
    // The work is over; the display goes away.
    virtual void finish() = 0;

    // step(), then OperationCancelled when the user asked to stop.
    void stepOrCancel(std::int64_t done)
    {
        step(done);
        if (cancelRequested())
            throw OperationCancelled();
    }
};

// Shows nothing, never cancels.
class NoProgress : public Progress {
public:
    void start(const QString &, std::int64_t = 0, CancelMode = NotCancellable) override {}
    void step(std::int64_t) override {}
    bool cancelRequested() const override { return false; }
    void disallowCancel() override {}
    void finish() override {}
};

// Ends the display when the work leaves the scope, also by an exception.
class ProgressScope {
public:
    ProgressScope(Progress &progress, const QString &text, std::int64_t total = 0,
                  Progress::CancelMode mode = Progress::NotCancellable)
        : m_progress(progress)
    {
        m_progress.start(text, total, mode);
    }
    ~ProgressScope() { m_progress.finish(); }
    ProgressScope(const ProgressScope &) = delete;
    ProgressScope &operator=(const ProgressScope &) = delete;

private:
    Progress &m_progress;
};

} // namespace versatio::ui
