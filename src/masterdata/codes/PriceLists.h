#pragma once

// The price lists by language pair: the current list, the rules of the shared
// price-list datasets and the import of the default list into a customer's.
//
//   installPriceListRules(data);                 // once, before the lists are used
//   const QString list = currentPriceList(data); // "STANDARD"
//   ImportDefaultPriceList(data, prompter, customerOf(data.dataset("Clienti")));

#include "core/Money.h"
#include "ui/GridColumn.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace versatio::db {
class Dataset;
}
namespace versatio::ui {
class Prompter;
}
namespace versatio::app {
class TData;
}

namespace versatio::masterdata {

// The three keys by which a customer owns its price-list rows.
struct PriceListCustomer {
    QString codiceCliente;
    QString codiceNumerico;
    int idCliente = 0;
};
// The customer of the current row of `clienti` (a dataset over CLIENTI).
PriceListCustomer customerOf(const db::Dataset &clienti);

// Wires the shared price-list datasets; safe to call more than once:
// - `ListinoClienti` and `TariffeClienti` follow `Clienti` (when it exists);
// - `ListinoClienti` and `GetListinoCliente` follow the current list of `Listini`
//   (`ListinoDefault` follows it as its master);
// - a new `ListinoDefault` row gets the current list's name, a new
//   `ListinoClienti` row also the current customer's keys (zero rates come
//   from the datasets' own defaults);
// - source language, target language and element are required.
void installPriceListRules(app::TData &data);

// The current price list: the current row of `Listini` (empty when none).
QString currentPriceList(app::TData &data);
QStringList priceListNames(app::TData &data);
// Makes `name` the current list; every list that follows it re-reads its rows.
bool setCurrentPriceList(app::TData &data, const QString &name);

// Replaces the customer's rows of the current price list by a copy of the
// default list. Each copied row is committed as it is written; on a failure
// the user is told "ERRORE!" and what was not yet committed is rolled back.
// Returns false on that failure. Asks nothing: the caller confirms first.
bool ImportDefaultPriceList(app::TData &data, ui::Prompter &prompter, const PriceListCustomer &customer);

// The rate columns of a price-list row: field and column title.
struct RateColumn {
    const char *field;
    QString title;
};
// In the order of the grids. `repetitionTitle` is "Ripetition" in the
// price-list grids and "Repetition" in the price picker.
std::vector<RateColumn> rateColumns(const QString &repetitionTitle = QStringLiteral("Ripetition"));
bool isRateField(const QString &field);

// The grid columns of an editable price-list grid (`ListinoDefault`,
// `ListinoClienti`): languages and element as drop-downs of the shared lists,
// then the rate columns, centred, shown "###,###,##0.0000", edited "0.0000".
std::vector<ui::GridColumn> priceListColumns(app::TData &data);

} // namespace versatio::masterdata
