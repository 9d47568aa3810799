#pragma once

#include "ui/RegisterConfig.h"

#include <memory>

namespace versatio::db {
class Connection;
class Dataset;
class Transaction;
}

namespace versatio::accounting {

// The accounting causals as the causals window keeps them: a list in a
// transaction of the window's own, committed whenever a row is saved.
class CausalsRegister {
public:
    explicit CausalsRegister(db::Connection &connection);
    ~CausalsRegister();

    db::Dataset &causals() const { return *m_causals; }
    db::Transaction &transaction() const { return *m_transaction; }
    // What the register says and does around its rows.
    static ui::RegisterConfig config();

private:
    std::unique_ptr<db::Transaction> m_transaction;
    std::unique_ptr<db::Dataset> m_causals;
};

} // namespace versatio::accounting
