#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace versatio::schema {

// When a column joined its table. Databases of the original layout hold only
// the Original columns; the two upgrades that run at every connection add the
// others (see Schema.h).
enum class Since {
    Original,        // created with the table
    CompanyUpgrade,  // the mail settings added by upgradeCompanySchema()
    LayoutUpgrade,   // our own additions, added by upgradeToCurrentLayout()
};

// One column. `type` is the SQL type as first created, written the way the
// tests read it back from the metadata: INTEGER, SMALLINT, DATE,
// VARCHAR(n), NUMERIC(p,s), BLOB SUB_TYPE TEXT.
struct ColumnDefinition {
    QString name;
    QString type;
    bool required = false;
    // Wider type given by upgradeToCurrentLayout() to a column that receives
    // copies of a wider column, so that saving a long value never fails.
    QString widenedType;
    Since since = Since::Original;

    QString currentType() const { return widenedType.isEmpty() ? type : widenedType; }
    bool inOriginalLayout() const { return since == Since::Original; }

    ColumnDefinition widenedTo(const char *wider) const;
    ColumnDefinition addedBy(Since upgrade) const;
};

ColumnDefinition req(const char *name, const char *type);   // NOT NULL
ColumnDefinition col(const char *name, const char *type);   // nullable

struct ForeignKeyDefinition {
    QString name;
    QStringList columns;
    QString parentTable;
    QStringList parentColumns;
    QString onDelete;   // "CASCADE", "SET NULL" or empty for the default (refuse)
    QString onUpdate;
};

struct IndexDefinition {
    QString name;
    QStringList columns;   // empty when computedBy is set
    QString computedBy;    // expression of an expression index
    bool unique = false;
    // Serves an ORDER BY ... DESC (and MAX) by walking the index.
    bool descending = false;
};

struct TableDefinition {
    QString name;
    std::vector<ColumnDefinition> columns;   // in the order the program inserts them
    QStringList primaryKey;                  // empty: the table has no key
    std::vector<QStringList> uniqueKeys;     // further unique constraints (UQ_<table>_<n>)
    std::vector<ForeignKeyDefinition> foreignKeys;
    std::vector<IndexDefinition> indexes;
    QStringList triggers;                    // full CREATE TRIGGER statements
    // The key upgradeToCurrentLayout() gives the table in place of the
    // original one (empty: the original key stays).
    QStringList upgradedPrimaryKey = {};

    const QStringList &currentPrimaryKey() const
    {
        return upgradedPrimaryKey.isEmpty() ? primaryKey : upgradedPrimaryKey;
    }

    const ColumnDefinition *column(const QString &name) const;
    QString primaryKeyName() const { return QStringLiteral("PK_") + name; }
    QString uniqueKeyName(std::size_t n) const;
};

struct GeneratorDefinition {
    QString name;
    Since since = Since::Original;
    // Value the generator is set to when it is created (the next value is one more).
    qint64 initialValue = 0;
};

// Every table of the program, parents before children.
const std::vector<TableDefinition> &tables();
const TableDefinition *table(const QString &name);

// Every generator (sequence).
const std::vector<GeneratorDefinition> &generators();

// The journal archive's order (newest day first, then the highest
// registration number, each entry's rows in order) as one value, so that a
// descending index on it gives the first rows of a year without sorting the
// year: days since 2000 × 10^13 + NUMEROREGISTRAZIONE × 10^5 + (99999 − RIGA).
inline constexpr const char *journalArchiveKey =
    "DATEDIFF(DAY FROM DATE '2000-01-01' TO DATAREGISTRAZIONE) * CAST(10000000000000 AS BIGINT) "
    "+ NUMEROREGISTRAZIONE * CAST(100000 AS BIGINT) + (99999 - RIGA)";

// The year of an entry and its registration number as one value, so that a
// descending index on it gives the year's highest number at once (the
// numbering of every new entry) instead of reading the year's rows:
// year × 10^7 + NUMEROREGISTRAZIONE.
inline constexpr const char *journalYearNumberKey =
    "EXTRACT(YEAR FROM DATAREGISTRAZIONE) * CAST(10000000 AS BIGINT) + NUMEROREGISTRAZIONE";

// An entry's protocol type, year and protocol number as one value, so that a
// descending index on it gives the highest protocol of a type in a year at
// once (the protocol of every new entry) instead of reading the year's rows:
// ASCII code of TIPO × 10^14 + year × 10^10 + CODICEOPERAZIONE. An INTEGER
// protocol stays below 10^10, so each type and year keeps to its own span.
inline constexpr const char *journalTypeYearProtocolKey =
    "ASCII_VAL(TIPO) * CAST(100000000000000 AS BIGINT) + EXTRACT(YEAR FROM DATAREGISTRAZIONE) * "
    "CAST(10000000000 AS BIGINT) + CODICEOPERAZIONE";

// Identifiers of VAT registrations entered directly in the VAT window (and of
// the sales copy of an intra-community purchase): they start far above any
// journal row identifier, because registrations made from journal entries
// take an IDGIORNALE as their IDMOVIVA and both share the key space.
inline constexpr const char *vatRegistrationGenerator = "REGISTROIVAID_GEN";

// The progressive of the electronic invoice files ("IT..._00001.xml"): never
// repeated, whichever workstation exports.
inline constexpr const char *electronicInvoiceGenerator = "FATTURAPA_GEN";

} // namespace versatio::schema
