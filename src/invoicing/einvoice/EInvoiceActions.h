#pragma once

#include "invoicing/einvoice/EInvoiceExport.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace versatio::db {
class Connection;
}
namespace versatio::ui {
class Progress;
class Prompter;
} // namespace versatio::ui

namespace versatio::invoicing {

// The type a self-invoice is exported with, and the supplier of a purchase's
// integration; nothing when the user gave up.
struct SelfInvoiceChoice {
    QString tipoDocumento;
    std::optional<int> idFornitore;
};
using ChooseSelfInvoiceType = std::function<std::optional<SelfInvoiceChoice>(const EInvoiceExport &document)>;

// The program's dialogs for that choice: the document type, then, for a
// purchase's integration, the supplier from the register.
ChooseSelfInvoiceType selfInvoiceTypeDialog(db::Connection &connection, QWidget *parent);

// "Fattura elettronica" for one document: exports it into `folder` and tells
// the user the file written or, one per line, why it was refused.
EInvoiceExport exportEInvoiceTold(db::Connection &connection, ui::Prompter &prompter, int idFattura,
                                  const QString &folder, const ChooseSelfInvoiceType &choose);

// After a document is saved (and its print question answered): "Creare la
// fattura elettronica?"; on yes, the export above into `folder`.
void offerEInvoice(db::Connection &connection, ui::Prompter &prompter, int idFattura, const QString &folder,
                   const ChooseSelfInvoiceType &choose);

// All the documents of a search into `folder`, with progress; at the end one
// message with the files written and, under "Dettagli", every refused
// document with its reasons. Returns the exports, written or not.
std::vector<EInvoiceExport> exportEInvoicesTold(db::Connection &connection, ui::Prompter &prompter,
                                                ui::Progress &progress, const std::vector<int> &ids,
                                                const QString &folder, const ChooseSelfInvoiceType &choose);

} // namespace versatio::invoicing
