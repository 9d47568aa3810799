#pragma once

#include "core/ElectronicInvoiceCodes.h"
#include "core/Money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace versatio::invoicing {

// What an electronic invoice is made of, as plain values read from the
// document, the customer, the VAT code, the payment terms and the company
// settings. The builder and the checks work on this alone: no database.

// A party as the document and the registers hold it.
struct EInvoiceParty {
    QString ragione;        // company name, or the surname of a person
    QString nome;           // first name of a person; empty for a company
    QString partitaIva;     // as typed ("IT01234567890" and "01234567890" alike)
    QString codiceFiscale;
    QString nazione;        // as typed: "", "ITALIA", "Germania", "DE"
    QString indirizzo, cap, citta, provincia;
};

// The agency, seller of every document it exports.
struct EInvoiceCompany {
    EInvoiceParty party;
    QString regimeFiscale;  // "RF01" when empty
    QString telefono, email;
    QString iban, banca;
};

struct EInvoiceLine {
    QString codice;         // CODICEP
    QString descrizione;    // NOMEP, several lines allowed
    QString um;
    Money qti, prezzo;
    Percent percSconto;
    Money prezzoNetto;      // the stored net amount: the line's total
    // The line's own rate and nature; unset: the document's.
    std::optional<Percent> aliquota;
    std::optional<QString> natura;
};

struct EInvoiceInstallment {
    QDate data;
    Money importo;
};

struct EInvoiceDocument {
    QString tipo;           // FATTURE.TIPO: "I", "N", "U"
    QString tipoDocumento;  // "TD01", "TD04", or the self-invoice's chosen type
    int numero = 0;
    QDate data;

    EInvoiceCompany company;
    EInvoiceParty customer;
    QString codiceDestinatario;   // CLIENTI.CODICEDESTINATARIO as stored (may be empty)
    QString pec;
    // The seller of a self-invoice for purchases (TD16..TD20): the supplier
    // whose invoice the agency integrates. Unset: the agency itself.
    std::optional<EInvoiceParty> supplier;

    std::vector<EInvoiceLine> lines;
    Money spese, totSconto;           // expenses added, rounding subtracted
    Money imponibile, totIva, totale; // the stored totals
    Percent aliquota;                 // ALIQUOTAIVA
    QString isImponibile;             // VAT charged only when exactly "S"
    QString codiceIva, natura, descCodiceIva;

    QString modalitaPagamento;        // the terms' method, empty when none applies
    std::vector<EInvoiceInstallment> installments;
};

// "TD01" for an invoice, "TD04" for a credit note; empty for a self-invoice,
// whose type the user chooses among selfInvoiceDocumentTypes().
QString defaultDocumentType(const QString &tipo);

struct DocumentTypeChoice {
    QString code;
    QString description;
    bool needsSupplier;   // the seller is a supplier, not the agency
};
const std::vector<DocumentTypeChoice> &selfInvoiceDocumentTypes();

// Two-letter ISO code of a country as typed: "" and "Italia" give "IT",
// "Germania" / "Germany" / "DE" give "DE"; empty when not known.
QString countryCode(const QString &nazione);

} // namespace versatio::invoicing
