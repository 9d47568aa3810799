#pragma once

#include "db/Statement.h"
#include "db/Value.h"

#include <QHash>
#include <QSet>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace versatio::db {

class KeyedLookup;
class Transaction;

// A post refused because a required field is empty. The message names the
// field by its caption (FieldCaptions) when the window gave one.
class RequiredFieldError : public std::runtime_error {
public:
    explicit RequiredFieldError(const QString &field, const QString &table = {});
    QString field() const { return m_field; }
    QString table() const { return m_table; }

private:
    QString m_field;
    QString m_table;
};

// Raised by operations that need another state (edit without rows, post while browsing...).
class DatasetStateError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The rows of one select, fetched on demand, with a current row and the
// states browse / edit / insert. Plain row edits are written through insert,
// update and delete statements made from the update table and its key; a key
// may change in an edit (the update finds the row by its old key). With cached
// updates the edits stay in memory until applyUpdates().
class Dataset : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    enum class GeneratorTiming { OnAppend, OnPost };
    using Handler = std::function<void(Dataset &)>;
    using Calculation = std::function<Value(const Dataset &, int row)>;

    Dataset(Transaction &transaction, QString name = {}, QObject *parent = nullptr);
    ~Dataset() override;

    const QString &name() const { return m_name; }
    Transaction &transaction() const { return m_transaction; }

    // --- configuration (while closed) ---
    void setSelectSql(const QString &sql);
    const QString &selectSql() const { return m_selectSql; }
    // The table that posts and deletes write to, and its key columns.
    void setUpdateTable(const QString &table, const QStringList &keyFields);
    const QString &updateTable() const { return m_updateTable; }
    void setGenerator(const QString &field, const QString &generator,
                      GeneratorTiming timing = GeneratorTiming::OnAppend);
    void setRequired(const QString &field, bool required = true);
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isReadOnly() const { return m_readOnly; }
    void setCachedUpdates(bool cached);
    bool cachedUpdates() const { return m_cached; }
    // Rows read per fetch step (the first step runs at open).
    void setFetchBatch(int rows) { m_fetchBatch = rows > 0 ? rows : 1; }

    // Query parameters (":name" in the select).
    void setParam(const QString &name, const Value &value);
    // Every parameter of a built query at once.
    void setParams(const QHash<QString, Value> &params);
    Value param(const QString &name) const;

    // Follows `master`: each parameter takes the named field of the master's
    // current row, and the dataset re-queries whenever that row changes.
    void setMaster(Dataset *master, const QHash<QString, QString> &paramToMasterField);
    Dataset *master() const { return m_master; }

    // A field computed from the other fields of its row.
    void addCalculatedField(const QString &name, Calculation calculation);
    // A field read from `lookup`: the row whose `lookupKey` equals this row's
    // `keyField` gives `resultField`.
    void addLookupField(const QString &name, const QString &keyField, Dataset *lookup,
                        const QString &lookupKey, const QString &resultField);
    // A field read by key from another table: `resultField` of the row whose
    // key is this row's `keyField`. Only the rows asked for are read, a batch
    // of the rows that follow at a time (a screenful, not the whole table).
    void addLookupField(const QString &name, const QString &keyField, KeyedLookup *lookup,
                        const QString &resultField);

    // --- events ---
    void onNewRecord(Handler h) { m_onNewRecord.push_back(std::move(h)); }
    void beforePost(Handler h) { m_beforePost.push_back(std::move(h)); }
    void afterPost(Handler h) { m_afterPost.push_back(std::move(h)); }
    void beforeDelete(Handler h) { m_beforeDelete.push_back(std::move(h)); }
    void afterDelete(Handler h) { m_afterDelete.push_back(std::move(h)); }
    void onFieldChange(const QString &field, Handler h);

    // --- life ---
    void open();
    void close();
    bool isOpen() const { return m_state != State::Inactive; }
    // Re-runs the select and returns to the row with the same key, if any.
    void refresh();
    // Tells whoever shows the rows that all of them may have changed: after
    // many changes made with the dataset's signals blocked, one reset instead
    // of a signal per row and field.
    void announceRowsReset();
    State state() const { return m_state; }
    bool isEditing() const { return m_state == State::Edit || m_state == State::Insert; }

    // --- rows (those fetched so far) ---
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    bool canFetchMore() const;
    int fetchMore(int rows);
    void fetchAll();

    int currentRow() const { return m_current; }
    // Moves the current row (fetching as needed); refused while editing.
    bool moveTo(int row);
    bool first() { return moveTo(0); }
    bool next();
    bool prior();
    bool last();
    // True when next() found no further row (or the dataset is empty).
    bool eof() const { return m_eof; }
    bool locate(const QString &field, const Value &value);

    // --- fields ---
    QStringList fieldNames() const;
    int fieldIndex(const QString &name) const;
    bool hasField(const QString &name) const { return fieldIndex(name) >= 0; }
    // The column of a field read from the select (nullptr for calculated/lookup).
    const Column *column(const QString &name) const;
    // A field of the current row (the edit buffer while editing); NULL when empty.
    Value value(const QString &field) const;
    Value value(int row, const QString &field) const;
    Value value(int row, int field) const;
    void setValue(const QString &field, const Value &value);
    // True when the field changed since edit/append began.
    bool isModified(const QString &field) const;

    // --- editing ---
    void append();
    void edit();
    void post();
    void cancel();
    void remove();

    // --- cached updates ---
    bool hasPendingUpdates() const;
    // Writes the cached edits and forgets them: writeUpdates() + commitUpdates().
    void applyUpdates();
    // Writes the cached edits but keeps them cached, so that after a rollback
    // of the transaction they can be written again (or cancelled).
    void writeUpdates();
    // Forgets the cached edits once the transaction that wrote them committed.
    void commitUpdates();
    void cancelUpdates();

