#pragma once

#include "core/Money.h"

#include <QObject>
#include <memory>
#include <optional>

namespace versatio::db {
class Dataset;
class KeyedLookup;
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
    // The invoices and quotes the card list looks up by key, for the rows on
    // screen only; forgotten before each search so that it shows them afresh.
    db::KeyedLookup &invoiceLookup() const { return *m_invoices; }
    db::KeyedLookup &quoteLookup() const { return *m_quotes; }

    // Sums the element's cost rows of one kind into the element and writes it.
    void costRowsChanged(bool translator);

    ~JobCardData() override;

private:
    explicit JobCardData(app::TData &data);
    void install();

    app::TData &m_data;
    std::unique_ptr<db::KeyedLookup> m_invoices;
    std::unique_ptr<db::KeyedLookup> m_quotes;
};

// Helpers over dataset values.
std::optional<Money> optionalMoney(const db::Value &v);
std::optional<std::int64_t> optionalInt(const db::Value &v);

} // namespace versatio::sales
