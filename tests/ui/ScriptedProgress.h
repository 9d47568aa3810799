#pragma once

#include "ui/Progress.h"

#include <QString>
#include <optional>
#include <vector>

namespace versatio::test {

// A Progress for tests: records the phases it was shown and can press
// "Annulla" in the phase whose text starts with a given prefix, once that
// phase has reported `afterSteps` steps.
class ScriptedProgress : public ui::Progress {
public:
    struct Phase {
        QString text;
        std::int64_t total = 0;
        bool cancellable = false;
        std::int64_t lastStep = 0;
        bool cancelDisallowed = false;
    };

    void cancelIn(const QString &textPrefix, std::int64_t afterSteps = 0)
    {
        m_cancelPrefix = textPrefix;
        m_cancelAfter = afterSteps;
    }

    const std::vector<Phase> &phases() const { return m_phases; }
    bool finished() const { return m_finished; }

    void start(const QString &text, std::int64_t total, CancelMode mode) override
    {
        m_phases.push_back({text, total, mode == Cancellable, 0, false});
        m_finished = false;
    }
    void step(std::int64_t done) override
    {
        if (!m_phases.empty())
            m_phases.back().lastStep = done;
    }
    bool cancelRequested() const override
    {
        if (m_phases.empty() || !m_cancelPrefix)
            return false;
        const Phase &p = m_phases.back();
        return p.cancellable && !p.cancelDisallowed && p.text.startsWith(*m_cancelPrefix) && p.lastStep >= m_cancelAfter;
    }
    void disallowCancel() override
    {
        if (!m_phases.empty())
            m_phases.back().cancelDisallowed = true;
    }
    void finish() override { m_finished = true; }

private:
    std::vector<Phase> m_phases;
    std::optional<QString> m_cancelPrefix;
    std::int64_t m_cancelAfter = 0;
    bool m_finished = false;
};

} // namespace versatio::test
