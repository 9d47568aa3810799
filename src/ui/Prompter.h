#pragma once

#include "core/Money.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace versatio::ui {

enum class MessageIcon { None, Information, Warning, Error, Question };

// Everything a controller asks of the user: message boxes, yes/no questions,
// the number and amount dialogs and file choices. Windows use the widget
// implementation; tests use a scripted one.
class Prompter {
public:
    virtual ~Prompter() = default;

    // A modal message box with a caption and an icon. A database's own error
    // text is shown as an Italian sentence, the original under "Dettagli"
    // (db/ErrorText.h), so windows pass such texts on unchanged.
    virtual void message(const QString &text, const QString &caption = {},
                         MessageIcon icon = MessageIcon::None) = 0;
    // A message box with more text behind "Dettagli" (a tool's output, the
    // database's text); without a box of that kind, the message alone.
    virtual void detailedMessage(const QString &text, const QString &caption, MessageIcon icon,
                                 const QString &details)
    {
        Q_UNUSED(details);
        message(text, caption, icon);
    }
    // A yes/no question box with the question icon; true for yes.
    virtual bool question(const QString &text, const QString &caption) = 0;

    // The number dialog: `title` above the field, `proposed` in it. Returns the
    // text typed (digits only) on OK, nothing on cancel.
    virtual std::optional<QString> askNumber(const QString &title, const QString &proposed) = 0;
    // The amount dialog: mode "A" asks a rounding, anything else a discount.
    // Returns the amount on OK, nothing on cancel.
    virtual std::optional<Money> askAmount(const QString &mode, Money current) = 0;

    // File choice; an empty text when the user cancels.
    virtual QString saveFileName(const QString &caption, const QString &suggested, const QString &filter) = 0;
    virtual QString openFileName(const QString &caption, const QString &folder, const QString &filter) = 0;

    void error(const QString &text, const QString &caption) { message(text, caption, MessageIcon::Error); }
    void warning(const QString &text, const QString &caption) { message(text, caption, MessageIcon::Warning); }
    void information(const QString &text, const QString &caption) { message(text, caption, MessageIcon::Information); }
};

} // namespace versatio::ui
