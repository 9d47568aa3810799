#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace versatio::invoicing {

class DocumentController;

// What one kind of document (invoice "I", credit note "N", self-invoice "U")
// changes in the document window and its save. The window and its
// controller are the same for every kind; a kind is this description plus,
// where its behaviour differs, the hooks at the end.
struct DocumentKind {
    QString tipo;                    // FATTURE.TIPO, also the number series

    // --- window ---
    QString windowCaption;           // "Gestione Fatture"
    QString newTitle;                // title strip of a new document
    QString editTitle;               // followed by NUMERO + " DEL " + DATAFAT
    QString dateGroup;               // "Data e Numero Fattura"
    QString linesPage;               // "Elementi Fattura"
    QString linesGroup;              // "Dati Elementi Fattura"
    QString totalCaption;            // "TOTALE FATTURA:"
    QString saveGroup;               // "Salva Fattura"
    QString saveButton;              // "Salva Fattura"
    bool showsCustomer = true;       // the group "Dati del Cliente"
    bool showsInstallments = true;   // the group "Scadenze" with "Calcola Rate"
    bool showsLineAccounts = false;  // "Mastro:" / "Sottoconto:" in the line editor
    bool showsHeaderAccounts = false;// the group "Contabilità" of the header

    // --- rules ---
    bool writesIban = true;          // the bank rule fills IBAN for a bank transfer
    bool installmentsCarrySubAccount = true;   // RATESCADENZA.CODICEPD
    bool buildsFromJobCards = false;

    // --- save ---
    QString numberTitle;             // "Inserire il numero di Fattura"
    QString noLinesMessage;          // "Non è stato inserito nessun articolo in fattura!"
    QString noDateMessage;           // "Manca la data della fattura!"
    // Statements that remove the accounting rows of an existing document
    // saved again, found by its old number (:NUMEROREGISTRAZIONE, as text)
    // and old date (:DATAREGISTRAZIONE).
    QStringList staleAccountingDeletes;

    // --- hooks ---
    // After the standard opening of a new document (self-invoice: its fixed
    // party and VAT code).
    std::function<void(DocumentController &)> afterOpenNew;
    // Writes the party into the header at save; empty: the chosen customer.
    std::function<void(DocumentController &)> copyParty;
    // Runs after a successful save, once the document is committed and the
    // allocation lock released, before the print question (the posting into
    // the books). Its failures are its own to report; the document stays saved.
    std::function<void(DocumentController &, int idFattura)> afterSave;
};

// The immediate invoice.
DocumentKind invoiceKind();
// The credit note ("N"): its own number series, line accounts, no installments.
DocumentKind creditNoteKind();
// The self-invoice ("U"): the agency is the party, the VAT code "20AF", the
// document's own accounts in the header.
DocumentKind selfInvoiceKind();

} // namespace versatio::invoicing
