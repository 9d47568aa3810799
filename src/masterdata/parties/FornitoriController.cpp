/*
 * FornitoriController drives the suppliers window over the data module's Fornitori dataset and
 * FornitoriTR transaction. A RegisterController handles starting an edit and the close check; new,
 * delete, save and cancel are done here, and each failure is shown to the user. After each change
 * the shownSupplierChanged signal tells the top drop-down which supplier to show, taken from
 * shownSupplier. m_beforeNew lets cancel return to the supplier that was shown before a new one
 * was started.
 */
#include "masterdata/parties/FornitoriController.h"

#include "app/TData.h"
#include "db/Dataset.h"
#include "db/ErrorText.h"
#include "db/Transaction.h"
#include "masterdata/parties/PartyDeletion.h"
#include "masterdata/parties/PartySave.h"
#include "masterdata/parties/SubAccountRule.h"
#include "ui/Prompter.h"
#include "ui/RegisterController.h"

namespace versatio::masterdata {

using db::Dataset;

namespace {
const QString kKey = QStringLiteral("IDFORNITORE");
}

FornitoriController::FornitoriController(app::TData &data, ui::Prompter &prompter, QObject *parent)
    : QObject(parent), m_data(data), m_prompter(prompter)
{
    // No deletion rules go into this register configuration; remove() runs the check and the
    // deletion itself.
    ui::RegisterConfig c;
    c.deleteCaption = QStringLiteral("Eliminazione fornitore");
    c.closeRefusal = QStringLiteral("Salvare o annulla le modifiche apportate!");
    c.closeRefusalCaption = QStringLiteral("ATTENZIONE");
    m_register = std::make_unique<ui::RegisterController>(fornitori(), transaction(), prompter, c);
}

FornitoriController::~FornitoriController() = default;

Dataset &FornitoriController::fornitori() const { return m_data.dataset(QStringLiteral("Fornitori")); }
db::Transaction &FornitoriController::transaction() const
{
    return m_data.transaction(QStringLiteral("FornitoriTR"));
}

void FornitoriController::focusName()
{
    if (m_view)
        m_view->focusField(QStringLiteral("RAGIONE"));
}

void FornitoriController::open()
{
    if (!fornitori().isOpen())
        fornitori().open();
    emit shownSupplierChanged(shownSupplier());
}

db::Value FornitoriController::shownSupplier() const
{
    const Dataset &f = fornitori();
    // There is no key while the dataset is closed, has no current row or is inserting, so the
    // drop-down detaches during a new entry.
    if (!f.isOpen() || f.currentRow() < 0 || f.state() == Dataset::State::Insert)
        return {};
    return f.value(kKey);
}

bool FornitoriController::choose(const db::Value &idFornitore)
{
    Dataset &f = fornitori();
    // locate's result is returned, so an unknown key gives false.
    if (f.isEditing() || !f.isOpen())
        return false;
    return f.locate(kKey, idFornitore);
}

bool FornitoriController::newSupplier()
{
    Dataset &f = fornitori();
    if (!f.isOpen() || f.isEditing())
        return false;
    // Remembered so that cancel can return to this supplier.
    m_beforeNew = shownSupplier();
    try {
        f.append();
        f.setValue(QStringLiteral("MAILLIST"), QStringLiteral("N"));
    } catch (const std::exception &e) {
        // The partly made row is cancelled before the error is shown.
        f.cancel();
        m_prompter.message(db::errorMessage(e), {}, ui::MessageIcon::Error);
        return false;
    }
    emit shownSupplierChanged({});
    focusName();
    return true;
}

bool FornitoriController::modify()
{
    if (!m_register->beginEdit())
        return false;
    focusName();
    return true;
}

bool FornitoriController::remove()
{
    Dataset &f = fornitori();
    if (!f.isOpen() || f.isEmpty() || f.isEditing())
        return false;
    // References are checked before the question is asked; deleteOwnRows checks them again inside
    // the transaction.
    if (!mayDeleteParty(transaction(), PartyType::Supplier, f, m_prompter, QStringLiteral("Eliminazione fornitore")))
        return false;
    const QString question = QStringLiteral("ELIMINARE IL FORNITORE: ") + f.value(QStringLiteral("RAGIONE")).toString()
        + QLatin1Char(' ') + f.value(QStringLiteral("NOME")).toString() + QStringLiteral(" ?");
    if (!m_prompter.question(question, QStringLiteral("Eliminazione fornitore")))
        return false;
    bool done = true;
    try {
        deleteOwnRows(transaction(), PartyType::Supplier, f);
        f.remove();
        transaction().commitRetaining();
        f.refresh();
    } catch (const std::exception &e) {
        // A failing rollback is swallowed, so the message shown is the original error.
        try {
            transaction().rollbackRetaining();
        } catch (const std::exception &) {
        }
        m_prompter.message(db::errorMessage(e), {}, ui::MessageIcon::Error);
        done = false;
    }
    // The signal is emitted on success and failure alike, so the drop-down follows whichever row
    // is now current.
    emit shownSupplierChanged(shownSupplier());
    return done;
}

bool FornitoriController::save()
{
    Dataset &f = fornitori();
    if (!f.isEditing())
        return false;
    if (m_view && !m_view->commitPendingInput())
        return false;
    if (f.value(QStringLiteral("RAGIONE")).toString().trimmed().isEmpty()) {
        m_prompter.error(QStringLiteral("Manca il Cognome / Ragione del fornitore."), QStringLiteral("Manca un valore"));
        focusName();
        return false;
    }
    PartyKind kind;
    kind.table = QStringLiteral("FORNITORI");
    kind.keyField = kKey;
    kind.keyTransaction = &m_data.transaction(QStringLiteral("NextFatturaTR"));
    kind.ledger = PartyLedger{QString::fromLatin1(suppliersAccount), QStringLiteral("CODICEFPD"),
                              QStringLiteral("RAGIONE"),
                              [](const Dataset &d) { return d.value(QStringLiteral("RAGIONE")).toString(); }};
    db::Value saved;
    try {
        savePartyUnderLock(m_data.database(), f, kind);
        // The key is read before closing. The dataset is then reopened to reread the saved row,
        // and the cursor is put back on it.
        saved = f.value(kKey);
        f.close();
        f.open();
        f.locate(kKey, saved);
    } catch (const std::exception &e) {
        try {
            transaction().rollbackRetaining();
        } catch (const std::exception &) {
        }
        m_prompter.message(db::errorMessage(e), {}, ui::MessageIcon::Error);
        return false;
    }
    emit shownSupplierChanged(saved);
    return true;
}

void FornitoriController::cancel()
{
    Dataset &f = fornitori();
    // Captured before cancel, which ends the insert state.
    const bool wasNew = f.state() == Dataset::State::Insert;
    f.cancel();
    try {
        // The rollback runs in every case, so any work the window left uncommitted is discarded.
        transaction().rollbackRetaining();
    } catch (const std::exception &e) {
        m_prompter.message(db::errorMessage(e), {}, ui::MessageIcon::Error);
    }
    // Only a cancelled new entry goes back to the remembered supplier; cancelling an edit keeps
    // the current row.
    if (wasNew && !m_beforeNew.isNull())
        f.locate(kKey, m_beforeNew);
    emit shownSupplierChanged(shownSupplier());
}

bool FornitoriController::canClose()
{
    return m_register->canClose();
}

} // namespace versatio::masterdata
