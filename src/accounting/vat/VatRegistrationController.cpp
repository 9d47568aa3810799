/*
 * Keeps the VAT registration being shown or edited and its rows as two cached Dataset objects on
 * one shared transaction, and applies the rules for editing them. The registrations dataset
 * changes its query by purpose: kNoRegistration for a new or cleared page, kOneRegistration to
 * show one by key, or the SQL built by an archive search. When its current row changes outside
 * editing, reloadRows re-queries the rows for that key. Saving runs checkBeforeSave, prepareWrite
 * and writeNow in that order, the caller commits, and saved() reads the registration back. Lookups
 * in customers, suppliers, translators, VAT codes and sub-accounts fill fields of the header or
 * row being edited, and refusals go through m_feedback.
 */
#include "accounting/vat/VatRegistrationController.h"

#include "accounting/chart/SubAccounts.h"
#include "accounting/entry/EntryFeedback.h"
#include "accounting/entry/JournalRules.h"
#include "accounting/vat/VatRules.h"
#include "db/Dataset.h"
#include "db/ErrorText.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "schema/TableDefinitions.h"
#include "ui/Prompter.h"

namespace versatio::accounting {

using db::Dataset;
using db::Value;

namespace {

// Read through the key: "where 1 = 0" would be a scan of the whole register.
const QString kNoRegistration = QStringLiteral("select * from REGISTROIVA where IDMOVIVA is null");
// A registration is identified by IDMOVIVA together with TIPOREGISTRO, the same pair set as the
// update key below, so an identifier alone does not select one.
const QString kOneRegistration =
    QStringLiteral("select * from REGISTROIVA where IDMOVIVA = :IDMOVIVA and TIPOREGISTRO = :TIPOREGISTRO");
// Ordered by RIGA, so the grid lists rows in row-number order.
const QString kRowsOfRegistration = QStringLiteral(
    "SELECT * FROM ELEMENTIREGISTROIVA ERI WHERE ERI.IDMOVIVA = :IDMOVIVA AND ERI.TIPOREGISTRO = :TIPOREGISTRO "
    "ORDER BY RIGA");

} // namespace

VatRegistrationController::VatRegistrationController(db::Transaction &journal, EntryFeedback &feedback,
                                                     QObject *parent)
    : QObject(parent), m_journal(journal), m_feedback(feedback)
{
    // Starts on the query that returns no row, so nothing shows until a search, a show or a new
    // registration replaces it.
    m_registrations = std::make_unique<Dataset>(journal, QStringLiteral("RegistroIva"));
    m_registrations->setSelectSql(kNoRegistration);
    m_registrations->setUpdateTable(QStringLiteral("REGISTROIVA"),
                                    {QStringLiteral("IDMOVIVA"), QStringLiteral("TIPOREGISTRO")});
    // Cached updates keep edits in the dataset until writeNow writes them; discardChanges drops
    // them.
    m_registrations->setCachedUpdates(true);
    m_registrations->setFetchBatch(60);

    m_rows = std::make_unique<Dataset>(journal, QStringLiteral("ElementiRegistroIva"));
    m_rows->setSelectSql(kRowsOfRegistration);
    // The rows' key adds RIGA to the registration's two key columns.
    m_rows->setUpdateTable(QStringLiteral("ELEMENTIREGISTROIVA"),
                           {QStringLiteral("IDMOVIVA"), QStringLiteral("RIGA"), QStringLiteral("TIPOREGISTRO")});
    m_rows->setCachedUpdates(true);

    // The rows follow the registration chosen in the archive.
    connect(m_registrations.get(), &Dataset::currentChanged, this, [this] {
        // Reloading is skipped while the header or a row is being edited or the rows hold cached
        // changes, because reloadRows closes and reopens the rows dataset.
        if (!m_registrations->isEditing() && !m_rows->isEditing() && !m_rows->hasPendingUpdates())
            reloadRows();
    });
}

VatRegistrationController::~VatRegistrationController() = default;

bool VatRegistrationController::hasRegistration() const
{
    // An open dataset with no current row, such as kNoRegistration before append, counts as no
    // registration.
    return m_registrations->isOpen() && m_registrations->currentRow() >= 0;
}

bool VatRegistrationController::isEditing() const
{
    return m_registrations->isEditing() || m_rows->isEditing();
}

bool VatRegistrationController::hasUnsavedChanges() const
{
    // Posted but unwritten cached changes count as well as open edits; the registration page uses
    // this to show the Salva/Annulla panel.
    return isEditing() || m_registrations->hasPendingUpdates() || m_rows->hasPendingUpdates();
}

void VatRegistrationController::setField(const QString &field, const Value &value)
{
    m_registrations->setValue(field, value);
}

void VatRegistrationController::setRowField(const QString &field, const Value &value)
{
    m_rows->setValue(field, value);
}

// Puts the header into edit when there is a current registration; callers use the false result to
// refuse, and calling it after a row change marks the registration itself as changed.
bool VatRegistrationController::ensureEditing()
{
    if (!hasRegistration())
        return false;
    if (!m_registrations->isEditing())
        m_registrations->edit();
    return true;
}

bool VatRegistrationController::editRegistration()
{
    return ensureEditing();
}

void VatRegistrationController::reloadRows()
{
    // With no current registration both parameters are null, so the equality tests in
    // kRowsOfRegistration match nothing and the rows open empty.
    m_rows->close();
    const bool any = hasRegistration();
    m_rows->setParam(QStringLiteral("IDMOVIVA"), any ? m_registrations->value(QStringLiteral("IDMOVIVA")) : Value());
    m_rows->setParam(QStringLiteral("TIPOREGISTRO"),
                     any ? m_registrations->value(QStringLiteral("TIPOREGISTRO")) : Value());
    m_rows->open();
}

// ---------------------------------------------------------------- registration

void VatRegistrationController::newRegistration(bool byUser)
{
    // Pending edits of the previous registration are dropped without a question.
    discardChanges();
    // Reopening on the no-row query before append leaves the appended registration as the
    // dataset's only row.
    m_registrations->setSelectSql(kNoRegistration);
    m_registrations->open();
    m_registrations->append();
    setField(QStringLiteral("DATAREG"), QDate::currentDate());
    // -1 marks a registration with no identifier yet; prepareWrite replaces it from the generator,
    // and newVatRow gives rows the same marker.
    setField(QStringLiteral("IDMOVIVA"), -1);
    setField(QStringLiteral("DIFFERITA"), QStringLiteral("N"));
    // The book chosen by default: a registration without one would never be listed or printed.
    setField(QStringLiteral("REGISTRO"), kRegisterBooks.first());
    m_found = {};
    // Re-queries the rows for the new placeholder key instead of leaving those of the registration
    // shown before.
    reloadRows();
    if (byUser)
        m_feedback.focus(QStringLiteral("DATAREG"));
}

// Resolves CODICESOGGETTO by register: a sales registration (TIPOREGISTRO "V") looks in CLIENTI by
// sub-account; any other looks in FORNITORI by CODICEFPD, then in TRADUTTORI by CODICETPD. A hit
// fills DF and NOMINATIVO; no hit puts kSubjectNotFound into NOMINATIVO.
void VatRegistrationController::subjectLookup()
{
    if (!ensureEditing())
        return;
    // Reset first, so a supplier or translator found for an earlier code does not survive a
    // changed or emptied one.
    m_found = {};
    const QString code = m_registrations->value(QStringLiteral("CODICESOGGETTO")).toString().trimmed();
    // Without a code the name is what was typed (costs without VAT name their cause there).
    if (code.isEmpty())
        return;
    // Binds the code, runs the query and reports whether a first row exists; q stays on that row
    // for the reads that follow.
    const auto firstRow = [&code](db::Statement &q) {
        q.bind(QStringLiteral("codice"), code);
        q.execute();
        return q.next();
    };
    if (m_registrations->value(QStringLiteral("TIPOREGISTRO")).toString() == QLatin1String("V")) {
        db::Statement q(m_journal,
                        QStringLiteral("select first 1 PIVA, CF, RAGIONE from CLIENTI where SOTTOCONTO = :codice"));
        if (firstRow(q)) {
            const QString piva = q.value(0).toString();
            // DF takes the VAT number, or the tax code (CF) when the VAT number is blank or only
            // spaces.
            setField(QStringLiteral("DF"), piva.trimmed().isEmpty() ? q.value(1) : q.value(0));
            setField(QStringLiteral("NOMINATIVO"), q.value(2));
            q.closeCursor();
            return;
        }
        // A sales subject missing from CLIENTI is not searched among suppliers or translators.
        setField(QStringLiteral("NOMINATIVO"), kSubjectNotFound);
        return;
    }
    {
        db::Statement q(m_journal, QStringLiteral("select first 1 IDFORNITORE, PIVA, RAGIONE from FORNITORI "
                                                  "where CODICEFPD = :codice"));
        if (firstRow(q)) {
            // Kept for foundSupplier(), read by the rest of the entry window.
            m_found.idFornitore = q.value(0).toInt();
            setField(QStringLiteral("DF"), q.value(1));
            setField(QStringLiteral("NOMINATIVO"), q.value(2));
            q.closeCursor();
            return;
        }
    }
    db::Statement q(m_journal, QStringLiteral("select first 1 IDTRADUTTORE, PIVA, COGNOME, NOME from TRADUTTORI "
                                              "where CODICETPD = :codice"));
    if (firstRow(q)) {
        m_found.idTraduttore = q.value(0).toInt();
        setField(QStringLiteral("DF"), q.value(1));
        // Translators have no company name, so NOMINATIVO is surname, a space, then first name.
        setField(QStringLiteral("NOMINATIVO"), q.value(2).toString() + QLatin1Char(' ') + q.value(3).toString());
        q.closeCursor();
        return;
    }
    setField(QStringLiteral("NOMINATIVO"), kSubjectNotFound);
}

// Sets the chosen code and runs the same lookup as leaving the field, then moves focus to the
// name.
void VatRegistrationController::chooseSubject(const QString &code)
{
    if (!ensureEditing())
        return;
    setField(QStringLiteral("CODICESOGGETTO"), code);
    subjectLookup();
    m_feedback.focus(QStringLiteral("NOMINATIVO"));
}

// Works only while the header is edited and returns true otherwise; on a refused date it empties
// DATADOC, refocuses it and returns false.
bool VatRegistrationController::checkDocumentDate()
{
    if (!m_registrations->isEditing())
        return true;
    const QString tipo = m_registrations->value(QStringLiteral("TIPOREGISTRO")).toString();
    // The purchase register's rule is the one of purchase journal entries.
    if (!documentDateAfterRegistration(tipo, m_registrations->value(QStringLiteral("DATAREG")).toDate(),
                                       m_registrations->value(QStringLiteral("DATADOC")).toDate()))
        return true;
    m_feedback.refuse(kDocumentDateMessage);
    setField(QStringLiteral("DATADOC"), Value());
    m_feedback.focus(QStringLiteral("DATADOC"));
    return false;
}

// ---------------------------------------------------------------- rows

bool VatRegistrationController::newVatRow()
{
    // Refused while a row is already edited, so only one row is edited at a time.
    if (!hasRegistration() || m_rows->isEditing())
        return false;
    if (m_registrations->value(QStringLiteral("DATAREG")).isNull())
        return m_feedback.refuse(QStringLiteral("Manca la data della registrazione!"));
    if (!subjectAllowsRows(m_registrations->value(QStringLiteral("NOMINATIVO")).toString(),
                           m_registrations->value(QStringLiteral("TIPOMOVIMENTO")).toString()))
        return m_feedback.refuse(QStringLiteral("Codice Soggetto sbagliato o assente!"), QStringLiteral("CODICESOGGETTO"));
    // Also puts the header into edit, so a new row counts as a change to the registration.
    ensureEditing();
    // An empty optional is kept apart from a row numbered 0: with no rows nextVatRowNumber
    // receives nothing, and with rows numbered 1, 3 and 2 it receives 3.
    std::optional<int> highest;
    for (int r = 0; r < m_rows->rowCount(); ++r)
        highest = std::max(highest.value_or(-1), static_cast<int>(m_rows->value(r, QStringLiteral("RIGA")).toInt()));
    const int riga = nextVatRowNumber(highest);
    m_rows->append();
    // Same placeholder as a new registration; prepareWrite puts the real identifier here.
    setRowField(QStringLiteral("IDMOVIVA"), -1);
    setRowField(QStringLiteral("RIGA"), riga);
    // DIFFERITA and TIPOREGISTRO are copied from the header when the row is added; prepareWrite
    // realigns TIPOREGISTRO on new registrations and saveVatRow recopies DIFFERITA.
    setRowField(QStringLiteral("DIFFERITA"), m_registrations->value(QStringLiteral("DIFFERITA")));
    setRowField(QStringLiteral("TIPOREGISTRO"), m_registrations->value(QStringLiteral("TIPOREGISTRO")));
    setRowField(QStringLiteral("DETRAIBILE"), QStringLiteral("S"));
    m_feedback.focus(QStringLiteral("CODICEIVA"));
    return true;
}

// Needs a current row; the header goes into edit too, so changing a row marks the registration
// changed.
bool VatRegistrationController::editVatRow()
{
    if (!m_rows->isOpen() || m_rows->currentRow() < 0)
        return false;
    if (!m_rows->isEditing())
        m_rows->edit();
    ensureEditing();
    return true;
}

// Returns true when there is nothing to check (no row edited, blank code) and false only for a
// code missing from CODICIIVA.
bool VatRegistrationController::vatCodeLookup()
{
    if (!m_rows->isEditing())
        return true;
    const QString code = m_rows->value(QStringLiteral("CODICEIVA")).toString();
    if (code.trimmed().isEmpty())
        return true;
    db::Statement q(m_journal, QStringLiteral("select DESCRIZIONE, VALORE, PERCINDETRAIBILE, IMPONIBILE from CODICIIVA "
                                              "where CODICEIVA = :codiceiva"));
    q.bind(QStringLiteral("codiceiva"), code);
    q.execute();
    if (!q.next())
        return m_feedback.refuse(QStringLiteral("Codice IVA non trovato!"), QStringLiteral("CODICEIVA"));
    setRowField(QStringLiteral("ASSOGGETTAMENTO"), q.value(0));
    setRowField(QStringLiteral("ALIQUOTA"), q.value(1));
    setRowField(QStringLiteral("PERCINDETRAIBILE"), q.value(2));
    // Any value of the code's IMPONIBILE column other than "S" gives "N".
    setRowField(QStringLiteral("DETRAIBILE"),
                q.value(3).toString() == QLatin1String("S") ? QStringLiteral("S") : QStringLiteral("N"));
    q.closeCursor();
    // The new rate and non-deductible share change the row's amounts, so they are computed again
    // here.
    computeVatAmounts();
    return true;
}

void VatRegistrationController::chooseVatCode(const QString &code)
{
    // editVatRow puts the current row into edit and refuses when there is none.
    if (!editVatRow())
        return;
    setRowField(QStringLiteral("CODICEIVA"), code);
    vatCodeLookup();
}

void VatRegistrationController::computeVatAmounts()
{
    if (!m_rows->isEditing())
        return;
    // Qualified because the member function has the same name; the split itself is done by the
    // free function from the taxable amount, the rate and the non-deductible percent.
    const VatAmounts a = accounting::computeVatAmounts(m_rows->value(QStringLiteral("IMPONIBILE")).toMoney(),
                                                       m_rows->value(QStringLiteral("ALIQUOTA")).toMoney(),
                                                       m_rows->value(QStringLiteral("PERCINDETRAIBILE")).toMoney());
    setRowField(QStringLiteral("IMPORTOINDETRAIBILE"), a.nonDeductible);
    setRowField(QStringLiteral("IMPORTO"), a.deductible);
}

bool VatRegistrationController::checkCostAccount()
{
    if (!m_rows->isEditing())
        return true;
    const QString conto = m_rows->value(QStringLiteral("NUMEROCONTO")).toString();
    const QString sottoconto = m_rows->value(QStringLiteral("NUMEROSOTTOCONTO")).toString();
    // Nothing is checked until both the account and the sub-account are filled in.
    if (conto.isEmpty() || sottoconto.isEmpty())
        return true;
    const auto account = findSubAccount(m_journal, conto, sottoconto);
    if (!account)
        return m_feedback.refuse(QStringLiteral("Mastro e sottoconto non trovato!"));
    // The sub-account's non-deductibility percent replaces whatever the row held.
    setRowField(QStringLiteral("PERCINDEDUCIBILITA"), account->percIndeducibilita);
    return true;
}

void VatRegistrationController::updateTotal()
{
    // Sums every row in the rows dataset, posted cached rows included; registrationTotal does the
    // arithmetic.
    std::vector<VatRowAmounts> amounts;
    for (int r = 0; r < m_rows->rowCount(); ++r)
        amounts.push_back({m_rows->value(r, QStringLiteral("IMPONIBILE")).toMoney(),
                           m_rows->value(r, QStringLiteral("IMPORTO")).toMoney(),
                           m_rows->value(r, QStringLiteral("IMPORTOINDETRAIBILE")).toMoney()});
    // The total is written only when the header can be put into edit, that is when there is a
    // registration.
    if (ensureEditing())
        setField(QStringLiteral("TOTALE"), registrationTotal(amounts));
}

bool VatRegistrationController::saveVatRow()
{
    if (!hasRegistration())
        return false;
    if (m_registrations->value(QStringLiteral("DATAREG")).isNull())
        return m_feedback.refuse(QStringLiteral("Manca la data della registrazione!"));
    // A current row with a VAT code is required even when no row is being edited.
    if (m_rows->currentRow() < 0 || m_rows->value(QStringLiteral("CODICEIVA")).toString().trimmed().isEmpty())
        return m_feedback.refuse(QStringLiteral("Manca il codice IVA della registrazione!"), QStringLiteral("CODICEIVA"));
    if (m_rows->isEditing()) {
        // Copied again before posting, so a change to the header's DIFFERITA after the row was
        // added reaches it.
        setRowField(QStringLiteral("DIFFERITA"), m_registrations->value(QStringLiteral("DIFFERITA")));
        m_rows->post();
    }
    // After the post, so the row's new amounts are in the total.
    updateTotal();
    return true;
}

void VatRegistrationController::cancelVatRow()
{
    // Drops only the row edit or insert in progress; rows posted earlier stay in the cache.
    m_rows->cancel();
}

bool VatRegistrationController::deleteVatRow()
{
    // Refused while a row is being edited or when there is no row to remove.
    if (!m_rows->isOpen() || m_rows->isEmpty() || m_rows->isEditing())
        return false;
    if (!m_feedback.prompter().question(QStringLiteral("Cancellare l'elemento selezionato?"), QStringLiteral("Attenzione")))
        return false;
    m_rows->remove();
    // Marks the registration as changed, so the removal is saved with it.
    ensureEditing();
    return true;
}

// ---------------------------------------------------------------- saving

bool VatRegistrationController::checkBeforeSave()
{
    // Checks run in order: registration date, register type, VAT code of the current row, document
    // date; each refusal names the field to focus.
    if (!hasRegistration())
        return false;
    if (m_registrations->value(QStringLiteral("DATAREG")).isNull())
        return m_feedback.refuse(QStringLiteral("Manca la data della registrazione!"), QStringLiteral("DATAREG"));
    if (!isRegisterType(m_registrations->value(QStringLiteral("TIPOREGISTRO")).toString()))
        return m_feedback.refuse(QStringLiteral("Manca il tipo di registro (V: Vendita  A: Acquisto)!"),
                                 QStringLiteral("TIPOREGISTRO"));
    if (m_rows->currentRow() < 0 || m_rows->value(QStringLiteral("CODICEIVA")).toString().trimmed().isEmpty())
        return m_feedback.refuse(QStringLiteral("Manca il codice IVA della registrazione!"), QStringLiteral("CODICEIVA"));
    // Same rule as checkDocumentDate, but here the date is kept and only refused.
    if (documentDateAfterRegistration(m_registrations->value(QStringLiteral("TIPOREGISTRO")).toString(),
                                      m_registrations->value(QStringLiteral("DATAREG")).toDate(),
                                      m_registrations->value(QStringLiteral("DATADOC")).toDate()))
        return m_feedback.refuse(kDocumentDateMessage, QStringLiteral("DATADOC"));
    return true;
}

void VatRegistrationController::prepareWrite()
{
    // A row still being edited is posted first, with the header's DIFFERITA, so it is linked and
    // written with the others.
    if (m_rows->isEditing()) {
        setRowField(QStringLiteral("DIFFERITA"), m_registrations->value(QStringLiteral("DIFFERITA")));
        m_rows->post();
    }
    ensureEditing();
    // Read before post(), which ends the insert state.
    const bool isNew = m_registrations->state() == Dataset::State::Insert;
    const Value current = m_registrations->value(QStringLiteral("IDMOVIVA"));
    // Null or the -1 placeholder gets a new value from the generator; an identifier already set is
    // kept.
    if (current.isNull() || current.toInt() == -1)
        setField(QStringLiteral("IDMOVIVA"),
                 db::nextGeneratorValue(m_journal, QString::fromLatin1(schema::vatRegistrationGenerator)));
    const Value id = m_registrations->value(QStringLiteral("IDMOVIVA"));
    const Value tipo = m_registrations->value(QStringLiteral("TIPOREGISTRO"));
    // Before the header is posted, so the written TOTALE matches the rows.
    updateTotal();
    m_registrations->post();
    // Remembered because moveTo in the loop changes the current row.
    const int here = m_rows->currentRow();
    for (int r = 0; r < m_rows->rowCount(); ++r) {
        const bool placeholder = m_rows->value(r, QStringLiteral("IDMOVIVA")).toInt() == -1;
        // A row is rewritten if it still carries -1, or, on a new registration, if its book
        // differs from the header's: for example a row added while the header was "A" and the
        // header later set to "V".
        const bool otherBook = isNew && m_rows->value(r, QStringLiteral("TIPOREGISTRO")) != tipo;
        if (!placeholder && !otherBook)
            continue;
        m_rows->moveTo(r);
        m_rows->edit();
        setRowField(QStringLiteral("IDMOVIVA"), id);
        // The rows of a new registration are in its book, whatever it was when they were added.
        setRowField(QStringLiteral("TIPOREGISTRO"), tipo);
        m_rows->post();
    }
    if (here >= 0)
        m_rows->moveTo(here);
}

// The header is written before its rows so the rows' parent key is already in the database;
// commitUpdates then clears both caches, and committing the transaction is left to the caller.
void VatRegistrationController::writeNow()
{
    m_registrations->writeUpdates();
    m_rows->writeUpdates();
    m_registrations->commitUpdates();
    m_rows->commitUpdates();
}

void VatRegistrationController::saved()
{
    if (!hasRegistration())
        return;
    // Re-reading by key shows the registration as written, with the generated identifier.
    showRegistration(m_registrations->value(QStringLiteral("IDMOVIVA")).toInt(),
                     m_registrations->value(QStringLiteral("TIPOREGISTRO")).toString());
}

void VatRegistrationController::discardChanges()
{
    // Open edits are cancelled before the cached changes are dropped, rows before their
    // registration.
    m_rows->cancel();
    m_registrations->cancel();
    m_rows->cancelUpdates();
    m_registrations->cancelUpdates();
}

// ---------------------------------------------------------------- archive

bool VatRegistrationController::search(const VatArchiveCriteria &criteria)
{
    // An invalid search is refused before anything is discarded, so the registration on screen
    // stays as it was.
    const SearchOutcome outcome = vatArchiveQuery(criteria);
    if (const auto *refusal = std::get_if<SearchRefusal>(&outcome))
        return m_feedback.refuse(refusal->message, refusal->field);
    const auto &query = std::get<SearchQuery>(outcome);
    discardChanges();
    try {
        m_registrations->setSelectSql(query.sql);
        m_registrations->setParams(query.params);
        m_registrations->open();
        reloadRows();
    } catch (const std::exception &e) {
        m_feedback.databaseError(db::errorMessage(e));
        clear();
        return false;
    }
    return true;
}

bool VatRegistrationController::deleteRegistration()
{
    // Refused while the header or a row is being edited.
    if (!hasRegistration() || isEditing())
        return false;
    if (!m_feedback.prompter().question(QStringLiteral("Cancellare la registrazione selezionata?"),
                                        QStringLiteral("Attenzione")))
        return false;
    try {
        // Its rows go with it (the database cascades the delete).
        m_registrations->remove();
        m_registrations->writeUpdates();
        // commitRetaining commits the delete and keeps the transaction open for the datasets that
        // use it.
        m_journal.commitRetaining();
        m_registrations->commitUpdates();
    } catch (const std::exception &e) {
        // Rolled back only when the transaction holds uncommitted work; cancelUpdates restores the
        // dataset's cache either way.
        if (m_journal.holdsUncommittedWork())
            m_journal.rollbackRetaining();
        m_registrations->cancelUpdates();
        m_feedback.databaseError(db::errorMessage(e));
        return false;
    }
    clear();
    return true;
}

void VatRegistrationController::clear()
{
    discardChanges();
    // The same empty state as at construction: no registration and, through reloadRows, no rows.
    m_registrations->setSelectSql(kNoRegistration);
    m_registrations->open();
    reloadRows();
}

// Pending changes are dropped, then exactly the registration with this key is queried and its rows
// reloaded.
void VatRegistrationController::showRegistration(std::int64_t idMovIva, const QString &tipoRegistro)
{
    discardChanges();
    m_registrations->setSelectSql(kOneRegistration);
    m_registrations->setParam(QStringLiteral("IDMOVIVA"), idMovIva);
    m_registrations->setParam(QStringLiteral("TIPOREGISTRO"), tipoRegistro);
    m_registrations->open();
    reloadRows();
}

} // namespace versatio::accounting
