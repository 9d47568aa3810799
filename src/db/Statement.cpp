/*
 * Wraps one prepared Firebird statement. The constructor rewrites :name parameters into ?,
 * prepares the SQL in the given transaction and records the output layout of each column.
 * execute() builds an input message from the bound Values, then either opens a cursor for a select
 * or runs any other statement directly; next() decodes the output buffer into Value objects. All
 * state lives in Impl, whose per-column vectors share one index. Calls go construct, bind,
 * execute, then next and value; the transaction's aboutToEnd signal closes any open cursor, and a
 * process-wide observer hears of each non-select run.
 */
#include "db/Statement.h"

#include "db/Connection.h"
#include "db/FbApi.h"
#include "db/Transaction.h"

#include <QElapsedTimer>
#include <QRegularExpression>

#include <cstring>
#include <stdexcept>

using namespace Firebird;

namespace versatio::db {

namespace {

// Compared with a column's character set to treat its text as UTF-8, and set on text parameters; a
// UTF-8 column reports up to four bytes per character.
constexpr unsigned kUtf8CharSet = 4;

// Function-local static, so the single process-wide observer exists on first use;
// setExecutionObserver replaces it and execute calls it.
ExecutionObserver &executionObserver()
{
    static ExecutionObserver observer;
    return observer;
}

// Replaces each :name by ? outside quotes and comments; returns names in order.
QString convertNamedParameters(const QString &sql, QStringList &positions)
{
    // Copies literals and comments verbatim so a colon inside them is not a parameter. Example:
    // "where A = :a or B = :A and C = ':x'" becomes "where A = ? or B = ? and C = ':x'" with
    // positions A, A.
    QString out;
    out.reserve(sql.size());
    const int n = static_cast<int>(sql.size());
    int i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        // An unterminated quote copies the rest of the text; a doubled quote as in 'it''s' closes
        // and reopens a literal, which yields the same output.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const int end = static_cast<int>(sql.indexOf(c, i + 1));
            const int stop = end < 0 ? n : end + 1;
            out += sql.mid(i, stop - i);
            i = stop;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            // A line comment is copied up to, but not including, the newline, which the next pass
            // copies as an ordinary character.
            const int end = static_cast<int>(sql.indexOf(QLatin1Char('\n'), i));
            const int stop = end < 0 ? n : end;
            out += sql.mid(i, stop - i);
            i = stop;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            const int end = static_cast<int>(sql.indexOf(QLatin1String("*/"), i + 2));
            const int stop = end < 0 ? n : end + 2;
            out += sql.mid(i, stop - i);
            i = stop;
        } else if (c == QLatin1Char(':') && i + 1 < n
                   && (sql.at(i + 1).isLetter() || sql.at(i + 1) == QLatin1Char('_'))) {
            // Only a colon directly followed by a letter or underscore starts a name, so "::" or
            // ": x" pass through. The name takes letters, digits, _ and $ and is upper-cased,
            // making :a and :A the same parameter.
            int j = i + 1;
            while (j < n && (sql.at(j).isLetterOrNumber() || sql.at(j) == QLatin1Char('_')
                             || sql.at(j) == QLatin1Char('$')))
                ++j;
            positions << sql.mid(i + 1, j - i - 1).toUpper();
            out += QLatin1Char('?');
            i = j;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

// Integers with a negative (decimal) scale become Money, blobs of subtype 1 become Text, booleans
// become Int, and unlisted types fall back to Text.
Value::Kind kindOf(unsigned type, int scale, int subType)
{
    switch (type) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        return scale < 0 ? Value::Kind::Money : Value::Kind::Int;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return Value::Kind::Double;
    case SQL_TYPE_DATE:
        return Value::Kind::Date;
    case SQL_TYPE_TIME:
        return Value::Kind::Time;
    case SQL_TIMESTAMP:
        return Value::Kind::Timestamp;
    case SQL_BLOB:
        return subType == 1 ? Value::Kind::Text : Value::Kind::Bytes;
    case SQL_BOOLEAN:
        return Value::Kind::Int;
    default:
        return Value::Kind::Text;
    }
}

// memcpy reads and writes at message offsets without requiring them to be aligned for T.
template <class T> T readAt(const unsigned char *p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class T> void writeAt(unsigned char *p, T v)
{
    std::memcpy(p, &v, sizeof v);
}

} // namespace

// positions and bindings run in parallel, one entry per ?. columns, outOffsets, outNullOffsets,
// outTypes, outLengths and row run in parallel, one entry per output column. outBuffer holds one
// output message that the cursor or execute fills and next() decodes.
struct Statement::Impl {
    IStatement *statement = nullptr;
    IResultSet *cursor = nullptr;
    IMessageMetadata *outMeta = nullptr;
    unsigned type = 0;
    QStringList positions;           // parameter name for each ?
    std::vector<Value> bindings;     // one per ?
    std::vector<Column> columns;
    std::vector<unsigned> outOffsets, outNullOffsets, outTypes;
    std::vector<unsigned> outLengths;
    std::vector<unsigned char> outBuffer;
    std::vector<Value> row;
    // Rows reported by the last non-select execute; reset to 0 at the start of each execute.
    int affected = 0;
    QMetaObject::Connection endConnection;
    // Set by execute when a non-select returns output values; next() consumes it once.
    bool hasRow = false;

