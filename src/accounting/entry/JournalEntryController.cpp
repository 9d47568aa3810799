/*
 * Drives the editing of one journal entry (a set of GIORNALE rows sharing a registration number)
 * and the archive search. m_rows holds the entry with cached updates, so appends, edits and
 * removals stay pending in memory. m_archive is a read-only result set opened by search and read
 * by showArchivedEntry. Row methods append, post and remove rows, and the field-rule methods fill
 * or check single fields of the row in edit. For saving, numberNewEntry records the rows it
 * numbers so that forgetNumbers can restore their -1 placeholders; saved and discardChanges forget
 * that record.
 */
#include "accounting/entry/JournalEntryController.h"

#include "accounting/chart/SubAccounts.h"
#include "accounting/entry/EntryFeedback.h"
#include "accounting/journal/JournalNumbers.h"
#include "db/Dataset.h"
#include "db/ErrorText.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "ui/Prompter.h"

namespace versatio::accounting {

using db::Dataset;
using db::Value;

namespace {

// Asks only for IDGIORNALE -1. This opens a dataset on GIORNALE's columns for a fresh entry or an
// emptied archive.
const QString kEmptyEntry = QStringLiteral("select * from GIORNALE where IDGIORNALE = -1");
// A value of -1 in this column marks rows that have no registration number yet. numberNewEntry
// replaces it and forgetNumbers puts it back.
const QString kPlaceholder = QStringLiteral("NUMEROREGISTRAZIONE");

// The header fields equal on every row of an entry, as PropagateEntryHeader copies them.
const char *const kPropagated[] = {"DATAREGISTRAZIONE", "SCADENZA",       "NUMEROCAUSALE",
                                   "DESCRIZIONECAUSALE", "DATAOPERAZIONE", "CODICEOPERAZIONE"};
// What a new row takes from the last one.
const char *const kCarried[] = {"NUMEROREGISTRAZIONE", "DATAREGISTRAZIONE", "TIPO",          "TIPOINSERIMENTO",
                                "SCADENZA",            "DATAOPERAZIONE",    "CODICEOPERAZIONE", "NUMEROCAUSALE",
                                "DESCRIZIONECAUSALE",  "DESCRIZIONE",       "TIPODOC"};

QString f(const char *name)
{
    return QString::fromLatin1(name);
}

// A null amount becomes nullopt rather than zero, which keeps an empty DARE or AVERE distinct from
// 0.00.
std::optional<Money> amount(const Value &v)
{
    if (v.isNull())
        return std::nullopt;
    return v.toMoney();
}

} // namespace

JournalEntryController::JournalEntryController(db::Transaction &journal, bool manual, EntryFeedback &feedback,
                                               QObject *parent)
    : QObject(parent), m_journal(journal), m_manual(manual), m_feedback(feedback)
{
    // Holds the entry rows. Edits are cached and written to GIORNALE by IDGIORNALE, and new ids
    // are drawn from GIORNALEID_GEN.
    m_rows = std::make_unique<Dataset>(journal, QStringLiteral("Giornale"));
    m_rows->setSelectSql(kEmptyEntry);
    m_rows->setUpdateTable(QStringLiteral("GIORNALE"), {QStringLiteral("IDGIORNALE")});
    m_rows->setGenerator(QStringLiteral("IDGIORNALE"), QStringLiteral("GIORNALEID_GEN"));
    m_rows->setCachedUpdates(true);

    // Holds the search results, read-only and fetched 60 rows at a time.
    m_archive = std::make_unique<Dataset>(journal, QStringLiteral("ArchivioGiornale"));
    m_archive->setSelectSql(kEmptyEntry);
    m_archive->setReadOnly(true);
    m_archive->setFetchBatch(60);
}

JournalEntryController::~JournalEntryController() = default;

bool JournalEntryController::hasRows() const
{
    // Returns false both before the dataset is first opened and when the entry has no rows.
    return m_rows->isOpen() && !m_rows->isEmpty();
}

bool JournalEntryController::isEditingRow() const
{
    return m_rows->isEditing();
}

bool JournalEntryController::hasUnsavedChanges() const
{
    // An open edit counts as unsaved, and so do posted rows whose cached updates are still
    // pending.
    return m_rows->isEditing() || m_rows->hasPendingUpdates();
}

JournalRowValues JournalEntryController::rowValues(int row) const
{
    const Dataset &d = *m_rows;
    JournalRowValues v;
    v.dataRegistrazione = d.value(row, QStringLiteral("DATAREGISTRAZIONE")).toDate();
    v.tipo = d.value(row, QStringLiteral("TIPO")).toString();
    v.causale = d.value(row, QStringLiteral("NUMEROCAUSALE")).toString();
    v.descrizione = d.value(row, QStringLiteral("DESCRIZIONE")).toString();
    v.conto = d.value(row, QStringLiteral("CONTO")).toString();
    v.sottoconto = d.value(row, QStringLiteral("SOTTOCONTO")).toString();
    v.dataOperazione = d.value(row, QStringLiteral("DATAOPERAZIONE")).toDate();
    v.dare = amount(d.value(row, QStringLiteral("DARE")));
    v.avere = amount(d.value(row, QStringLiteral("AVERE")));
    const Value protocol = d.value(row, QStringLiteral("CODICEOPERAZIONE"));
    if (!protocol.isNull())
        v.protocollo = protocol.toInt();
    return v;
}

void JournalEntryController::setField(const QString &field, const Value &value)
{
    m_rows->setValue(field, value);
}

// Puts the current row into edit mode if it is not already. With no rows there is nothing to edit,
// so it returns false, and the choose and key methods then do nothing.
bool JournalEntryController::ensureEditing()
{
    if (!hasRows())
        return false;
    if (!m_rows->isEditing())
        m_rows->edit();
    return true;
}

int JournalEntryController::nextRiga() const
{
    // One more than the highest: a row deleted in the middle leaves a gap, never a duplicate.
    std::int64_t highest = 0;
    for (int r = 0; r < m_rows->rowCount(); ++r)
        highest = std::max(highest, m_rows->value(r, QStringLiteral("RIGA")).toInt());
    return static_cast<int>(highest) + 1;
}

// ---------------------------------------------------------------- rows

void JournalEntryController::newEntry(bool byUser)
{
    // Any open edit and every cached change of the previous entry are dropped, not saved.
    m_rows->cancel();
    m_rows->cancelUpdates();
    m_rows->setSelectSql(kEmptyEntry);
    m_rows->open();
    m_rows->append();
    setField(QStringLiteral("TIPOINSERIMENTO"), m_manual ? QStringLiteral("M") : QStringLiteral("A"));
    setField(QStringLiteral("TIPODOC"), m_manual ? QStringLiteral("M") : QStringLiteral("F"));
    // The entry stays marked as unnumbered until numberNewEntry gives it a number.
    setField(kPlaceholder, -1);
    setField(QStringLiteral("RIGA"), 1);
    m_newEntry = true;
    m_subjectCode.clear();
    if (byUser)
        m_feedback.focus(QStringLiteral("DATAREGISTRAZIONE"));
    emit entryStateChanged();
}

void JournalEntryController::newRow(bool byUser)
{
    // With no rows, a new row means a new entry, defaults included.
    if (!hasRows()) {
        newEntry(byUser);
        return;
    }
    // A row still in edit must be saved or cancelled first, so the call does nothing.
    if (m_rows->isEditing())
        return;
    // Values are read from the last row in the dataset before append, because append makes the new
    // row current. RIGA is computed from all rows: for example, rows numbered 1, 2 and 4 give 5.
    m_rows->last();
    std::vector<Value> carried;
    for (const char *name : kCarried)
        carried.push_back(m_rows->value(f(name)));
    const int riga = nextRiga();
    m_rows->append();
    setField(QStringLiteral("RIGA"), riga);
    for (size_t i = 0; i < carried.size(); ++i)
        setField(f(kCarried[i]), carried[i]);
    if (byUser)
        m_feedback.focus(QStringLiteral("NUMEROCAUSALE"));
    emit entryStateChanged();
}

bool JournalEntryController::editRow()
{
    return ensureEditing();
}

void JournalEntryController::rememberSubject()
{
    // The current row's SOTTOCONTO becomes the subject code only when namesSubject accepts its
    // CONTO and TIPO; otherwise the previous code stays.
    const QString conto = m_rows->value(QStringLiteral("CONTO")).toString();
    if (namesSubject(conto, m_rows->value(QStringLiteral("TIPO")).toString()))
        m_subjectCode = m_rows->value(QStringLiteral("SOTTOCONTO")).toString();
}

bool JournalEntryController::saveRow(bool byUser)
{
    if (!m_rows->isEditing())
        return false;
    if (!validateJournalRow())
        return false;
    // The state is read before post, which leaves edit state. Only when an existing row was
    // changed are its header fields copied to every row.
    const bool existing = m_rows->state() == Dataset::State::Edit;
    m_rows->post();
    if (existing)
        propagateEntryHeader();
    rememberSubject();
    if (byUser)
        m_feedback.focus(QStringLiteral("NuovoMovimento"));
    emit entryStateChanged();
    return true;
}

void JournalEntryController::cancelRow()
{
    m_rows->cancel();
    emit entryStateChanged();
}

bool JournalEntryController::deleteRow()
{
    if (!hasRows() || m_rows->isEditing())
        return false;
    // If the user declines, the row stays in place and the method returns false.
    if (!m_feedback.prompter().question(QStringLiteral("Cancellare l'elemento selezionato?"), QStringLiteral("Attenzione")))
        return false;
    m_rows->remove();
    emit entryStateChanged();
    return true;
}

bool JournalEntryController::validateJournalRow()
{
    if (!hasRows())
        return false;
    // Checks the current row in three steps, and each refusal names the field to focus. The steps
    // are the row rules, then that the causal code exists, then that the account and subaccount
    // exist.
    const JournalRowValues row = rowValues(m_rows->currentRow());
    if (const auto problem = accounting::validateJournalRow(row))
        return m_feedback.refuse(problem->message, problem->field);
    if (!causalDescription(row.causale))
        return m_feedback.refuse(QStringLiteral("Causale non trovata!"), QStringLiteral("NUMEROCAUSALE"));
    if (!findSubAccount(m_journal, row.conto, row.sottoconto))
        return m_feedback.refuse(QStringLiteral("Mastro e sottoconto non trovato!"), QStringLiteral("CONTO"));
    return true;
}

bool JournalEntryController::checkBalance()
{
    std::vector<JournalRowValues> all;
    for (int r = 0; r < m_rows->rowCount(); ++r)
        all.push_back(rowValues(r));
    // Balance is judged over every row in m_rows.
    if (!balanceOf(all).balanced())
        return m_feedback.refuse(kUnbalancedMessage, QStringLiteral("DARE"));
    return true;
}

void JournalEntryController::propagateEntryHeader()
{
    // Needs a posted current row, because it moves the cursor and edits each row in turn. The
    // header comes from the current row.
    if (!hasRows() || m_rows->isEditing())
        return;
    const int here = m_rows->currentRow();
    std::vector<Value> header;
    for (const char *name : kPropagated)
        header.push_back(m_rows->value(f(name)));
    for (int r = 0; r < m_rows->rowCount(); ++r) {
        m_rows->moveTo(r);
        m_rows->edit();
        // Every kPropagated field is written, including on the row the values came from, and the
        // cursor then returns to where it was.
        for (size_t i = 0; i < header.size(); ++i)
            setField(f(kPropagated[i]), header[i]);
        m_rows->post();
    }
    m_rows->moveTo(here);
}

// ---------------------------------------------------------------- field rules

void JournalEntryController::typeKey(const QString &type)
{
    if (!ensureEditing())
        return;
    // An empty type is stored as null rather than as an empty string.
    setField(QStringLiteral("TIPO"), type.isEmpty() ? Value() : Value(type));
    // The type's preset may copy the registration date into DATAOPERAZIONE and may fill a causal,
    // with its looked-up description, and an account. Empty preset fields leave the row's values
    // alone.
    const TypePreset preset = presetForType(type);
    if (preset.operationDateIsRegistrationDate)
        setField(QStringLiteral("DATAOPERAZIONE"), m_rows->value(QStringLiteral("DATAREGISTRAZIONE")));
    if (!preset.causale.isEmpty()) {
        setField(QStringLiteral("NUMEROCAUSALE"), preset.causale);
        setField(QStringLiteral("DESCRIZIONECAUSALE"), causalDescription(preset.causale).value_or(QString()));
    }
    if (!preset.conto.isEmpty())
        setField(QStringLiteral("CONTO"), preset.conto);
}

void JournalEntryController::leaveType()
{
    if (!m_rows->isEditing())
        return;
    const QString type = m_rows->value(QStringLiteral("TIPO")).toString();
    // For type C, the operation date always follows the registration date.
    if (type == QLatin1String("C")) {
        setField(QStringLiteral("DATAOPERAZIONE"), m_rows->value(QStringLiteral("DATAREGISTRAZIONE")));
        return;
    }
    // The purchase-date warning applies only to new rows of type A; edited rows and other types
    // pass.
    if (type != QLatin1String("A") || m_rows->state() != Dataset::State::Insert)
        return;
    // Served backwards by the descending index on (TIPO, DATAREGISTRAZIONE).
    db::Statement latest(m_journal, QStringLiteral("SELECT FIRST 1 DATAREGISTRAZIONE FROM GIORNALE WHERE TIPO = 'A' "
                                                   "ORDER BY TIPO DESC, DATAREGISTRAZIONE DESC"));
    const QDate latestPurchase = latest.scalar().toDate();
    // This is only a warning: the date stays, and focus goes back to it for the user to change.
    if (registeredBeforeLatestPurchase(m_rows->value(QStringLiteral("DATAREGISTRAZIONE")).toDate(), latestPurchase)) {
        m_feedback.prompter().warning(kEarlierPurchaseMessage, QStringLiteral("Attenzione"));
        m_feedback.focus(QStringLiteral("DATAREGISTRAZIONE"));
    }
}

std::optional<QString> JournalEntryController::causalDescription(const QString &code) const
{
    // A blank code runs no query and counts as not found.
    if (code.trimmed().isEmpty())
        return std::nullopt;
    db::Statement q(m_journal,
                    QStringLiteral("select DESCRIZIONE from CAUSALICONTABILI where CODICE = :codicecausale"));
    q.bind(QStringLiteral("codicecausale"), code);
    q.execute();
    // No matching row also returns nullopt, so callers treat the causal as unknown.
    if (!q.next())
        return std::nullopt;
    const QString description = q.value(0).toString();
    q.closeCursor();
    return description;
}

bool JournalEntryController::checkCausal(bool leftByUser)
{
    // Returns true when there is nothing to check, meaning no edit is open or no code is typed.
    if (!m_rows->isEditing())
        return true;
    const QString code = m_rows->value(QStringLiteral("NUMEROCAUSALE")).toString();
    if (code.trimmed().isEmpty())
        return true;
    if (const auto description = causalDescription(code)) {
        setField(QStringLiteral("DESCRIZIONECAUSALE"), *description);
        return true;
    }
    // An unknown code clears the description. Only when the user left the field are the code
    // cleared and focus returned, so chooseCausal, which passes false, keeps the chosen code.
    setField(QStringLiteral("DESCRIZIONECAUSALE"), Value());
    m_feedback.refuse(QStringLiteral("Causale non trovata!"));
    if (leftByUser) {
        setField(QStringLiteral("NUMEROCAUSALE"), Value());
        m_feedback.focus(QStringLiteral("NUMEROCAUSALE"));
    }
    return false;
}

void JournalEntryController::chooseCausal(const QString &code)
{
    if (!ensureEditing())
        return;
    setField(QStringLiteral("NUMEROCAUSALE"), code);
    checkCausal(false);
    m_feedback.focus(QStringLiteral("DESCRIZIONE"));
}

QString JournalEntryController::accountDescription(const QString &conto, const QString &sottoconto) const
{
    // An unknown pair gives the empty description of a default SubAccount.
    return findSubAccount(m_journal, conto, sottoconto).value_or(SubAccount{}).descrizione;
}

bool JournalEntryController::checkAccount()
{
    if (!m_rows->isEditing())
        return true;
    const QString conto = m_rows->value(QStringLiteral("CONTO")).toString();
    const QString sottoconto = m_rows->value(QStringLiteral("SOTTOCONTO")).toString();
    // Waits until both parts are typed, so a half-typed account is not refused.
    if (conto.isEmpty() || sottoconto.isEmpty())
        return true;
    if (!findSubAccount(m_journal, conto, sottoconto))
        return m_feedback.refuse(QStringLiteral("Mastro e sottoconto non trovato!"), QStringLiteral("CONTO"));
    return true;
}

void JournalEntryController::chooseAccount(const QString &conto, const QString &sottoconto)
{
    if (!ensureEditing())
        return;
    setField(QStringLiteral("CONTO"), conto);
    setField(QStringLiteral("SOTTOCONTO"), sottoconto);
    m_feedback.focus(QStringLiteral("DATAOPERAZIONE"));
}

bool JournalEntryController::checkDocumentDate()
{
    if (!m_rows->isEditing())
        return true;
    // documentDateAfterRegistration decides from the type and both dates. When it reports a
    // problem, the operation date is cleared and refocused.
    if (!documentDateAfterRegistration(m_rows->value(QStringLiteral("TIPO")).toString(),
                                       m_rows->value(QStringLiteral("DATAREGISTRAZIONE")).toDate(),
                                       m_rows->value(QStringLiteral("DATAOPERAZIONE")).toDate()))
        return true;
    m_feedback.refuse(kDocumentDateMessage);
    setField(QStringLiteral("DATAOPERAZIONE"), Value());
    m_feedback.focus(QStringLiteral("DATAOPERAZIONE"));
    return false;
}

// ---------------------------------------------------------------- saving

bool JournalEntryController::prepareSave()
{
    if (!hasRows())
        return false;
    // The protocol the user typed is kept before numbering overwrites CODICEOPERAZIONE, so
    // forgetNumbers can put it back.
    const Value protocol = m_rows->value(QStringLiteral("CODICEOPERAZIONE"));
    m_typedProtocol = protocol.isNull() ? std::nullopt : std::optional<std::int64_t>(protocol.toInt());
    // The current row is checked while it may still be in edit, then posted, because
    // propagateEntryHeader returns early during an edit.
    if (!validateJournalRow())
        return false;
    if (m_rows->isEditing())
        m_rows->post();
    // Every row of an entry carries one header, whichever row was changed last.
    propagateEntryHeader();
    rememberSubject();
    const int here = m_rows->currentRow();
    // The other rows are checked one by one by moving the cursor, since validateJournalRow reads
    // the current row; the current row was already checked above.
    for (int r = 0; r < m_rows->rowCount(); ++r) {
        if (r == here)
            continue;
        m_rows->moveTo(r);
        if (!validateJournalRow())
            return false;
    }
    m_rows->moveTo(here);
    // Balance is the last check, made once the header is the same on every row.
    return checkBalance();
}

bool JournalEntryController::needsNumbers() const
{
    // Returns true as soon as any row still holds the -1 placeholder.
    for (int r = 0; r < m_rows->rowCount(); ++r)
        if (m_rows->value(r, kPlaceholder).toInt() == -1)
            return true;
    return false;
}

void JournalEntryController::numberNewEntry(db::Transaction &transaction)
{
    // The previous record is reset first, so the rows recorded are only those numbered in this
    // call.
    m_numberedRows.clear();
    m_assignedProtocol.reset();
    for (int r = 0; r < m_rows->rowCount(); ++r)
        if (m_rows->value(r, kPlaceholder).toInt() == -1)
            m_numberedRows.push_back(r);
    if (m_numberedRows.empty())
        return;
    const int first = m_numberedRows.front();
    // Year and type come from the first unnumbered row, and one registration number and one
    // protocol go to all unnumbered rows.
    const int year = m_rows->value(first, QStringLiteral("DATAREGISTRAZIONE")).toDate().year();
    const QString type = m_rows->value(first, QStringLiteral("TIPO")).toString();
    const int number = nextRegistrationNumber(transaction, year);
    // A typed protocol wins. Otherwise the type's sequence supplies one when protocolFromSequence
    // allows, or else 0. For example, a typed 45 puts 45 on every numbered row and draws no
    // protocol number.
    std::int64_t protocol = m_typedProtocol.value_or(0);
    if (!m_typedProtocol && protocolFromSequence(type))
        protocol = nextProtocolNumber(transaction, year, type);
    const int here = m_rows->currentRow();
    for (int r : m_numberedRows) {
        m_rows->moveTo(r);
        m_rows->edit();
        setField(kPlaceholder, number);
        setField(QStringLiteral("CODICEOPERAZIONE"), protocol);
        m_rows->post();
    }
    m_rows->moveTo(here);
    // Recorded alongside m_numberedRows; forgetNumbers resets both.
    m_assignedProtocol = protocol;
}

void JournalEntryController::forgetNumbers()
{
    // Any open edit is dropped so that each recorded row can be put into edit.
    if (m_rows->isEditing())
        m_rows->cancel();
    const int here = m_rows->currentRow();
    for (int r : m_numberedRows) {
        // Recorded indices may exceed the current row count if rows were removed since numbering;
        // those are skipped.
        if (r >= m_rows->rowCount())
            continue;
        m_rows->moveTo(r);
        m_rows->edit();
        setField(kPlaceholder, -1);
        // The protocol goes back to what the user typed, or to null if nothing was typed.
        setField(QStringLiteral("CODICEOPERAZIONE"), m_typedProtocol ? Value(*m_typedProtocol) : Value());
        m_rows->post();
    }
    // A current row of -1 (no rows) leaves the cursor where it is.
    if (here >= 0)
        m_rows->moveTo(here);
    m_numberedRows.clear();
    m_assignedProtocol.reset();
}

std::vector<std::int64_t> JournalEntryController::entryIds() const
{
    std::vector<std::int64_t> ids;
    // Collects one id per row, in dataset order.
    for (int r = 0; r < m_rows->rowCount(); ++r)
        ids.push_back(m_rows->value(r, QStringLiteral("IDGIORNALE")).toInt());
    return ids;
}

int JournalEntryController::lastRow() const
{
    int last = -1;
    // Ties keep the later index, since >= replaces on equal RIGA; with no rows the result is -1.
    std::int64_t highest = -1;
    for (int r = 0; r < m_rows->rowCount(); ++r) {
        const std::int64_t riga = m_rows->value(r, QStringLiteral("RIGA")).toInt();
        if (riga >= highest) {
            highest = riga;
            last = r;
        }
    }
    return last;
}

QString JournalEntryController::entryType() const
{
    return hasRows() ? m_rows->value(QStringLiteral("TIPO")).toString() : QString();
}

void JournalEntryController::saved()
{
    m_numberedRows.clear();
    m_newEntry = false;
    if (!hasRows()) {
        clearEntry();
        return;
    }
    // Reloads the entry through showEntry by its number and date, which now hold the real number
    // rather than -1.
    showEntry(m_rows->value(kPlaceholder).toInt(), m_rows->value(QStringLiteral("DATAREGISTRAZIONE")).toDate());
}

void JournalEntryController::discardChanges()
{
    m_rows->cancel();
    m_rows->cancelUpdates();
    m_numberedRows.clear();
    m_newEntry = false;
    // Once the changes are dropped, an entry made only of new rows may be empty, and it is then
    // reset to the empty query.
    if (!hasRows())
        clearEntry();
    emit entryStateChanged();
}

void JournalEntryController::removeAllRows()
{
    // Removes rows one at a time from the top until none remain; with cached updates, the removals
    // stay pending like any other change.
    m_rows->cancel();
    while (hasRows()) {
        m_rows->moveTo(0);
        m_rows->remove();
    }
    emit entryStateChanged();
}

// ---------------------------------------------------------------- archive

bool JournalEntryController::search(const JournalArchiveCriteria &criteria)
{
    const SearchOutcome outcome = journalArchiveQuery(criteria);
    // A refused criteria set shows its message and focuses its field without touching the archive.
    if (const auto *refusal = std::get_if<SearchRefusal>(&outcome))
        return m_feedback.refuse(refusal->message, refusal->field);
    const auto &query = std::get<SearchQuery>(outcome);
    try {
        m_archive->setSelectSql(query.sql);
        m_archive->setParams(query.params);
        m_archive->open();
    } catch (const std::exception &e) {
        m_feedback.databaseError(db::errorMessage(e));
        m_archive->setSelectSql(kEmptyEntry);
        m_archive->open();
        return false;
    }
    return true;
}

bool JournalEntryController::showArchivedEntry()
{
    // Needs a current row in an open, non-empty archive. showEntry then drops any unsaved work on
    // the current entry.
    if (!m_archive->isOpen() || m_archive->isEmpty() || m_archive->currentRow() < 0)
        return false;
    showEntry(m_archive->value(QStringLiteral("NUMEROREGISTRAZIONE")).toInt(),
              m_archive->value(QStringLiteral("DATAREGISTRAZIONE")).toDate());
    m_feedback.show(EntryView::Page::Journal);
    return true;
}

void JournalEntryController::showEntry(std::int64_t numeroRegistrazione, QDate dataRegistrazione)
{
    // Unsaved edits and cached changes are discarded before loading, with no prompt here.
    m_rows->cancel();
    m_rows->cancelUpdates();
    const SearchQuery q = entryQuery(numeroRegistrazione, dataRegistrazione);
    m_rows->setSelectSql(q.sql);
    m_rows->setParams(q.params);
    m_rows->open();
    m_newEntry = false;
    emit entryStateChanged();
}

void JournalEntryController::clearEntry()
{
    // Makes the same reset as showEntry, but onto the empty query.
    m_rows->cancel();
    m_rows->cancelUpdates();
    m_rows->setSelectSql(kEmptyEntry);
    m_rows->open();
    m_newEntry = false;
    emit entryStateChanged();
}

} // namespace versatio::accounting
