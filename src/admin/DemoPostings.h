#pragma once

#include "admin/DemoData.h"

#include <QDate>
#include <QString>
#include <vector>

namespace versatio::db {
class Connection;
}

namespace versatio::admin {

// A sales document of the demo data, saved and waiting for its posting.
struct DemoDocument {
    QDate date;
    int idFattura = 0;
    QString tipo;         // FATTURE.TIPO: "I", "N", "U"
    QString conto;        // the document's own ledger account and sub-account
    QString sottoconto;
};

// Posts every document, in date order, through the program's postings (the
// entry window's controller without a window, one unit per document), then
// numbers each year's journal entries in date order, as posting each
// document on its day would have numbered them. Updates the row counts of the
// journal and VAT tables in `result`. Throws when a posting is refused: the
// demo data would not be the program's own.
void postDemoDocuments(db::Connection &connection, const std::vector<DemoDocument> &documents, DemoResult &result,
                       const ProgressCallback &progress);

} // namespace versatio::admin
