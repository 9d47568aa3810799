#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace versatio::db {
class Transaction;
}

namespace versatio::statistics {

// A customer as the customer list of the criteria shows it.
struct CustomerChoice {
    std::int64_t idCliente = 0;
    QString ragione;
    QString nome;
    QString citta;
    QString indirizzo;
};

// The first `limit` customers whose company name starts with `prefix`,
// regardless of case and accents, in name order; an empty prefix lists the
// first ones. Read through the name's expression index, never the whole table.
std::vector<CustomerChoice> customersStartingWith(db::Transaction &transaction, const QString &prefix, int limit);

// The customer's name ("RAGIONE NOME"), read by key; nothing for an unknown key.
std::optional<QString> customerName(db::Transaction &transaction, std::int64_t idCliente);

} // namespace versatio::statistics
