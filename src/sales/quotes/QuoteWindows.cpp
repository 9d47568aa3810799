#include "sales/quotes/QuoteWindows.h"

#include "app/TData.h"
#include "app/TMainForm.h"

namespace versatio::sales {

void registerQuoteWindows(app::TMainForm &main, app::TData &data, ui::Prompter &prompter)
{
    (void)main;
    (void)data;
    (void)prompter;
}

} // namespace versatio::sales
