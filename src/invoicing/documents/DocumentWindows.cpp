#include "invoicing/documents/DocumentWindows.h"

#include "app/TData.h"
#include "app/TMainForm.h"
#include "invoicing/archive/ArchiveWindows.h"
#include "invoicing/documents/TDocumentForm.h"
#include "invoicing/einvoice/EInvoiceActions.h"
#include "invoicing/fromjobcards/InvoiceFromJobCards.h"
#include "invoicing/print/DocumentPrinting.h"
#include "invoicing/receivables/TScadenzeForm.h"

namespace versatio::invoicing {

void registerInvoicingWindows(app::TMainForm &main, app::TData &data, ui::Prompter &prompter)
{
    main.setDocumentWindow(QStringLiteral("Fatture"), [&data, &prompter](const QStringList &args) -> app::TTemplateForm * {
        const QString mode = args.value(0, QStringLiteral("N"));
        const int id = args.value(1, QStringLiteral("-1")).toInt();
        DocumentServices services;
        services.buildFromJobCards = [&data](DocumentController &c) { buildInvoiceFromSearchedJobCards(data, c); };
        services.printQuestion = [&data, &prompter](int idFattura, QWidget *parent) {
            askToPrintSavedDocument(data, prompter, parent, idFattura);
            offerEInvoice(data.database(), prompter, idFattura, data.startFolder(),
                          selfInvoiceTypeDialog(data.database(), parent));
        };
        return new TFatturaImmediataForm(data, prompter, std::move(services), mode, id);
    });
    main.setDocumentWindow(QStringLiteral("ScadenzeAttive"), [&data, &prompter](const QStringList &) -> app::TTemplateForm * {
        return new TScadenzeForm(data, prompter);
    });
    registerArchiveWindow(main, data, prompter);
}

} // namespace versatio::invoicing
