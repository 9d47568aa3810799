#pragma once

#include <QString>

namespace versatio::masterdata {

// What a party controller asks of its window.
class PartyView {
public:
    enum class Page { List, Card, PriceList };
    virtual ~PartyView() = default;
    virtual void showPage(Page page) = 0;
    // Puts the cursor in the field bound to `field`.
    virtual void focusField(const QString &field) = 0;
    // The line under the card: why a save failed; empty clears it.
    virtual void showStatus(const QString &text) = 0;
    // Writes input still held by an editor into the row; false when refused.
    virtual bool commitPendingInput() { return true; }
    // The list shows every row again: the criteria say "Lista Completa".
    virtual void showFullList() {}
};

} // namespace versatio::masterdata
