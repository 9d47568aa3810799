#include "sales/jobcards/JobCardWindows.h"

#include "app/TData.h"
#include "app/TMainForm.h"
#include "sales/jobcards/TSchedeForm.h"

#include <QAction>

namespace versatio::sales {

void registerJobCardWindows(app::TMainForm &main, app::TData &data, ui::Prompter &prompter)
{
    main.setDocumentWindow(QStringLiteral("Schede"), [&main, &data, &prompter](const QStringList &) -> app::TTemplateForm * {
        auto *form = new TSchedeForm(data, prompter);
        // "Fattura la ricerca" works once the invoice window is part of the frame.
        if (QAction *invoices = main.command(QStringLiteral("Fatture")); invoices && invoices->isEnabled())
            form->setInvoiceSearch([&main] { main.OpenInvoiceFromJobCards(); });
        return form;
    });
}

} // namespace versatio::sales
