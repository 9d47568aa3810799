#include "app/SharedDatasets.h"

namespace versatio::app {

// Filled as the windows of this area are built.
std::vector<SharedDatasetDefinition> salesDatasets()
{
    return {};
}

} // namespace versatio::app
