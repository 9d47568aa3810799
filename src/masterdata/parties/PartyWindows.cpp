/*
 * Registers the modal windows of customers, suppliers, translators and graphic designers with the
 * main form under their menu names. Each entry is a factory that builds the form with the shared
 * data module and prompter and runs it modally.
 */
#include "masterdata/parties/PartyWindows.h"

#include "app/TData.h"
#include "app/TMainForm.h"
#include "masterdata/parties/TClientiForm.h"
#include "masterdata/parties/TFornitoriForm.h"
#include "masterdata/parties/TPersonForm.h"

namespace versatio::masterdata {

namespace {

template <class Form>
app::TMainForm::ModalFactory modal(app::TData &data, ui::Prompter &prompter)
{
    // The factory captures data and prompter by reference, so both must outlive the main form's
    // factories; each call builds a fresh form that is destroyed when exec returns.
    return [&data, &prompter](QWidget *parent) {
        Form form(data, prompter, parent);
        form.exec();
    };
}

} // namespace

void registerPartyWindows(app::TMainForm &main, app::TData &data, ui::Prompter &prompter)
{
    main.setModalWindow(QStringLiteral("Clienti"), modal<TClientiForm>(data, prompter));
    main.setModalWindow(QStringLiteral("Fornitori"), modal<TFornitoriForm>(data, prompter));
    main.setModalWindow(QStringLiteral("Traduttori"), modal<TTraduttoriForm>(data, prompter));
    main.setModalWindow(QStringLiteral("Grafici"), modal<TGraficiForm>(data, prompter));
}

} // namespace versatio::masterdata
