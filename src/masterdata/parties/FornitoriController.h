#pragma once

#include "db/Value.h"
#include "masterdata/parties/PartyView.h"

#include <QObject>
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

namespace versatio::masterdata {

// The operations of the suppliers window over the shared dataset Fornitori,
// which commits only when this window says so: new (MAILLIST "N"), modify,
// delete, the save under the allocation lock (key as maximum plus one, a new
// supplier's sub-account under "12"), cancel. Failures are rolled back and
// shown.
class FornitoriController : public QObject {
    Q_OBJECT
public:
    FornitoriController(app::TData &data, ui::Prompter &prompter, QObject *parent = nullptr);
    ~FornitoriController() override;

    void setView(PartyView *view) { m_view = view; }
    db::Dataset &fornitori() const;
    db::Transaction &transaction() const;

    void open();
    // The supplier chosen in the top drop-down becomes the current row.
    bool choose(const db::Value &idFornitore);
    bool newSupplier();
    bool modify();
    bool remove();
    bool save();
    void cancel();
    bool canClose();
    // The supplier the top drop-down shows: the saved or current one, or
    // nothing while a new one is entered.
    db::Value shownSupplier() const;

signals:
    // The top drop-down must show (or, with NULL, detach from) this supplier.
    void shownSupplierChanged(const versatio::db::Value &idFornitore);

private:
    void focusName();

    app::TData &m_data;
    ui::Prompter &m_prompter;
    PartyView *m_view = nullptr;
    std::unique_ptr<ui::RegisterController> m_register;
    db::Value m_beforeNew;
};

} // namespace versatio::masterdata
