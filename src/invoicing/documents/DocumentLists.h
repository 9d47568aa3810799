#pragma once

namespace versatio::app {
class TData;
}

namespace versatio::invoicing {

// Gives the shared document list FattureList its calculated kind label
// TIPOCALC ("Fat. Immediata" / "Nota di Accredito" / "Autofattura"). Installed
// once; later calls do nothing.
void installDocumentListRules(app::TData &data);

} // namespace versatio::invoicing
