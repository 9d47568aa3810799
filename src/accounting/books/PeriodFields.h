#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

namespace versatio::ui {
class Prompter;
}

namespace versatio::accounting {

// A period typed in the "Da Data:" / "A Data:" fields of a print window.
struct Period {
    QDate from;
    QDate to;
};

// Moves the focus to a named field of the window ("DaData", "AData", ...).
using FocusField = std::function<void(const QString &field)>;

// Reads the two dates; on a date that does not exist or an end before the
// start, says so (caption "Attenzione"), focuses the field and gives nothing.
std::optional<Period> readPeriod(const QString &fromText, const QString &toText, ui::Prompter &prompter,
                                 const FocusField &focus);

// The period's year as the prints show it, e.g. in "Pag. 12 / 2025".
inline int periodYear(const Period &p) { return p.from.year(); }

} // namespace versatio::accounting
