#pragma once

#include "invoicing/einvoice/EInvoiceDocument.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace versatio::db {
class Connection;
class Transaction;
} // namespace versatio::db

namespace versatio::invoicing {

// Document `idFattura` with its customer, VAT code, payment terms,
// installments and the agency, as the electronic invoice needs them; nothing
// when the document does not exist. `tipoDocumento` replaces the type that
// follows from the kind (a self-invoice has none of its own); `idFornitore`
// names the supplier of a self-invoice for purchases.
std::optional<EInvoiceDocument> readEInvoiceDocument(db::Transaction &tr, int idFattura,
                                                     const QString &tipoDocumento = {},
                                                     std::optional<int> idFornitore = std::nullopt);

// One document's export: the file written, or the reasons it was refused.
struct EInvoiceExport {
    int idFattura = 0;
    QString tipo;          // FATTURE.TIPO
    int numero = 0;
    QDate data;
    QString ragione;       // the customer, for lists of results
    QString path;          // the file written; empty when refused
    QStringList problems;  // why no file was written

    bool written() const { return !path.isEmpty(); }
    // "Fattura n. 12 del 03/04/2024 (Rossi S.r.l.)"
    QString title() const;
};

// Builds, checks (data, official schema, arithmetic) and writes the
// electronic invoice of one document into `folder`. The progressive of the
// file name comes from the database only once every check has passed, so a
// refused document uses none; nothing is written for a refused document.
EInvoiceExport exportEInvoice(db::Connection &connection, int idFattura, const QString &folder,
                              const QString &tipoDocumento = {}, std::optional<int> idFornitore = std::nullopt);

// The invoices and credit notes dated within [from, to], in date and number order.
std::vector<int> invoicesAndCreditNotes(db::Transaction &tr, const QDate &from, const QDate &to);

} // namespace versatio::invoicing
