#pragma once

#include "db/Value.h"
#include "fees/notes/FeeRules.h"

#include <QHash>
#include <QString>
#include <optional>

namespace versatio::db {
class Transaction;
}

namespace versatio::fees {

// Reads of the fee rules' inputs, each by key.

// Every fiscal category with its VAT code's rate and wording (a small code table).
QHash<QString, FiscalCategory> readFiscalCategories(db::Transaction &tr);
std::optional<FiscalCategory> readFiscalCategory(db::Transaction &tr, const QString &name);

// What a fee document copies from its person (TRADUTTORI or GRAFICI).
struct PersonData {
    QString surname, name, address, city, cap, province, country, vatNumber, taxCode, category, email;
};
std::optional<PersonData> readPerson(db::Transaction &tr, const Person &person);

// An optional integer column: empty for NULL.
std::optional<std::int64_t> optionalId(const db::Value &v);

} // namespace versatio::fees
