#pragma once

namespace versatio::app {
class TData;
}

namespace versatio::masterdata {

// The data-module rules of the parties' shared datasets: the calculated names
// (RAGNOM, CODNUM, COGNOM), the rate look-ups, and the keys a new detail row
// copies from its master. Installed once; later calls do nothing.
void installPartyRules(app::TData &data);

} // namespace versatio::masterdata
