#pragma once

// The five code tables kept in an editable grid (languages, sectors, fiscal
// categories, rate elements, rate catalogue): one table of descriptions, one
// window class over the shared grid register.

#include "ui/GridRegisterWindow.h"

#include <vector>

namespace versatio::app {
class TData;
}

namespace versatio::masterdata {

struct GridCodeTable {
    const char *window;     // "TLingueForm"
    const char *command;    // its "Anagrafiche" menu item: "Lingue"
    const char *dataset;    // the shared dataset: "Lingue"
    bool reopensSharedLists;  // re-reads every shared list on opening
};
const std::vector<GridCodeTable> &gridCodeTables();
// The entry of `window`; throws std::invalid_argument for an unknown one.
const GridCodeTable &gridCodeTable(const QString &window);

// Caption, columns, key check and delete question of `window`.
ui::GridRegisterConfig gridCodeTableConfig(app::TData &dataModule, const QString &window);

// The register window of one of the five tables.
class TCodeTableForm : public ui::GridRegisterWindow {
    Q_OBJECT
public:
    TCodeTableForm(app::TData &dataModule, ui::Prompter &prompter, const QString &window, QWidget *parent = nullptr);
};

#define VERSATIO_CODE_TABLE_FORM(Name)                                                                   \
    class Name : public TCodeTableForm {                                                                 \
    public:                                                                                              \
        Name(app::TData &dataModule, ui::Prompter &prompter, QWidget *parent = nullptr)                        \
            : TCodeTableForm(dataModule, prompter, QStringLiteral(#Name), parent)                              \
        {                                                                                                \
        }                                                                                                \
    };
VERSATIO_CODE_TABLE_FORM(TLingueForm)
VERSATIO_CODE_TABLE_FORM(TSettoriForm)
VERSATIO_CODE_TABLE_FORM(TCategorieFiscaliForm)
VERSATIO_CODE_TABLE_FORM(TElementiTariffeForm)
VERSATIO_CODE_TABLE_FORM(TTariffeForm)
#undef VERSATIO_CODE_TABLE_FORM

} // namespace versatio::masterdata
