#pragma once

#include "fees/notes/FeeRules.h"
#include "sales/jobcards/JobCardSearch.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace versatio::db {
class Connection;
}

namespace versatio::fees {

// Generation is allowed only on a search by "TRADUTTORI SENZA COMPENSI" (or
// "GRAFICI SENZA COMPENSI") and the delivery interval of the same people.
// Returns the message that refuses it, or nothing when allowed.
std::optional<QString> generationRefusal(PersonKind kind, const sales::JobCardCriteria &criteria);
// The last delivery date paid: the end of the delivery interval (its start
// when the interval is one day).
QDate generationEnd(PersonKind kind, const sales::JobCardCriteria &criteria);

struct GenerationRequest {
    PersonKind kind = PersonKind::Translator;
    std::vector<std::int64_t> cardIds; // the cards of the search
    QDate end;                         // last delivery date paid
    QDate date;                        // the date the lines carry
};

struct GenerationResult {
    int written = 0;      // new fee lines
    int alreadyThere = 0; // cost rows that had their line already
};

// Writes one fee line for each cost row of the qualifying elements of the
// cards (those whose card-level state is "NO"), skipping the cost rows that
// already have a line. Everything is written in one transaction, under the
// allocation lock so that two users generating at once cannot both write the
// same line; on any error nothing is written and the error is thrown.
// `progress` is told the cards done so far and their number.
GenerationResult generateFeeLines(db::Connection &connection, const GenerationRequest &request,
                                  const std::function<void(int done, int total)> &progress = {});

} // namespace versatio::fees
