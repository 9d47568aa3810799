#pragma once

#include <QString>
#include <functional>

namespace versatio::ui {
class Prompter;
}

namespace versatio::accounting {

// What the entry window's controllers ask of the window. Every member may be
// empty: the postings drive the controllers without any window.
struct EntryView {
    enum class Page { Journal, JournalArchive, Vat, VatArchive };
    std::function<void(const QString &field)> focusField;
    std::function<void(Page page)> showPage;
};

// The messages of the entry window. A refusal is shown through the Prompter
// (caption "Attenzione", warning icon) and kept as lastRefusal(), so that a
// caller without a user can report why an operation stopped.
class EntryFeedback {
public:
    explicit EntryFeedback(ui::Prompter &prompter) : m_prompter(prompter) {}

    ui::Prompter &prompter() const { return m_prompter; }
    void setView(EntryView view) { m_view = std::move(view); }
    const EntryView &view() const { return m_view; }

    // Shows the warning, moves the focus to `field` (a column name) when given; returns false.
    bool refuse(const QString &message, const QString &field = {});
    // A database error: its own text, with `lead` above it when given.
    void databaseError(const QString &text, const QString &lead = {}, const QString &caption = {});
    // Remembers a refusal shown in some other way (a question answered no is not one).
    void remember(const QString &message) { m_last = message; }

    void focus(const QString &field) const;
    void show(EntryView::Page page) const;

    const QString &lastRefusal() const { return m_last; }
    void clearRefusal() { m_last.clear(); }

private:
    ui::Prompter &m_prompter;
    EntryView m_view;
    QString m_last;
};


} // namespace versatio::accounting
