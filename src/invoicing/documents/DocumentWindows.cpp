/*
 * Gives the main window one factory per invoicing window name, and each factory builds a new form
 * from the string arguments the main window passes. The three document windows get a services
 * bundle built afresh for each window. It holds the print question, which chains the
 * electronic-invoice offer, and the account search; only the invoice window also gets the job-card
 * builder. Every lambda captures data and prompter by reference, so both must outlive any window
 * these factories create.
 */
#include "invoicing/documents/DocumentWindows.h"

#include "accounting/chart/TCercaCausaliContiForm.h"
#include "app/TData.h"
#include "app/TMainForm.h"
#include "invoicing/archive/ArchiveWindows.h"
#include "invoicing/documents/TDocumentForm.h"
#include "invoicing/einvoice/EInvoiceActions.h"
#include "invoicing/fromjobcards/InvoiceFromJobCards.h"
#include "invoicing/print/DocumentPrinting.h"
#include "invoicing/receivables/TScadenzeForm.h"

#include <QDialog>

namespace versatio::invoicing {

namespace {

// What every document window gets: the print question followed by the
// electronic invoice's, and the account search.
DocumentServices documentServices(app::TData &data, ui::Prompter &prompter)
{
    DocumentServices services;
    // First the print question for the saved IDFATTURA, then the electronic-invoice offer for the
    // same document, each with its own prompts.
    services.printQuestion = [&data, &prompter](int idFattura, QWidget *parent) {
        askToPrintSavedDocument(data, prompter, parent, idFattura);
        offerEInvoice(data.database(), prompter, idFattura, data.startFolder(),
                      selfInvoiceTypeDialog(data.database(), parent));
    };
    // A dialog accepted with an empty sub-account counts as no choice, so a caller never gets a
    // master account on its own.
    services.chooseAccount = [&data](QWidget *parent) -> std::optional<std::pair<QString, QString>> {
        accounting::TCercaCausaliContiForm search(data.database(), QStringLiteral("Conti"), parent);
        if (search.exec() != QDialog::Accepted || search.subAccount().isEmpty())
            return std::nullopt;
        return std::pair{search.account(), search.subAccount()};
    };
    return services;
}

// Mode "N" (new) or "E" with the document's IDFATTURA, as the main window passes them.
QString modeOf(const QStringList &args)
{
    // No arguments opens a new document.
    return args.value(0, QStringLiteral("N"));
}

int idOf(const QStringList &args)
{
    // A missing id becomes -1. An id that is present but not numeric becomes 0, because
    // QString::toInt returns 0 on failure.
    return args.value(1, QStringLiteral("-1")).toInt();
}

} // namespace

void registerInvoicingWindows(app::TMainForm &main, app::TData &data, ui::Prompter &prompter)
{
    main.setDocumentWindow(QStringLiteral("Fatture"), [&data, &prompter](const QStringList &args) -> app::TTemplateForm * {
        DocumentServices services = documentServices(data, prompter);
        // Only the invoice window gets this hook; the credit note and self-invoice windows take
        // the shared services without it.
        services.buildFromJobCards = [&data](DocumentController &c) { buildInvoiceFromSearchedJobCards(data, c); };
        return new TFatturaImmediataForm(data, prompter, std::move(services), modeOf(args), idOf(args));
    });
    main.setDocumentWindow(QStringLiteral("NotaAccredito"),
                           [&data, &prompter](const QStringList &args) -> app::TTemplateForm * {
                               return new TNotaAccreditoForm(data, prompter, documentServices(data, prompter),
                                                             modeOf(args), idOf(args));
                           });
    main.setDocumentWindow(QStringLiteral("Autofattura"),
                           [&data, &prompter](const QStringList &args) -> app::TTemplateForm * {
                               return new TAutoFatturaForm(data, prompter, documentServices(data, prompter),
                                                           modeOf(args), idOf(args));
                           });
    // The receivables window takes no arguments.
    main.setDocumentWindow(QStringLiteral("ScadenzeAttive"), [&data, &prompter](const QStringList &) -> app::TTemplateForm * {
        return new TScadenzeForm(data, prompter);
    });
    registerArchiveWindow(main, data, prompter);
}

} // namespace versatio::invoicing
