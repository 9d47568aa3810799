#pragma once

#include "core/Money.h"

#include <QString>
#include <optional>

namespace versatio::db {
class Dataset;
}
namespace versatio::app {
class TData;
}

namespace versatio::masterdata {

// A price taken from a customer's price list.
struct PricePick {
    Money value;           // the clicked cell (an empty cell is 0)
    QString field;         // e.g. "TARIFFA100", "COMPETENZAMINIMA"
    QString title;         // e.g. "Trados 100", "Comp. Minima"
    QString elemento;      // the row's ELEMENTO
    QString linguaSource;  // the row's LINGUASOURCE
    QString linguaTarget;  // the row's LINGUATARGET
};

// The price picker's work on `GetListinoCliente`: one customer's rows of the
// current price list, and the pick of one rate cell. Opens the dataset for
// the customer when made and closes it when destroyed.
class PricePicker {
public:
    PricePicker(app::TData &data, int idCliente);
    ~PricePicker();
    PricePicker(const PricePicker &) = delete;
    PricePicker &operator=(const PricePicker &) = delete;

    db::Dataset &rows() const { return m_rows; }
    int idCliente() const { return m_idCliente; }
    // Re-reads the rows for the same customer and the current list.
    void reload();

    // Records the cell of `row` in the column of `field`. Only rate columns can
    // be picked: any other column leaves the last pick as it was (false).
    bool pickCell(int row, const QString &field);
    // The last pick, if any.
    const std::optional<PricePick> &pick() const { return m_pick; }

private:
    app::TData &m_data;
    db::Dataset &m_rows;
    int m_idCliente;
    std::optional<PricePick> m_pick;
};

} // namespace versatio::masterdata
