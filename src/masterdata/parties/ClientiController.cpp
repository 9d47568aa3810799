/*
 * ClientiController drives the customers window over the data module's Clienti dataset and
 * ClientiTR transaction. A RegisterController, built with the shared party deletion rules, handles
 * starting an edit, deleting and the close check; new, save and cancel are handled here. The
 * optional view receives page, focus and status requests, and every use checks it for null, so the
 * controller also works without one. Saves go through savePartyUnderLock with the customer ledger,
 * and both print and export read listRows.
 */
#include "masterdata/parties/ClientiController.h"

#include "app/SheetExport.h"
#include "app/TData.h"
#include "db/Dataset.h"
#include "db/ErrorText.h"
#include "db/Transaction.h"
#include "masterdata/codes/PriceLists.h"
#include "masterdata/parties/PartyDeletion.h"
#include "masterdata/parties/PartyPrints.h"
#include "masterdata/parties/PartyRules.h"
#include "masterdata/parties/PartySave.h"
#include "masterdata/parties/SubAccountRule.h"
#include "reports/Spreadsheet.h"
#include "ui/Prompter.h"
#include "ui/RegisterController.h"

namespace versatio::masterdata {

using db::Dataset;

namespace {

// Starts from the customer deletion rules (the reference check and the deletion of owned rows) and
// adds the texts for the delete question and the close refusal.
ui::RegisterConfig customersRegister(db::Transaction &tr, ui::Prompter &prompter)
{
    ui::RegisterConfig c = partyDeletionRules(PartyType::Customer, tr, prompter, QStringLiteral("Eliminazione cliente"));
    c.namingField = QStringLiteral("RAGIONE");
    c.deletePrefix = QStringLiteral("ELIMINARE IL CLIENTE: ");
    c.deleteCaption = QStringLiteral("Eliminazione cliente");
    c.closeRefusal = QStringLiteral("Salvare o annulla le modifiche apportate!");
    c.closeRefusalCaption = QStringLiteral("ATTENZIONE");
    return c;
}

} // namespace

ClientiController::ClientiController(app::TData &data, ui::Prompter &prompter, QObject *parent)
    : QObject(parent), m_data(data), m_prompter(prompter)
{
    // The party and price-list rules are installed on the data module before the register
    // controller is built on its datasets.
    installPartyRules(data);
    installPriceListRules(data);
    m_register = std::make_unique<ui::RegisterController>(clienti(), transaction(), prompter,
                                                         customersRegister(transaction(), prompter));
}

ClientiController::~ClientiController() = default;

Dataset &ClientiController::clienti() const { return m_data.dataset(QStringLiteral("Clienti")); }
Dataset &ClientiController::referenti() const { return m_data.dataset(QStringLiteral("Referenti")); }
db::Transaction &ClientiController::transaction() const { return m_data.transaction(QStringLiteral("ClientiTR")); }

void ClientiController::status(const QString &text)
{
    if (m_view)
        m_view->showStatus(text);
}

void ClientiController::focus(const QString &field)
{
    if (m_view)
        m_view->focusField(field);
}

void ClientiController::open()
{
    // ListinoClienti is opened only when the data module has it.
    m_data.reopenSharedLists();
    if (m_data.hasDataset(QStringLiteral("ListinoClienti")))
        m_data.dataset(QStringLiteral("ListinoClienti")).open();
}

bool ClientiController::search(const CustomerCriteria &criteria)
{
    Dataset &c = clienti();
    // A new search would discard the row being edited, so it is refused.
    if (c.isEditing())
        return false;
    const SearchQuery q = customerSearch(criteria);
    // The dataset is closed and given the new SQL even when the query is not to be opened, so the
    // list is then left closed.
    c.close();
    c.setSelectSql(q.sql);
    if (!q.open)
        return false;
    c.setParams(q.params);
    c.open();
    return true;
}

bool ClientiController::showCard()
{
    if (!clienti().isOpen() || clienti().isEmpty())
        return false;
    if (m_view)
        m_view->showPage(PartyView::Page::Card);
    return true;
}

bool ClientiController::showPriceList()
{
    if (!clienti().isOpen() || clienti().isEmpty() || clienti().isEditing())
        return false;
    if (m_view)
        m_view->showPage(PartyView::Page::PriceList);
    return true;
}

bool ClientiController::newCustomer()
{
    Dataset &c = clienti();
    if (c.isEditing())
        return false;
    if (m_view)
        m_view->showPage(PartyView::Page::Card);
    // Any failure while reselecting, appending or setting the code is shown as an error, and false
    // is returned.
    try {
        c.close();
        c.setSelectSql(newCustomerSelect());
        c.open();
        c.append(); // IDCLIENTE from CLIENTI_GEN at once
        // The exchange system's code for a customer reached through the
        // recipient's own channel or PEC; a foreign one gets "XXXXXXX".
        c.setValue(QStringLiteral("CODICEDESTINATARIO"), QStringLiteral("0000000"));
    } catch (const std::exception &e) {
        m_prompter.error(db::errorMessage(e), QStringLiteral("Errore"));
        return false;
    }
    status({});
    focus(QStringLiteral("CODICECLIENTE"));
    return true;
}

bool ClientiController::modify()
{
    if (!clienti().isOpen() || clienti().isEmpty() || clienti().isEditing())
        return false;
    if (m_view)
        m_view->showPage(PartyView::Page::Card);
    // The name field gets the focus only when the register's beginEdit succeeds.
    if (!m_register->beginEdit())
        return false;
    status({});
    focus(QStringLiteral("RAGIONE"));
    return true;
}

bool ClientiController::remove()
{
    return m_register->remove();
}

// Returns true, after showing the message and focusing the field, when the trimmed field is empty,
// so a value of only spaces also counts as missing.
bool ClientiController::missing(const char *field, const char *message)
{
    const QString f = QString::fromLatin1(field);
    if (!clienti().value(f).toString().trimmed().isEmpty())
        return false;
    m_prompter.error(QString::fromUtf8(message), QStringLiteral("Manca un valore"));
    focus(f);
    return true;
}

bool ClientiController::save()
{
    Dataset &c = clienti();
    if (!c.isEditing())
        return false;
    // The state is read before the save, which ends the insert.
    const bool isNew = c.state() == Dataset::State::Insert;
    // The view writes input still held in an editor into the dataset; if it refuses, nothing is
    // saved.
    if (m_view && !m_view->commitPendingInput())
        return false;
    // The || short-circuits, so only the first missing field (code, then number, then name) is
    // reported and focused.
    if (missing("CODICECLIENTE", "Manca il codice del cliente")
        || missing("CODICENUMERICO", "Manca il numero di codifica del cliente")
        || missing("RAGIONE", "Manca il nome del cliente"))
        return false;
    PartyKind kind;
    kind.table = QStringLiteral("CLIENTI");
    kind.keyField = QStringLiteral("IDCLIENTE");
    // savePartyUnderLock gets the customers account and the SOTTOCONTO and RAGIONE field names,
    // plus a function that reads the name from RAGIONE.
    kind.ledger = PartyLedger{QString::fromLatin1(customersAccount), QStringLiteral("SOTTOCONTO"),
                              QStringLiteral("RAGIONE"),
                              [](const Dataset &d) { return d.value(QStringLiteral("RAGIONE")).toString(); }};
    try {
        savePartyUnderLock(m_data.database(), c, kind);
    } catch (const std::exception &e) {
        // The card stays in editing; the user corrects and saves again or cancels.
        status(QStringLiteral("Salvataggio non riuscito: ") + db::userMessage(e));
        return false;
    }
    status({});
    // Only a new customer triggers showAmongAll, with the key read after the save.
    if (isNew)
        showAmongAll(c.value(QStringLiteral("IDCLIENTE")));
    return true;
}

void ClientiController::showAmongAll(const db::Value &idCliente)
{
    // A new customer was entered on a list of itself alone: back to the whole
    // list, on the new customer, with the criteria saying so.
    search(CustomerCriteria{});
    // locate moves to the saved customer within the reopened list.
    clienti().locate(QStringLiteral("IDCLIENTE"), idCliente);
    if (m_view)
        m_view->showFullList();
}

void ClientiController::cancel()
{
    clienti().cancel();
    status({});
    db::Transaction &tr = transaction();
    // The rollback is attempted only when the transaction holds uncommitted work. A failure is
    // shown, not rethrown, and the card's edits are already cancelled by then.
    if (tr.holdsUncommittedWork()) {
        try {
            tr.rollbackRetaining();
        } catch (const std::exception &e) {
            m_prompter.message(db::errorMessage(e));
        }
    }
}

bool ClientiController::canClose()
{
    if (!m_register->canClose())
        return false;
    // The two price datasets are closed only once the register allows closing, and only those the
    // data module has.
    for (const char *name : {"TariffeClienti", "ListinoClienti"})
        if (m_data.hasDataset(QString::fromLatin1(name)))
            m_data.dataset(QString::fromLatin1(name)).close();
    return true;
}

void ClientiController::clearMaster()
{
    if (clienti().isEditing())
        clienti().setValue(QStringLiteral("CODICECLIENTEPADRE"), db::Value());
}

bool ClientiController::mayOpenContacts() const
{
    const Dataset &c = clienti();
    // A current row is needed, and both codes must be non-empty as read, without trimming.
    return c.isOpen() && c.currentRow() >= 0 && !c.value(QStringLiteral("CODICECLIENTE")).toString().isEmpty()
        && !c.value(QStringLiteral("CODICENUMERICO")).toString().isEmpty();
}

bool ClientiController::importDefaultPriceList()
{
    // This needs a current customer that is not being edited. The user must then confirm, because
    // the customer's price list is deleted.
    if (!clienti().isOpen() || clienti().currentRow() < 0 || clienti().isEditing())
        return false;
    if (!m_prompter.question(QStringLiteral("ATTENZIONE!\n\nConfermando l'operazione il listino associato al cliente "
                                            "verr\u00e0 eliminato!\nContinuare?"),
                             QStringLiteral("IMPORTARE LISTINO DI DEFAULT?")))
        return false;
    return ImportDefaultPriceList(m_data, m_prompter, customerOf(clienti()));
}

bool ClientiController::deletePriceListRow()
{
    if (!m_data.hasDataset(QStringLiteral("ListinoClienti")))
        return false;
    Dataset &rows = m_data.dataset(QStringLiteral("ListinoClienti"));
    if (!rows.isOpen() || rows.isEmpty())
        return false;
    if (!m_prompter.question(QStringLiteral("ELIMINARE LA VOCE DI LISTINO SELEZIONATA?"),
                             QStringLiteral("Eliminazione voce listino")))
        return false;
    try {
        // A pending edit on the price-list row is cancelled before the row is removed. The Clienti
        // transaction then commits with retain, so it stays open.
        rows.cancel();
        rows.remove();
        transaction().commitRetaining();
    } catch (const std::exception &e) {
        // On failure the message is shown and false returned; no rollback is done here.
        m_prompter.message(db::errorMessage(e));
        return false;
    }
    return true;
}

void ClientiController::mailAdministration()
{
    if (m_mail)
        m_mail(clienti().value(QStringLiteral("EMAIL")).toString().trimmed());
}

void ClientiController::mailContact()
{
    const Dataset &r = referenti();
    // Without an open contact row, the mail function still runs, with an empty recipient.
    const QString to = r.isOpen() && r.currentRow() >= 0 ? r.value(QStringLiteral("EMAIL")).toString().trimmed()
                                                          : QString();
    if (m_mail)
        m_mail(to);
}

std::vector<CustomerListRow> ClientiController::listRows()
{
    std::vector<CustomerListRow> rows;
    Dataset &c = clienti();
    if (!c.isOpen())
        return rows;
    c.fetchAll(); // a print takes the whole search result
    rows.reserve(static_cast<size_t>(c.rowCount()));
    for (int i = 0; i < c.rowCount(); ++i) {
        // INDIRIZZO and CITTA are joined with one space, so "Via Roma 1" and "Milano" give "Via
        // Roma 1 Milano"; the space stays even when a field is empty.
        auto text = [&](const char *f) { return c.value(i, QString::fromLatin1(f)).toString(); };
        rows.push_back({text("CODICECLIENTE"), text("CODICENUMERICO"), text("RAGIONE"),
                        text("INDIRIZZO") + QLatin1Char(' ') + text("CITTA")});
    }
    return rows;
}

reports::Report ClientiController::listReport()
{
    return customerListReport(listRows());
}

bool ClientiController::exportList()
{
    // withExtension is applied to the chosen name, and an empty result is taken as a cancelled
    // choice.
    const QString path = reports::SpreadsheetExport::withExtension(m_prompter.saveFileName(
        QStringLiteral("Esportazione Excel Clienti"), m_data.startFolder(), reports::SpreadsheetExport::fileFilter()));
    if (path.isEmpty())
        return false;
    // The table is built from listRows inside the lambda passed to writeSheetAndTell, which writes
    // the file and reports the outcome.
    return app::writeSheetAndTell(m_prompter, [this] { return customerListTable(listRows()); }, path,
                                  QStringLiteral("Esportazione Excel Clienti"));
}

} // namespace versatio::masterdata
