#include "masterdata/parties/PartyWindows.h"

#include "app/TData.h"
#include "app/TMainForm.h"

namespace versatio::masterdata {

void registerPartyWindows(app::TMainForm &main, app::TData &data, ui::Prompter &prompter)
{
    (void)main;
    (void)data;
    (void)prompter;
}

} // namespace versatio::masterdata
