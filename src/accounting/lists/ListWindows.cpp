/*
 * Registers "Elenchi Clienti - Fornitori" with the main window as a modal window that builds the
 * list dialog on the given parent and runs it until it closes.
 */
#include "accounting/lists/ListWindows.h"

#include "accounting/lists/TListaClientiFornitoriForm.h"
#include "app/TMainForm.h"

namespace versatio::accounting {

void registerListWindows(app::TMainForm &main, app::TData &data, ui::Prompter &prompter)
{
    main.setModalWindow(QStringLiteral("Elenchi Clienti - Fornitori"), [&data, &prompter](QWidget *parent) {
        TListaClientiFornitoriForm form(data, prompter, parent);
        form.exec();
    });
}

} // namespace versatio::accounting
