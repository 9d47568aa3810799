/*
 * Gives the main window one modal command per grid code table, plus five dedicated settings forms,
 * after installing the price-list rules. Each factory builds its form on the stack with the parent
 * passed in, runs it with exec(), and destroys it on return.
 */
#include "masterdata/codes/CodeTableWindows.h"

#include "app/TData.h"
#include "app/TMainForm.h"
#include "masterdata/codes/GridCodeTables.h"
#include "masterdata/codes/PriceLists.h"
#include "masterdata/codes/TFormCodeTables.h"
#include "masterdata/codes/TImpostazioniForm.h"
#include "masterdata/codes/TListinoDefaultForm.h"

namespace versatio::masterdata {

namespace {

// The factory captures the data module and prompter by reference, so both must outlive every
// command registered with the main window.
template <class Form> app::TMainForm::ModalFactory modal(app::TData &data, ui::Prompter &prompter)
{
    return [&data, &prompter](QWidget *parent) {
        Form form(data, prompter, parent);
        form.exec();
    };
}

} // namespace

void registerCodeTableWindows(app::TMainForm &main, app::TData &data, ui::Prompter &prompter)
{
    installPriceListRules(data);
    for (const GridCodeTable &t : gridCodeTables()) {
        const QString window = QString::fromLatin1(t.window);
        // The window name is captured by value, since `t` is a reference that is only valid inside
        // the loop.
        main.setModalWindow(QString::fromUtf8(t.command), [&data, &prompter, window](QWidget *parent) {
            TCodeTableForm form(data, prompter, window, parent);
            form.exec();
        });
    }
    main.setModalWindow(QStringLiteral("UM"), modal<TUMForm>(data, prompter));
    main.setModalWindow(QStringLiteral("Pagamenti"), modal<TPagamentiForm>(data, prompter));
    main.setModalWindow(QStringLiteral("Codici IVA"), modal<TCodiciIvaForm>(data, prompter));
    main.setModalWindow(QStringLiteral("Listino di Default Clienti "), modal<TListinoDefaultForm>(data, prompter));
    main.setModalWindow(QStringLiteral("Impostazioni"), modal<TImpostazioniForm>(data, prompter));
}

} // namespace versatio::masterdata
