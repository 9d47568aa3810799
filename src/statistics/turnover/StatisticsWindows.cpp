/*
 * Registers under "Statistiche" a factory that opens a new statistics form, bound to the shared
 * data module and prompter.
 */
#include "statistics/turnover/StatisticsWindows.h"

#include "app/TMainForm.h"
#include "statistics/turnover/TStatisticheForm.h"

namespace versatio::statistics {

void registerStatisticsWindows(app::TMainForm &main, app::TData &data, ui::Prompter &prompter)
{
    main.setDocumentWindow(QStringLiteral("Statistiche"), [&data, &prompter](const QStringList &) {
        return new TStatisticheForm(data, prompter);
    });
}

} // namespace versatio::statistics
