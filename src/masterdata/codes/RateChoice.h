#pragma once

#include "core/Money.h"

#include <QString>
#include <memory>
#include <optional>

namespace versatio::db {
class Dataset;
}
namespace versatio::app {
class TData;
}

namespace versatio::masterdata {

// A rate of the catalogue as the choosers return it.
struct ChosenRate {
    QString tariffa;
    QString elemento;
    Money prezzo;
};

// The current row of a rate list (`TariffeList` or a party's rates), if any.
std::optional<ChosenRate> rateAtCurrentRow(const db::Dataset &rates);

// Opens the shared `TariffeList` on the catalogue rates of type `tipo` ("C", "G", "T").
db::Dataset &openRateCatalogue(app::TData &data, const QString &tipo);

// The rates linked to a translator (`tipo` "T") or a graphic designer ("G"),
// with element and price, ordered by rate name; an open read-only dataset on
// ClientiTR. Throws std::invalid_argument for another type.
std::unique_ptr<db::Dataset> openPartyRates(app::TData &data, const QString &tipo, int idSoggetto);

} // namespace versatio::masterdata