signals:
    void stateChanged(versatio::db::Dataset::State state);
    void currentChanged(int row);
    void fieldChanged(const QString &field);
    void rowsReset();
    void rowsInserted(int first, int last);
    void rowRemoved(int row);
    void rowChanged(int row);

private:
    enum class RowStatus { Unchanged, Inserted, Modified };
    struct Row {
        std::vector<Value> values;
        std::vector<Value> original; // the values last read or written (key lookup)
        RowStatus status = RowStatus::Unchanged;
    };
    struct Lookup {
        QString keyField;
        QPointer<Dataset> dataset;
        KeyedLookup *keyed = nullptr;
        QString lookupKey;
        QString resultField;
        mutable QHash<QString, int> index;
        mutable bool indexed = false;
    };
    struct PendingDelete {
        Row row;
        int position;
    };

    void setState(State s);
    void requireOpen(const char *operation) const;
    void requireEditing(const char *operation) const;
    void executeSelect();
    void readRows(int count);
    void masterMoved();
    void writeInsert(const Row &row);
    void writeUpdate(const Row &row);
    void writeDelete(const Row &row);
    Statement &cachedStatement(const QString &sql);
    bool isTableColumn(int column) const;
    void checkRequired() const;
    void fireAll(std::vector<Handler> &handlers);
    int columnCount() const { return static_cast<int>(m_columns.size()); }
    void invalidateLookupIndexes();
    Value keyedLookupValue(const Lookup &lookup, int row) const;
    QString rowKey(const std::vector<Value> &values) const;

    Transaction &m_transaction;
    QString m_name;
    QString m_selectSql;
    QString m_updateTable;
    QStringList m_keyFields;
    QString m_generatorField, m_generator;
    GeneratorTiming m_generatorTiming = GeneratorTiming::OnAppend;
    QStringList m_required;
    bool m_readOnly = false;
    bool m_cached = false;
    int m_fetchBatch = 100;

    QHash<QString, Value> m_params;
    QPointer<Dataset> m_master;
    QHash<QString, QString> m_masterFields;

    QStringList m_calculatedNames;
    std::vector<Calculation> m_calculations;
    QStringList m_lookupNames;
    std::vector<Lookup> m_lookups;

    std::vector<Handler> m_onNewRecord, m_beforePost, m_afterPost, m_beforeDelete, m_afterDelete;
    QHash<QString, std::vector<Handler>> m_fieldHandlers;

    std::unique_ptr<Statement> m_cursor;
    std::vector<Column> m_columns;
    QHash<QString, int> m_columnIndex;
    QHash<QString, std::shared_ptr<Statement>> m_writeStatements;

    std::vector<Row> m_rows;
    std::vector<PendingDelete> m_pendingDeletes;
    int m_current = -1;
    bool m_eof = true;
    State m_state = State::Inactive;
    std::vector<Value> m_buffer;  // the row being edited or inserted
    int m_editRow = -1;
    bool m_inFieldHandler = false;
    // Keys of rows this dataset inserted while its cursor was still open: the
    // cursor may meet them again further on and must not show them twice.
    QSet<QString> m_insertedAhead;
};

} // namespace versatio::db
