/*
 * Stands in for the program's dialogs in tests. Each Prompter call appends an Entry to a log, and
 * each question or dialog takes its answer from the front of a first-in first-out queue that the
 * test fills beforehand, so answers must be queued in the order the code under test asks. When a
 * queue is empty at a call, the prompter records a gtest failure and returns a refusal: false,
 * nullopt or an empty path. Answers still queued at destruction also fail the test, so a script
 * that asks for too many or too few dialogs shows up either way.
 */
#pragma once

#include "ui/Prompter.h"

#include <gtest/gtest.h>

#include <QString>
#include <deque>
#include <optional>
#include <vector>

namespace versatio::test {

// A Prompter for tests: records every message and question with its caption
// and icon, and answers questions and dialogs from queues the test fills.
// A question or dialog without a queued answer fails the test.
//
//   ScriptedPrompter prompter;
//   prompter.answerYes();
//   controller.remove();
//   EXPECT_EQ(prompter.last().text, "ELIMINARE LA LINGUA: INGLESE ?");
class ScriptedPrompter : public ui::Prompter {
public:
    // The kind records which Prompter call made an entry; messages() and questions() filter the
    // log by it.
    enum class Kind { Message, Question, Number, Amount, SaveFile, OpenFile };
    // The meaning of text and caption depends on the kind. A number dialog logs its title and
    // proposed number, a save dialog its suggested name and caption, and an open dialog its folder
    // and caption. An amount dialog logs only its mode.
    struct Entry {
        Kind kind;
        QString text;
        QString caption;
        ui::MessageIcon icon = ui::MessageIcon::None;
        QString details;   // what a box would show under "Dettagli"
    };

    // These checks run when the test's prompter goes out of scope, after the test body, so they
    // catch answers that were queued but never asked for.
    ~ScriptedPrompter() override
    {
        EXPECT_TRUE(m_answers.empty()) << m_answers.size() << " question answers left unused";
        EXPECT_TRUE(m_numbers.empty() && m_amounts.empty() && m_files.empty()) << "dialog answers left unused";
    }

    // --- answers, used in order ---
    void answerYes() { m_answers.push_back(true); }
    void answerNo() { m_answers.push_back(false); }
    // A queued nullopt makes the number dialog return nothing, as a cancelled one would; a string
    // is returned as typed.
    void answerNumber(std::optional<QString> typed) { m_numbers.push_back(std::move(typed)); }
    void answerAmount(std::optional<Money> amount) { m_amounts.push_back(amount); }
    // Save and open dialogs share this one queue, so each queued path goes to whichever file
    // dialog asks next.
    void answerFile(QString path) { m_files.push_back(std::move(path)); }

    // --- what was shown ---
    const std::vector<Entry> &log() const { return m_log; }
    bool empty() const { return m_log.empty(); }
    const Entry &last() const
    {
        // This placeholder is returned when nothing was logged. A test comparing last().text then
        // fails showing a readable value instead of reading from an empty vector.
        static const Entry none{Kind::Message, QStringLiteral("<nothing shown>"), {}, ui::MessageIcon::None, {}};
        return m_log.empty() ? none : m_log.back();
    }
    std::vector<Entry> messages() const { return ofKind(Kind::Message); }
    std::vector<Entry> questions() const { return ofKind(Kind::Question); }
    // Only the log is emptied; queued answers stay and are still checked by the destructor.
    void clear() { m_log.clear(); }

    // --- Prompter ---
    void message(const QString &text, const QString &caption, ui::MessageIcon icon) override
    {
        m_log.push_back({Kind::Message, text, caption, icon, {}});
    }
    void detailedMessage(const QString &text, const QString &caption, ui::MessageIcon icon,
                         const QString &details) override
    {
        m_log.push_back({Kind::Message, text, caption, icon, details});
    }
    bool question(const QString &text, const QString &caption) override
    {
        // The question is logged before its answer is looked up, so it appears in the log even
        // when it fails the test.
        m_log.push_back({Kind::Question, text, caption, ui::MessageIcon::Question, {}});
        if (m_answers.empty()) {
            ADD_FAILURE() << "unexpected question: " << text.toStdString() << " [" << caption.toStdString() << "]";
            // Without a queued answer, the code under test sees "No".
            return false;
        }
        const bool yes = m_answers.front();
        m_answers.pop_front();
        return yes;
    }
    std::optional<QString> askNumber(const QString &title, const QString &proposed) override
    {
        m_log.push_back({Kind::Number, title, proposed, ui::MessageIcon::None, {}});
        // This call resolves to the overload for queues of optionals, so a queued nullopt comes
        // back unchanged.
        return take(m_numbers, "number dialog", title);
    }
    std::optional<Money> askAmount(const QString &mode, Money) override
    {
        m_log.push_back({Kind::Amount, mode, {}, ui::MessageIcon::None, {}});
        return take(m_amounts, "amount dialog", mode);
    }
    QString saveFileName(const QString &caption, const QString &suggested, const QString &) override
    {
        m_log.push_back({Kind::SaveFile, suggested, caption, ui::MessageIcon::None, {}});
        // An unanswered or nullopt result becomes an empty path, the same thing a cancelled file
        // dialog returns.
        return take(m_files, "save file dialog", caption).value_or(QString());
    }
    QString openFileName(const QString &caption, const QString &folder, const QString &) override
    {
        m_log.push_back({Kind::OpenFile, folder, caption, ui::MessageIcon::None, {}});
        return take(m_files, "open file dialog", caption).value_or(QString());
    }

private:
    // Serves the number and amount queues. It moves the front element out and returns it whether
    // it holds a value or not.
    template <class T> static std::optional<T> take(std::deque<std::optional<T>> &queue, const char *what, const QString &about)
    {
        if (queue.empty()) {
            ADD_FAILURE() << "unexpected " << what << ": " << about.toStdString();
            return std::nullopt;
        }
        std::optional<T> v;
        v.swap(queue.front()); // a copy trips GCC 12's false "may be used uninitialized"
        queue.pop_front();
        return v;
    }
    // Serves queues of plain values such as file paths. It wraps the front element in an optional
    // so both overloads share one failure path.
    template <class T> static std::optional<T> take(std::deque<T> &queue, const char *what, const QString &about)
    {
        if (queue.empty()) {
            ADD_FAILURE() << "unexpected " << what << ": " << about.toStdString();
            return std::nullopt;
        }
        T v = queue.front();
        queue.pop_front();
        return v;
    }
    // Copies the entries of kind k, keeping their log order.
    std::vector<Entry> ofKind(Kind k) const
    {
        std::vector<Entry> out;
        for (const Entry &e : m_log)
            if (e.kind == k)
                out.push_back(e);
        return out;
    }

    std::vector<Entry> m_log;
    std::deque<bool> m_answers;
    std::deque<std::optional<QString>> m_numbers;
    std::deque<std::optional<Money>> m_amounts;
    std::deque<QString> m_files;
};

} // namespace versatio::test
