#pragma once

#include "sales/quotes/QuoteRules.h"

#include <QObject>

namespace versatio::db {
class Dataset;
}
namespace versatio::app {
class TData;
}

namespace versatio::sales {

// The quote rules bound to the shared quote datasets of the data module
// (`Preventivi` and its lines `PrevProd`): they run on field changes and line
// saves whichever window edits the quote. One instance per data module.
class QuoteDataRules : public QObject {
    Q_OBJECT
public:
    // The instance of `data`, installed on first use (the datasets must still be closed).
    static QuoteDataRules &of(app::TData &data);

    db::Dataset &header() const { return m_header; }
    db::Dataset &lines() const { return m_lines; }
    QuoteRules &rules() { return m_rules; }

    // Rewrites the header totals from the lines; the header must be editing.
    void recalculateQuote();
    // Fills the line being edited (or a new one) from a picked rate. A failure
    // leaves the line as far as it was filled; false when nothing was priced.
    bool loadRateIntoLine(const QuoteRatePick &rate);

    static QuoteLine lineAt(const db::Dataset &lines, int row);
    // The quote code of the header's current row.
    static QString quoteCodeOf(const db::Dataset &header, int row);

private:
    QuoteDataRules(app::TData &data, QObject *parent);
    void install();

    db::Dataset &m_header;
    db::Dataset &m_lines;
    QuoteRules m_rules;
};

} // namespace versatio::sales
