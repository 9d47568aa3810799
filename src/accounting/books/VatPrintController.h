#pragma once

#include "accounting/books/PeriodFields.h"
#include "accounting/books/VatPrints.h"

#include <functional>
#include <optional>

namespace versatio::db {
class Connection;
}
namespace versatio::ui {
class Progress;
class Prompter;
}

namespace versatio::accounting {

class PrintOutput;

// The fields of the receipts dialog ("CORRISPETTIVI E IVA PERIODO PRECEDENTE"), as typed.
struct ReceiptsFields {
    QString imponibile, iva, aliquota, valore;
    VatSide side = VatSide::None; // "Credito" / "Debito"
};

// A field of the receipts dialog refused, with the message and the field to focus.
struct ReceiptsProblem {
    QString message;
    QString field; // "Imponibile", "Aliquota", "IVA", "Valore"
};

// Leaving "Imponibile:" or "Aliquota IVA:": the VAT of the receipts when the
// rate is filled (taxable x rate / 100, truncated), nothing when it is not;
// a problem when one of the two is not a number.
std::optional<Money> receiptsVatOnLeave(const ReceiptsFields &fields, std::optional<ReceiptsProblem> &problem);
// "OK": the receipts and the previous period, or the problem that keeps the dialog open.
std::optional<Receipts> receiptsOnOk(const ReceiptsFields &fields, std::optional<ReceiptsProblem> &problem);

// "Stampa Documenti IVA per periodo": the registers of each book and the
// periodic settlement. Reads only.
class VatPrintController {
public:
    // The receipts dialog, opened with the values of its previous use; nothing when closed without "OK".
    using AskReceipts = std::function<std::optional<Receipts>(const Receipts &previous)>;

    VatPrintController(db::Connection &connection, ui::Prompter &prompter, ui::Progress &progress,
                       FocusField focus = {});
    void setReceiptsDialog(AskReceipts ask) { m_askReceipts = std::move(ask); }

    bool print(VatPrintChoice choice, const QString &daData, const QString &aData, PrintOutput &output);
    // "Comunicazione IVA": the periodic VAT communication of the month or
    // quarter, made from the same settlement as the print (the receipts
    // dialog is asked the same way), checked against the official schema and
    // written where the user chooses. Returns the file written, or nothing.
    QString communicate(const QString &daData, const QString &aData, const QString &folder);
    // The receipts the last settlement used (kept when the dialog is closed without "OK").
    const Receipts &receipts() const { return m_receipts; }

private:
    db::Connection &m_connection;
    ui::Prompter &m_prompter;
    ui::Progress &m_progress;
    FocusField m_focus;
    AskReceipts m_askReceipts;
    Receipts m_receipts;
};

} // namespace versatio::accounting
