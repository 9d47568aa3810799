#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <utility>
#include <vector>

namespace versatio::db {
class Connection;
}

namespace versatio::bench {

// A save a load client counted as done: "TABLE.KEYCOLUMN" and the key.
struct SavedRow {
    QString keyColumn;
    std::int64_t key = 0;
};

// One property the database must have after a load, and what breaks it
// (empty: it holds). At most a few examples are listed per check.
struct CheckResult {
    QString what;
    QStringList problems;
    int count = 0;
};

// No number given twice per kind and year (quotes and job cards per
// customer, documents per kind, fee documents, journal registration and
// protocol numbers); every counted save is in the database; every journal
// entry balances; no invoice without its lines; the lock tables are empty.
std::vector<CheckResult> checkDatabase(db::Connection &connection, const std::vector<SavedRow> &saved);

} // namespace versatio::bench
