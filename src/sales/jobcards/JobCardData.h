#pragma once

#include "core/Money.h"

#include <QObject>
#include <optional>

namespace versatio::db {
class Dataset;
class Value;
} // namespace versatio::db

namespace versatio::app {
class TData;
}

namespace versatio::sales {

// The job-card rules that belong to the shared datasets themselves, installed
// once per data module: new-row defaults of cards and elements, the computed
// order number and free-of-charge text, the looked-up invoice and origin
// quote, and the cost-row totals kept up to date on every write and delete.
class JobCardData : public QObject {
    Q_OBJECT
public:
    // The instance of `data`, made and installed on first use.
    static JobCardData &of(app::TData &data);

    app::TData &data() const { return m_data; }
    db::Dataset &cards() const;
    db::Dataset &elements() const;
    db::Dataset &translatorCosts() const;
    db::Dataset &designerCosts() const;
    // The invoices and quotes the card list looks up (re-read before each search).
    db::Dataset &invoiceLookup() const { return *m_invoices; }
    db::Dataset &quoteLookup() const { return *m_quotes; }

    // Sums the element's cost rows of one kind into the element and writes it.
    void costRowsChanged(bool translator);

private:
    explicit JobCardData(app::TData &data);
    void install();

    app::TData &m_data;
    db::Dataset *m_invoices = nullptr;
    db::Dataset *m_quotes = nullptr;
};

// Helpers over dataset values.
std::optional<Money> optionalMoney(const db::Value &v);
std::optional<std::int64_t> optionalInt(const db::Value &v);

} // namespace versatio::sales
