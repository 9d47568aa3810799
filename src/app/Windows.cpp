/*
 * Keeps a process-wide list of window registration functions; registerWindows runs them in the
 * order they were added, then adds the users window itself.
 */
#include "app/Windows.h"

#include "app/TData.h"
#include "app/TMainForm.h"
#include "app/TUtentiForm.h"

#include <vector>

namespace versatio::app {

namespace {
std::vector<WindowRegistration> &registrations()
{
    static std::vector<WindowRegistration> list;
    return list;
}
} // namespace

void addWindowRegistration(WindowRegistration registration)
{
    registrations().push_back(registration);
}

void registerWindows(TMainForm &main, TData &data, ui::Prompter &prompter)
{
    for (WindowRegistration r : registrations())
        r(main, data, prompter);
    // The lambda holds data and prompter by reference, so both must outlive the main window.
    main.setModalWindow(QStringLiteral("Utenti"), [&data, &prompter](QWidget *parent) {
        TUtentiForm form(data, prompter, parent);
        form.exec();
    });
}

} // namespace versatio::app
