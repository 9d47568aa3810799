#pragma once

#include "core/Money.h"
#include "reports/Page.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <optional>
#include <vector>

namespace versatio::db {
class Transaction;
}

namespace versatio::invoicing {

// What the document print reads: the header of one document (invoice, credit
// note, self-invoice), its lines in LINEA order and the agency (PRIVATO).
struct DocumentPrintData {
    QHash<QString, QString> header;    // texts of the FATTURE columns
    QHash<QString, Money> amounts;     // amounts and percentages of the header
    QDate dataFat;
    struct Line {
        QString codiceP, nomeP, um;
        Money qti, prezzo, percSconto, prezzoNetto;
    };
    std::vector<Line> lines;
    QHash<QString, QString> company;
};

// The document `idFattura` as read in `transaction`; nothing when it does not exist.
std::optional<DocumentPrintData> readDocumentPrintData(db::Transaction &transaction, int idFattura);

// "FATTURA"; "LISTA VALORIZZATA" for a document marked ESTERA "SI"; the
// credit note's and self-invoice's own titles win over that.
QString documentTitle(const QString &tipo, const QString &estera);

// "Fattura_" + year + "_" + number + "_" + date (dd-mm-yyyy) + "_" + customer
// + ".pdf", with every character a file name cannot hold replaced.
QString documentFileName(const DocumentPrintData &data);

// The document print: A4, the agency and the addressee, the row of boxes with
// the page count, one band per line growing with its description, the VAT
// wording after the last line, and the totals at the foot of the last page
// ("SPESE VARIE" on every page).
reports::Document documentReport(const DocumentPrintData &data);

} // namespace versatio::invoicing
