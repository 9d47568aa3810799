#pragma once

#include "accounting/lists/ListFileWriter.h"

#include <QString>

#include <memory>

namespace versatio::app {
class TData;
}
namespace versatio::db {
class Dataset;
class Transaction;
}
namespace versatio::ui {
class Prompter;
}

namespace versatio::accounting {

// The work of the customer and supplier list window: the list file of the
// chosen year and the purchase list of its grid. Reads the VAT registers and
// writes nothing to the database.
class ListaClientiFornitoriController {
public:
    ListaClientiFornitoriController(app::TData &data, ui::Prompter &prompter);
    ~ListaClientiFornitoriController();

    int year() const { return m_year; }
    void setYear(int year) { m_year = year; }
    // "Genera Lista Clienti Fornitori 2007", with the chosen year.
    QString generateCaption() const;

    // "Genera Lista Clienti Fornitori": readList() then saveList().
    bool generateList();
    // Reads the registers of the year and makes the records.
    bool readList();
    // Asks for the file ("ecf") and writes the records read, whole. False
    // when cancelled or not written (a message says why).
    bool saveList();
    const ListFile &listFile() const { return m_file; }
    // The purchase list of the year into purchases().
    bool showPurchaseList();
    db::Dataset &purchases() const { return *m_purchases; }

private:
    app::TData &m_data;
    ui::Prompter &m_prompter;
    int m_year = kDefaultListYear;
    ListFile m_file;
    bool m_read = false;
    std::unique_ptr<db::Transaction> m_fileTransaction;
    std::unique_ptr<db::Transaction> m_gridTransaction;
    std::unique_ptr<db::Dataset> m_purchases;
};

} // namespace versatio::accounting
