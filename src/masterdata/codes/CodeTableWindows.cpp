#include "masterdata/codes/CodeTableWindows.h"

#include "app/TData.h"
#include "app/TMainForm.h"

namespace versatio::masterdata {

void registerCodeTableWindows(app::TMainForm &main, app::TData &data, ui::Prompter &prompter)
{
    (void)main;
    (void)data;
    (void)prompter;
}

} // namespace versatio::masterdata
