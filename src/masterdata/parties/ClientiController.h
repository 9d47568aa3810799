#pragma once

#include "db/Value.h"
#include "masterdata/parties/PartySearch.h"
#include "masterdata/parties/PartyView.h"
#include "reports/Report.h"

#include <QObject>
#include <functional>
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

struct CustomerListRow;

// The operations of the customers window over the shared datasets Clienti and
// Referenti: search, new, modify, delete, the save under the allocation lock
// (a new customer's sub-account under "01"), cancel, the close check, mail,
// print and export.
class ClientiController : public QObject {
    Q_OBJECT
public:
    // Hands a message to the mail program (the window passes SendMailDialog).
    using MailFunction = std::function<void(const QString &recipient)>;

    ClientiController(app::TData &data, ui::Prompter &prompter, QObject *parent = nullptr);
    ~ClientiController() override;

    void setView(PartyView *view) { m_view = view; }
    void setMailFunction(MailFunction f) { m_mail = std::move(f); }

    db::Dataset &clienti() const;
    db::Dataset &referenti() const;
    db::Transaction &transaction() const;

    // Re-reads the shared lists (the whole customer list).
    void open();
    // Opens the list the criteria ask for; false when it stays closed (no criterion).
    bool search(const CustomerCriteria &criteria);

    bool showCard();       // "Visualizza" / double click on a non-empty list
    bool showPriceList();  // "Listino": an open, non-empty list
    bool newCustomer();
    bool modify();
    bool remove();
    bool save();
    void cancel();
    // Refused (with the warning) while a customer is inserted or edited.
    bool canClose();
    // "Elimina abbinamento con il cliente master" (only while editing).
    void clearMaster();
    // "...": the contact register needs the customer's code and number.
    bool mayOpenContacts() const;

    // The price-list page: "Importa Listino di Default" (asks first) and
    // "Eliminare Voce Selezionata".
    bool importDefaultPriceList();
    bool deletePriceListRow();

    void mailAdministration();  // the customer's EMAIL
    void mailContact();         // the current contact's EMAIL

    // The current search result, for the print and the export.
    std::vector<CustomerListRow> listRows();
    reports::Report listReport();
    // "Esporta XLS": asks for the file, writes it, says so. False when
    // cancelled or failed (the failure is shown).
    bool exportList();

private:
    void status(const QString &text);
    void focus(const QString &field);
    bool missing(const char *field, const char *message);
    void showAmongAll(const db::Value &idCliente);

    app::TData &m_data;
    ui::Prompter &m_prompter;
    PartyView *m_view = nullptr;
    MailFunction m_mail;
    std::unique_ptr<ui::RegisterController> m_register;
};

} // namespace versatio::masterdata
