#include "app/SharedDatasets.h"

namespace versatio::app {

// Invoices, credit notes and self-invoices: none shared yet.
std::vector<SharedDatasetDefinition> invoicingDatasets()
{
    return {};
}

} // namespace versatio::app
