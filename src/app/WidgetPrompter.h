/*
 * Declares the Qt widget implementation of ui::Prompter, whose overrides each open a modal dialog.
 */
#pragma once

#include "ui/Prompter.h"

class QWidget;

namespace versatio::app {

// The Prompter of the running program: message boxes and the shared dialogs.
class WidgetPrompter : public ui::Prompter {
public:
    explicit WidgetPrompter(QWidget *parent = nullptr) : m_parent(parent) {}

    void message(const QString &text, const QString &caption, ui::MessageIcon icon) override;
    void detailedMessage(const QString &text, const QString &caption, ui::MessageIcon icon,
                         const QString &details) override;
    bool question(const QString &text, const QString &caption) override;
    std::optional<QString> askNumber(const QString &title, const QString &proposed) override;
    std::optional<Money> askAmount(const QString &mode, Money current) override;
    QString saveFileName(const QString &caption, const QString &suggested, const QString &filter) override;
    QString openFileName(const QString &caption, const QString &folder, const QString &filter) override;

private:
    // Not owned and may be null; message boxes then fall back to the active window, while the
    // other dialogs receive it as it is.
    QWidget *m_parent;
};

} // namespace versatio::app
