#pragma once

#include "reports/templates/VatCodeList.h"
#include "ui/FormRegisterWindow.h"

#include <memory>

namespace versatio::db {
class Connection;
class Dataset;
class Transaction;
}

namespace versatio::masterdata {

// The VAT codes window's own rows: dataset `CodiciIva` on its own
// read-committed transaction `CodiciIvaTR`, with the calculated "Pred." column
// `PRED` ("X" on the default code). Closing it closes the rows and rolls back.
class VatCodeTable {
public:
    explicit VatCodeTable(db::Connection &connection);
    ~VatCodeTable();
    VatCodeTable(const VatCodeTable &) = delete;
    VatCodeTable &operator=(const VatCodeTable &) = delete;

    db::Transaction &transaction() const { return *m_transaction; }
    db::Dataset &codes() const { return *m_codes; }
    void close();

private:
    std::unique_ptr<db::Transaction> m_transaction;
    std::unique_ptr<db::Dataset> m_codes;
};

// Leaves `code` the only default VAT code (the code goes in as a parameter).
void keepSingleDefault(db::Transaction &transaction, const QString &code);

// "Gestione Codici IVA": list, messages, new-row values and the save that keeps
// one default code. Failed saves roll the window's transaction back.
ui::FormRegisterConfig vatCodesRegisterConfig(VatCodeTable &table);

// Every row of `codes` for the print "Lista Codici IVA" (reads them all).
std::vector<reports::templates::VatCodeRow> vatCodePrintRows(db::Dataset &codes);

} // namespace versatio::masterdata
