/*
 * Shows refusals and database errors through the Prompter and keeps their text as the last
 * refusal; focus and page requests go to the view's callbacks, and are dropped when a callback is
 * empty.
 */
#include "accounting/entry/EntryFeedback.h"

#include "ui/Prompter.h"

namespace versatio::accounting {

bool EntryFeedback::refuse(const QString &message, const QString &field)
{
    m_last = message;
    m_prompter.warning(message, QStringLiteral("Attenzione"));
    if (!field.isEmpty())
        focus(field);
    return false;
}

void EntryFeedback::databaseError(const QString &text, const QString &lead, const QString &caption)
{
    // With a lead the kept text is the lead, a blank line, then the database text; without one it
    // is the text alone.
    m_last = lead.isEmpty() ? text : lead + QStringLiteral("\n\n") + text;
    m_prompter.error(m_last, caption.isEmpty() ? QStringLiteral("Errore") : caption);
}

void EntryFeedback::focus(const QString &field) const
{
    if (m_view.focusField)
        m_view.focusField(field);
}

void EntryFeedback::show(EntryView::Page page) const
{
    if (m_view.showPage)
        m_view.showPage(page);
}

} // namespace versatio::accounting