    // The pointer is cleared before closing so a failing close cannot leave it set. A successful
    // close releases the interface itself; after a failing one it is released explicitly.
    void closeCursor()
    {
        if (!cursor)
            return;
        IResultSet *c = cursor;
        cursor = nullptr;
        try {
            fb::Status status;
            c->close(&status);
        } catch (const FbException &) {
            c->release();
        }
    }
};

Statement::Statement(Transaction &transaction, const QString &sql)
    : m_sql(sql), m_transaction(transaction), d(std::make_unique<Impl>())
{
    // Names are collected in the same pass that produces the text the engine prepares; bindings
    // gets one empty slot per ?.
    const QString converted = convertNamedParameters(sql, d->positions);
    d->bindings.resize(static_cast<size_t>(d->positions.size()));
    fb::guarded([&] {
        fb::Status status;
        d->statement = transaction.connection().attachment()->prepare(
            &status, transaction.handle(), 0, converted.toUtf8().constData(), 3,
            IStatement::PREPARE_PREFETCH_METADATA);
        d->type = d->statement->getType(&status);
        d->outMeta = d->statement->getOutputMetadata(&status);
        const unsigned count = d->outMeta->getCount(&status);
        d->outBuffer.resize(d->outMeta->getMessageLength(&status));
        for (unsigned i = 0; i < count; ++i) {
            Column col;
            col.name = QString::fromUtf8(d->outMeta->getAlias(&status, i)).toUpper();
            col.relation = QString::fromUtf8(d->outMeta->getRelation(&status, i));
            col.field = QString::fromUtf8(d->outMeta->getField(&status, i));
            // Clears the low bit, the nullable flag that execute sets with | 1u, so comparisons
            // use the bare type constants.
            const unsigned t = d->outMeta->getType(&status, i) & ~1u;
            // The engine gives decimals as a negative scale, and negating it stores a positive
            // count: NUMERIC(15,2) reports -2 and col.scale becomes 2, while kindOf still receives
            // the engine's sign.
            col.scale = -d->outMeta->getScale(&status, i);
            col.kind = kindOf(t, -col.scale, d->outMeta->getSubType(&status, i));
            const unsigned len = d->outMeta->getLength(&status, i);
            const bool text = t == SQL_VARYING || t == SQL_TEXT;
            // Length is in characters for UTF-8 text: a VARCHAR(50) occupies 200 bytes and reports
            // 50. Other types keep the byte length.
            col.length = text && d->outMeta->getCharSet(&status, i) == kUtf8CharSet
                ? static_cast<int>(len / 4)
                : static_cast<int>(len);
            col.nullable = d->outMeta->isNullable(&status, i);
            // A positive engine scale would give a negative count here, so it is reported as 0.
            if (col.scale < 0)
                col.scale = 0;
            d->columns.push_back(col);
            // Offsets and raw types are kept per column so next() can decode outBuffer without
            // querying the metadata again.
            d->outOffsets.push_back(d->outMeta->getOffset(&status, i));
            d->outNullOffsets.push_back(d->outMeta->getNullOffset(&status, i));
            d->outTypes.push_back(t);
            d->outLengths.push_back(len);
        }
        d->row.resize(count);
    });
    // Closes the cursor before the transaction commits or rolls back. The lambda holds the raw
    // Impl pointer, which stays valid because the destructor disconnects first.
    d->endConnection = QObject::connect(&transaction, &Transaction::aboutToEnd, &transaction,
                                        [impl = d.get()] { impl->closeCursor(); });
}

Statement::~Statement()
{
    // Order matters: disconnect so the signal cannot reach a freed Impl, and close the cursor
    // before freeing the statement. If free fails, release is the fallback.
    QObject::disconnect(d->endConnection);
    d->closeCursor();
    if (d->outMeta)
        d->outMeta->release();
    if (d->statement) {
        try {
            fb::Status status;
            d->statement->free(&status);
        } catch (const FbException &) {
            d->statement->release();
        }
    }
}

// Removes duplicates and keeps the first appearance; positions are already upper case.
QStringList Statement::parameterNames() const
{
    QStringList names;
    for (const QString &p : d->positions)
        if (!names.contains(p))
            names << p;
    return names;
}

bool Statement::hasParameter(const QString &name) const
{
    // Ignores case; unlike bind, the name is expected without a leading colon.
    return d->positions.contains(name.toUpper());
}

Statement &Statement::bind(const QString &name, const Value &value)
{
    // Accepts "id", ":id" and "ID" alike. Every ? that came from the name is set, e.g. both slots
    // for ":a ... :a".
    const QString key = name.startsWith(QLatin1Char(':')) ? name.mid(1).toUpper() : name.toUpper();
    bool found = false;
    for (int i = 0; i < d->positions.size(); ++i) {
        if (d->positions.at(i) == key) {
            d->bindings[static_cast<size_t>(i)] = value;
            found = true;
        }
    }
    if (!found)
        throw std::invalid_argument("Parametro sconosciuto: " + name.toStdString());
    return *this;
}

Statement &Statement::bind(const QHash<QString, Value> &params)
{
    // Binds in hash order, so an unknown key throws after the keys earlier in that order are
    // already set.
    for (auto it = params.begin(); it != params.end(); ++it)
        bind(it.key(), it.value());
    return *this;
}

void Statement::clearBindings()
{
    // Each slot returns to the default Value, the same one next() stores for SQL NULL.
    for (Value &v : d->bindings)
        v = Value();
}

bool Statement::isSelect() const
{
    // Both plain selects and SELECT ... FOR UPDATE run through a cursor in execute.
    return d->type == isc_info_sql_stmt_select || d->type == isc_info_sql_stmt_select_for_upd;
}

void setExecutionObserver(ExecutionObserver observer)
{
    // An empty function turns the call off, because execute tests the observer before calling it.
    executionObserver() = std::move(observer);
}

void Statement::execute()
{
    QElapsedTimer timer;
    timer.start();
    // Re-executing closes any cursor from the previous run and forgets a pending singleton row and
    // the affected count.
    d->closeCursor();
    d->hasRow = false;
    d->affected = 0;
    ITransaction *tra = m_transaction.handle();
    IAttachment *att = m_transaction.connection().attachment();
    fb::guarded([&] {
        fb::Status status;
        // Input types are rebuilt on each call from the bound Values rather than taken from the
        // described types, which leaves conversion to the column type to the engine.
        IMessageMetadata *inMeta = d->statement->getInputMetadata(&status);
        const unsigned count = inMeta->getCount(&status);
        IMetadataBuilder *builder = inMeta->getBuilder(&status);
        // texts keeps the bytes computed in this first pass, so the second pass writes exactly the
        // length declared here.
        std::vector<QByteArray> texts(count);
        std::vector<bool> asBlob(count, false);
        for (unsigned i = 0; i < count; ++i) {
            const Value &v = d->bindings[i];
            const unsigned original = inMeta->getType(&status, i) & ~1u;
            const bool blob = original == SQL_BLOB;
            switch (v.kind()) {
            case Value::Kind::Null:
                // A NULL keeps its described type plus the nullable bit. A parameter described as
                // SQL_NULL gets a one-byte UTF-8 VARYING so the message has a concrete type, and
                // only the null flag is written.
                builder->setType(&status, i, (original == SQL_NULL ? SQL_VARYING : original) | 1u);
                if (original == SQL_NULL) {
                    builder->setLength(&status, i, 1);
                    builder->setCharSet(&status, i, kUtf8CharSet);
                }
                break;
            case Value::Kind::Int:
            case Value::Kind::Money:
                // A number bound to a blob parameter is sent as its text in a new blob.
                if (blob) {
                    asBlob[i] = true;
                    texts[i] = v.toString().toUtf8();
                    builder->setType(&status, i, SQL_BLOB | 1u);
                } else {
                    builder->setType(&status, i, SQL_INT64 | 1u);
                    builder->setLength(&status, i, 8);
                    // Money is sent as an INT64 with four decimals, so the engine reads the raw
                    // integer divided by 10^4: raw 123400 arrives as 12.3400.
                    builder->setScale(&status, i, v.kind() == Value::Kind::Money ? -4 : 0);
                }
                break;
            case Value::Kind::Text:
            case Value::Kind::Bytes:
                texts[i] = v.kind() == Value::Kind::Text ? v.toString().toUtf8() : v.toBytes();
                if (blob) {
                    asBlob[i] = true;
                    builder->setType(&status, i, SQL_BLOB | 1u);
                } else {
                    builder->setType(&status, i, SQL_VARYING | 1u);
                    // The declared length is the byte count, at least 1, so an empty string still
                    // declares a nonzero VARYING; its written length prefix is then 0.
                    builder->setLength(&status, i,
                                       static_cast<unsigned>(std::max<qsizetype>(1, texts[i].size())));
                    builder->setCharSet(&status, i,
                                        v.kind() == Value::Kind::Text ? kUtf8CharSet : 1u /*OCTETS*/);
                }
                break;
            case Value::Kind::Date:
                builder->setType(&status, i, SQL_TYPE_DATE | 1u);
                builder->setLength(&status, i, sizeof(ISC_DATE));
                break;
            case Value::Kind::Time:
                builder->setType(&status, i, SQL_TYPE_TIME | 1u);
                builder->setLength(&status, i, sizeof(ISC_TIME));
                break;
            case Value::Kind::Timestamp:
                builder->setType(&status, i, SQL_TIMESTAMP | 1u);
                builder->setLength(&status, i, sizeof(ISC_TIMESTAMP));
                break;
            case Value::Kind::Double:
                builder->setType(&status, i, SQL_DOUBLE | 1u);
                builder->setLength(&status, i, sizeof(double));
                builder->setScale(&status, i, 0);
                break;
            }
        }
        // The builder and the described metadata are released once the final layout exists. From
        // here on meta must be released on every path, hence the try below.
        IMessageMetadata *meta = builder->getMetadata(&status);
        builder->release();
        inMeta->release();
        std::vector<unsigned char> buffer(meta->getMessageLength(&status), 0);
        try {
            for (unsigned i = 0; i < count; ++i) {
                const Value &v = d->bindings[i];
                unsigned char *p = buffer.data() + meta->getOffset(&status, i);
                // Each slot gets its null flag, -1 for NULL and 0 otherwise; a NULL value writes
                // nothing else.
                writeAt<short>(buffer.data() + meta->getNullOffset(&status, i), v.isNull() ? -1 : 0);
                if (v.isNull())
                    continue;
                if (asBlob[i]) {
                    ISC_QUAD id{};
                    // Blob data goes in segments of at most 32768 bytes, e.g. 70000 bytes as
                    // 32768, 32768 and 4464; the blob id then fills the parameter slot.
                    IBlob *b = att->createBlob(&status, tra, &id, 0, nullptr);
                    const QByteArray &bytes = texts[i];
                    for (qsizetype off = 0; off < bytes.size(); off += 32768) {
                        const auto len = static_cast<unsigned>(std::min<qsizetype>(32768, bytes.size() - off));
                        b->putSegment(&status, len, bytes.constData() + off);
                    }
                    b->close(&status);
                    writeAt<ISC_QUAD>(p, id);
                    continue;
                }
                switch (v.kind()) {
                case Value::Kind::Int:
                    writeAt<std::int64_t>(p, v.toInt());
                    break;
                case Value::Kind::Money:
                    writeAt<std::int64_t>(p, v.toMoney().raw());
                    break;
                case Value::Kind::Text:
                case Value::Kind::Bytes: {
                    const QByteArray &bytes = texts[i];
                    // VARYING layout is a two-byte length followed by the bytes, matching the
                    // length declared in the first pass.
                    writeAt<unsigned short>(p, static_cast<unsigned short>(bytes.size()));
                    std::memcpy(p + 2, bytes.constData(), static_cast<size_t>(bytes.size()));
                    break;
                }
                case Value::Kind::Date: {
                    const QDate date = v.toDate();
                    writeAt<ISC_DATE>(p, fb::util()->encodeDate(static_cast<unsigned>(date.year()),
                                                                static_cast<unsigned>(date.month()),
                                                                static_cast<unsigned>(date.day())));
                    break;
                }
                case Value::Kind::Time: {
                    const QTime t = v.toTime();
                    // encodeTime takes ten-thousandths of a second, so 250 ms becomes 2500.
                    writeAt<ISC_TIME>(p, fb::util()->encodeTime(static_cast<unsigned>(t.hour()),
                                                                static_cast<unsigned>(t.minute()),
                                                                static_cast<unsigned>(t.second()),
                                                                static_cast<unsigned>(t.msec() * 10)));
                    break;
                }
                case Value::Kind::Timestamp: {
                    const QDateTime dt = v.toDateTime();
                    ISC_TIMESTAMP ts;
                    ts.timestamp_date = fb::util()->encodeDate(static_cast<unsigned>(dt.date().year()),
                                                               static_cast<unsigned>(dt.date().month()),
                                                               static_cast<unsigned>(dt.date().day()));
                    ts.timestamp_time = fb::util()->encodeTime(static_cast<unsigned>(dt.time().hour()),
                                                               static_cast<unsigned>(dt.time().minute()),
                                                               static_cast<unsigned>(dt.time().second()),
                                                               static_cast<unsigned>(dt.time().msec() * 10));
                    writeAt<ISC_TIMESTAMP>(p, ts);
                    break;
                }
                case Value::Kind::Double:
                    writeAt<double>(p, v.toDouble());
                    break;
                case Value::Kind::Null:
                    break;
                }
            }
            if (isSelect()) {
                // The cursor refills outBuffer on each fetch in next().
                d->cursor = d->statement->openCursor(&status, tra, meta, buffer.data(), d->outMeta, 0);
            } else {
                // Non-selects with outputs, such as RETURNING or procedure outputs, get their
                // single output message written straight into outBuffer.
                const bool hasOutput = !d->columns.empty();
                d->statement->execute(&status, tra, meta, buffer.data(), hasOutput ? d->outMeta : nullptr,
                                      hasOutput ? d->outBuffer.data() : nullptr);
                d->affected = static_cast<int>(d->statement->getAffectedRecords(&status));
                if (d->type != isc_info_sql_stmt_select)
                    m_transaction.markDirty();
                if (hasOutput) {
                    d->hasRow = true;
                }
            }
        } catch (...) {
            // Releasing in the handler and after success frees meta exactly once, whichever way
            // the block ends.
            meta->release();
            throw;
        }
        meta->release();
    });
    if (d->hasRow)
        next(); // a singleton result (RETURNING, procedure outputs) is readable at once
    // Only non-selects that finished without throwing reach the observer, with the milliseconds
    // elapsed since the start.
    if (executionObserver() && !isSelect())
        executionObserver()(m_sql, timer.elapsed());
}

// A row comes from a cursor fetch, from the single row left by execute (consumed once), or not at
// all. Each column is then decoded from outBuffer into row, overwriting the previous row.
bool Statement::next()
{
    ITransaction *tra = m_transaction.handle();
    IAttachment *att = m_transaction.connection().attachment();
    return fb::guarded([&]() -> bool {
        fb::Status status;
        if (d->cursor) {
            // Any result other than RESULT_OK, including end of data, closes the cursor and
            // reports no row.
            if (d->cursor->fetchNext(&status, d->outBuffer.data()) != IStatus::RESULT_OK) {
                d->closeCursor();
                return false;
            }
        } else if (!d->hasRow) {
            return false;
        } else {
            d->hasRow = false;
        }
        const unsigned char *buf = d->outBuffer.data();
        for (size_t i = 0; i < d->columns.size(); ++i) {
            const Column &col = d->columns[i];
            // A non-zero null flag means SQL NULL: the slot gets the default Value and its data
            // bytes are ignored.
            if (readAt<short>(buf + d->outNullOffsets[i]) != 0) {
                d->row[i] = Value();
                continue;
            }
            const unsigned char *p = buf + d->outOffsets[i];
            // Scale applies only to Money columns: an INT64 of 12345 with col.scale 2 is passed to
            // Money::fromScaled with 2.
            const int scale = col.kind == Value::Kind::Money ? col.scale : 0;
            switch (d->outTypes[i]) {
            case SQL_SHORT:
                d->row[i] = scale ? Value(Money::fromScaled(readAt<std::int16_t>(p), scale))
                                  : Value(std::int64_t{readAt<std::int16_t>(p)});
                break;
            case SQL_LONG:
                d->row[i] = scale ? Value(Money::fromScaled(readAt<std::int32_t>(p), scale))
                                  : Value(std::int64_t{readAt<std::int32_t>(p)});
                break;
            case SQL_INT64:
                d->row[i] = scale ? Value(Money::fromScaled(readAt<std::int64_t>(p), scale))
                                  : Value(readAt<std::int64_t>(p));
                break;
            case SQL_FLOAT:
                d->row[i] = Value::fromDouble(readAt<float>(p));
                break;
            case SQL_DOUBLE:
            case SQL_D_FLOAT:
                d->row[i] = Value::fromDouble(readAt<double>(p));
                break;
            case SQL_BOOLEAN:
                // Booleans are read as 0 or 1.
                d->row[i] = Value(std::int64_t{*p ? 1 : 0});
                break;
            case SQL_VARYING: {
                const auto len = readAt<unsigned short>(p);
                d->row[i] = Value(QString::fromUtf8(reinterpret_cast<const char *>(p + 2), len));
                break;
            }
            case SQL_TEXT: {
                // CHAR arrives padded with spaces to its full byte length. All trailing spaces are
                // removed, including any the stored value ended with.
                QString s = QString::fromUtf8(reinterpret_cast<const char *>(p), d->outLengths[i]);
                while (s.endsWith(QLatin1Char(' ')))
                    s.chop(1);
                d->row[i] = Value(s);
                break;
            }
            case SQL_TYPE_DATE: {
                unsigned y = 0, m = 0, dd = 0;
                fb::util()->decodeDate(readAt<ISC_DATE>(p), &y, &m, &dd);
                d->row[i] = Value(QDate(static_cast<int>(y), static_cast<int>(m), static_cast<int>(dd)));
                break;
            }
            case SQL_TYPE_TIME: {
                unsigned h = 0, mi = 0, s = 0, f = 0;
                fb::util()->decodeTime(readAt<ISC_TIME>(p), &h, &mi, &s, &f);
                d->row[i] = Value(QTime(static_cast<int>(h), static_cast<int>(mi), static_cast<int>(s),
                                        static_cast<int>(f / 10)));
                break;
            }
            case SQL_TIMESTAMP: {
                const auto ts = readAt<ISC_TIMESTAMP>(p);
                unsigned y = 0, m = 0, dd = 0, h = 0, mi = 0, s = 0, f = 0;
                fb::util()->decodeDate(ts.timestamp_date, &y, &m, &dd);
                fb::util()->decodeTime(ts.timestamp_time, &h, &mi, &s, &f);
                d->row[i] = Value(QDateTime(
                    QDate(static_cast<int>(y), static_cast<int>(m), static_cast<int>(dd)),
                    QTime(static_cast<int>(h), static_cast<int>(mi), static_cast<int>(s),
                          static_cast<int>(f / 10))));
                break;
            }
            case SQL_BLOB: {
                ISC_QUAD id = readAt<ISC_QUAD>(p);
                // The blob is read whole into memory in 32768-byte chunks. RESULT_SEGMENT means
                // the chunk filled before the segment ended, so reading continues; any other
                // result ends the loop.
                IBlob *blob = att->openBlob(&status, tra, &id, 0, nullptr);
                QByteArray bytes;
                char chunk[32768];
                for (;;) {
                    unsigned got = 0;
                    const int rc = blob->getSegment(&status, sizeof chunk, chunk, &got);
                    if (rc == IStatus::RESULT_OK || rc == IStatus::RESULT_SEGMENT)
                        bytes.append(chunk, got);
                    else
                        break;
                }
                blob->close(&status);
                // Blobs whose column kind is Text (subtype 1) are decoded as UTF-8; the others are
                // kept as bytes.
                d->row[i] = col.kind == Value::Kind::Text ? Value(QString::fromUtf8(bytes))
                                                          : Value::fromBytes(bytes);
                break;
            }
            default:
                // Types not listed yield the default Value.
                d->row[i] = Value();
                break;
            }
        }
        return true;
    });
}

void Statement::closeCursor()
{
    d->closeCursor();
}

bool Statement::isCursorOpen() const
{
    return d->cursor != nullptr;
}

QString Statement::plan() const
{
    return fb::guarded([&] {
        fb::Status status;
        // false asks for the plain plan rather than the detailed one; a null pointer gives an
        // empty string.
        const char *text = d->statement->getPlan(&status, false);
        return text ? QString::fromUtf8(text).trimmed() : QString();
    });
}

int Statement::affectedRows() const
{
    return d->affected;
}

const std::vector<Column> &Statement::columns() const
{
    return d->columns;
}

// Names are stored in upper case, so the lookup ignores case; with duplicate aliases the first
// column wins.
int Statement::columnIndex(const QString &name) const
{
    const QString upper = name.toUpper();
    for (size_t i = 0; i < d->columns.size(); ++i)
        if (d->columns[i].name == upper)
            return static_cast<int>(i);
    return -1;
}

const Value &Statement::value(int column) const
{
    // at() throws std::out_of_range for a bad index. The reference points into row, whose size
    // stays fixed, and the next row overwrites its value.
    return d->row.at(static_cast<size_t>(column));
}

const Value &Statement::value(const QString &name) const
{
    const int i = columnIndex(name);
    if (i < 0)
        throw std::invalid_argument("Colonna sconosciuta: " + name.toStdString());
    return value(i);
}

const std::vector<Value> &Statement::row() const
{
    return d->row;
}

Value Statement::scalar()
{
    // For a select, the first row is read and the cursor closed at once. For other statements
    // execute has already loaded the singleton row, so value(0) reads it; without outputs the
    // default Value is returned.
    execute();
    if (isSelect()) {
        if (!next())
            return Value();
        Value v = value(0);
        closeCursor();
        return v;
    }
    return d->columns.empty() ? Value() : value(0);
}

bool isSqlIdentifier(const QString &name)
{
    // A letter followed by up to 62 letters, digits, _ or $, so at most 63 characters; the anchors
    // make the whole name match.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,62}$"));
    return re.match(name).hasMatch();
}

std::int64_t nextGeneratorValue(Transaction &transaction, const QString &generator)
{
    if (!isSqlIdentifier(generator))
        throw std::invalid_argument("Nome di generatore non valido");
    // The name is placed in the SQL text itself, so the identifier check above must pass first.
    Statement s(transaction, QStringLiteral("SELECT GEN_ID(%1, 1) FROM RDB$DATABASE").arg(generator));
    return s.scalar().toInt();
}

std::int64_t maxPlusOne(Transaction &transaction, const QString &table, const QString &column)
{
    if (!isSqlIdentifier(table) || !isSqlIdentifier(column))
        throw std::invalid_argument("Nome di tabella o colonna non valido");
    Statement s(transaction, QStringLiteral("select max(%1) from %2").arg(column, table));
    const Value v = s.scalar();
    // max over an empty table is NULL, giving 1; otherwise a max of 41 gives 42.
    return v.isNull() ? 1 : v.toInt() + 1;
}

} // namespace versatio::db
