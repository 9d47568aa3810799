#pragma once

#include <QString>

namespace versatio::db {
class Transaction;
}
namespace versatio::reports {
class Band;
}

namespace versatio::accounting {

// The company block at the head of the books' prints (PRIVATO).
struct BooksCompany {
    QString ragione, indirizzo, citta, prov, piva;
};

BooksCompany loadBooksCompany(db::Transaction &transaction);

// Name, address, town and province, VAT number, from the band's top-left
// corner `width` mm wide; returns the height used.
double drawCompanyBlock(reports::Band &band, const BooksCompany &company, double width);

} // namespace versatio::accounting
