#pragma once

#include "core/Money.h"

#include <QString>

namespace versatio::accounting {

// Which way a VAT balance goes: owed to the State or owed by it.
enum class VatSide { None, Credit, Debit };

// " A CREDITO", " A DEBITO" or empty, as the settlement prints it.
QString vatSideText(VatSide side);

// The receipts' VAT: taxable × rate truncated to four decimals, then / 100 truncated.
Money receiptsVat(Money taxable, Percent rate);

// The sums of the period that enter the settlement (deductible rows only).
struct SettlementSums {
    Money salesVat;        // sales register, not deferred
    Money receiptsVat;     // typed in the receipts dialog
    Money deferredIssued;  // deferred VAT on issue: shown, not counted
    Money deferredPaid;    // payments of deferred VAT: counted with the sales
    Money purchaseVat;     // purchase register, not deferred
    VatSide previousSide = VatSide::None;
    Money previousAmount;  // the previous period's credit or debt
};

struct Settlement {
    Money sales;     // sales VAT + receipts VAT + deferred VAT paid
    Money purchases; // purchase VAT
    Money balance;   // sales - purchases
    VatSide balanceSide = VatSide::Debit;
    Money balanceAmount; // |balance|
    VatSide finalSide = VatSide::Debit;
    Money finalAmount;   // what is owed or credited for the period, never negative
};

// The periodic settlement: the period's balance, then the previous period's
// credit or debt carried into it.
Settlement settle(const SettlementSums &sums);

} // namespace versatio::accounting
