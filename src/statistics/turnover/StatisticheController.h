#pragma once

#include "statistics/turnover/TurnoverQuery.h"
#include "statistics/turnover/TurnoverRules.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace versatio::app {
class TData;
}
namespace versatio::reports {
class Report;
}
namespace versatio::ui {
class Prompter;
}

namespace versatio::statistics {

// What the criteria group holds when "Cerca" is pressed: the ticked boxes,
// the date fields as they read ("  /  /  " when untouched) and the customer
// chosen in the list, if any.
struct StatisticsInput {
    bool byDates = false;          // R1
    QString dataIniziale;
    QString dataFinale;
    bool byCustomer = false;       // R2
    std::optional<std::int64_t> idCliente;
};

// What the controller asks of its window.
struct StatisticsView {
    // "DataIniziale", "DataFinale" or "Cliente".
    std::function<void(const QString &field)> focusField;
};

// The work of the statistics window: the search with its checks, the result
// months and the three totals, the customer list's search, and the chart's
// print, PNG and PDF. Reads FATTURE and SCHEDE and writes nothing.
class StatisticheController : public QObject {
    Q_OBJECT
public:
    StatisticheController(app::TData &data, ui::Prompter &prompter, StatisticsView view = {});
    ~StatisticheController() override;

    // "Cerca". False when the search stopped (a message said why, or no box
    // was ticked) or failed; the result is empty then.
    bool search(const StatisticsInput &input);

    // True between a successful search and the next "Cerca".
    bool hasResult() const { return m_hasResult; }
    const std::vector<MonthFigures> &months() const { return m_months; }
    // The three result fields; they keep their text when a search stops early.
    const TotalsTexts &totals() const { return m_totals; }
    // What the result covers, in words, for the print.
    const QString &criteriaText() const { return m_criteriaText; }

    // The chart (an image of it) with the criteria, the months and the totals.
    reports::Report report(const QImage &chart) const;
    // Ask for a file and write the chart; false when cancelled or not written.
    bool savePng(const QImage &chart);
    bool savePdf(const QImage &chart);

signals:
    // The result was emptied or filled: the chart is drawn again.
    void resultChanged();

private:
    void clearResult();
    bool readDates(const StatisticsInput &input, StatisticsCriteria &criteria);
    QString describe(const StatisticsCriteria &criteria) const;
    // "RAGIONE NOME" of the customer, read by key.
    QString customerName(std::int64_t idCliente) const;
    // Asks for the file (in the start folder, `name` proposed, its suffix added
    // when missing), writes it with `write` and says how it went.
    bool saveChart(const QString &caption, const QString &name, const QString &filter,
                   const std::function<bool(const QString &path)> &write);

    app::TData &m_data;
    ui::Prompter &m_prompter;
    StatisticsView m_view;
    bool m_hasResult = false;
    std::vector<MonthFigures> m_months;
    TotalsTexts m_totals;
    QString m_criteriaText;
};

} // namespace versatio::statistics
