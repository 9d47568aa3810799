#pragma once

#include "db/Value.h"
#include "reports/Report.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

namespace versatio::app {
class TData;
}
namespace versatio::db {
class Dataset;
class Transaction;
} // namespace versatio::db
namespace versatio::ui {
class Prompter;
}

namespace versatio::invoicing {

// The criteria of the receivables window.
struct ReceivablesFilter {
    enum class State { Unpaid, Paid, All };   // "NON Pagata", "Pagata", "Tutte"
    enum class Preset { None, UnpaidBankReceipts, UnpaidOthers };   // the two preset buttons
    State state = State::Unpaid;
    std::optional<std::int64_t> idCliente;        // "Filtra per Cliente:"
    std::optional<QString> codicePagamento;       // "Filtra per Pagam.:"
    Preset preset = Preset::None;                 // when set, the other criteria do not count
};

// The statement of a search: its text and the values bound to it; nothing
// chosen by the user enters the text.
struct ReceivablesQuery {
    QString sql;
    QHash<QString, db::Value> params;
};
ReceivablesQuery buildReceivablesQuery(const ReceivablesFilter &filter);

// The receivables window's work: the installments of customer documents by
// the chosen criteria, their payment and its cancellation (the document's
// PAGATO follows), and the printed list. The list lives in the window's own
// transaction.
class ReceivablesController {
public:
    ReceivablesController(app::TData &data, ui::Prompter &prompter);
    ~ReceivablesController();

    // The listed installments with the document's NUMERO and DATAFAT, the
    // customer's RAGIONE and NOME, and RAGNOM (name and first name).
    db::Dataset &list() const { return *m_list; }

    // "Visualizza".
    bool show(const ReceivablesFilter &filter);
    // "Paga Rata": the current installment paid on `date`.
    bool pay(QDate date);
    // "Annulla Pagamento".
    bool cancelPayment();
    // "Stampa": the listed rows as a table.
    reports::Report printReport() const;

private:
    bool setPayment(const db::Value &date, const QString &pagata);

    app::TData &m_data;
    ui::Prompter &m_prompter;
    std::unique_ptr<db::Transaction> m_transaction;
    std::unique_ptr<db::Dataset> m_list;
};

} // namespace versatio::invoicing
