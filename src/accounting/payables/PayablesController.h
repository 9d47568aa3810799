#pragma once

#include "accounting/entry/SearchQuery.h"

#include <QDate>
#include <QObject>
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
class RegisterController;
}

namespace versatio::accounting {

// The criteria of the payables window as typed; dates are masked texts
// ("  /  /  " when untouched).
struct PayablesCriteria {
    QString state = QStringLiteral("NO");  // "TUTTI", "SI", "NO"
    bool all = true;                       // "Visualizza tutti"
    bool byDates = false;
    QString firstDate;
    QString secondDate;
    bool byParty = false;
    QString party;
};

// The window's query: by paid state, document dates and party name (any case
// and accents), soonest due first. A criterion-less search (nothing ticked,
// "Visualizza tutti" off) gives a query with no text: run the last one again.
SearchOutcome payablesQuery(const PayablesCriteria &criteria);

// The payables window without its widgets: search, the grid's row editing
// (every save committed at once), payment and its cancellation.
class PayablesController : public QObject {
    Q_OBJECT
public:
    PayablesController(app::TData &data, ui::Prompter &prompter, QObject *parent = nullptr);
    ~PayablesController() override;

    db::Dataset &payables() const { return *m_payables; }
    // "Nuova", "Modifica", "Salva", "Annulla", "Elimina".
    ui::RegisterController &rows() const { return *m_rows; }

    bool search(const PayablesCriteria &criteria);
    // "Paga Rata": paid on `paidOn`.
    bool pay(QDate paidOn);
    // "Set Pagato NO": unpaid again, without a payment date.
    bool setUnpaid();
    bool mayClose();

private:
    bool markPaid(const QString &paid, const QDate &paidOn);

    ui::Prompter &m_prompter;
    std::unique_ptr<db::Transaction> m_transaction;
    std::unique_ptr<db::Dataset> m_payables;
    ui::RegisterController *m_rows = nullptr;
    SearchQuery m_last;
};

} // namespace versatio::accounting
