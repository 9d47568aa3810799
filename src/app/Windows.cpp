#include "app/Windows.h"

#include "app/TData.h"
#include "app/TMainForm.h"
#include "app/TUtentiForm.h"

namespace versatio::app {

void registerWindows(TMainForm &main, TData &data, ui::Prompter &prompter)
{
    main.setModalWindow(QStringLiteral("Utenti"), [&data, &prompter](QWidget *parent) {
        TUtentiForm form(data, prompter, parent);
        form.exec();
    });
}

} // namespace versatio::app
