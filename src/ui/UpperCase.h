#pragma once

class QLineEdit;

namespace versatio::ui {

// Letters a to z typed or pasted into `edit` become capitals as they arrive.
void forceUpperCase(QLineEdit *edit);

} // namespace versatio::ui
