/*
 * Describes the program's whole database layout as data: every table with its columns, keys,
 * foreign keys, indexes and triggers, and the sequences. buildTables() assembles the list once
 * from small builders (req, col, index, cascade, costRows) and shared column groups. tables()
 * caches the list in a function-local static, and table() and column() look entries up by exact
 * name. Schema.cpp reads each entry two ways. The original layout comes from each column's base
 * type and each table's primaryKey. The upgrades come from addedBy(Since::LayoutUpgrade),
 * widenedTo(), upgradedPrimaryKey and the LayoutUpgrade sequences. Editing an entry therefore
 * changes both what new databases get and what layoutChanges() does to existing ones.
 */
#include "schema/TableDefinitions.h"

#include "db/TextSearch.h"

namespace versatio::schema {

// Returns a widened copy and leaves this column untouched, so it can be chained on col(...).
// CREATE TABLE still uses the base type. layoutChanges() later issues ALTER COLUMN ... TYPE
// `wider` while the database column is shorter. Example: PREVENTIVI.SIGLACREATORE is created as
// VARCHAR(5); the stored length 5 fails the test 5 >= 10, so the column is altered, and afterwards
// 10 >= 10 marks the change done. Only "VARCHAR(n)" works here: varcharLength() gives 0 for any
// other text, the test becomes length >= 0, and the widening never runs.
ColumnDefinition ColumnDefinition::widenedTo(const char *wider) const
{
    ColumnDefinition c = *this;
    c.widenedType = QString::fromLatin1(wider);
    return c;
}

// Returns a copy marked with the upgrade that brings the column. For Since::LayoutUpgrade,
// layoutChanges() runs ALTER TABLE ... ADD with currentType() whenever RDB$RELATION_FIELDS lacks
// the column. Since::CompanyUpgrade columns are added by the fixed strings of
// companySchemaUpgradeStatements() instead. A name or type changed here must be changed there too.
ColumnDefinition ColumnDefinition::addedBy(Since upgrade) const
{
    ColumnDefinition c = *this;
    c.since = upgrade;
    return c;
}

// A NOT NULL column: required is true, widenedType is empty and since is Since::Original. Every
// primary-key and unique-key column below is made with req(), as the database requires key columns
// to be non-null.
ColumnDefinition req(const char *name, const char *type)
{
    return ColumnDefinition{QString::fromLatin1(name), QString::fromLatin1(type), true, {}, Since::Original};
}

// A nullable column with the same defaults as req(). Most columns start here and may be refined
// with widenedTo() or addedBy().
ColumnDefinition col(const char *name, const char *type)
{
    return ColumnDefinition{QString::fromLatin1(name), QString::fromLatin1(type), false, {}, Since::Original};
}

// Linear search on the exact, case-sensitive name. The first match wins, and null means no such
// column. The pointer points into this table's own vector, so for a table from tables() it stays
// valid for the whole run.
const ColumnDefinition *TableDefinition::column(const QString &columnName) const
{
    for (const ColumnDefinition &c : columns)
        if (c.name == columnName)
            return &c;
    return nullptr;
}

// Names the n-th entry of uniqueKeys, counting from 1. SCHEDE's only unique key (IDSCHEDA) is n =
// 0 and becomes UQ_SCHEDE_1. The name depends on position, so inserting a unique key earlier in a
// list changes the names of those that follow.
QString TableDefinition::uniqueKeyName(std::size_t n) const
{
    return QStringLiteral("UQ_%1_%2").arg(name).arg(n + 1);
}

namespace {

using Columns = std::vector<ColumnDefinition>;

// The recurring column types, spelled once: long text, amounts with four decimals, and percentages
// with two. They go into the DDL text unchanged.
const char *const Text = "BLOB SUB_TYPE TEXT";
const char *const Money = "NUMERIC(18,4)";
const char *const Percent = "NUMERIC(9,2)";

IndexDefinition index(const char *name, QStringList columns)
{
    // A plain, ascending, non-unique index. indexStatement() writes CREATE INDEX name ON table (a,
    // b). Because it is not unique, layoutChanges() also adds it to databases that lack it, as an
    // optional change whose failure is only logged.
    return IndexDefinition{QString::fromLatin1(name), std::move(columns), {}, false};
}

// An index walked backwards for lists shown newest first.
IndexDefinition descendingIndex(const char *name, QStringList columns)
{
    // Only the flag differs from index(); indexStatement() turns it into CREATE DESCENDING INDEX.
    IndexDefinition ix = index(name, std::move(columns));
    ix.descending = true;
    return ix;
}

// An index on an expression, for the per-year numbering queries
// ("... where extract(year from DATAFAT) = :anno ...").
IndexDefinition yearIndex(const char *name, const char *dateColumn)
{
    // No column list: computedBy holds the expression. For yearIndex("IX_FATTURE_ANNO", "DATAFAT")
    // on FATTURE, indexStatement() emits CREATE INDEX IX_FATTURE_ANNO ON FATTURE COMPUTED BY
    // (EXTRACT(YEAR FROM DATAFAT)). The database uses such an index only for conditions written
    // with the same expression.
    return IndexDefinition{QString::fromLatin1(name), {},
                           QStringLiteral("EXTRACT(YEAR FROM %1)").arg(QLatin1String(dateColumn)), false};
}

// An index on a column compared regardless of case and accents, for the
// prefix searches of the pickers and registers (db::startsWithAnyCase).
IndexDefinition anyCaseIndex(const char *name, const char *column)
{
    // The expression is whatever db::anyCase() builds for the column, the same helper the searches
    // use. Index and queries match only while both go through it.
    return IndexDefinition{QString::fromLatin1(name), {}, db::anyCase(QString::fromLatin1(column)), false};
}

// Rows that make no sense without their parent go with it.
ForeignKeyDefinition cascade(const char *name, QStringList columns, const char *parent, QStringList parentColumns)
{
    // Delete and update rules are both CASCADE. Deleting a parent row deletes its children, and
    // changing the parent's referenced columns rewrites them in the children. The parent columns
    // must form the parent's primary key or one of its uniqueKeys. That is why SCHEDE declares
    // IDSCHEDA unique and ELEMENTISCHEDA declares (IDSCHEDA, NUMEROELEMENTO) unique.
    return ForeignKeyDefinition{QString::fromLatin1(name), std::move(columns), QString::fromLatin1(parent),
                                std::move(parentColumns), QStringLiteral("CASCADE"), QStringLiteral("CASCADE")};
}

// Address, contact, equipment and bank columns shared by customers,
// translators and graphic designers, from INDIRIZZO to BIC. Customers alone
// keep an administrative contact after the specialisation.
Columns addressToBic(bool withAdministrativeContact)
{
    // Eleven address and specialisation columns come first. The rest follow, so customers get 33
    // columns from here and translators and designers 32. This order becomes the column order of
    // CREATE TABLE.
    Columns c = {
        col("INDIRIZZO", "VARCHAR(100)"),  col("CITTA", "VARCHAR(50)"),   col("CAP", "VARCHAR(10)"),
        col("PROV", "VARCHAR(10)"),        col("NAZIONE", "VARCHAR(30)"),
        col("INDIRIZZO2", "VARCHAR(100)"), col("CITTA2", "VARCHAR(50)"),  col("CAP2", "VARCHAR(10)"),
        col("PROV2", "VARCHAR(20)"),       col("NAZIONE2", "VARCHAR(30)"),
        col("SPECIALIZZAZIONE", "VARCHAR(50)"),
    };
    // Only CLIENTI passes true; TRADUTTORI and GRAFICI pass false.
    if (withAdministrativeContact)
        c.push_back(col("REFERENTEAMMINISTRATIVO", "VARCHAR(100)"));
    const Columns rest = {
        col("EMAIL", "VARCHAR(150)"),
        col("TELEFONO1", "VARCHAR(20)"),  col("TELEFONO2", "VARCHAR(20)"),
        col("TELEFONO3", "VARCHAR(20)"),  col("TELEFONO4", "VARCHAR(20)"),
        col("CELLULARE", "VARCHAR(20)"),  col("EMAIL2", "VARCHAR(150)"),  col("FAX", "VARCHAR(20)"),
        col("HARDWARE", "VARCHAR(50)"),   col("SOFTWARE", "VARCHAR(50)"), col("CAMPONOTE", Text),
        col("CF", "VARCHAR(20)"),         col("PIVA", "VARCHAR(20)"),     col("NOMEBANCA", "VARCHAR(100)"),
        col("ABI", "VARCHAR(5)"),         col("CAB", "VARCHAR(5)"),       col("CIN", "VARCHAR(5)"),
        col("CC", "VARCHAR(30)"),         col("IBAN", "VARCHAR(50)"),     col("SWIFT", "VARCHAR(50)"),
        col("BIC", "VARCHAR(20)"),
    };
    // Appended after the optional contact, so REFERENTEAMMINISTRATIVO, when present, sits between
    // SPECIALIZZAZIONE and EMAIL.
    c.insert(c.end(), rest.begin(), rest.end());
    return c;
}

// The language columns that translators and graphic designers carry but no
// window edits (language pairs live in LINGUETRADUTTORI), then their ledger
// code and the active flag.
Columns languagesCodeActive()
{
    // Eight columns, placed after addressToBic(false) in both TRADUTTORI and GRAFICI. CODICETPD is
    // VARCHAR(10), like the supplier's CODICEFPD.
    return {
        col("LINGUAS1", "VARCHAR(20)"), col("LINGUAS2", "VARCHAR(20)"), col("LINGUAS3", "VARCHAR(20)"),
        col("LINGUAT1", "VARCHAR(20)"), col("LINGUAT2", "VARCHAR(20)"), col("LINGUAT3", "VARCHAR(20)"),
        col("CODICETPD", "VARCHAR(10)"), col("ATTIVO", "VARCHAR(2)"),
    };
}

Columns concat(std::initializer_list<Columns> parts)
{
    // Appends the groups in the order given; an empty list yields no columns. Names are not
    // checked for repeats, so each group must bring columns the others lack.
    Columns all;
    for (const Columns &p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The job card's key columns, copied into its elements and cost rows.
Columns jobCardKeyColumns()
{
    // Six required columns in the same order as jobCardKey. The two lists must name the same
    // columns, because the keys of SCHEDE, ELEMENTISCHEDA and the cost rows are built from
    // jobCardKey while their columns come from here. SCHEDE spells its columns out by hand.
    return {
        req("CODICECLIENTE", "VARCHAR(20)"), req("CODICENUMERICO", "VARCHAR(2)"), req("IDCLIENTE", "INTEGER"),
        req("TIPOOPERAZIONE", "INTEGER"),    req("PROGRESSIVO", "INTEGER"),      req("DATAINIZIO", "DATE"),
    };
}

// The start of every job-card key below. SCHEDE appends IDSCHEDA, ELEMENTISCHEDA appends
// NUMEROELEMENTO, and the upgraded keys put IDSCHEDA before NUMEROELEMENTO. Order counts:
// needsKeyUpgrade() compares the database key, read by field position, with the wanted list as an
// ordered list. The same columns in another order would still be rebuilt.
const QStringList jobCardKey = {"CODICECLIENTE", "CODICENUMERICO", "IDCLIENTE", "TIPOOPERAZIONE",
                                "PROGRESSIVO", "DATAINIZIO"};

// Cost rows of a job-card element: TARIFFETRADUTTORIELEMENTO and
// TARIFFEGRAFICIELEMENTO differ only in the name of the rate column.
TableDefinition costRows(const char *table, const char *rateColumn, const char *fkName)
{
    // Built field by field, so uniqueKeys, indexes and triggers stay empty and the cost rows have
    // no index of their own.
    TableDefinition t;
    t.name = QString::fromLatin1(table);
    // The six job-card columns, then element number, rate and IDSCHEDA as required columns, then
    // the amounts. The rate is VARCHAR(20), the width of the NOTECOMPENSI.TARIFFACOSTO that stores
    // it.
    t.columns = concat({jobCardKeyColumns(),
                        {req("NUMEROELEMENTO", "INTEGER"), req(rateColumn, "VARCHAR(20)"), req("IDSCHEDA", "INTEGER"),
                         col("QUANTITA", Money), col("ELEMENTO", "VARCHAR(20)"), col("PREZZO", Money),
                         col("TOTALE", Money)}});
    // The original key has eight columns: the six job-card columns, NUMEROELEMENTO and the rate.
    // The upgraded key has nine and keeps every old column. upgradePrimaryKey() therefore treats
    // it as a widening and skips the duplicate check, since rows unique on eight columns stay
    // unique on nine.
    t.primaryKey = jobCardKey + QStringList{"NUMEROELEMENTO", QString::fromLatin1(rateColumn)};
    // The element's key (the card's, IDSCHEDA included) and the rate: without
    // IDSCHEDA the rows of two cards that share the other key columns collide.
    t.upgradedPrimaryKey = jobCardKey + QStringList{"IDSCHEDA", "NUMEROELEMENTO", QString::fromLatin1(rateColumn)};
    // Element numbers are reused (highest + 1), so the rows of a deleted
    // element must not survive to be inherited by the next element.
    t.foreignKeys = {cascade(fkName, {"IDSCHEDA", "NUMEROELEMENTO"}, "ELEMENTISCHEDA",
                             {"IDSCHEDA", "NUMEROELEMENTO"})};
    return t;
}

// Builds every table in one pass; this order is the order of the CREATE TABLE statements and of
// the additive changes. Each aggregate gives name, columns, primaryKey, uniqueKeys, foreignKeys,
// indexes and triggers, and optionally upgradedPrimaryKey as an eighth entry. Empty braces leave a
// part out; an empty primaryKey makes createTableStatement() write no PRIMARY KEY. Foreign keys
// and triggers may name tables defined further down, because originalSchemaStatements() emits them
// only after every CREATE TABLE. This is how COMPENSI's delete trigger can update NOTECOMPENSI.
std::vector<TableDefinition> buildTables()
{
    // UTENTI below gains PASSWORDHASH only through the layout upgrade, yet writeReferenceData()
    // fills it for the first user. createDatabase() therefore upgrades before writing reference
    // data. CLIENTI is keyed on IDCLIENTE alone; its code pair (CODICECLIENTE, CODICENUMERICO) is
    // only indexed, not unique.
    std::vector<TableDefinition> t;

    // ---- Users --------------------------------------------------------------
    t.push_back({"UTENTI",
                 {
                     req("CODICEUTENTE", "VARCHAR(20)"),
                     col("NOME", "VARCHAR(50)"),
                     col("TIPO", "VARCHAR(20)"),
                     col("PASSWD", "VARCHAR(10)"),
                     col("EMAIL", "VARCHAR(250)"),
                     col("SIGLA", "VARCHAR(10)"),
                     col("IMMAGINEFIRMA", "VARCHAR(250)"),
                     col("SERVERIMMAGINE", "VARCHAR(100)"),
                     // Login passwords are kept as salted hashes, never in clear.
                     col("PASSWORDHASH", "VARCHAR(200)").addedBy(Since::LayoutUpgrade),
                 },
                 {"CODICEUTENTE"}, {}, {}, {}, {}});

    // ---- Master data ----------------------------------------------------------
    t.push_back({"CLIENTI",
                 concat({{
                             req("CODICECLIENTE", "VARCHAR(20)"),
                             req("CODICENUMERICO", "VARCHAR(2)"),
                             req("IDCLIENTE", "INTEGER"),
                             col("CODICEIVA", "VARCHAR(20)"),
                             col("CODICEPAGAMENTO", "VARCHAR(20)"),
                             col("CODICECLIENTEPADRE", "VARCHAR(20)"),
                             col("RAGIONE", "VARCHAR(200)"),
                             col("NOME", "VARCHAR(60)"),
                         },
                         addressToBic(true),
                         {col("SOTTOCONTO", "VARCHAR(10)"),
                          // Where the exchange system delivers the customer's
                          // electronic invoices: its recipient code and
                          // certified mailbox.
                          col("CODICEDESTINATARIO", "VARCHAR(7)").addedBy(Since::LayoutUpgrade),
                          col("PEC", "VARCHAR(150)").addedBy(Since::LayoutUpgrade)}}),
                 {"IDCLIENTE"},
                 {},
                 {},
                 {index("IX_CLIENTI_RAGIONE", {"RAGIONE", "NOME"}),
                  index("IX_CLIENTI_CODICE", {"CODICECLIENTE", "CODICENUMERICO"}),
                  index("IX_CLIENTI_SOTTOCONTO", {"SOTTOCONTO"}),
                  anyCaseIndex("IX_CLIENTI_RAGIONE_AI", "RAGIONE"),
                  anyCaseIndex("IX_CLIENTI_CODICE_AI", "CODICECLIENTE"),
                  anyCaseIndex("IX_CLIENTI_PIVA_AI", "PIVA")},
                 {}});

    // No foreign key ties a contact to CLIENTI, so the database does not remove contacts with
    // their customer. The index on (IDCLIENTE, NOMINATIVO) finds one customer's contacts already
    // ordered by name.
    t.push_back({"REFERENTI",
                 {
                     req("IDREFERENTE", "INTEGER"),
                     col("CODICECLIENTE", "VARCHAR(20)"),
                     col("CODICENUMERICO", "VARCHAR(2)"),
                     col("IDCLIENTE", "INTEGER"),
                     col("NOMINATIVO", "VARCHAR(100)"),
                     col("TELEFONO1", "VARCHAR(20)"),
                     col("TELEFONO2", "VARCHAR(20)"),
                     col("TELEFONO3", "VARCHAR(20)"),
                     col("TELEFONO4", "VARCHAR(20)"),
                     col("FAX", "VARCHAR(20)"),
                     col("CELLULARE", "VARCHAR(20)"),
                     col("EMAIL", "VARCHAR(150)"),
                 },
                 {"IDREFERENTE"}, {}, {},
                 {index("IX_REFERENTI_CLIENTE", {"IDCLIENTE", "NOMINATIVO"})}, {}});

    // MAILLIST is the only required column besides the key, so every insert must supply it, as
    // writeReferenceData() does with "N". CODICEFPD is VARCHAR(10), the width of a sub-account
    // code; the agency's row stores agencySubAccount there and is indexed for lookups by it.
    t.push_back({"FORNITORI",
                 {
                     req("IDFORNITORE", "INTEGER"),
                     col("CODICEPAGAMENTO", "VARCHAR(20)"),
                     col("NOME", "VARCHAR(60)"),
                     col("RAGIONE", "VARCHAR(200)"),
                     col("INDIRIZZO", "VARCHAR(100)"),
                     col("CITTA", "VARCHAR(60)"),
                     col("CAP", "VARCHAR(5)"),
                     col("PROV", "VARCHAR(4)"),
                     col("CF", "VARCHAR(16)"),
                     col("PIVA", "VARCHAR(20)"),
                     col("TELF", "VARCHAR(30)"),
                     col("TELC", "VARCHAR(30)"),
                     col("FAX", "VARCHAR(30)"),
                     col("EMAIL", "VARCHAR(200)"),
                     req("MAILLIST", "VARCHAR(1)"),
                     col("BANCA", "VARCHAR(200)"),
                     col("AGENZIA", "VARCHAR(200)"),
                     col("CONTO", "VARCHAR(20)"),
                     col("ABI", "VARCHAR(10)"),
                     col("CAB", "VARCHAR(10)"),
                     col("CIN", "VARCHAR(10)"),
                     col("NOTE", Text),
                     col("CODICEFPD", "VARCHAR(10)"),
                 },
                 {"IDFORNITORE"}, {}, {},
                 {index("IX_FORNITORI_RAGIONE", {"RAGIONE", "NOME"}),
                  index("IX_FORNITORI_CODICEFPD", {"CODICEFPD"}),
                  anyCaseIndex("IX_FORNITORI_RAGIONE_AI", "RAGIONE")},
                 {}});

    // Translators: their own columns, then addressToBic(false), then languagesCodeActive().
    // IX_TRADUTTORI_CODICETPD serves lookups by ledger code, and the any-case index on COGNOME
    // backs prefix searches alongside the plain (COGNOME, NOME) index.
    t.push_back({"TRADUTTORI",
                 concat({{
                             req("IDTRADUTTORE", "INTEGER"),
                             col("CATEGORIA", "VARCHAR(30)"),
                             col("SETTORE", "VARCHAR(50)"),
                             col("COGNOME", "VARCHAR(50)"),
                             col("NOME", "VARCHAR(30)"),
                         },
                         addressToBic(false),
                         languagesCodeActive()}),
                 {"IDTRADUTTORE"}, {}, {},
                 {index("IX_TRADUTTORI_COGNOME", {"COGNOME", "NOME"}),
                  index("IX_TRADUTTORI_CODICETPD", {"CODICETPD"}),
                  anyCaseIndex("IX_TRADUTTORI_COGNOME_AI", "COGNOME")},
                 {}});

    // Same shape as TRADUTTORI without SETTORE and without an index on CODICETPD.
    t.push_back({"GRAFICI",
                 concat({{
                             req("IDGRAFICO", "INTEGER"),
                             col("CATEGORIA", "VARCHAR(30)"),
                             col("COGNOME", "VARCHAR(50)"),
                             col("NOME", "VARCHAR(30)"),
                         },
                         addressToBic(false),
                         languagesCodeActive()}),
                 {"IDGRAFICO"}, {}, {},
                 {index("IX_GRAFICI_COGNOME", {"COGNOME", "NOME"}), anyCaseIndex("IX_GRAFICI_COGNOME_AI", "COGNOME")},
                 {}});

    // Languages are keyed by name. LINGUETRADUTTORI and the price lists store the same VARCHAR(20)
    // name, and none of them has a foreign key to this table.
    t.push_back({"LINGUE",
                 {req("LINGUA", "VARCHAR(20)"), col("SIGLA", "VARCHAR(5)"), col("CAMPONOTE", Text)},
                 {"LINGUA"}, {}, {}, {}, {}});

    // Translator and graphic-designer keys are maximum + 1: a deleted person's
    // key comes back with the next new one, so the person's languages, sectors
    // and rates must go with the person instead of passing to the newcomer.
    t.push_back({"LINGUETRADUTTORI",
                 {req("IDTRADUTTORE", "INTEGER"), req("LINGUAS", "VARCHAR(20)"), req("LINGUAT", "VARCHAR(20)")},
                 {"IDTRADUTTORE", "LINGUAS", "LINGUAT"}, {},
                 {cascade("FK_LINGUETRADUTTORI_TRAD", {"IDTRADUTTORE"}, "TRADUTTORI", {"IDTRADUTTORE"})},
                 {index("IX_LINGUETRADUTTORI_COPPIA", {"LINGUAS", "LINGUAT"}),
                  anyCaseIndex("IX_LINGUETRADUTTORI_S_AI", "LINGUAS"),
                  anyCaseIndex("IX_LINGUETRADUTTORI_T_AI", "LINGUAT")},
                 {}});

    // Sectors are keyed by name. TRADUTTORISETTORI.SETTORE repeats the same VARCHAR(50) value
    // without a foreign key, so the database does not follow a renamed or deleted sector.
    t.push_back({"SETTORI", {req("SETTORE", "VARCHAR(50)"), col("CAMPONOTE", Text)}, {"SETTORE"}, {}, {}, {}, {}});

    // The key allows each sector once per translator. The key leads with IDTRADUTTORE, so it
    // cannot serve lookups by SETTORE alone; the separate indexes do.
    t.push_back({"TRADUTTORISETTORI",
                 {req("IDTRADUTTORE", "INTEGER"), req("SETTORE", "VARCHAR(50)")},
                 {"IDTRADUTTORE", "SETTORE"}, {},
                 {cascade("FK_TRADUTTORISETTORI_TRAD", {"IDTRADUTTORE"}, "TRADUTTORI", {"IDTRADUTTORE"})},
                 {index("IX_TRADUTTORISETTORI_SETTORE", {"SETTORE"}),
                  anyCaseIndex("IX_TRADUTTORISETTORI_SET_AI", "SETTORE")},
                 {}});

    // Fiscal categories are keyed by name. TRADUTTORI.CATEGORIA, COMPENSI.CATEGORIA and
    // ELEMENTISCHEDA.CATEGORIAFISCALET/G hold the same VARCHAR(30) value, with no foreign key.
    t.push_back({"CATEGORIEFISCALI",
                 {
                     req("CATEGORIA", "VARCHAR(30)"),
                     col("CODICEIVA", "VARCHAR(20)"),
                     col("CAMPONOTE", Text),
                     col("ALIQUOTAINPS", Percent),
                     col("TIPO", "VARCHAR(20)"),
                     col("RIVALSA", Percent),
                 },
                 {"CATEGORIA"}, {}, {}, {}, {}});

    // Rate elements are keyed by a VARCHAR(20) name, the width TARIFFE.ELEMENTO and the price
    // lists' ELEMENTO use.
    t.push_back({"ELEMENTITARIFFE", {req("ELEMENTO", "VARCHAR(20)"), col("CAMPONOTE", Text)}, {"ELEMENTO"}, {}, {},
                 {}, {}});

    // Rates are keyed by a VARCHAR(20) name. That is the width of TARIFFETRADUTTORI.TARIFFA,
    // TARIFFEGRAFICI.TARIFFA and the cost rows' rate column, none of which has a foreign key to
    // this table.
    t.push_back({"TARIFFE",
                 {
                     req("TARIFFA", "VARCHAR(20)"),
                     col("ELEMENTO", "VARCHAR(20)"),
                     col("TIPO", "VARCHAR(2)"),
                     col("PREZZO", Money),
                     col("CAMPONOTE", Text),
                 },
                 {"TARIFFA"}, {}, {}, {}, {}});

    // One row per translator and rate, removed with the translator by the cascading key.
    t.push_back({"TARIFFETRADUTTORI",
                 {req("IDTRADUTTORE", "INTEGER"), req("TARIFFA", "VARCHAR(20)"), col("CAMPONOTE", "VARCHAR(10)")},
                 {"IDTRADUTTORE", "TARIFFA"}, {},
                 {cascade("FK_TARIFFETRADUTTORI_TRAD", {"IDTRADUTTORE"}, "TRADUTTORI", {"IDTRADUTTORE"})}, {}, {}});

    // The designers' counterpart, cascading from GRAFICI.
    t.push_back({"TARIFFEGRAFICI",
                 {req("IDGRAFICO", "INTEGER"), req("TARIFFA", "VARCHAR(20)")},
                 {"IDGRAFICO", "TARIFFA"}, {},
                 {cascade("FK_TARIFFEGRAFICI_GRAFICO", {"IDGRAFICO"}, "GRAFICI", {"IDGRAFICO"})}, {}, {}});

    // No foreign key to CLIENTI. The key leads with CODICECLIENTE, so the separate index on
    // IDCLIENTE is what finds a customer's rates by numeric id.
    t.push_back({"TARIFFECLIENTI",
                 {
                     req("CODICECLIENTE", "VARCHAR(20)"),
                     req("TARIFFA", "VARCHAR(20)"),
                     req("CODICENUMERICO", "VARCHAR(2)"),
                     req("IDCLIENTE", "INTEGER"),
                 },
                 {"CODICECLIENTE", "TARIFFA", "CODICENUMERICO", "IDCLIENTE"}, {}, {},
                 {index("IX_TARIFFECLIENTI_CLIENTE", {"IDCLIENTE"})}, {}});

    // Price-list names. writeReferenceData() inserts defaultPriceList, and LISTINODEFAULT and
    // LISTINOCLIENTI carry the name in NOMELISTINO without a foreign key.
    t.push_back({"LISTINI", {req("NOMELISTINO", "VARCHAR(20)")}, {"NOMELISTINO"}, {}, {}, {}, {}});

    // Shared by the default and the per-customer lists. The four required columns are the ones
    // both keys contain: source, target, element and list name.
    const Columns priceListColumns = {
        req("LINGUASOURCE", "VARCHAR(20)"),
        req("LINGUATARGET", "VARCHAR(20)"),
        req("ELEMENTO", "VARCHAR(20)"),
        col("TARIFFA", Money),
        col("TARIFFA100", Money),
        col("TARIFFA7599", Money),
        col("TARIFFALESS75", Money),
        col("RIPETIZIONI", Money),
        col("COMPETENZAMINIMA", Money),
        req("NOMELISTINO", "VARCHAR(20)"),
    };
    // One price per language pair, element and list. The key leads with LINGUASOURCE, so the index
    // on NOMELISTINO is what reads one whole list.
    t.push_back({"LISTINODEFAULT", priceListColumns,
                 {"LINGUASOURCE", "LINGUATARGET", "ELEMENTO", "NOMELISTINO"}, {}, {},
                 {index("IX_LISTINODEFAULT_LISTINO", {"NOMELISTINO"})}, {}});

    // The customer's three identity columns come first, then the shared ones. The key is the
    // default list's key preceded by the customer, seven columns in all.
    t.push_back({"LISTINOCLIENTI",
                 concat({{req("CODICECLIENTE", "VARCHAR(20)"), req("CODICENUMERICO", "VARCHAR(2)"),
                          req("IDCLIENTE", "INTEGER")},
                         priceListColumns}),
                 {"CODICECLIENTE", "CODICENUMERICO", "IDCLIENTE", "LINGUASOURCE", "LINGUATARGET", "ELEMENTO",
                  "NOMELISTINO"},
                 {}, {},
                 {index("IX_LISTINOCLIENTI_CLIENTE", {"IDCLIENTE", "NOMELISTINO"})}, {}});

    // Units keyed by a VARCHAR(10) code. FATPROD.UM is widened to 20 because it also receives
    // ELEMENTISCHEDA.ELEMENTOTARCLIENTE.
    t.push_back({"UM", {req("UM", "VARCHAR(10)"), col("DESCRIZIONE", "VARCHAR(100)")}, {"UM"}, {}, {}, {}, {}});

    // CODICEPAGAMENTO is referenced as text by customers, suppliers, invoices and instalments,
    // none of them through a foreign key. writeReferenceData() inserts reservedPaymentTerm with a
    // single instalment. MODALITAPAGAMENTO arrives with the layout upgrade.
    t.push_back({"PAGAMENTI",
                 {
                     req("CODICEPAGAMENTO", "VARCHAR(20)"),
                     col("PRIMARATA", "INTEGER"),
                     col("NUMERORATE", "INTEGER"),
                     col("FINEMESE", "VARCHAR(2)"),
                     col("DESCRIZIONE", "VARCHAR(50)"),
                     col("RIBA", "VARCHAR(1)"),
                     col("BONIFICO", "VARCHAR(1)"),
                     // The electronic invoice's payment method ("MP05"); when
                     // empty it follows from BONIFICO / RIBA.
                     col("MODALITAPAGAMENTO", "VARCHAR(4)").addedBy(Since::LayoutUpgrade),
                 },
                 {"CODICEPAGAMENTO"}, {}, {}, {}, {}});

    // CODICEIVA (VARCHAR(20)) is copied into ELEMENTIREGISTROIVA.CODICEIVA, which is widened from
    // 10 to 20 to hold it. DESCRIZIONE (255) is copied into ASSOGGETTAMENTO, widened from 100 to
    // 255. VALORE and PERCINDETRAIBILE are NUMERIC(9,2).
    t.push_back({"CODICIIVA",
                 {
                     req("CODICEIVA", "VARCHAR(20)"),
                     col("DESCRIZIONE", "VARCHAR(255)"),
                     col("DESCFATTURA", "VARCHAR(1500)"),
                     col("VALORE", Percent),
                     col("IMPONIBILE", "VARCHAR(2)"),
                     col("PREDEFINITO", "VARCHAR(2)"),
                     col("ESTERO", "VARCHAR(2)"),
                     col("PERCINDETRAIBILE", Percent),
                     col("ESCLUDILISTACF", "VARCHAR(2)"),
                     col("TIPOLISTACF", "VARCHAR(2)"),
                     // Why no VAT is charged ("N2.1"), required by the
                     // electronic invoice for every 0 % code.
                     col("NATURA", "VARCHAR(4)").addedBy(Since::LayoutUpgrade),
                 },
                 {"CODICEIVA"}, {}, {}, {}, {}});

    // An empty key list, so no PRIMARY KEY is created; writeReferenceData() writes the company's
    // row here. The nine CompanyUpgrade columns must match, in names and types, the three fixed
    // statements of companySchemaUpgradeStatements() and the names missingCompanySteps() checks.
    // layoutChanges() adds only the five LayoutUpgrade columns at the end.
    t.push_back({"PRIVATO",
                 {
                     req("RAGIONE", "VARCHAR(200)"),
                     col("INDIRIZZO", "VARCHAR(200)"),
                     col("CITTA", "VARCHAR(60)"),
                     col("CAP", "VARCHAR(5)"),
                     col("PROV", "VARCHAR(4)"),
                     col("TEL", "VARCHAR(30)"),
                     col("FAX", "VARCHAR(30)"),
                     col("EMAIL", "VARCHAR(100)"),
                     col("URL", "VARCHAR(400)"),
                     col("REGISTROIMPRESE", "VARCHAR(38)"),
                     col("PIVA", "VARCHAR(11)"),
                     col("SMTP", "VARCHAR(100)"),
                     col("CARTA", "VARCHAR(1)"),
                     col("PASSWORD1", "VARCHAR(16)"),
                     col("PASSWORD2", "VARCHAR(16)"),
                     col("NOMEE", "VARCHAR(100)"),
                     col("ASSDESC", "VARCHAR(200)"),
                     col("ASSPREZZO", Percent),
                     col("LOGO", "VARCHAR(255)"),
                     col("BANCA", "VARCHAR(200)"),
                     col("AGENZIA", "VARCHAR(200)"),
                     col("CONTO", "VARCHAR(20)"),
                     col("ABI", "VARCHAR(10)"),
                     col("CAB", "VARCHAR(10)"),
                     col("CIN", "VARCHAR(10)"),
                     col("CF", "VARCHAR(20)"),
                     col("FOROCOMPETENTE", "VARCHAR(200)"),
                     col("IBAN", "VARCHAR(50)"),
                     col("IVA", "SMALLINT"),
                     col("SERVERSMTP", "VARCHAR(200)").addedBy(Since::CompanyUpgrade),
                     col("PORTASMTP", "VARCHAR(10)").addedBy(Since::CompanyUpgrade),
                     col("USERSMTP", "VARCHAR(200)").addedBy(Since::CompanyUpgrade),
                     col("PASSWORDSMTP", "VARCHAR(30)").addedBy(Since::CompanyUpgrade),
                     col("USASSLSMTP", "VARCHAR(2)").addedBy(Since::CompanyUpgrade),
                     col("USATLSSMTP", "VARCHAR(2)").addedBy(Since::CompanyUpgrade),
                     col("AUTENTICAZIONESMTP", "VARCHAR(2)").addedBy(Since::CompanyUpgrade),
                     col("MITTENTE", "VARCHAR(200)").addedBy(Since::CompanyUpgrade),
                     col("NOMEMITTENTE", "VARCHAR(200)").addedBy(Since::CompanyUpgrade),
                     // The agency's interpreting and administration mailboxes,
                     // quoted in the standard texts of the quotes.
                     col("MAILINTERPRETARIATO", "VARCHAR(250)").addedBy(Since::LayoutUpgrade),
                     col("MAILAMMINISTRAZIONE", "VARCHAR(250)").addedBy(Since::LayoutUpgrade),
                     // The agency's tax regime in its electronic invoices
                     // ("RF01" when empty) and the person who signs the
                     // periodic VAT communication: tax code and role code.
                     col("REGIMEFISCALE", "VARCHAR(4)").addedBy(Since::LayoutUpgrade),
                     col("CFDICHIARANTE", "VARCHAR(16)").addedBy(Since::LayoutUpgrade),
                     col("CODICECARICA", "VARCHAR(2)").addedBy(Since::LayoutUpgrade),
                 },
                 {}, {}, {}, {}, {}});

    // Also keyless. IVADIFFERITA is NOT NULL, so any row inserted here must set it.
    t.push_back({"IMPOSTAZIONI",
                 {col("INIZIODDTCANTIERE", "VARCHAR(6)"), req("IVADIFFERITA", "VARCHAR(255)"),
                  col("ULTIMAREGISTRAZIONEPP", "DATE")},
                 {}, {}, {}, {}, {}});

    // A single required integer column with no key or index.
    t.push_back({"LOCK1", {req("LOCK1", "INTEGER")}, {}, {}, {}, {}, {}});

    // ---- Quotes and job cards ---------------------------------------------------
    t.push_back({"PREVENTIVI",
                 {
                     req("IDPREVENTIVO", "INTEGER"),
                     col("CODICECLIENTE", "VARCHAR(20)"),
                     col("CODICENUMERICO", "VARCHAR(2)"),
                     col("IDCLIENTE", "INTEGER"),
                     col("SIGLACREATORE", "VARCHAR(5)").widenedTo("VARCHAR(10)"),   // <- UTENTI.SIGLA
                     col("PROGRESSIVO", "INTEGER"),
                     col("TIPOPREVENTIVO", "VARCHAR(1)"),
                     col("STATO", "VARCHAR(15)"),
                     col("DATAPREV", "DATE"),
                     col("MAILCLIENTE", "VARCHAR(100)"),
                     col("DATAACCETTAZIONE", "DATE"),
                     col("CODICEPREV", "VARCHAR(30)"),
                     col("DATICLIENTE", "VARCHAR(200)"),
                     col("RIFCLIENTE", "VARCHAR(50)"),
                     col("IDREFERENTE", "INTEGER"),
                     col("REFERENTI", "VARCHAR(100)"),
                     col("MAILREFERENTE", "VARCHAR(150)"),
                     col("OGGETTO", "VARCHAR(200)"),
                     col("CODICECREATORE", "VARCHAR(20)"),
                     col("CREATORE", "VARCHAR(100)"),
                     col("FRASEPRESENTAZIONE", Text),
                     col("FORNITURA", Text),
                     col("CODICERESPONSABILE", "VARCHAR(20)"),
                     col("RESPONSABILECOMMESSA", "VARCHAR(50)"),
                     col("MAILRESPONSABILE", "VARCHAR(60)").widenedTo("VARCHAR(250)"),   // <- UTENTI.EMAIL
                     col("CONSEGNA", "VARCHAR(100)"),
                     col("MODALITACONSEGNA", "VARCHAR(100)"),
                     col("DESCRIZIONECONSEGNA", Text),
                     col("FATTURAZIONE", Text),
                     col("PAGAMENTO", "VARCHAR(100)"),
                     col("VALIDITA", "VARCHAR(100)"),
                     col("NOTEPREV", Text),
                     col("TOTALELAVORI", Money),
                     col("SCONTOLAVORI", "NUMERIC(18,2)"),
                     col("TOTALESCONTOLAVORI", Money),
                     col("TOTALELAVORIDTP", Money),
                     col("SCONTOTOTALE", "NUMERIC(18,2)"),
                     col("TOTALESCONTOTOTALE", Money),
                     col("COSTOIMPAGINAZIONE", Money),
                     col("TOTALEIMPAGINAZIONE", Money),
                     col("DESCIMPAGINAZIONE", "VARCHAR(20)"),
                     col("QUANTITAIMPAGINAZIONE", "NUMERIC(18,2)"),
                     col("FRASEIMPAGINAZIONE", "VARCHAR(200)"),
                     col("ARROTONDAMENTO", Money),
                     col("TOTALE", Money),
                     col("IDSCHEDA", "INTEGER"),
                     col("URGENZA", "VARCHAR(2)"),
                     col("PERCENTUALEURGENZA", Money),
                     col("VALOREURGENZA", Money),
                     col("TIPODOC", "VARCHAR(20)"),
                     col("QTAASSEVERAZIONE", Money),
                     col("PUASSEVERAZIONE", Money),
                     col("TOTALEASSEVERAZIONE", Money),
                     col("TOTALESPEDIZIONE", Money),
                     col("APPLICAARROTONDAMENTO", "VARCHAR(2)"),
                 },
                 {"IDPREVENTIVO"}, {}, {},
                 {index("IX_PREVENTIVI_CLIENTE", {"IDCLIENTE", "DATAPREV"}),
                  index("IX_PREVENTIVI_DATAPREV", {"DATAPREV"}),
                  index("IX_PREVENTIVI_SCHEDA", {"IDSCHEDA"}),
                  index("IX_PREVENTIVI_CODICECLIENTE", {"CODICECLIENTE", "CODICENUMERICO"}),
                  // The order of the quote lists: their first rows come without sorting every quote.
                  index("IX_PREVENTIVI_ORDINE", {"CODICECLIENTE", "CODICENUMERICO", "TIPOPREVENTIVO", "PROGRESSIVO"})},
                 {}});

    // The quote window deletes only the header: its lines go with it.
    t.push_back({"PREVPROD",
                 {
                     req("RIGA", "INTEGER"),
                     req("IDPREVENTIVO", "INTEGER"),
                     col("TIPO", "VARCHAR(20)"),
                     col("SERVIZIO", Text),
                     col("DESCTARIFFA", "VARCHAR(50)"),
                     col("TIPOTARIFFA", "VARCHAR(20)"),
                     col("DESCTIPOTARIFFA", "VARCHAR(20)"),
                     col("TARIFFA", Money),
                     col("COSTI", Text),
                     col("QUANTITA", "NUMERIC(18,2)"),
                     col("ELEMENTOTARIFFA", "VARCHAR(20)"),
                     col("FRASEIMPAGINAZIONE", "VARCHAR(200)"),
                     col("DESCIMPAGINAZIONE", "VARCHAR(200)"),
                     col("COSTOIMPAGINAZIONE", Money),
                     col("QUANTITAIMPAGINAZIONE", "NUMERIC(18,2)"),
                     col("TOTALEIMPAGINAZIONE", Money),
                     col("SCONTOTRAD", "NUMERIC(18,2)"),
                     col("SCONTOIMPAGINAZIONE", "NUMERIC(18,2)"),
                     col("ORDINE", "INTEGER"),
                     col("RIFERIMENTODOC", "VARCHAR(200)"),
                 },
                 {"RIGA", "IDPREVENTIVO"}, {},
                 {cascade("FK_PREVPROD_PREVENTIVI", {"IDPREVENTIVO"}, "PREVENTIVI", {"IDPREVENTIVO"})}, {}, {}});

    // The key is the six job-card columns plus IDSCHEDA. The separate unique key on IDSCHEDA
    // (UQ_SCHEDE_1) is what ELEMENTISCHEDA's cascading foreign key references. RAGIONECLIENTE and
    // NOMECLIENTE start at 150 and 30 and are widened to 200 and 60, the widths of the CLIENTI
    // columns they copy.
    t.push_back({"SCHEDE",
                 {
                     req("CODICECLIENTE", "VARCHAR(20)"),
                     req("CODICENUMERICO", "VARCHAR(2)"),
                     req("IDCLIENTE", "INTEGER"),
                     req("TIPOOPERAZIONE", "INTEGER"),
                     req("PROGRESSIVO", "INTEGER"),
                     req("DATAINIZIO", "DATE"),
                     req("IDSCHEDA", "INTEGER"),
                     col("NOMESOFTWARE", "VARCHAR(50)"),
                     col("NUMEROORDINE", "VARCHAR(20)"),
                     col("SETTORE", "VARCHAR(50)"),
                     col("DESCRIZIONE", "VARCHAR(500)"),
                     col("REFERENTE", "VARCHAR(100)"),
                     col("IDREFERENTE", "INTEGER"),
                     col("CONTATTOPM", "VARCHAR(100)"),
                     col("REFERENTEAMMINISTRATIVO", "VARCHAR(100)"),
                     col("SOFTWARE", "VARCHAR(50)"),
                     col("DATACONSEGNA", "DATE"),
                     col("ISTRUZIONI", "VARCHAR(500)"),
                     col("TOTALE", Money),
                     col("TOTALETRADUTTORI", Money),
                     col("TOTALEGRAFICI", Money),
                     col("TOTALECOSTI", Money),
                     col("CONDIZIONICOLLABORAZIONE", "VARCHAR(500)"),
                     col("UTENTECREATORE", "VARCHAR(20)"),
                     col("PM", "VARCHAR(20)"),
                     col("IDFATTURACLIENTE", "INTEGER"),
                     col("RAGIONECLIENTE", "VARCHAR(150)").widenedTo("VARCHAR(200)"),   // <- CLIENTI.RAGIONE
                     col("NOMECLIENTE", "VARCHAR(30)").widenedTo("VARCHAR(60)"),        // <- CLIENTI.NOME
                     col("STATO", "VARCHAR(20)"),
                     col("FATTURATO", "VARCHAR(2)"),
                     col("RICAVO", Money),
                     col("MARGINERICAVO", Money),
                     col("MARGINECOSTO", Money),
                     col("PERCSCONTOTOTALE", Percent),
                     col("COMPENSIGENERATI", "VARCHAR(2)"),
                     col("ARROTONDAMENTO", Money),
                     col("TOTALEARROTONDATO", Money),
                     col("SCONTO", Money),
                     col("PERCSCONTOTRADUZIONI", Percent),
                     col("TOTALESCONTATO", Money),
                     col("IDPREVENTIVO", "INTEGER"),
                     col("OMAGGIO", "VARCHAR(2)"),
                     col("TIPODOC", "VARCHAR(20)"),
                     col("QTAASSEVERAZIONE", Money),
                     col("PUASSEVERAZIONE", Money),
                     col("TOTALEASSEVERAZIONE", Money),
                     col("TOTALESPEDIZIONE", Money),
                 },
                 jobCardKey + QStringList{"IDSCHEDA"},
                 {{"IDSCHEDA"}},
                 {},
                 {index("IX_SCHEDE_CLIENTE", {"IDCLIENTE", "DATAINIZIO"}),
                  index("IX_SCHEDE_DATAINIZIO", {"DATAINIZIO"}),
                  index("IX_SCHEDE_FATTURA", {"IDFATTURACLIENTE"}),
                  index("IX_SCHEDE_PREVENTIVO", {"IDPREVENTIVO"}),
                  index("IX_SCHEDE_NUMEROORDINE", {"NUMEROORDINE"}),
                  // The statistics sum the invoiced cards by delivery date.
                  index("IX_SCHEDE_CONSEGNA", {"DATACONSEGNA"}),
                  // The order of the job-card list, re-read whenever a window opens.
                  index("IX_SCHEDE_ORDINE", {"DATAINIZIO", "CODICECLIENTE", "CODICENUMERICO", "TIPOOPERAZIONE",
                                             "PROGRESSIVO"}),
                  // The order of the job cards window's searches: their first rows come
                  // while the rest of the year is still being read.
                  index("IX_SCHEDE_RICERCA", {"CODICECLIENTE", "CODICENUMERICO", "TIPOOPERAZIONE", "PROGRESSIVO"})},
                 {}});

    // Elements are written only once their card has been saved; they go with
    // the card, and their cost rows with them.
    t.push_back({"ELEMENTISCHEDA",
                 concat({jobCardKeyColumns(),
                         {
                             req("NUMEROELEMENTO", "INTEGER"),
                             req("IDSCHEDA", "INTEGER"),
                             col("IDGRAFICO", "INTEGER"),
                             col("IDTRADUTTORE", "INTEGER"),
                             col("LINGUASOURCE", "VARCHAR(20)"),
                             col("DESCRIZIONE", "VARCHAR(500)"),
                             col("LINGUATARGET", "VARCHAR(20)"),
                             col("SOFTWARE", "VARCHAR(50)"),
                             col("DATACONSEGNA", "DATE"),
                             col("DATAINIZIOLAVORO", "DATE"),
                             col("ISTRUZIONI", "VARCHAR(500)"),
                             col("TOTALE", Money),
                             col("TOTALETRADUTTORE", Money),
                             col("TOTALEGRAFICO", Money),
                             col("UTENTECREATORE", "VARCHAR(20)"),
                             col("COGNOMETRADUTTORE", "VARCHAR(50)"),
                             col("NOMETRADUTTORE", "VARCHAR(30)"),
                             col("COGNOMEGRAFICO", "VARCHAR(50)"),
                             col("NOMEGRAFICO", "VARCHAR(30)"),
                             col("STATO", "VARCHAR(20)"),
                             col("QUANTITATARIFFA", Money),
                             col("QUANTITATARIFFA100", Money),
                             col("QUANTITATARIFFA7599", Money),
                             col("QUANTITATARIFFALESS75", Money),
                             col("QUANTITARIPETIZIONI", Money),
                             col("TARIFFA", Money),
                             col("TARIFFA100", Money),
                             col("TARIFFALESS75", Money),
                             col("TARIFFA7599", Money),
                             col("RIPETIZIONI", Money),
                             col("FORFAIT", Money),
                             col("STATOCOMPETENZAMINIMA", "VARCHAR(2)"),
                             col("COMPETENZAMINIMA", Money),
                             col("PERCENTUALEVARIAZIONE", Money),
                             col("TOTALEVARIAZIONE", Money),
                             col("STATOMEMORIATRAD", "VARCHAR(2)"),
                             col("TOTMEMORIATRAD", Money),
                             col("ELEMENTOTARCLIENTE", "VARCHAR(20)"),
                             col("CATEGORIAFISCALET", "VARCHAR(30)"),
                             col("CATEGORIAFISCALEG", "VARCHAR(30)"),
                             col("DTP", "VARCHAR(20)"),
                             col("QTADTP", Money),
                             col("COSTOUNITARIODTP", Money),
                             col("TOTALEDTP", Money),
                             col("COMPENSIGENERATI", "VARCHAR(2)"),
                             col("INIZIOTRADUTTORE", "DATE"),
                             col("FINETRADUTTORE", "DATE"),
                             col("INIZIOGRAFICO", "DATE"),
                             col("FINEGRAFICO", "DATE"),
                             col("OMAGGIO", "VARCHAR(2)"),
                             col("PERCSCONTOTARIFFE", "NUMERIC(18,2)"),
                             col("PERCSCONTOTOTALE", "NUMERIC(18,2)"),
                             col("TOTALESCONTATO", Money),
                         }}),
                 jobCardKey + QStringList{"NUMEROELEMENTO"},
                 {{"IDSCHEDA", "NUMEROELEMENTO"}},
                 {cascade("FK_ELEMENTISCHEDA_SCHEDE", {"IDSCHEDA"}, "SCHEDE", {"IDSCHEDA"})},
                 {index("IX_ELEMENTISCHEDA_TRADUTTORE", {"IDTRADUTTORE"}),
                  index("IX_ELEMENTISCHEDA_GRAFICO", {"IDGRAFICO"})},
                 {},
                 // The card's key includes IDSCHEDA: two cards that share the other
                 // key columns (a progressive typed twice) each have their element 1.
                 jobCardKey + QStringList{"IDSCHEDA", "NUMEROELEMENTO"}});

    // These come after ELEMENTISCHEDA, whose unique key (IDSCHEDA, NUMEROELEMENTO), named
    // UQ_ELEMENTISCHEDA_1, their foreign keys reference. ELEMENTISCHEDA itself moves from seven
    // key columns to eight by adding IDSCHEDA, again a widening with no duplicate check.
    t.push_back(costRows("TARIFFETRADUTTORIELEMENTO", "TARIFFATRADUTTORE", "FK_TTE_ELEMENTISCHEDA"));
    // Same shape with rate column TARIFFAGRAFICO. Each cost table needs its own foreign-key name,
    // because constraint names are unique across the database.
    t.push_back(costRows("TARIFFEGRAFICIELEMENTO", "TARIFFAGRAFICO", "FK_TGE_ELEMENTISCHEDA"));

    // ---- Documents ------------------------------------------------------------
    t.push_back({"FATTURE",
                 {
                     req("IDFATTURA", "INTEGER"),
                     col("CODICEIVA", "VARCHAR(20)"),
                     col("CODICECLIENTE", "VARCHAR(20)"),
                     col("CODICEPAGAMENTO", "VARCHAR(20)"),
                     col("TIPO", "VARCHAR(1)"),
                     col("ESTERA", "VARCHAR(2)"),
                     col("NUMERO", "INTEGER"),
                     col("DATAFAT", "DATE"),
                     col("NOME", "VARCHAR(60)"),
                     col("RAGIONE", "VARCHAR(200)"),
                     col("INDIRIZZO", "VARCHAR(100)").widenedTo("VARCHAR(200)"),   // <- PRIVATO.INDIRIZZO
                     col("CITTA", "VARCHAR(60)"),
                     col("PROVINCIA", "VARCHAR(20)"),
                     col("NAZIONE", "VARCHAR(40)"),
                     col("CAP", "VARCHAR(10)"),
                     col("TEL", "VARCHAR(30)"),
                     col("CF", "VARCHAR(20)"),
                     col("PIVA", "VARCHAR(20)"),
                     col("DESTINAZIONE", "VARCHAR(300)"),
                     col("PERCSCONTO", Percent),
                     col("ALIQUOTAIVA", Percent),
                     col("TOTIVA", Money),
                     col("SPESE", Money),
                     col("DESCCODICEIVA", Text),
                     col("ISIMPONIBILE", "VARCHAR(2)"),
                     col("FRASEOPZ", "VARCHAR(255)"),
                     col("TOTPROD", Money),
                     col("TOTSCONTOELEMENTI", Money),
                     col("TOTSCONTO", Money),
                     col("NETTO", Money),
                     col("IMPONIBILE", Money),
                     col("TOTALE", Money),
                     col("VETTORE", "VARCHAR(40)"),
                     col("PORTO", "VARCHAR(40)"),
                     col("CAUSALE", "VARCHAR(80)"),
                     col("COLLI", "SMALLINT"),
                     col("ASPETTO", "VARCHAR(50)"),
                     col("PESO", "VARCHAR(10)"),
                     col("NOMEV", "VARCHAR(100)"),
                     col("PIVAV", "VARCHAR(11)"),
                     col("BANCA", "VARCHAR(200)"),
                     col("AGENZIA", "VARCHAR(200)"),
                     col("CONTO", "VARCHAR(20)").widenedTo("VARCHAR(30)"),   // <- CLIENTI.CC
                     col("ABI", "VARCHAR(10)"),
                     col("CAB", "VARCHAR(10)"),
                     col("CIN", "VARCHAR(10)"),
                     col("DESCPAGAMENTO", "VARCHAR(50)"),
                     col("DATATRASPORTO", "DATE"),
                     col("ORATRASPORTO", "VARCHAR(10)"),
                     col("NUMEROCONTO", "VARCHAR(3)"),
                     col("NUMEROSOTTOCONTO", "VARCHAR(10)"),
                     col("NUMEROREGISTRAZIONE", "INTEGER"),
                     col("DATAREGISTRAZIONE", "DATE"),
                     col("IDSCHEDA", "INTEGER"),
                     col("PAGATO", "VARCHAR(2)"),
                     col("DATAPAGAMENTO", "DATE"),
                     col("METODOPAGAMENTO", "VARCHAR(150)"),
                     col("DATASCADENZA", "DATE"),
                     col("CODICENUMERICO", "VARCHAR(2)"),
                     col("IDCLIENTE", "INTEGER"),
                     col("IBAN", "VARCHAR(50)"),
                 },
                 {"IDFATTURA"}, {}, {},
                 {yearIndex("IX_FATTURE_ANNO", "DATAFAT"),
                  index("IX_FATTURE_TIPO_DATA", {"TIPO", "DATAFAT", "NUMERO"}),
                  // The archive lists a kind newest first: read in this order, its first rows need no sort.
                  descendingIndex("IX_FATTURE_TIPO_DATA_DESC", {"TIPO", "DATAFAT", "NUMERO"}),
                  index("IX_FATTURE_DATAFAT", {"DATAFAT"}),
                  index("IX_FATTURE_CLIENTE", {"IDCLIENTE"})},
                 {}});

    // Lines and installments are written after their document (the -1
    // placeholders are replaced before the write) and go with it.
    t.push_back({"FATPROD",
                 {
                     req("IDFATTURA", "INTEGER"),
                     req("LINEA", "SMALLINT"),
                     col("NUMEROORDINE", "VARCHAR(20)"),
                     col("DATAELEMENTO", "DATE"),
                     col("CODICEP", "VARCHAR(30)"),
                     col("NOMEP", Text),
                     col("PREZZO", Money),
                     col("BARCODE", "VARCHAR(40)"),
                     col("PREZZOXQTI", Money),
                     col("PREZZONETTO", Money),
                     col("SCONTO", Money),
                     col("PERCSCONTO", Percent),
                     col("QTI", Money),
                     col("MODIFICHE", "VARCHAR(1)"),
                     col("DELETED", "VARCHAR(1)"),
                     col("OLDQTA", "NUMERIC(18,2)"),
                     col("ESENTE", "VARCHAR(1)"),
                     col("DATAINT", "DATE"),
                     col("NUMEROINT", "INTEGER"),
                     col("NUMEROCONTO", "VARCHAR(3)"),
                     col("NUMEROSOTTOCONTO", "VARCHAR(10)"),
                     col("UM", "VARCHAR(10)").widenedTo("VARCHAR(20)"),   // <- ELEMENTISCHEDA.ELEMENTOTARCLIENTE
                 },
                 {"IDFATTURA", "LINEA"}, {},
                 {cascade("FK_FATPROD_FATTURE", {"IDFATTURA"}, "FATTURE", {"IDFATTURA"})}, {}, {}});

    // Instalments cascade from FATTURE through IDFATTURA, as FATPROD lines do above. DATARATA,
    // NUMRATA and IDFATTURA are NOT NULL besides the key, so every instalment has a date, a number
    // and an invoice. The index on (DATARATA, NUMRATA) reads instalments by due date.
    t.push_back({"RATESCADENZA",
                 {
                     req("IDRATA", "INTEGER"),
                     col("IDGIORNALE", "INTEGER"),
                     col("CODICEPAGAMENTO", "VARCHAR(20)"),
                     req("DATARATA", "DATE"),
                     col("TIPO", "VARCHAR(2)"),
                     req("NUMRATA", "INTEGER"),
                     req("IDFATTURA", "INTEGER"),
                     col("PAGATA", "VARCHAR(2)"),
                     col("DATAPAGAMENTO", "DATE"),
                     col("VALORERATA", "NUMERIC(18,2)"),
                     col("CODICEPD", "VARCHAR(20)"),
                 },
                 {"IDRATA"}, {},
                 {cascade("FK_RATESCADENZA_FATTURE", {"IDFATTURA"}, "FATTURE", {"IDFATTURA"})},
                 {index("IX_RATESCADENZA_DATARATA", {"DATARATA", "NUMRATA"})}, {}});

    // Payables carry -1 placeholders (IDFORNITORE of a translator) and may be
    // typed freely in their window: no foreign keys.
    t.push_back({"SCADENZE",
                 {
                     req("IDSCADENZA", "INTEGER"),
                     col("CODICEPAGAMENTO", "VARCHAR(20)"),
                     col("IDMOVIVA", "INTEGER"),
                     col("TIPOREGISTRO", "VARCHAR(1)"),
                     col("NUMERODOC", "VARCHAR(20)"),
                     col("NUMRATA", "INTEGER"),
                     col("DATADOC", "DATE"),
                     col("SOGGETTO", "VARCHAR(200)"),
                     col("TOTALE", Money),
                     col("DATASCADENZA", "DATE"),
                     col("PAGATO", "VARCHAR(2)"),
                     col("DATAPAGAMENTO", "DATE"),
                     col("METODOPAGAMENTO", "VARCHAR(150)"),
                     col("VALORERATA", Money),
                     col("IDFORNITORE", "INTEGER"),
                     col("IDTRADUTTORE", "INTEGER"),
                     col("IDGIORNALE", "INTEGER"),
                     col("CODICEPD", "VARCHAR(20)"),
                     col("MASTRO", "VARCHAR(3)"),
                 },
                 {"IDSCADENZA"}, {}, {},
                 {index("IX_SCADENZE_MOVIVA", {"IDMOVIVA", "TIPOREGISTRO"}),
                  index("IX_SCADENZE_GIORNALE", {"IDGIORNALE"}),
                  index("IX_SCADENZE_DATASCADENZA", {"DATASCADENZA"}),
                  // what still refers to a supplier or translator before it is deleted
                  index("IX_SCADENZE_FORNITORE", {"IDFORNITORE"}),
                  index("IX_SCADENZE_TRADUTTORE", {"IDTRADUTTORE"})},
                 {}});

    // ---- Fees ---------------------------------------------------------------
    t.push_back({"COMPENSI",
                 {
                     req("IDCOMPENSO", "INTEGER"),
                     col("CODICEIVA", "VARCHAR(20)"),
                     col("NUMEROCOMPENSO", "INTEGER"),
                     col("DATACOMPENSO", "DATE"),
                     col("TOTALE", Money),
                     col("IMPONIBILE", Money),
                     col("TOTALELAVORI", Money),
                     col("NONIMPONIBILE", Money),
                     col("IVA", Money),
                     col("INPS", Money),
                     col("ALIQUOTAIVA", Percent),
                     col("ALIQUOTAINPS", Percent),
                     col("RIVALSAPERC", Percent),
                     col("RIVALSA", Money),
                     col("STATOPAGAMENTO", "VARCHAR(2)"),
                     col("DATAPAGAMENTO", "DATE"),
                     col("TIPOCOMPENSO", "VARCHAR(20)"),
                     col("CATEGORIA", "VARCHAR(30)"),
                     col("IDTRADUTTORE", "INTEGER"),
                     col("IDGRAFICO", "INTEGER"),
                     col("COGNOME", "VARCHAR(50)"),
                     col("NOME", "VARCHAR(30)"),
                     col("INDIRIZZO", "VARCHAR(100)"),
                     col("CITTA", "VARCHAR(50)"),
                     col("CAP", "VARCHAR(10)"),
                     col("PROV", "VARCHAR(10)"),
                     col("NAZIONE", "VARCHAR(30)"),
                     col("PIVA", "VARCHAR(20)"),
                     col("CF", "VARCHAR(20)"),
                     col("IVADESC", Text),
                     col("NUMFATTSOGG", "VARCHAR(20)"),
                     col("DATAFATTSOGG", "DATE"),
                 },
                 {"IDCOMPENSO"}, {}, {},
                 {yearIndex("IX_COMPENSI_ANNO", "DATACOMPENSO"),
                  index("IX_COMPENSI_DATA", {"DATACOMPENSO", "NUMEROCOMPENSO"}),
                  index("IX_COMPENSI_TRADUTTORE", {"IDTRADUTTORE"}),
                  index("IX_COMPENSI_GRAFICO", {"IDGRAFICO"})},
                 // A deleted fee document gives its lines back: they can be
                 // gathered again instead of pointing at a document that is gone.
                 {"CREATE TRIGGER COMPENSI_AD_LIBERA_NOTE FOR COMPENSI AFTER DELETE AS\n"
                  "BEGIN\n"
                  "  UPDATE NOTECOMPENSI SET IDCOMPENSO = NULL, STATOGENERATO = 'NO'\n"
                  "   WHERE IDCOMPENSO = OLD.IDCOMPENSO;\n"
                  "END"}});

    // Fee lines may point at a document that is being generated and not yet
    // written, so no foreign key; the trigger above frees them.
    t.push_back({"NOTECOMPENSI",
                 concat({{
                             req("IDNOTA", "INTEGER"),
                             col("CODICEIVA", "VARCHAR(20)"),
                             col("IDCOMPENSO", "INTEGER"),
                             col("CODICECLIENTE", "VARCHAR(20)"),
                             col("CODICENUMERICO", "VARCHAR(2)"),
                             col("IDCLIENTE", "INTEGER"),
                             col("TIPOOPERAZIONE", "INTEGER"),
                             col("PROGRESSIVO", "INTEGER"),
                             col("DATAINIZIO", "DATE"),
                             col("NUMEROELEMENTO", "INTEGER"),
                             col("IDSCHEDA", "INTEGER"),
                             col("TOTALE", Money),
                             col("IMPONIBILE", Money),
                             col("IVAINPS", Money),
                             col("ALIQUOTA", Percent),
                             col("RIVALSAPERC", Percent),
                             col("RIVALSA", Money),
                             col("DATACOMPENSO", "DATE"),
                             col("STATOPAGAMENTO", "VARCHAR(2)"),
                             col("DATAPAGAMENTO", "DATE"),
                             col("TIPOCOMPENSO", "VARCHAR(20)"),
                             col("CATEGORIA", "VARCHAR(30)"),
                             col("IDTRADUTTORE", "INTEGER"),
                             col("IDGRAFICO", "INTEGER"),
                             col("STATOGENERATO", "VARCHAR(2)"),
                             col("QUANTITA", Money),
                             col("ELEMENTOUM", "VARCHAR(20)"),
                             col("PREZZO", Money),
                             col("DESCRIZIONE", "VARCHAR(250)"),
                             // The rate of the cost row the line pays, so that a
                             // second generation knows the row has its line.
                             col("TARIFFACOSTO", "VARCHAR(20)").addedBy(Since::LayoutUpgrade),
                         }}),
                 {"IDNOTA"}, {}, {},
                 {index("IX_NOTECOMPENSI_COMPENSO", {"IDCOMPENSO"}),
                  index("IX_NOTECOMPENSI_SCHEDA", {"IDSCHEDA", "NUMEROELEMENTO"}),
                  // The two orders of the fee-line lists.
                  index("IX_NOTECOMPENSI_DATAORDINE", {"DATACOMPENSO", "IDSCHEDA", "NUMEROELEMENTO", "IDNOTA"}),
                  index("IX_NOTECOMPENSI_SOGGETTO", {"IDTRADUTTORE", "IDGRAFICO", "DATACOMPENSO", "IDSCHEDA",
                                                     "NUMEROELEMENTO"}),
                  // What still refers to a customer or designer before it is deleted (a
                  // translator's lines are found through IX_NOTECOMPENSI_SOGGETTO).
                  index("IX_NOTECOMPENSI_CLIENTE", {"IDCLIENTE"}),
                  index("IX_NOTECOMPENSI_GRAFICO", {"IDGRAFICO"})},
                 {}});

    // ---- Accounting -----------------------------------------------------------
    // No foreign keys between chart, causals and journal: the chart windows
    // delete accounts without touching their sub-accounts, and journal rows are
    // written with -1 registration numbers before they are numbered.
    t.push_back({"CONTI",
                 {req("NUMEROCONTO", "VARCHAR(3)"), col("DESCRIZIONE", "VARCHAR(100)"), col("TIPO", "VARCHAR(1)"),
                  col("AP", "VARCHAR(1)")},
                 {"NUMEROCONTO"}, {}, {}, {}, {}});

    // The key is (NUMEROSOTTOCONTO, NUMEROCONTO), so one code may appear under several accounts,
    // as agencySubAccount does under 01 and 12. The index reverses the pair to list an account's
    // sub-accounts. NUMEROSOTTOCONTO holds agencySubAccount's ten characters exactly. DESCRIZIONE
    // is widened from 150 to 200 so a company name of up to 200 characters fits.
    t.push_back({"SOTTOCONTI",
                 {
                     req("NUMEROSOTTOCONTO", "VARCHAR(10)"),
                     req("NUMEROCONTO", "VARCHAR(3)"),
                     // <- the names of new customers and suppliers (RAGIONE, 200)
                     col("DESCRIZIONE", "VARCHAR(150)").widenedTo("VARCHAR(200)"),
                     col("BILANCIO", "VARCHAR(1)"),
                     col("PERCINDEDUCIBILITA", Percent),
                 },
                 {"NUMEROSOTTOCONTO", "NUMEROCONTO"}, {}, {},
                 {index("IX_SOTTOCONTI_CONTO", {"NUMEROCONTO", "NUMEROSOTTOCONTO"})}, {}});

    // CODICE holds the three-character causals of writeReferenceData(), such as "004".
    // GIORNALE.NUMEROCAUSALE has the same width and no foreign key.
    t.push_back({"CAUSALICONTABILI", {req("CODICE", "VARCHAR(3)"), col("DESCRIZIONE", "VARCHAR(100)")}, {"CODICE"},
                 {}, {}, {}, {}});

    // Only IDGIORNALE is unique. NUMEROREGISTRAZIONE, DATAREGISTRAZIONE and RIGA are required, but
    // several rows may share them. The last three indexes are five-field IndexDefinitions: not
    // unique, descending, and computed from journalArchiveKey, journalYearNumberKey and
    // journalTypeYearProtocolKey. Queries must use those same expressions for the database to use
    // them.
    t.push_back({"GIORNALE",
                 {
                     req("IDGIORNALE", "INTEGER"),
                     req("NUMEROREGISTRAZIONE", "INTEGER"),
                     req("DATAREGISTRAZIONE", "DATE"),
                     req("RIGA", "SMALLINT"),
                     col("TIPODOC", "VARCHAR(2)"),
                     col("TIPO", "VARCHAR(1)"),
                     col("TIPOINSERIMENTO", "VARCHAR(1)"),
                     col("NUMEROREGISTRO", "INTEGER"),
                     col("NUMEROCAUSALE", "VARCHAR(3)"),
                     col("DESCRIZIONECAUSALE", "VARCHAR(100)"),
                     col("DESCRIZIONE", "VARCHAR(100)"),
                     col("SCADENZA", "DATE"),
                     col("CONTO", "VARCHAR(3)"),
                     col("SOTTOCONTO", "VARCHAR(10)"),
                     col("DATAOPERAZIONE", "DATE"),
                     col("CODICEOPERAZIONE", "INTEGER"),
                     col("DARE", Money),
                     col("DAREORIGINALE", Money),
                     col("AVERE", Money),
                     col("AVEREORIGINALE", Money),
                     col("PROTOCOLLOFATTURAPAGATA", "INTEGER"),
                     col("TIPOFATTURAPAGATA", "VARCHAR(1)"),
                     col("ANNOFATTURAPAGATA", "INTEGER"),
                     col("NUMERODOC", "INTEGER"),
                     col("DATADOC", "DATE"),
                     col("PERCINDEDUCIBILITA", Percent),
                 },
                 {"IDGIORNALE"}, {}, {},
                 {index("IX_GIORNALE_DATA_NUMERO", {"DATAREGISTRAZIONE", "NUMEROREGISTRAZIONE", "RIGA"}),
                  yearIndex("IX_GIORNALE_ANNO", "DATAREGISTRAZIONE"),
                  index("IX_GIORNALE_NUMERO", {"NUMEROREGISTRAZIONE"}),
                  index("IX_GIORNALE_CONTO", {"CONTO", "SOTTOCONTO", "DATAREGISTRAZIONE"}),
                  index("IX_GIORNALE_CAUSALE", {"NUMEROCAUSALE", "DATAREGISTRAZIONE"}),
                  index("IX_GIORNALE_OPERAZIONE", {"CODICEOPERAZIONE", "DATAREGISTRAZIONE"}),
                  // the archive's search by printed number, the latest purchase date
                  index("IX_GIORNALE_REGISTRO", {"NUMEROREGISTRO", "DATAREGISTRAZIONE"}),
                  descendingIndex("IX_GIORNALE_TIPO_DATA_DESC", {"TIPO", "DATAREGISTRAZIONE"}),
                  IndexDefinition{QStringLiteral("IX_GIORNALE_ARCHIVIO"), {}, QString::fromLatin1(journalArchiveKey),
                                  false, true},
                  IndexDefinition{QStringLiteral("IX_GIORNALE_ANNO_NUMERO"), {},
                                  QString::fromLatin1(journalYearNumberKey), false, true},
                  IndexDefinition{QStringLiteral("IX_GIORNALE_TIPO_PROTOCOLLO"), {},
                                  QString::fromLatin1(journalTypeYearProtocolKey), false, true}},
                 {}});

    // Keyed on a single one-character IDLOCK, so each distinct character can appear in at most one
    // row.
    t.push_back({"LOCKGIORNALE", {req("IDLOCK", "VARCHAR(1)")}, {"IDLOCK"}, {}, {}, {}, {}});

    // The same IDMOVIVA may appear once per register type. ELEMENTIREGISTROIVA's cascading foreign
    // key references this pair, and SCADENZE reaches rows through its own index on the same pair,
    // without a foreign key. NOTE is widened from 50 to 100, the width of the GIORNALE.DESCRIZIONE
    // copied into it.
    t.push_back({"REGISTROIVA",
                 {
                     req("IDMOVIVA", "INTEGER"),
                     req("TIPOREGISTRO", "VARCHAR(1)"),
                     col("DATAREG", "DATE"),
                     col("TIPOMOVIMENTO", "VARCHAR(15)"),
                     col("NUMPROTOCOLLO", "INTEGER"),
                     col("NUMERODOC", "INTEGER"),
                     col("DATADOC", "DATE"),
                     col("TIPODOC", "VARCHAR(2)"),
                     col("DIFFERITA", "VARCHAR(1)"),
                     col("DF", "VARCHAR(20)"),
                     col("CODICESOGGETTO", "VARCHAR(10)"),
                     col("NOMINATIVO", "VARCHAR(255)"),
                     col("NOTE", "VARCHAR(50)").widenedTo("VARCHAR(100)"),   // <- GIORNALE.DESCRIZIONE
                     col("TOTALE", Money),
                     col("NUMEROCONTO", "VARCHAR(3)"),
                     col("NUMEROSOTTOCONTO", "VARCHAR(10)"),
                     col("REGISTRO", "VARCHAR(15)"),
                 },
                 {"IDMOVIVA", "TIPOREGISTRO"}, {}, {},
                 {index("IX_REGISTROIVA_DATAREG", {"DATAREG", "NUMPROTOCOLLO"}),
                  index("IX_REGISTROIVA_PROTOCOLLO", {"NUMPROTOCOLLO", "DATAREG"}),
                  index("IX_REGISTROIVA_SOGGETTO", {"CODICESOGGETTO"}),
                  // the VAT archive, newest first
                  descendingIndex("IX_REGISTROIVA_DATAREG_DESC", {"DATAREG", "NUMPROTOCOLLO"}),
                  // The customer and supplier list reads a register by document date.
                  index("IX_REGISTROIVA_DATADOC", {"TIPOREGISTRO", "DATADOC"})},
                 {}});

    // The rows are written after their registration has its identifier; they
    // go with it, so that no later registration with the same key finds them.
    t.push_back({"ELEMENTIREGISTROIVA",
                 {
                     req("IDMOVIVA", "INTEGER"),
                     req("RIGA", "INTEGER"),
                     req("TIPOREGISTRO", "VARCHAR(1)"),
                     col("CODICEIVA", "VARCHAR(10)").widenedTo("VARCHAR(20)"),          // <- CODICIIVA.CODICEIVA
                     col("ASSOGGETTAMENTO", "VARCHAR(100)").widenedTo("VARCHAR(255)"),  // <- CODICIIVA.DESCRIZIONE
                     col("DIFFERITA", "VARCHAR(1)"),
                     col("IMPONIBILE", Money),
                     col("ALIQUOTA", Percent),
                     col("IMPORTO", Money),
                     col("IMPORTOINDETRAIBILE", Money),
                     col("DETRAIBILE", "VARCHAR(1)"),
                     col("PERCINDETRAIBILE", Percent),
                     col("NUMEROCONTO", "VARCHAR(3)"),
                     col("NUMEROSOTTOCONTO", "VARCHAR(10)"),
                     col("PERCINDEDUCIBILITA", Percent),
                     col("IMPOSTA", Money),
                 },
                 {"IDMOVIVA", "RIGA", "TIPOREGISTRO"}, {},
                 {cascade("FK_ELEMENTIREGISTROIVA_REG", {"IDMOVIVA", "TIPOREGISTRO"}, "REGISTROIVA",
                          {"IDMOVIVA", "TIPOREGISTRO"})},
                 {}, {}});

    return t;
}

} // namespace

// Built on the first call and kept for the whole run. C++ makes the static's initialisation
// thread-safe, and the references and pointers handed out by table() and column() stay valid until
// exit.
const std::vector<TableDefinition> &tables()
{
    static const std::vector<TableDefinition> all = buildTables();
    return all;
}

// Exact, case-sensitive match over tables(), returning the first hit or null. table("FATTURE")
// finds the invoices, while table("fatture") returns null.
const TableDefinition *table(const QString &name)
{
    for (const TableDefinition &t : tables())
        if (t.name == name)
            return &t;
    return nullptr;
}

// Original sequences are created by originalSchemaStatements(). The LayoutUpgrade ones are created
// by layoutChanges() when RDB$GENERATORS lacks them. An initial value of 0 gives a plain CREATE
// SEQUENCE; vatRegistrationGenerator's entry adds START WITH 1000000000. CLIENTI_GEN is the
// sequence writeReferenceData() advances past agencyCustomerId.
const std::vector<GeneratorDefinition> &generators()
{
    static const std::vector<GeneratorDefinition> all = {
        {"CLIENTI_GEN", Since::Original, 0},
        {"REFERENTI_GEN", Since::Original, 0},
        {"SCHEDAID_GEN", Since::Original, 0},
        {"PREVENTIVIID_GEN", Since::Original, 0},
        {"FATTURAID_GEN", Since::Original, 0},
        {"RATESCADENZAID_GEN", Since::Original, 0},
        {"NOTECOMPENSIID_GEN", Since::Original, 0},
        {"COMPENSIID_GEN", Since::Original, 0},
        {"SCADENZEID_GEN", Since::Original, 0},
        {"GIORNALEID_GEN", Since::Original, 0},
        {vatRegistrationGenerator, Since::LayoutUpgrade, 1000000000},
        {electronicInvoiceGenerator, Since::LayoutUpgrade, 0},
    };
    return all;
}

} // namespace versatio::schema
