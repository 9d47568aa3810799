#pragma once

#include "db/Value.h"

#include <QDate>
#include <cstdint>
#include <optional>

namespace versatio::db {
class Dataset;
}

namespace versatio::sales {

// The highest progressive of a customer's quotes or job cards in the year of
// `date`, through the shared numbering query `next` (NextPreventivo,
// NextScheda: ":primo <= date < :prossimo and idcliente = :idcliente"). Its
// transaction is rolled back afterwards. Nothing when the year has none yet.
std::optional<std::int64_t> highestProgressiveOfYear(db::Dataset &next, QDate date, const db::Value &idCliente);

} // namespace versatio::sales
