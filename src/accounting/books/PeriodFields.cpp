/*
 * Turns the two typed dates of a print window into a Period, or warns, focuses the field at fault
 * and returns nothing. The checks run in order (start date, end date, then their order), so only
 * the first problem found is reported.
 */
#include "accounting/books/PeriodFields.h"

#include "core/Dates.h"
#include "ui/Prompter.h"

namespace versatio::accounting {

std::optional<Period> readPeriod(const QString &fromText, const QString &toText, ui::Prompter &prompter,
                                 const FocusField &focus)
{
    const auto refuse = [&](const QString &text, const QString &field) {
        prompter.message(text, QStringLiteral("Attenzione"), ui::MessageIcon::Warning);
        if (focus)
            focus(field);
        return std::nullopt;
    };
    const std::optional<QDate> from = parseItalianDate(fromText);
    if (!from)
        return refuse(QStringLiteral("Data iniziale errata!"), QStringLiteral("DaData"));
    const std::optional<QDate> to = parseItalianDate(toText);
    if (!to)
        return refuse(QStringLiteral("Data finale errata!"), QStringLiteral("AData"));
    // Equal dates pass and give a one-day period. An inverted period sends focus to the start
    // date, not the end.
    if (*to < *from)
        return refuse(QStringLiteral("La seconda data è più piccola della prima!"), QStringLiteral("DaData"));
    return Period{*from, *to};
}

} // namespace versatio::accounting
