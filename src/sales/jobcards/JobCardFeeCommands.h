#pragma once

#include "sales/jobcards/JobCardsController.h"

#include <functional>

class QWidget;

namespace versatio::sales {

// The fee commands of the job cards window. The fees subsystem sits above
// this one and lends them when it is part of the program; without it the two
// buttons stay disabled and the summary page shows an empty list.
struct JobCardFeeCommands {
    // "Compensi Traduttori" / "Compensi Grafici": fee lines for the cards of
    // the window's search.
    std::function<void(JobCardsController &, CostKind, QWidget *parent)> generate;
    // The current card's fee lines, for the summary page.
    std::function<QWidget *(JobCardsController &, QWidget *parent)> cardLines;
};

void lendJobCardFeeCommands(JobCardFeeCommands commands);
const JobCardFeeCommands &jobCardFeeCommands();

} // namespace versatio::sales
