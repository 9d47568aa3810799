/*
 * Coordinates one entry window in which the journal entry, the VAT registration and the payables
 * share one transaction, opened at construction and kept across commits. saveEntry either commits
 * at once or marks the entry pending until its VAT registration is saved. writeAndCommit then
 * numbers the entry under the journal lock, writes every dataset, fills missing protocols, commits
 * and only afterwards clears the datasets' caches. rollbackUnit discards everything not yet
 * committed. After beginUnit, saves are held back until commitUnit. stateChanged is emitted
 * whenever the pending state or the page changes.
 */
#include "accounting/entry/EntryController.h"

#include "accounting/entry/JournalEntryController.h"
#include "accounting/entry/JournalRules.h"
#include "accounting/payables/PayablesDialogController.h"
#include "accounting/vat/VatRegistrationController.h"
#include "accounting/vat/VatRules.h"
#include "app/TData.h"
#include "db/Dataset.h"
#include "db/ErrorText.h"
#include "db/Locks.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "ui/Prompter.h"

namespace versatio::accounting {

using db::Dataset;
using db::Value;
using Page = EntryView::Page;

namespace {

const QString kPayablesOfRegistration =
    QStringLiteral("select * from SCADENZE where IDMOVIVA = :IDMOVIVA AND TIPOREGISTRO = :TIPOREGISTRO");
const QString kPayablesOfJournalRow = QStringLiteral("select * from SCADENZE where IDGIORNALE = :IDGIORNALE");
const QString kRegistrationError = QStringLiteral("ERRORE NELLA REGISTRAZIONE!");

// A null becomes no id, so an unsaved row leaves the context's id empty.
std::optional<std::int64_t> optionalId(const Value &v)
{
    if (v.isNull())
        return std::nullopt;
    return v.toInt();
}

} // namespace

// Any other text, the empty one included, gives Posting.
EntryMode entryModeFromText(const QString &mode)
{
    if (mode == QLatin1String("M"))
        return EntryMode::Manual;
    if (mode == QLatin1String("IVAM"))
        return EntryMode::VatRegister;
    return EntryMode::Posting;
}

EntryController::EntryController(app::TData &data, ui::Prompter &prompter, EntryMode mode, QObject *parent)
    : QObject(parent), m_data(data), m_mode(mode), m_feedback(prompter)
{
    // The window's own journal transaction: another window's rollback never touches this one's work.
    m_transaction = std::make_unique<db::Transaction>(data.database(), QStringLiteral("GiornaleTR"),
                                                      db::Isolation::ReadCommitted);
    // The journal controller is told only whether the window is in manual mode.
    m_journal = std::make_unique<JournalEntryController>(*m_transaction, mode == EntryMode::Manual, m_feedback);
    m_vat = std::make_unique<VatRegistrationController>(*m_transaction, m_feedback);
    // The payables keep their edits cached until writeUpdates. They start as the rows of one
    // journal row, and new rows take IDSCADENZA from SCADENZEID_GEN.
    m_payables = std::make_unique<Dataset>(*m_transaction, QStringLiteral("ScadenzePassive"));
    m_payables->setSelectSql(kPayablesOfJournalRow);
    m_payables->setUpdateTable(QStringLiteral("SCADENZE"), {QStringLiteral("IDSCADENZA")});
    m_payables->setGenerator(QStringLiteral("IDSCADENZA"), QStringLiteral("SCADENZEID_GEN"));
    m_payables->setCachedUpdates(true);
    // Forwards journal changes as this controller's stateChanged.
    connect(m_journal.get(), &JournalEntryController::entryStateChanged, this, &EntryController::stateChanged);
}

// The datasets that use the transaction go before it is rolled back.
EntryController::~EntryController()
{
    // Whatever was not saved goes: the datasets first, then the transaction.
    m_payables.reset();
    m_vat.reset();
    m_journal.reset();
    // Errors are swallowed, because a destructor must not throw.
    try {
        if (m_transaction->isActive())
            m_transaction->rollback();
    } catch (...) {
        // The engine rolls back on disconnect anyway.
    }
}

// ---------------------------------------------------------------- the unit

void EntryController::beginUnit()
{
    // While set, saveEntry always leaves the entry pending, and saveRegistration writes without
    // committing.
    m_explicitUnit = true;
    m_feedback.clearRefusal();
}

// Ends both the explicit unit and a pending entry, and tells the view.
void EntryController::clearUnit()
{
    m_explicitUnit = false;
    m_entryPending = false;
    emit stateChanged();
}

bool EntryController::commitUnit()
{
    return writeAndCommit(false, {}, {});
}

// Cached edits are dropped first, then the database work. The transaction is kept for the window
// and rolled back only when it holds something.
void EntryController::rollbackUnit()
{
    m_journal->discardChanges();
    m_vat->discardChanges();
    m_payables->cancel();
    m_payables->cancelUpdates();
    try {
        if (m_transaction->holdsUncommittedWork())
            m_transaction->rollbackRetaining();
    } catch (const std::exception &e) {
        m_feedback.databaseError(db::errorMessage(e));
    }
    m_fromJournal = false;
    clearUnit();
}

// Example: entry ids 41 and 42 give "IDMOVIVA IN (:ID0, :ID1)". Only registrations with a null
// NUMPROTOCOLLO are changed, so a typed protocol is kept.
void EntryController::fillRegistrationProtocols(std::int64_t protocol)
{
    // A purchase registration opened from its entry shows no protocol until the
    // entry is numbered: it takes the entry's, unless one was typed.
    const std::vector<std::int64_t> ids = m_journal->entryIds();
    if (ids.empty())
        return;
    QStringList names;
    for (size_t i = 0; i < ids.size(); ++i)
        names << QStringLiteral(":ID%1").arg(i);
    db::Statement update(*m_transaction, QStringLiteral("UPDATE REGISTROIVA SET NUMPROTOCOLLO = :PROTOCOLLO WHERE "
                                                        "NUMPROTOCOLLO IS NULL AND IDMOVIVA IN (%1)")
                                             .arg(names.join(QStringLiteral(", "))));
    update.bind(QStringLiteral("PROTOCOLLO"), protocol);
    for (size_t i = 0; i < ids.size(); ++i)
        update.bind(QStringLiteral("ID%1").arg(i), ids[i]);
    update.execute();
}

bool EntryController::writeAndCommit(bool withRegistration, const QString &lead, const QString &caption)
{
    Dataset &rows = m_journal->rows();
    // Decided before the lock: an entry without pending rows is neither numbered nor written.
    const bool withEntry = rows.hasPendingUpdates();
    bool numbered = false;
    try {
        // Held until the commit is done: the numbers read are still the
        // highest when the entry carrying the next one becomes visible.
        db::JournalLock lock(m_data.database());
        // Only a new entry gets numbers, read while the lock is held.
        if (withEntry && m_journal->needsNumbers()) {
            m_journal->numberNewEntry(*m_transaction);
            numbered = true;
        }
        if (withEntry)
            rows.writeUpdates();
        // Registration headers are written before their rows.
        if (withRegistration) {
            m_vat->registrations().writeUpdates();
            m_vat->rows().writeUpdates();
        }
        if (m_payables->hasPendingUpdates())
            m_payables->writeUpdates();
        // Runs only after the new entry is numbered and written, so entryIds and the protocol are
        // final.
        if (numbered && m_journal->assignedProtocol())
            fillRegistrationProtocols(*m_journal->assignedProtocol());
        // Commits, but keeps the transaction open for the window's next unit.
        m_transaction->commitRetaining();
    } catch (const std::exception &e) {
        // On failure the numbers are forgotten, so the next save reads them again instead of
        // reusing ones never committed.
        try {
            if (m_transaction->holdsUncommittedWork())
                m_transaction->rollbackRetaining();
        } catch (const std::exception &) {
            // The error that stopped the save is the one to show.
        }
        if (numbered)
            m_journal->forgetNumbers();
        m_feedback.databaseError(db::errorMessage(e), lead, caption);
        return false;
    }
    // The caches are marked applied only after the commit succeeds, so a failed save keeps every
    // edit for another try.
    rows.commitUpdates();
    m_payables->commitUpdates();
    if (withEntry)
        m_journal->saved();
    if (withRegistration) {
        m_vat->registrations().commitUpdates();
        m_vat->rows().commitUpdates();
        m_vat->saved();
    }
    clearUnit();
    return true;
}

// ---------------------------------------------------------------- journal

bool EntryController::saveEntry(bool byUser)
{
    m_feedback.clearRefusal();
    // Only one entry can wait for its VAT registration at a time.
    if (m_entryPending)
        return m_feedback.refuse(QStringLiteral("La registrazione precedente attende ancora la sua registrazione IVA!"));
    if (!m_journal->prepareSave())
        return false;
    const bool isNew = m_journal->needsNumbers();
    const QString type = m_journal->entryType();
    // An entry goes pending when a unit is open, or when it is new and its type needs a
    // registration. Otherwise it is committed at once.
    if (m_explicitUnit || (isNew && !committedWithoutRegistration(type))) {
        // Numbered and written with the VAT registration that completes it.
        m_entryPending = true;
        emit stateChanged();
        // Only a user's save of a new sales (V) or purchase (A) entry in manual mode opens the
        // registration by itself.
        if (byUser && m_mode == EntryMode::Manual && isNew
            && (type == QLatin1String("V") || type == QLatin1String("A")))
            openVatRegistrationFromEntry();
        return true;
    }
    return writeAndCommit(false, {}, {});
}

void EntryController::cancelEntry()
{
    rollbackUnit();
}

bool EntryController::deleteEntry()
{
    // Only a saved entry on screen, with no pending work, can be deleted.
    if (!m_journal->hasRows() || hasPendingWork() || m_journal->hasUnsavedChanges())
        return false;
    ui::Prompter &p = m_feedback.prompter();
    const QString caption = QStringLiteral("Attenzione");
    if (!p.question(QStringLiteral("Cancellare l'intera operazione di Partita Doppia?"), caption))
        return false;
    // The rows are removed before the second question and restored if it is declined.
    m_journal->removeAllRows();
    if (!p.question(QStringLiteral("Per favore confermare la cancellazione definitiva dell'operazione!"), caption)) {
        m_journal->discardChanges();
        return false;
    }
    Dataset &rows = m_journal->rows();
    // The removal is written and committed at once. On failure it is rolled back and the rows come
    // back.
    try {
        rows.writeUpdates();
        m_transaction->commitRetaining();
        rows.commitUpdates();
    } catch (const std::exception &e) {
        try {
            m_transaction->rollbackRetaining();
        } catch (const std::exception &) {
        }
        m_journal->discardChanges();
        m_feedback.databaseError(db::errorMessage(e));
        return false;
    }
    m_journal->clearEntry();
    return true;
}

void EntryController::openVatRegistrationFromEntry()
{
    Dataset &rows = m_journal->rows();
    const int last = m_journal->lastRow();
    if (last < 0)
        return;
    // The registration takes the entry's IDGIORNALE as its IDMOVIVA. This is the link that
    // fillRegistrationProtocols and the payables lookups match on.
    const Value id = rows.value(last, QStringLiteral("IDGIORNALE"));
    const Value registered = rows.value(last, QStringLiteral("DATAREGISTRAZIONE"));
    const Value protocol = rows.value(last, QStringLiteral("CODICEOPERAZIONE"));
    const Value documentDate = rows.value(last, QStringLiteral("DATAOPERAZIONE"));
    const Value description = rows.value(last, QStringLiteral("DESCRIZIONE"));
    const QString type = rows.value(last, QStringLiteral("TIPO")).toString();

    m_feedback.show(Page::Vat);
    m_vat->newRegistration(false);
    Dataset &r = m_vat->registrations();
    r.setValue(QStringLiteral("IDMOVIVA"), id);
    r.setValue(QStringLiteral("REGISTRO"), QStringLiteral("NORMALE"));
    r.setValue(QStringLiteral("DATAREG"), registered);
    r.setValue(QStringLiteral("TIPOREGISTRO"), type);
    r.setValue(QStringLiteral("DATADOC"), documentDate);
    r.setValue(QStringLiteral("NUMPROTOCOLLO"), protocol);
    // The document number is prefilled from the protocol only for sales.
    if (type == QLatin1String("V"))
        r.setValue(QStringLiteral("NUMERODOC"), protocol);
    r.setValue(QStringLiteral("NOTE"), description);
    r.setValue(QStringLiteral("CODICESOGGETTO"), m_journal->subjectCode());
    r.setValue(QStringLiteral("TIPOMOVIMENTO"), QStringLiteral("FATTURA"));
    m_vat->subjectLookup();
    m_fromJournal = true;
    // Only a purchase opens the payables dialog when it is saved.
    m_opensPayables = type == QLatin1String("A");
    m_feedback.focus(QStringLiteral("NUMERODOC"));
    emit stateChanged();
}

bool EntryController::showJournalArchive()
{
    // Refused while something is unsaved, because clearEntry would drop it.
    if (m_journal->hasUnsavedChanges() || hasPendingWork())
        return false;
    m_journal->clearEntry();
    m_feedback.show(Page::JournalArchive);
    m_feedback.focus(QStringLiteral("NUMEROREGISTRO"));
    return true;
}

// ---------------------------------------------------------------- payables

bool EntryController::runPayablesDialog(const PayablesContext &context, const QString &sql)
{
    // Without an editor callback there is no dialog to run.
    if (!m_payablesEditor)
        return false;
    // Payables computed for another document of this unit go into it first.
    if (m_payables->hasPendingUpdates() && m_payables->selectSql() != sql) {
        m_payables->writeUpdates();
        m_payables->commitUpdates();
    }
    // The dataset is reopened unless edits are pending for this same query. Those are then kept
    // and shown again.
    if (!m_payables->hasPendingUpdates() || m_payables->selectSql() != sql) {
        m_payables->setSelectSql(sql);
        m_payables->setParam(QStringLiteral("IDMOVIVA"), context.idMovIva ? Value(*context.idMovIva) : Value());
        m_payables->setParam(QStringLiteral("TIPOREGISTRO"), context.tipoRegistro);
        m_payables->setParam(QStringLiteral("IDGIORNALE"), context.idGiornale ? Value(*context.idGiornale) : Value());
        m_payables->open();
    }
    PayablesDialogController dialog(*m_payables, m_feedback.prompter(), context);
    // A dialog that is not accepted drops what it changed.
    if (m_payablesEditor(dialog))
        return true;
    m_payables->cancel();
    m_payables->cancelUpdates();
    return false;
}

PayablesContext EntryController::vatPayablesContext() const
{
    const Dataset &r = m_vat->registrations();
    PayablesContext c;
    c.total = r.value(QStringLiteral("TOTALE")).toMoney();
    c.documentDate = r.value(QStringLiteral("DATADOC")).toDate();
    c.documentNumber = r.value(QStringLiteral("NUMERODOC")).toString();
    c.codicePD = r.value(QStringLiteral("CODICESOGGETTO")).toString();
    c.soggetto = r.value(QStringLiteral("NOMINATIVO")).toString();
    const FoundSupplier &found = m_vat->foundSupplier();
    // A translator is marked by idFornitore -1 and ledger 14; a supplier uses ledger 12.
    if (found.idTraduttore) {
        c.idFornitore = -1;
        c.idTraduttore = found.idTraduttore;
        c.mastro = QStringLiteral("14");
    } else {
        c.idFornitore = found.idFornitore;
        c.mastro = QStringLiteral("12");
    }
    c.idMovIva = optionalId(r.value(QStringLiteral("IDMOVIVA")));
    c.tipoRegistro = r.value(QStringLiteral("TIPOREGISTRO")).toString();
    if (m_journal->hasRows())
        c.idGiornale = optionalId(m_journal->rows().value(QStringLiteral("IDGIORNALE")));
    return c;
}

bool EntryController::editPayablesOfJournalRow()
{
    Dataset &rows = m_journal->rows();
    if (!m_journal->hasRows() || rows.isEditing())
        return false;
    PayablesContext c;
    // The amount owed: the row's debit, or its credit on a supplier's row.
    const Value debit = rows.value(QStringLiteral("DARE"));
    // Example: DARE null or 0 and AVERE 250 gives 250. DARE 100 gives 100.
    c.total = debit.isNull() || debit.toMoney().isZero() ? rows.value(QStringLiteral("AVERE")).toMoney() : debit.toMoney();
    c.documentDate = rows.value(QStringLiteral("DATAOPERAZIONE")).toDate();
    c.idGiornale = optionalId(rows.value(QStringLiteral("IDGIORNALE")));
    // When several rows are on ledger 12 or 14, the last one gives the ledger and the party code.
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QString conto = rows.value(r, QStringLiteral("CONTO")).toString();
        if (conto == QLatin1String("12") || conto == QLatin1String("14")) {
            c.mastro = conto;
            c.codicePD = rows.value(r, QStringLiteral("SOTTOCONTO")).toString();
        }
    }
    // The party named by the sub-account, read by its code.
    if (!c.codicePD.isEmpty()) {
        const bool translator = c.mastro == QLatin1String("14");
        db::Statement q(*m_transaction, translator ? QStringLiteral("select first 1 IDTRADUTTORE, COGNOME || ' ' || "
                                                                    "COALESCE(NOME, '') from TRADUTTORI where CODICETPD = :codice")
                                                   : QStringLiteral("select first 1 IDFORNITORE, RAGIONE from FORNITORI "
                                                                    "where CODICEFPD = :codice"));
        q.bind(QStringLiteral("codice"), c.codicePD);
        q.execute();
        // With no match, the ids stay unset and the party name stays empty.
        if (q.next()) {
            if (translator) {
                c.idFornitore = -1;
                c.idTraduttore = q.value(0).toInt();
            } else {
                c.idFornitore = q.value(0).toInt();
            }
            c.soggetto = q.value(1).toString();
            q.closeCursor();
        }
    }
    // The registration on screen, when it is this entry's.
    const std::vector<std::int64_t> ids = m_journal->entryIds();
    if (m_vat->hasRegistration()) {
        const std::int64_t reg = m_vat->registrations().value(QStringLiteral("IDMOVIVA")).toInt();
        // The registration on screen counts only if its IDMOVIVA is one of this entry's ids.
        if (std::find(ids.begin(), ids.end(), reg) != ids.end()) {
            c.idMovIva = reg;
            c.tipoRegistro = m_vat->registrations().value(QStringLiteral("TIPOREGISTRO")).toString();
        }
    }
    if (!runPayablesDialog(c, kPayablesOfJournalRow))
        return false;
    // Payables of an entry not yet saved are written with it.
    if (m_journal->hasUnsavedChanges() || hasPendingWork() || m_vat->hasUnsavedChanges())
        return true;
    try {
        m_payables->writeUpdates();
        m_transaction->commitRetaining();
        m_payables->commitUpdates();
    } catch (const std::exception &e) {
        try {
            m_transaction->rollbackRetaining();
        } catch (const std::exception &) {
        }
        m_feedback.databaseError(db::errorMessage(e));
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- VAT

bool EntryController::saveRegistration(bool byUser)
{
    Q_UNUSED(byUser);
    m_feedback.clearRefusal();
    if (!m_vat->checkBeforeSave())
        return false;
    try {
        m_vat->prepareWrite();
    } catch (const std::exception &e) {
        m_feedback.databaseError(db::errorMessage(e), kRegistrationError, QStringLiteral("ERRORE"));
        return false;
    }
    // The dialog's result is not checked; the registration is saved either way.
    if (m_opensPayables && m_payablesEditor)
        runPayablesDialog(vatPayablesContext(), kPayablesOfRegistration);
    // Inside a unit the registration and payables are written but not committed; commitUnit
    // commits them later.
    if (m_explicitUnit) {
        try {
            m_vat->writeNow();
            if (m_payables->hasPendingUpdates())
                m_payables->applyUpdates();
        } catch (const std::exception &e) {
            m_feedback.databaseError(db::errorMessage(e), kRegistrationError, QStringLiteral("ERRORE"));
            return false;
        }
        return true;
    }
    if (!writeAndCommit(true, kRegistrationError, QStringLiteral("ERRORE")))
        return false;
    const Dataset &r = m_vat->registrations();
    // An intra-community purchase shows its protocol and is then copied to the sales side, after
    // the commit.
    if (isIntraCommunityPurchase(r.value(QStringLiteral("TIPOMOVIMENTO")).toString(),
                                 r.value(QStringLiteral("TIPOREGISTRO")).toString())) {
        m_feedback.prompter().information(QStringLiteral("Protocollo\n") + r.value(QStringLiteral("NUMPROTOCOLLO")).toString(),
                                          QStringLiteral("Numero di protocollo"));
        copyIntraPurchaseToSales(r.value(QStringLiteral("IDMOVIVA")).toInt());
    }
    // A registration opened from a journal entry returns to the journal page once saved.
    if (m_fromJournal) {
        m_fromJournal = false;
        m_feedback.show(Page::Journal);
    }
    emit stateChanged();
    return true;
}

void EntryController::cancelRegistration()
{
    m_vat->discardChanges();
    // A new entry waiting for this registration goes with it.
    rollbackUnit();
    m_vat->clear();
    // In VAT register mode the window stays on the VAT page.
    if (m_mode != EntryMode::VatRegister)
        m_feedback.show(Page::Journal);
}

bool EntryController::deleteRegistration()
{
    // Refused while an entry waits or a unit is open.
    if (hasPendingWork())
        return false;
    const bool deleted = m_vat->deleteRegistration();
    emit stateChanged();
    return deleted;
}

void EntryController::newRegistrationFromArchive()
{
    if (m_vat->hasUnsavedChanges())
        return;
    m_feedback.show(Page::Vat);
    m_vat->newRegistration(true);
    m_fromJournal = false;
    emit stateChanged();
}

bool EntryController::showArchivedRegistration()
{
    if (!m_vat->hasRegistration())
        return false;
    m_fromJournal = false;
    m_feedback.show(Page::Vat);
    return true;
}

void EntryController::showVatArchive()
{
    if (m_vat->hasUnsavedChanges())
        return;
    m_vat->clear();
    m_feedback.show(Page::VatArchive);
    m_feedback.focus(QStringLiteral("CODICECLIENTE"));
}

bool EntryController::mayClose()
{
    // Rows typed and not saved would go unnoticed with the window: the same warning.
    if (m_journal->isEditingRow() || (m_journal->hasUnsavedChanges() && !m_entryPending)) {
        m_feedback.prompter().warning(QStringLiteral("Stai modificando un inserimento in partita doppia, devi salvare o annullare!"),
                                      QStringLiteral("Attenzione"));
        return false;
    }
    if (m_vat->isEditing() || hasPendingWork()) {
        m_feedback.prompter().warning(QStringLiteral("Stai modificando una registrazione IVA, devi salvare o annullare!"),
                                      QStringLiteral("Attenzione"));
        return false;
    }
    return true;
}

} // namespace versatio::accounting
