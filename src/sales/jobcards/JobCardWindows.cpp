#include "sales/jobcards/JobCardWindows.h"

#include "app/TData.h"
#include "app/TMainForm.h"
#include "sales/jobcards/TSchedeForm.h"

namespace versatio::sales {

void registerJobCardWindows(app::TMainForm &main, app::TData &data, ui::Prompter &prompter)
{
    main.setDocumentWindow(QStringLiteral("Schede"), [&data, &prompter](const QStringList &) -> app::TTemplateForm * {
        return new TSchedeForm(data, prompter);
    });
}

} // namespace versatio::sales
