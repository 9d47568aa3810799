/*
 * Builds the DocumentKind values that configure a document window for invoices, credit notes and
 * self-invoices. Each starts from the invoice captions and overrides its type letter, captions,
 * display flags and the DELETE statements for a re-saved document's accounting rows. It also sets
 * the hooks the controller calls: afterSave posts the committed document into the books. The
 * self-invoice also prepares new documents and copies the company in as the party.
 */
#include "invoicing/documents/DocumentKind.h"

#include "accounting/posting/DocumentPosting.h"
#include "app/TData.h"
#include "db/Dataset.h"
#include "db/Statement.h"
#include "invoicing/documents/DocumentController.h"
#include "schema/Schema.h"
#include "ui/Prompter.h"

namespace versatio::invoicing {

namespace {

// The posting runs after the document is committed: when it fails, the
// document stays saved, nothing of the posting is written, and saving the
// document again posts it.
void reportPosting(DocumentController &c, const accounting::PostingOutcome &outcome)
{
    // A successful posting shows nothing; only a failure warns, with the posting's own reason
    // text.
    if (outcome.posted)
        return;
    c.prompter().warning(QStringLiteral("Il documento \u00E8 stato salvato, ma non \u00E8 stato registrato in "
                                        "contabilit\u00E0:\n\n%1\n\nCorreggere il problema e salvare di nuovo il "
                                        "documento: la registrazione verr\u00E0 fatta allora.")
                             .arg(outcome.reason),
                         QStringLiteral("Registrazione contabile non riuscita"));
}

void postSalesDocument(DocumentController &c, int idFattura)
{
    // The account and sub-account passed to the posting come from the header just saved.
    const db::Dataset &h = c.header();
    reportPosting(c, accounting::postSalesDocument(c.data(), idFattura, h.value(QStringLiteral("NUMEROCONTO")).toString(),
                                                   h.value(QStringLiteral("NUMEROSOTTOCONTO")).toString()));
}

void postSelfInvoice(DocumentController &c, int idFattura)
{
    const db::Dataset &h = c.header();
    reportPosting(c, accounting::postSelfInvoice(c.data(), idFattura, h.value(QStringLiteral("NUMEROCONTO")).toString(),
                                                 h.value(QStringLiteral("NUMEROSOTTOCONTO")).toString()));
}

// The statements removing a re-saved document's entry and registrations,
// found by its old number and old date.
QString staleEntries(const QString &tipo, const QString &causale)
{
    // The type and causal codes are spliced in as literals, so ("V", "100") gives TIPO = 'V' AND
    // NUMEROCAUSALE = '100'; the two named parameters stay for whoever runs the statement.
    return QStringLiteral("DELETE FROM GIORNALE WHERE CODICEOPERAZIONE = :NUMEROREGISTRAZIONE AND DATAREGISTRAZIONE = "
                          ":DATAREGISTRAZIONE AND TIPO = '%1' AND NUMEROCAUSALE = '%2'")
        .arg(tipo, causale);
}

QString staleSalesRegistrations(const QString &tipoMovimento)
{
    // Only rows of the normal sales register with the given movement type are removed, e.g.
    // TIPOMOVIMENTO = 'FATTURA' for an invoice and 'NOTA CREDITO' for a credit note.
    return QStringLiteral("DELETE FROM REGISTROIVA WHERE NUMPROTOCOLLO = :NUMEROREGISTRAZIONE AND DATAREG = "
                          ":DATAREGISTRAZIONE AND TIPOREGISTRO = 'V' AND REGISTRO = 'NORMALE' AND TIPOMOVIMENTO = "
                          "'%1'")
        .arg(tipoMovimento);
}

// The captions every kind shares with the invoice.
DocumentKind documentKind()
{
    // Fields not set here keep the defaults of DocumentKind itself.
    DocumentKind k;
    k.windowCaption = QStringLiteral("Gestione Fatture");
    k.newTitle = QStringLiteral(" INSERIMENTO NUOVO FATTURA");
    k.editTitle = QStringLiteral(" MODIFICA FATTURA N. ");
    k.dateGroup = QStringLiteral("Data e Numero Fattura");
    k.linesPage = QStringLiteral("Elementi Fattura");
    k.linesGroup = QStringLiteral("Dati Elementi Fattura");
    k.totalCaption = QStringLiteral("TOTALE FATTURA:");
    k.saveGroup = QStringLiteral("Salva Fattura");
    k.saveButton = QStringLiteral("Salva Fattura");
    k.numberTitle = QStringLiteral("Inserire il numero di Fattura");
    k.noLinesMessage = QStringLiteral("Non \u00E8 stato inserito nessun articolo in fattura!");
    k.noDateMessage = QStringLiteral("Manca la data della fattura!");
    return k;
}

} // namespace

DocumentKind invoiceKind()
{
    DocumentKind k = documentKind();
    k.tipo = QStringLiteral("I");
    // Only the invoice kind sets buildsFromJobCards.
    k.buildsFromJobCards = true;
    k.staleAccountingDeletes = {staleEntries(QStringLiteral("V"), QStringLiteral("100")),
                                staleSalesRegistrations(QStringLiteral("FATTURA"))};
    // Posted at every save, as a credit note is: saving again replaces the entries.
    k.afterSave = postSalesDocument;
    return k;
}

DocumentKind creditNoteKind()
{
    DocumentKind k = documentKind();
    k.tipo = QStringLiteral("N");
    k.windowCaption = QStringLiteral("Gestione Note di Accredito");
    k.newTitle = QStringLiteral(" INSERIMENTO NUOVO NOTA DI ACCREDITO");
    k.editTitle = QStringLiteral(" MODIFICA NOTA N. ");
    k.linesPage = QStringLiteral("Elementi Nota");
    k.linesGroup = QStringLiteral("Dati Elementi Nota Accredito");
    k.totalCaption = QStringLiteral("TOTALE NOTA ACC:");
    k.saveGroup = QStringLiteral("Salva Nota Accredito");
    k.saveButton = QStringLiteral("Salva Nota Acc.");
    // Credit notes show per-line accounts, hide the installments page and write no IBAN.
    k.showsLineAccounts = true;
    k.showsInstallments = false;
    k.writesIban = false;
    k.noLinesMessage = QStringLiteral("Non \u00E8 stato inserito nessun articolo!");
    k.noDateMessage = QStringLiteral("Manca la data!");
    k.staleAccountingDeletes = {staleEntries(QStringLiteral("V"), QStringLiteral("012")),
                                staleSalesRegistrations(QStringLiteral("NOTA CREDITO"))};
    k.afterSave = postSalesDocument;
    return k;
}

DocumentKind selfInvoiceKind()
{
    DocumentKind k = documentKind();
    k.tipo = QStringLiteral("U");
    // The self-invoice keeps the invoice's window caption, new-document title, lines captions and
    // messages, and changes only the edit title, the date group and the save button.
    k.editTitle = QStringLiteral(" MODIFICA AUTOFATTURA N. ");
    k.dateGroup = QStringLiteral("Data e Numero Autofattura");
    k.saveButton = QStringLiteral("Salva Autofattura");
    k.showsCustomer = false;
    k.showsHeaderAccounts = true;
    k.writesIban = false;
    k.installmentsCarrySubAccount = false;
    // Unlike the sales statement, the registration delete filters on neither TIPOREGISTRO nor
    // TIPOMOVIMENTO, so every AUTOFATTURE row with that protocol and date is removed.
    k.staleAccountingDeletes = {
        staleEntries(QStringLiteral("T"), QStringLiteral("030")),
        // Both registrations, sales and purchase side.
        QStringLiteral("DELETE FROM REGISTROIVA WHERE NUMPROTOCOLLO = :NUMEROREGISTRAZIONE AND DATAREG = "
                       ":DATAREGISTRAZIONE AND REGISTRO = 'AUTOFATTURE'"),
    };
    k.afterOpenNew = [](DocumentController &c) {
        // The agency's own customer, when the installation has it; otherwise
        // the customer current at opening stays.
        db::Statement known(c.data().transaction(QStringLiteral("ClientiTR")),
                            QStringLiteral("SELECT IDCLIENTE FROM CLIENTI WHERE IDCLIENTE = :id"));
        known.bind(QStringLiteral("id"), schema::agencyCustomerId);
        // A null scalar means no CLIENTI row has that ID, so the lookup only decides whether to
        // switch customer.
        if (!known.scalar().isNull())
            c.chooseCustomer(schema::agencyCustomerId);
        // The VAT code is set after the customer because chooseCustomer on a new document applies
        // the customer's own VAT code, which would otherwise replace the self-invoice code.
        c.chooseVatCode(QString::fromLatin1(schema::selfInvoiceVatCode));
    };
    k.copyParty = [](DocumentController &c) {
        db::Dataset &h = c.header();
        const auto company = [&c](const char *field) {
            const QString v = c.companyText(QString::fromLatin1(field));
            // An empty company field is written as a null value, not as an empty string.
            return v.isEmpty() ? db::Value() : db::Value(v);
        };
        for (const char *f : {"RAGIONE", "INDIRIZZO", "CITTA", "CAP", "PIVA"})
            h.setValue(QString::fromLatin1(f), company(f));
        // The company row names the province PROV while the header column is PROVINCIA, so it is
        // copied outside the loop.
        h.setValue(QStringLiteral("PROVINCIA"), company("PROV"));
        c.copyPaymentDescription();
    };
    k.afterSave = postSelfInvoice;
    return k;
}

} // namespace versatio::invoicing
