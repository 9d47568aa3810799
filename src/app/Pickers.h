#pragma once

#include "ui/PickerSearch.h"

namespace versatio::app {

// The pickers over the parties, for the drop-downs of every window. Each is
// searched by the prefix of its name (and code, where there is one) through
// the case- and accent-insensitive indexes of its table.
ui::PickerSource customerPicker();     // CLIENTI: code and company name
ui::PickerSource translatorPicker();   // TRADUTTORI: surname and name
ui::PickerSource designerPicker();     // GRAFICI: surname and name
ui::PickerSource supplierPicker();     // FORNITORI: company name

} // namespace versatio::app
