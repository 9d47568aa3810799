/*
 * Implements Dataset. A prepared select cursor fills an in-memory row list in batches, and the
 * dataset keeps a current row over that list plus one edit buffer. open and executeSelect reset
 * the rows and read the first batch, and navigation fetches more on demand. edit and append copy a
 * row into m_buffer, and setValue changes only that buffer. post then either writes at once
 * through INSERT, UPDATE or DELETE text built from the update table and key, or marks the row for
 * writeUpdates. Configure before open; call edit or append before setValue; call post or cancel
 * before moving to another row.
 */
#include "db/Dataset.h"

#include "db/FieldCaptions.h"
#include "db/KeyedLookup.h"
#include "db/Transaction.h"

#include <algorithm>

namespace versatio::db {

namespace {

// Builds the text that key comparisons use in refresh, locate, rowKey and both lookup kinds.
// Callers that must tell NULL from a value check isNull themselves, as locate does.
QString keyText(const Value &v)
{
    // Numbers compare by value whatever their scale: 1 and 1.0000 are one key.
    if (v.kind() == Value::Kind::Int || v.kind() == Value::Kind::Money)
        return QString::fromStdString(v.toMoney().toPlainString());
    return v.toString();
}

// Names the state only for requireEditing's message. The empty return after the switch covers a
// value outside the enum.
const char *stateName(Dataset::State s)
{
    switch (s) {
    case Dataset::State::Inactive:
        return "chiuso";
    case Dataset::State::Browse:
        return "in consultazione";
    case Dataset::State::Edit:
        return "in modifica";
    case Dataset::State::Insert:
        return "in inserimento";
    }
    return "";
}

} // namespace

// The field and table are kept beside the message so a catcher can tell which field was refused.
RequiredFieldError::RequiredFieldError(const QString &field, const QString &table)
    : std::runtime_error(QStringLiteral("Manca un valore: il campo \u00AB%1\u00BB deve essere compilato.")
                             .arg(FieldCaptions::of(table, field))
                             .toStdString()),
      m_field(field), m_table(table)
{
}

// The transaction is held by reference, so it must outlive the dataset.
Dataset::Dataset(Transaction &transaction, QString name, QObject *parent)
    : QObject(parent), m_transaction(transaction), m_name(std::move(name))
{
    // A hard commit or rollback closes the transaction's cursors: the rows go too.
    connect(&m_transaction, &Transaction::aboutToEnd, this, [this] {
        if (isOpen())
            close();
    });
}

Dataset::~Dataset() = default;

// ---------------------------------------------------------------- configuration

void Dataset::setSelectSql(const QString &sql)
{
    // Closing first means the rows shown never belong to a statement other than the current select
    // text.
    if (isOpen())
        close();
    m_selectSql = sql;
    // The same statement again (a search repeated) keeps its prepared cursor.
    if (m_cursor && m_cursor->sql() != sql)
        m_cursor.reset();
}

// The table name goes into SQL text in writeInsert, writeUpdate and writeDelete, hence the
// identifier check. Names are upper-cased to match m_columnIndex keys. Dropping the write
// statements discards those prepared for the previous table.
void Dataset::setUpdateTable(const QString &table, const QStringList &keyFields)
{
    if (!isSqlIdentifier(table))
        throw std::invalid_argument("Nome di tabella non valido");
    m_updateTable = table.toUpper();
    m_keyFields.clear();
    for (const QString &k : keyFields)
        m_keyFields << k.toUpper();
    m_writeStatements.clear();
}

void Dataset::setGenerator(const QString &field, const QString &generator, GeneratorTiming timing)
{
    // Upper-cased so append and post can find it in m_columnIndex.
    m_generatorField = field.toUpper();
    m_generator = generator;
    m_generatorTiming = timing;
}

void Dataset::setRequired(const QString &field, bool required)
{
    const QString f = field.toUpper();
    // Removing before adding keeps each field at most once, so setting a field required twice has
    // no extra effect.
    m_required.removeAll(f);
    if (required)
        m_required << f;
}

void Dataset::setCachedUpdates(bool cached)
{
    if (cached == m_cached)
        return;
    // Turning caching off with pending edits is refused because nothing would write them
    // afterwards. Turning it on needs no check.
    if (!cached && hasPendingUpdates())
        throw DatasetStateError("Modifiche in sospeso non applicate");
    m_cached = cached;
}

void Dataset::setParam(const QString &name, const Value &value)
{
    // Stored upper-case. executeSelect looks parameters up by the names the cursor reports,
    // unchanged, so a parameter is bound only when those names are upper-case too.
    m_params.insert(name.toUpper(), value);
}

void Dataset::setParams(const QHash<QString, Value> &params)
{
    for (auto it = params.begin(); it != params.end(); ++it)
        setParam(it.key(), it.value());
}

Value Dataset::param(const QString &name) const
{
    return m_params.value(name.toUpper());
}

void Dataset::setMaster(Dataset *master, const QHash<QString, QString> &paramToMasterField)
{
    // All connections from the old master to this dataset go. A null master just detaches. No
    // re-query happens here: open() or the next master signal does it.
    if (m_master)
        disconnect(m_master, nullptr, this, nullptr);
    m_master = master;
    m_masterFields.clear();
    for (auto it = paramToMasterField.begin(); it != paramToMasterField.end(); ++it)
        m_masterFields.insert(it.key().toUpper(), it.value().toUpper());
    if (!master)
        return;
    connect(master, &Dataset::currentChanged, this, [this] { masterMoved(); });
    connect(master, &Dataset::rowsReset, this, [this] { masterMoved(); });
    connect(master, &Dataset::stateChanged, this, [this](State s) {
        // A new master row has no details; a posted one may have a new key.
        if (s == State::Insert || s == State::Browse)
            masterMoved();
    });
}

// Ignored while closed or editing, so an unsaved edit is never thrown away by a re-query. Each
// parameter takes the master's field of its current row, or NULL when the master is closed or has
// no row. The select reruns only when some parameter changed. Pending cached edits make it throw
// instead, because executeSelect clears the rows.
void Dataset::masterMoved()
{
    if (!isOpen() || isEditing())
        return;
    bool changed = false;
    for (auto it = m_masterFields.begin(); it != m_masterFields.end(); ++it) {
        const Value v = m_master && m_master->isOpen() && m_master->currentRow() >= 0
            ? m_master->value(it.value())
            : Value();
        // The null test catches a change between NULL and a value that == alone might not tell
        // apart.
        if (!(m_params.value(it.key()) == v) || m_params.value(it.key()).isNull() != v.isNull()) {
            m_params.insert(it.key(), v);
            changed = true;
        }
    }
    if (changed) {
        if (hasPendingUpdates())
            throw DatasetStateError("Modifiche in sospeso non applicate");
        executeSelect();
    }
}

void Dataset::addCalculatedField(const QString &name, Calculation calculation)
{
    // Names and functions are parallel lists, so the i-th name is computed by the i-th function
    // and has field index columnCount() + i.
    m_calculatedNames << name.toUpper();
    m_calculations.push_back(std::move(calculation));
}

void Dataset::addLookupField(const QString &name, const QString &keyField, Dataset *lookup,
                             const QString &lookupKey, const QString &resultField)
{
    m_lookupNames << name.toUpper();
    Lookup l;
    l.keyField = keyField.toUpper();
    l.dataset = lookup;
    l.lookupKey = lookupKey.toUpper();
    l.resultField = resultField.toUpper();
    m_lookups.push_back(std::move(l));
    // Any reset, insert, removal or change in the lookup dataset marks every Dataset lookup stale,
    // not only this one. value() rebuilds the index on the next read.
    const auto invalidate = [this] { invalidateLookupIndexes(); };
    connect(lookup, &Dataset::rowsReset, this, invalidate);
    connect(lookup, &Dataset::rowsInserted, this, invalidate);
    connect(lookup, &Dataset::rowRemoved, this, invalidate);
    connect(lookup, &Dataset::rowChanged, this, invalidate);
}

void Dataset::addLookupField(const QString &name, const QString &keyField, KeyedLookup *lookup,
                             const QString &resultField)
{
    // No signals are connected: the KeyedLookup keeps its own cache of what it read.
    m_lookupNames << name.toUpper();
    Lookup l;
    l.keyField = keyField.toUpper();
    l.keyed = lookup;
    l.resultField = resultField.toUpper();
    m_lookups.push_back(std::move(l));
}

// A NULL key gives NULL without any read. An unknown key loads the keys of this row and the
// following fetched rows, capped at rowCount(). For example, row 10 of 15 fetched rows loads the
// keys of rows 10 to 14 when batchSize is above 5. NULL and repeated keys are passed as they are.
Value Dataset::keyedLookupValue(const Lookup &l, int row) const
{
    const Value key = value(row, l.keyField);
    if (key.isNull())
        return {};
    if (!l.keyed->isKnown(key)) {
        // The rows that follow are asked next (a grid paints downwards, an
        // export walks on): their keys go in the same read.
        std::vector<Value> keys;
        const int last = std::min(rowCount(), row + KeyedLookup::batchSize);
        for (int r = row; r < last; ++r)
            keys.push_back(value(r, l.keyField));
        l.keyed->load(keys);
    }
    return l.keyed->value(key, l.resultField);
}

void Dataset::invalidateLookupIndexes()
{
    for (Lookup &l : m_lookups)
        l.indexed = false;
}

void Dataset::onFieldChange(const QString &field, Handler h)
{
    // Several handlers per field run in the order added. setValue looks them up by the column name
    // it found under the upper-cased key.
    m_fieldHandlers[field.toUpper()].push_back(std::move(h));
}

// ---------------------------------------------------------------- life

void Dataset::setState(State s)
{
    // Emits only on a real change. executeSelect sets m_state directly so that it always emits.
    if (m_state == s)
        return;
    m_state = s;
    emit stateChanged(s);
}

// Both guards throw DatasetStateError naming the operation and the dataset.
void Dataset::requireOpen(const char *operation) const
{
    if (!isOpen())
        throw DatasetStateError(std::string(operation) + ": " + m_name.toStdString() + " è chiuso");
}

void Dataset::requireEditing(const char *operation) const
{
    if (!isEditing())
        throw DatasetStateError(std::string(operation) + ": " + m_name.toStdString() + " non è "
                                + "in modifica (" + stateName(m_state) + ")");
}

// A second open does nothing. With a master, the parameters are taken from its current row first,
// so the details match it from the first read.
void Dataset::open()
{
    if (isOpen())
        return;
    if (m_master) {
        for (auto it = m_masterFields.begin(); it != m_masterFields.end(); ++it)
            m_params.insert(it.key(), m_master->isOpen() && m_master->currentRow() >= 0
                                          ? m_master->value(it.value())
                                          : Value());
    }
    executeSelect();
}

// Reuses the cursor while the SQL text is unchanged. Bindings are cleared, then every parameter
// the statement names is bound from m_params, and a parameter never set binds a default Value. The
// column list and name index are rebuilt on the first read or when the column count changes. Rows,
// pending deletes, skipped keys and the edit buffer are all dropped, and the first batch is read.
void Dataset::executeSelect()
{
    if (!m_cursor || m_cursor->sql() != m_selectSql)
        m_cursor = std::make_unique<Statement>(m_transaction, m_selectSql);
    m_cursor->clearBindings();
    for (const QString &p : m_cursor->parameterNames())
        m_cursor->bind(p, m_params.value(p));
    m_cursor->execute();
    if (m_columns.empty() || m_columns.size() != m_cursor->columns().size()) {
        m_columns = m_cursor->columns();
        m_columnIndex.clear();
        for (int i = 0; i < columnCount(); ++i)
            m_columnIndex.insert(m_columns[static_cast<size_t>(i)].name, i);
    }
    m_rows.clear();
    m_pendingDeletes.clear();
    m_insertedAhead.clear();
    m_buffer.clear();
    m_editRow = -1;
    // Set directly instead of through setState, so stateChanged below fires on every re-query,
    // including one made while already browsing.
    m_state = State::Browse;
    readRows(m_fetchBatch);
    m_current = m_rows.empty() ? -1 : 0;
    m_eof = m_rows.empty();
    emit rowsReset();
    emit stateChanged(m_state);
    emit currentChanged(m_current);
}

// Closes the cursor but keeps the prepared statement for the next open. m_insertedAhead is cleared
// by the next executeSelect.
void Dataset::close()
{
    if (!isOpen())
        return;
    if (m_cursor)
        m_cursor->closeCursor();
    m_rows.clear();
    m_pendingDeletes.clear();
    m_buffer.clear();
    m_editRow = -1;
    m_current = -1;
    m_eof = true;
    setState(State::Inactive);
    emit rowsReset();
}

// Remembers the current row's key values, re-queries, then scans and fetches batches until a row
// has the same keyText for every key field. If none does, the current row stays at the first row.
// For example, ID 7 now read as row 250 with batches of 100 costs two extra fetches.
void Dataset::refresh()
{
    requireOpen("refresh");
    if (isEditing())
        throw DatasetStateError("refresh: " + m_name.toStdString() + " è in modifica");
    std::vector<Value> key;
    if (m_current >= 0)
        for (const QString &k : m_keyFields)
            key.push_back(value(k));
    executeSelect();
    // With no current row or no key fields, the re-query simply leaves the first row current.
    if (key.empty() || m_keyFields.isEmpty())
        return;
    // Back to the row with the same key, fetching as far as needed.
    for (int row = 0;; ++row) {
        if (row >= rowCount() && fetchMore(m_fetchBatch) == 0)
            return;
        bool same = true;
        for (int k = 0; k < m_keyFields.size() && same; ++k)
            same = keyText(value(row, m_keyFields.at(k))) == keyText(key[static_cast<size_t>(k)]);
        if (same) {
            moveTo(row);
            return;
        }
    }
}

// Emits the same three signals as executeSelect without touching rows or state.
void Dataset::announceRowsReset()
{
    emit rowsReset();
    emit stateChanged(m_state);
    emit currentChanged(m_current);
}

// ---------------------------------------------------------------- rows

QString Dataset::rowKey(const std::vector<Value> &values) const
{
    QString key;
    for (const QString &k : m_keyFields) {
        const auto it = m_columnIndex.find(k);
        if (it != m_columnIndex.end())
            key += keyText(values[static_cast<size_t>(it.value())]) + QLatin1Char('\x1f');
    }
    return key;
}

bool Dataset::canFetchMore() const
{
    // Stays true until the cursor is closed. fetchMore then reports 0 whenever readRows appends
    // nothing.
    return m_cursor && m_cursor->isCursorOpen();
}

// Reads up to count rows. original starts as a copy of values, so later updates and deletes find
// the row by the key as it was read.
void Dataset::readRows(int count)
{
    if (!m_cursor)
        return;
    for (int i = 0; i < count && m_cursor->isCursorOpen(); ++i) {
        if (!m_cursor->next())
            break;
        // A key in m_insertedAhead is matched once and then forgotten, so a second row with the
        // same key is shown.
        if (!m_insertedAhead.isEmpty()) {
            const auto seen = m_insertedAhead.find(rowKey(m_cursor->row()));
            if (seen != m_insertedAhead.end()) {
                m_insertedAhead.erase(seen);
                // A skipped row does not use up the batch: asking for 100 can still append 100
                // rows.
                --i;
                continue;
            }
        }
        Row r;
        r.values = m_cursor->row();
        r.original = r.values;
        m_rows.push_back(std::move(r));
    }
}

// Returns how many rows were appended and announces them as one range.
int Dataset::fetchMore(int rows)
{
    if (!canFetchMore())
        return 0;
    const int before = rowCount();
    readRows(rows);
    const int got = rowCount() - before;
    if (got > 0) {
        // A row appended while editing stays last: keep it after the fetched ones.
        if (m_state == State::Insert && m_editRow == before - 1) {
            std::rotate(m_rows.begin() + m_editRow, m_rows.begin() + m_editRow + 1, m_rows.end());
            m_editRow = rowCount() - 1;
            m_current = m_editRow;
        }
        emit rowsInserted(before, rowCount() - 1);
    }
    return got;
}

void Dataset::fetchAll()
{
    // Reads 1000 rows at a time until a step brings none.
    while (fetchMore(1000) > 0) {
    }
}

// Fetches batches until the row exists or the cursor runs out. A negative or unreachable row
// returns false and leaves the current row unchanged. currentChanged fires only when the row
// differs.
bool Dataset::moveTo(int row)
{
    requireOpen("moveTo");
    if (isEditing())
        throw DatasetStateError("Salvare o annullare le modifiche prima di cambiare riga");
    while (row >= rowCount() && fetchMore(m_fetchBatch) > 0) {
    }
    if (row < 0 || row >= rowCount())
        return false;
    m_eof = false;
    if (row != m_current) {
        m_current = row;
        emit currentChanged(m_current);
    }
    return true;
}

bool Dataset::next()
{
    // At the last fetched row one more batch is tried, and eof is set when none comes. The editing
    // check lives in moveTo, so at the end next() returns false even while editing.
    if (m_current + 1 >= rowCount() && fetchMore(m_fetchBatch) == 0) {
        m_eof = true;
        return false;
    }
    return moveTo(m_current + 1);
}

bool Dataset::prior()
{
    // False at the first row or when there is no current row.
    if (m_current <= 0)
        return false;
    return moveTo(m_current - 1);
}

bool Dataset::last()
{
    // Reads every remaining row first. On an empty dataset this ends as moveTo(-1), which returns
    // false.
    fetchAll();
    return moveTo(rowCount() - 1);
}

// Scans from row 0 and fetches as it goes. A match needs the same nullness and equal keyText, so
// NULL matches only NULL. An unknown field throws from value(). When no row matches, it returns
// false and the current row is kept.
bool Dataset::locate(const QString &field, const Value &v)
{
    requireOpen("locate");
    const QString wanted = keyText(v);
    for (int row = 0;; ++row) {
        if (row >= rowCount() && fetchMore(m_fetchBatch) == 0)
            return false;
        const Value here = value(row, field);
        if (here.isNull() == v.isNull() && keyText(here) == wanted)
            return moveTo(row);
    }
}

// ---------------------------------------------------------------- fields

QStringList Dataset::fieldNames() const
{
    // The order matches fieldIndex numbering: select columns, then calculated fields, then
    // lookups.
    QStringList names;
    for (const Column &c : m_columns)
        names << c.name;
    return names + m_calculatedNames + m_lookupNames;
}

// For example, with 5 columns, 2 calculated fields and lookup DESCR first, DESCR gets 5 + 2 + 0 =
// 7. Unknown names give -1.
int Dataset::fieldIndex(const QString &name) const
{
    const QString upper = name.toUpper();
    const auto it = m_columnIndex.find(upper);
    if (it != m_columnIndex.end())
        return it.value();
    const int calc = static_cast<int>(m_calculatedNames.indexOf(upper));
    if (calc >= 0)
        return columnCount() + calc;
    const int look = static_cast<int>(m_lookupNames.indexOf(upper));
    if (look >= 0)
        return columnCount() + static_cast<int>(m_calculatedNames.size()) + look;
    return -1;
}

const Column *Dataset::column(const QString &name) const
{
    // Only select columns have a Column, so calculated and lookup names give nullptr.
    const auto it = m_columnIndex.find(name.toUpper());
    return it == m_columnIndex.end() ? nullptr : &m_columns[static_cast<size_t>(it.value())];
}

Value Dataset::value(const QString &field) const
{
    // No current row gives a NULL Value instead of an error.
    if (m_current < 0 || m_current >= rowCount())
        return {};
    return value(m_current, field);
}

Value Dataset::value(int row, const QString &field) const
{
    // An unknown name throws here, while the index overload returns NULL for a bad index.
    const int index = fieldIndex(field);
    if (index < 0)
        throw std::invalid_argument("Campo sconosciuto: " + field.toStdString() + " in "
                                    + m_name.toStdString());
    return value(row, index);
}

// The row being edited is read from m_buffer, so calculations and lookups see unposted values.
// Calculated fields are recomputed on every call. A Dataset lookup that is stale reads the whole
// lookup dataset and maps keyText of lookupKey to row. With duplicate keys the last row wins. A
// closed or deleted lookup dataset gives NULL.
Value Dataset::value(int row, int field) const
{
    if (row < 0 || row >= rowCount() || field < 0)
        return {};
    const auto &values = (isEditing() && row == m_editRow) ? m_buffer : m_rows[static_cast<size_t>(row)].values;
    if (field < columnCount())
        return values[static_cast<size_t>(field)];
    const int calc = field - columnCount();
    if (calc < m_calculatedNames.size())
        return m_calculations[static_cast<size_t>(calc)](*this, row);
    const int look = calc - static_cast<int>(m_calculatedNames.size());
    if (look >= static_cast<int>(m_lookups.size()))
        return {};
    const Lookup &l = m_lookups[static_cast<size_t>(look)];
    if (l.keyed)
        return keyedLookupValue(l, row);
    if (!l.dataset || !l.dataset->isOpen())
        return {};
    if (!l.indexed) {
        l.dataset->fetchAll();
        l.index.clear();
        for (int r = 0; r < l.dataset->rowCount(); ++r)
            l.index.insert(keyText(l.dataset->value(r, l.lookupKey)), r);
        l.indexed = true;
    }
    const Value key = value(row, l.keyField);
    if (key.isNull())
        return {};
    const auto it = l.index.find(keyText(key));
    return it == l.index.end() ? Value() : l.dataset->value(it.value(), l.resultField);
}

// Only select columns can be set, and only while editing. Values are converted to the column's
// kind; for example, an Int 5 set into a Text column is stored as its text. Setting an equal
// value, with the same nullness, returns without signals or handlers. Otherwise rowChanged, then
// fieldChanged, then the field's handlers follow.
void Dataset::setValue(const QString &field, const Value &v)
{
    requireEditing("setValue");
    const auto it = m_columnIndex.find(field.toUpper());
    if (it == m_columnIndex.end())
        throw std::invalid_argument("Campo non modificabile: " + field.toStdString());
    const Column &col = m_columns[static_cast<size_t>(it.value())];
    Value stored = v;
    // Keep each field in its column's kind, so comparisons and writes are exact.
    if (!v.isNull()) {
        if (col.kind == Value::Kind::Money && v.kind() != Value::Kind::Money)
            stored = Value(v.toMoney());
        else if (col.kind == Value::Kind::Int && v.kind() == Value::Kind::Money)
            stored = Value(v.toMoney().units());
        else if (col.kind == Value::Kind::Text && v.kind() != Value::Kind::Text)
            stored = Value(v.toString());
    }
    Value &slot = m_buffer[static_cast<size_t>(it.value())];
    if (slot == stored && slot.isNull() == stored.isNull())
        return;
    slot = stored;
    emit rowChanged(m_editRow);
    emit fieldChanged(col.name);
    const auto handlers = m_fieldHandlers.find(col.name);
    if (handlers != m_fieldHandlers.end() && !m_inFieldHandler) {
        // A handler that sets other fields must not re-enter the handlers.
        m_inFieldHandler = true;
        try {
            for (Handler &h : handlers.value())
                h(*this);
        } catch (...) {
            // The flag is reset before rethrowing, so later setValue calls still run their
            // handlers.
            m_inFieldHandler = false;
            throw;
        }
        m_inFieldHandler = false;
    }
}

// Compares the buffer with the row's stored values, which are unchanged until post. Calculated and
// lookup fields always give false. On an appended row every stored value is NULL, so any field set
// to a value counts as modified.
bool Dataset::isModified(const QString &field) const
{
    if (!isEditing())
        return false;
    const int i = fieldIndex(field);
    if (i < 0 || i >= columnCount())
        return false;
    const Value &now = m_buffer[static_cast<size_t>(i)];
    const Value &before = m_rows[static_cast<size_t>(m_editRow)].values[static_cast<size_t>(i)];
    return !(now == before) || now.isNull() != before.isNull();
}

// ---------------------------------------------------------------- editing

void Dataset::fireAll(std::vector<Handler> &handlers)
{
    for (Handler &h : handlers)
        h(*this);
}

// An edit in progress is posted first; if that post throws, nothing is appended. The new all-NULL
// row goes after the rows fetched so far, and fetchMore keeps it last. If an onNewRecord handler
// throws, cancel removes the row again.
void Dataset::append()
{
    requireOpen("append");
    if (m_readOnly)
        throw DatasetStateError(m_name.toStdString() + " è di sola lettura");
    if (isEditing())
        post();
    Row r;
    r.values.assign(static_cast<size_t>(columnCount()), Value());
    r.original = r.values;
    r.status = RowStatus::Inserted;
    m_rows.push_back(r);
    m_editRow = rowCount() - 1;
    m_current = m_editRow;
    m_buffer = r.values;
    m_eof = false;
    emit rowsInserted(m_editRow, m_editRow);
    if (!m_generator.isEmpty() && m_generatorTiming == GeneratorTiming::OnAppend
        && m_columnIndex.contains(m_generatorField))
        m_buffer[static_cast<size_t>(m_columnIndex.value(m_generatorField))] =
            Value(nextGeneratorValue(m_transaction, m_generator));
    setState(State::Insert);
    emit currentChanged(m_current);
    try {
        fireAll(m_onNewRecord);
    } catch (...) {
        cancel();
        throw;
    }
}

// Calling it while already editing does nothing. Otherwise the current row's values are copied
// into the buffer, and the stored row is untouched until post.
void Dataset::edit()
{
    requireOpen("edit");
    if (isEditing())
        return;
    if (m_readOnly)
        throw DatasetStateError(m_name.toStdString() + " è di sola lettura");
    if (m_current < 0)
        throw DatasetStateError("Nessuna riga da modificare");
    m_editRow = m_current;
    m_buffer = m_rows[static_cast<size_t>(m_current)].values;
    setState(State::Edit);
}

// Only select columns are checked, in the order they were made required. NULL and empty text fail,
// and the first failure throws.
void Dataset::checkRequired() const
{
    for (const QString &f : m_required) {
        const int i = fieldIndex(f);
        if (i < 0 || i >= columnCount())
            continue;
        const Value &v = m_buffer[static_cast<size_t>(i)];
        if (v.isNull() || (v.kind() == Value::Kind::Text && v.toString().isEmpty()))
            throw RequiredFieldError(f, m_updateTable);
    }
}

// beforePost handlers run first, so they can still set fields. The OnPost generator fills the key
// only when it is still NULL, then required fields are checked. Any exception up to the write
// leaves the dataset in Edit or Insert with the buffer intact. A cached Inserted or Modified row
// keeps its status.
void Dataset::post()
{
    requireEditing("post");
    fireAll(m_beforePost);
    if (m_state == State::Insert && !m_generator.isEmpty()
        && m_generatorTiming == GeneratorTiming::OnPost && m_columnIndex.contains(m_generatorField)) {
        Value &key = m_buffer[static_cast<size_t>(m_columnIndex.value(m_generatorField))];
        if (key.isNull())
            key = Value(nextGeneratorValue(m_transaction, m_generator));
    }
    checkRequired();
    Row &row = m_rows[static_cast<size_t>(m_editRow)];
    Row written = row;
    written.values = m_buffer;
    if (m_cached) {
        if (row.status == RowStatus::Unchanged)
            written.status = RowStatus::Modified;
    } else if (m_state == State::Insert) {
        writeInsert(written);
        written.status = RowStatus::Unchanged;
        written.original = written.values;
        // While the cursor is still open it may later deliver the row just inserted; readRows
        // skips it by this key.
        if (canFetchMore() && !m_keyFields.isEmpty())
            m_insertedAhead.insert(rowKey(written.values));
    } else {
        writeUpdate(written);
        written.original = written.values;
    }
    // The stored row is replaced only after the write succeeded.
    row = std::move(written);
    const int posted = m_editRow;
    m_buffer.clear();
    m_editRow = -1;
    setState(State::Browse);
    emit rowChanged(posted);
    fireAll(m_afterPost);
}

// Does nothing unless editing. A cancelled append removes its row and clamps the current row. A
// cancelled edit just drops the buffer.
void Dataset::cancel()
{
    if (!isEditing())
        return;
    const int row = m_editRow;
    const bool inserting = m_state == State::Insert;
    m_buffer.clear();
    m_editRow = -1;
    if (inserting) {
        m_rows.erase(m_rows.begin() + row);
        emit rowRemoved(row);
        if (m_current >= rowCount())
            m_current = rowCount() - 1;
    }
    setState(State::Browse);
    if (inserting)
        emit currentChanged(m_current);
    else
        emit rowChanged(row);
}

// While inserting it only cancels. An edit is cancelled before the current row is removed. If a
// beforeDelete handler throws, nothing is removed. In cached mode a row never written is just
// dropped; any other row is kept with its position for cancelUpdates. Otherwise it is deleted at
// once by its original key.
void Dataset::remove()
{
    requireOpen("remove");
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (isEditing())
        cancel();
    if (m_current < 0)
        return;
    if (m_readOnly)
        throw DatasetStateError(m_name.toStdString() + " è di sola lettura");
    fireAll(m_beforeDelete);
    const int row = m_current;
    Row &r = m_rows[static_cast<size_t>(row)];
    if (m_cached) {
        if (r.status != RowStatus::Inserted)
            m_pendingDeletes.push_back({r, row});
    } else {
        writeDelete(r);
    }
    m_rows.erase(m_rows.begin() + row);
    if (m_current >= rowCount())
        m_current = rowCount() - 1;
    emit rowRemoved(row);
    emit currentChanged(m_current);
    fireAll(m_afterDelete);
}

// ---------------------------------------------------------------- writing

bool Dataset::isTableColumn(int i) const
{
    // Only columns with a field name whose relation is the update table, ignoring case, are
    // written. Expressions and joined columns are skipped.
    const Column &c = m_columns[static_cast<size_t>(i)];
    return !c.field.isEmpty() && c.relation.compare(m_updateTable, Qt::CaseInsensitive) == 0;
}

// One prepared Statement per distinct SQL text, kept until setUpdateTable. UPDATE text depends on
// which columns changed, so each different set gets its own statement.
Statement &Dataset::cachedStatement(const QString &sql)
{
    auto it = m_writeStatements.find(sql);
    if (it == m_writeStatements.end())
        it = m_writeStatements.insert(sql, std::make_shared<Statement>(m_transaction, sql));
    return *it.value();
}

// Parameters are named after the column index. For example, table columns 0 and 2 give INSERT INTO
// T (A, C) VALUES (:P0, :P2). Every table column is sent, NULLs included.
void Dataset::writeInsert(const Row &row)
{
    if (m_updateTable.isEmpty())
        throw DatasetStateError(m_name.toStdString() + ": tabella di aggiornamento non impostata");
    QStringList cols, params;
    std::vector<int> indexes;
    for (int i = 0; i < columnCount(); ++i) {
        if (!isTableColumn(i))
            continue;
        cols << m_columns[static_cast<size_t>(i)].field;
        params << QStringLiteral(":P%1").arg(i);
        indexes.push_back(i);
    }
    Statement &s = cachedStatement(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                       .arg(m_updateTable, cols.join(QStringLiteral(", ")),
                                            params.join(QStringLiteral(", "))));
    for (int i : indexes)
        s.bind(QStringLiteral("P%1").arg(i), row.values[static_cast<size_t>(i)]);
    s.execute();
}

// Only changed table columns go into SET, and a row with none changed sends no statement. The row
// is found by its original key values. For example, NAME at column 3 with key ID gives UPDATE T
// SET NAME = :P3 WHERE ID = :K0.
void Dataset::writeUpdate(const Row &row)
{
    if (m_updateTable.isEmpty() || m_keyFields.isEmpty())
        throw DatasetStateError(m_name.toStdString() + ": tabella o chiave di aggiornamento non impostata");
    QStringList sets;
    std::vector<int> changed;
    for (int i = 0; i < columnCount(); ++i) {
        if (!isTableColumn(i))
            continue;
        const Value &now = row.values[static_cast<size_t>(i)];
        const Value &before = row.original[static_cast<size_t>(i)];
        if (now == before && now.isNull() == before.isNull())
            continue;
        sets << QStringLiteral("%1 = :P%2").arg(m_columns[static_cast<size_t>(i)].field).arg(i);
        changed.push_back(i);
    }
    if (changed.empty())
        return;
    QStringList where;
    for (int k = 0; k < m_keyFields.size(); ++k)
        where << QStringLiteral("%1 = :K%2").arg(m_keyFields.at(k)).arg(k);
    Statement &s = cachedStatement(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                       .arg(m_updateTable, sets.join(QStringLiteral(", ")),
                                            where.join(QStringLiteral(" AND "))));
    for (int i : changed)
        s.bind(QStringLiteral("P%1").arg(i), row.values[static_cast<size_t>(i)]);
    for (int k = 0; k < m_keyFields.size(); ++k) {
        const int i = fieldIndex(m_keyFields.at(k));
        s.bind(QStringLiteral("K%1").arg(k), row.original[static_cast<size_t>(i)]);
    }
    s.execute();
}

// Matches the row by its original key, so a key edited but not yet written still finds it.
void Dataset::writeDelete(const Row &row)
{
    if (m_updateTable.isEmpty() || m_keyFields.isEmpty())
        throw DatasetStateError(m_name.toStdString() + ": tabella o chiave di aggiornamento non impostata");
    QStringList where;
    for (int k = 0; k < m_keyFields.size(); ++k)
        where << QStringLiteral("%1 = :K%2").arg(m_keyFields.at(k)).arg(k);
    Statement &s = cachedStatement(QStringLiteral("DELETE FROM %1 WHERE %2")
                                       .arg(m_updateTable, where.join(QStringLiteral(" AND "))));
    for (int k = 0; k < m_keyFields.size(); ++k) {
        const int i = fieldIndex(m_keyFields.at(k));
        s.bind(QStringLiteral("K%1").arg(k), row.original[static_cast<size_t>(i)]);
    }
    s.execute();
}

// ---------------------------------------------------------------- cached updates

bool Dataset::hasPendingUpdates() const
{
    // A row being appended and not yet posted is not counted.
    if (!m_pendingDeletes.empty())
        return true;
    // The row being appended is not an update until it is posted.
    const int unposted = m_state == State::Insert ? m_editRow : -1;
    for (int i = 0; i < rowCount(); ++i)
        if (i != unposted && m_rows[static_cast<size_t>(i)].status != RowStatus::Unchanged)
            return true;
    return false;
}

// If writeUpdates throws midway, commitUpdates is not reached, so every edit stays cached, even
// those already written.
void Dataset::applyUpdates()
{
    writeUpdates();
    // Only once every statement went through do the rows count as written.
    commitUpdates();
}

// An open edit is posted first. Deletes run before inserts and updates, so a key freed by a delete
// can be used by an insert in the same pass. Rows are then written in row order.
void Dataset::writeUpdates()
{
    if (isEditing())
        post();
    for (const PendingDelete &d : m_pendingDeletes)
        writeDelete(d.row);
    for (const Row &r : m_rows) {
        if (r.status == RowStatus::Inserted)
            writeInsert(r);
        else if (r.status == RowStatus::Modified)
            writeUpdate(r);
    }
}

// Taking the current values as original makes later updates find rows by their new keys.
void Dataset::commitUpdates()
{
    m_pendingDeletes.clear();
    for (Row &r : m_rows) {
        r.status = RowStatus::Unchanged;
        r.original = r.values;
    }
}

// Drops rows never written, restores the original values of the others and puts deleted rows back,
// then clamps the current row.
void Dataset::cancelUpdates()
{
    cancel();
    std::vector<Row> kept;
    kept.reserve(m_rows.size());
    for (Row &r : m_rows) {
        if (r.status == RowStatus::Inserted)
            continue;
        r.values = r.original;
        r.status = RowStatus::Unchanged;
        kept.push_back(std::move(r));
    }
    m_rows = std::move(kept);
    // Deleted rows go back where they were, latest deletion undone first.
    for (auto it = m_pendingDeletes.rbegin(); it != m_pendingDeletes.rend(); ++it) {
        const int at = std::min(it->position, rowCount());
        Row r = it->row;
        r.values = r.original;
        r.status = RowStatus::Unchanged;
        m_rows.insert(m_rows.begin() + at, std::move(r));
    }
    m_pendingDeletes.clear();
    m_current = m_rows.empty() ? -1 : std::min(std::max(m_current, 0), rowCount() - 1);
    emit rowsReset();
    emit currentChanged(m_current);
}

} // namespace versatio::db
