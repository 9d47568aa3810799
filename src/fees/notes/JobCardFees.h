#pragma once

#include "fees/notes/FeeGeneration.h"

#include <QDate>
#include <functional>
#include <optional>

class QWidget;

namespace versatio::sales {
class JobCardsController;
}

namespace versatio::fees {

// What generation asks of the window: the date the lines carry (the date
// dialog; nothing on "Annulla") and, optionally, progress.
struct GenerationDialogs {
    std::function<std::optional<QDate>()> askDate;
    std::function<void(int done, int total)> progress;
};

// "Compensi Traduttori" / "Compensi Grafici" on the job cards window: the
// filter rule and its message, the question, the date, the lines of the
// searched cards, then how many were written and how many were already there.
// Returns the counts, or nothing when refused, declined or failed (after the
// message).
std::optional<GenerationResult> generateFromJobCards(sales::JobCardsController &jobCards, PersonKind kind,
                                                     const GenerationDialogs &dialogs);

// The current card's fee lines, for the job card's summary page: a read-only
// grid that follows the job cards window's card.
QWidget *cardFeeLinesView(sales::JobCardsController &jobCards, QWidget *parent);

// Lends both to the job cards window.
void lendFeeCommandsToJobCards();

} // namespace versatio::fees
