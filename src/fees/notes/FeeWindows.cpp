/*
 * Registers the fees window with the main window under "Compensi", then lends the fee commands to
 * the job cards window.
 */
#include "fees/notes/FeeWindows.h"

#include "app/TData.h"
#include "app/TMainForm.h"
#include "fees/notes/JobCardFees.h"
#include "fees/notes/TCompensiForm.h"

namespace versatio::fees {

void registerFeeWindows(app::TMainForm &main, app::TData &data, ui::Prompter &prompter)
{
    main.setDocumentWindow(QStringLiteral("Compensi"), [&data, &prompter](const QStringList &args) -> app::TTemplateForm * {
        // The first argument, or a default QString when none is passed, goes to the form.
        return new TCompensiForm(data, prompter, args.value(0));
    });
    lendFeeCommandsToJobCards();
}

} // namespace versatio::fees
