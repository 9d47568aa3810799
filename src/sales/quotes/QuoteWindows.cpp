/*
 * Registers how the main frame builds the quotes window, handing it the two services it cannot
 * reach itself: opening job cards from a quote and picking a rate from the customer's price list.
 */
#include "sales/quotes/QuoteWindows.h"

#include "app/TData.h"
#include "app/TMainForm.h"
#include "masterdata/codes/PricePicker.h"
#include "masterdata/codes/TGetListinoForm.h"
#include "sales/quotes/TPreventiviForm.h"

#include <QAction>

namespace versatio::sales {

namespace {

// The customer's price list: the picked cell becomes the line's rate.
bool pickRateFromPriceList(app::TData &data, int idCliente, QWidget *parent, QuoteRatePick &pick)
{
    // Modal; cancelling or closing without a chosen cell returns false and leaves pick untouched.
    masterdata::TGetListinoForm picker(data, idCliente, parent);
    if (picker.exec() != QDialog::Accepted || !picker.pick())
        return false;
    const masterdata::PricePick &p = *picker.pick();
    // The aggregate follows QuoteRatePick's member order: column, caption, elemento, languages,
    // value.
    pick = {p.field, p.title, p.elemento, p.linguaSource, p.linguaTarget, p.value};
    return true;
}

} // namespace

void registerQuoteWindows(app::TMainForm &main, app::TData &data, ui::Prompter &prompter)
{
    // Captures main, data and prompter by reference, so they must outlive every window built; the
    // job-card check runs at each creation.
    main.setDocumentWindow(QStringLiteral("Preventivi"), [&main, &data, &prompter](const QStringList &) {
        TPreventiviForm::Services services;
        // "Crea Scheda" works once the job cards window is part of the frame.
        if (QAction *jobCards = main.command(QStringLiteral("Schede")); jobCards && jobCards->isEnabled())
            services.openJobCards = [&main](int idPreventivo) { main.OpenJobCardsFromQuote(idPreventivo); };
        services.pickRate = [&data](int idCliente, QWidget *parent, QuoteRatePick &pick) {
            return pickRateFromPriceList(data, idCliente, parent, pick);
        };
        return new TPreventiviForm(data, prompter, std::move(services));
    });
}

} // namespace versatio::sales
