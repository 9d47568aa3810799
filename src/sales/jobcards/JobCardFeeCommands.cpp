#include "sales/jobcards/JobCardFeeCommands.h"

namespace versatio::sales {

namespace {
JobCardFeeCommands &lent()
{
    static JobCardFeeCommands commands;
    return commands;
}
} // namespace

void lendJobCardFeeCommands(JobCardFeeCommands commands)
{
    lent() = std::move(commands);
}

const JobCardFeeCommands &jobCardFeeCommands()
{
    return lent();
}

} // namespace versatio::sales
