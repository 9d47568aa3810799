#pragma once

class QLineEdit;

namespace versatio::ui {

// Restricts a field to a decimal amount typed the Italian way: digits and one
// decimal comma. A "." typed becomes ","; a second comma, letters and a minus
// sign typed are refused. Pasted text is refused unless it is digits with at
// most one comma (a leading minus is let through, so that a negative value
// already in the field stays editable).
void restrictToDecimal(QLineEdit *edit);

} // namespace versatio::ui
