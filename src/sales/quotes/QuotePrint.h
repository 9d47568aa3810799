#pragma once

#include "reports/Page.h"
#include "sales/quotes/QuoteRules.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <vector>

namespace versatio::app {
class TData;
}

namespace versatio::sales {

// What the quote print reads: the quote, its lines in list order with their
// cost descriptions, the company record and the author's signature image.
struct QuotePrintData {
    QHash<QString, QString> quote;    // texts of the header columns
    QHash<QString, Money> amounts;    // amounts and percentages of the header
    QDate dataPrev;
    struct Line {
        QuoteLine line;
        QByteArray costi;             // Windows-1252 RTF
    };
    std::vector<Line> lines;
    QHash<QString, QString> company;  // PRIVATO
    QString signatureImage;           // empty or a missing file: no image
    QString logoImage;
};

// The current quote of the data module's quote datasets.
QuotePrintData quotePrintData(app::TData &data);

// The author's signature file: "\\" + SERVERIMMAGINE + "\" + IMMAGINEFIRMA as
// a network path, in the local form this system reads ("//server/file").
QString signaturePath(const QString &serverImmagine, const QString &immagineFirma);

// The three pages: covering letter, offer, general terms of supply.
reports::Document quoteDocument(const QuotePrintData &data);

// "TOTALE OFFERTA:" value by the case of discount and urgency.
QString offerTotalText(const QuotePrintData &data);

} // namespace versatio::sales
