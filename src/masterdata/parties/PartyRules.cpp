/*
 * Installs the parties' rules on the shared TData datasets: calculated names joined from two
 * fields, new-record hooks that copy keys from the master into its detail rows, before-post checks
 * that languages and sectors exist in their own tables, and look-ups of a rate's element and
 * price. A property flag on `data` makes the install run once, so no handler is added twice.
 */
#include "masterdata/parties/PartyRules.h"

#include "app/TData.h"
#include "db/Dataset.h"
#include "db/Statement.h"

#include <QVariant>

#include <stdexcept>

namespace versatio::masterdata {

namespace {

using db::Dataset;
using db::Value;

// Runs on each new detail row. It copies each field by the same name from the master's current
// row, and does nothing when there is no master, the master is closed or it has no current row.
void copyFromMaster(Dataset &detail, QStringList fields)
{
    detail.onNewRecord([fields](Dataset &d) {
        Dataset *m = d.master();
        if (!m || !m->isOpen() || m->currentRow() < 0)
            return;
        for (const QString &f : fields)
            d.setValue(f, m->value(f));
    });
}

// Joins two fields of `row` with one space, e.g. COGNOME "ROSSI" and NOME "MARIO" give "ROSSI
// MARIO".
Value joined(const Dataset &d, int row, const char *a, const char *b)
{
    return Value(d.value(row, QString::fromLatin1(a)).toString() + QLatin1Char(' ')
                 + d.value(row, QString::fromLatin1(b)).toString());
}

// Without a "Tariffe" dataset the links get no look-ups and no error. ELEMENTO and PREZZO are
// taken from the Tariffe row whose TARIFFA equals the link's TARIFFA.
void rateLookups(app::TData &data, Dataset &links)
{
    if (!data.hasDataset(QStringLiteral("Tariffe")))
        return;
    Dataset *tariffe = &data.dataset(QStringLiteral("Tariffe"));
    links.addLookupField(QStringLiteral("ELEMENTO"), QStringLiteral("TARIFFA"), tariffe, QStringLiteral("TARIFFA"),
                         QStringLiteral("ELEMENTO"));
    links.addLookupField(QStringLiteral("PREZZO"), QStringLiteral("TARIFFA"), tariffe, QStringLiteral("TARIFFA"),
                         QStringLiteral("PREZZO"));
}

// A translator's language or sector must be one of its table's rows, written
// as the table has it: a pair typed as "inglese" would never be found for
// INGLESE nor offered in job cards.
void requireListed(Dataset &rows, const QString &field, const char *table, const char *key, const char *refusal)
{
    rows.beforePost([field, table, key, refusal](Dataset &d) {
        const Value v = d.value(field);
        if (v.isNull())
            return;   // the required-field check names the empty field
        db::Statement found(d.transaction(),
                            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :V").arg(QLatin1String(table), QLatin1String(key)));
        found.bind(QStringLiteral("V"), v);
        if (found.scalar().toInt() == 0)
            throw std::runtime_error(QString::fromUtf8(refusal).arg(v.toString()).toStdString());
    });
}

} // namespace

void installPartyRules(app::TData &data)
{
    // A second call returns here, so hooks and calculated fields are never added twice.
    if (data.property("partyRules").toBool())
        return;
    data.setProperty("partyRules", true);

    Dataset &clienti = data.dataset(QStringLiteral("Clienti"));
    // RAGNOM joins RAGIONE and NOME; CODNUM joins CODICECLIENTE and CODICENUMERICO.
    clienti.addCalculatedField(QStringLiteral("RAGNOM"),
                               [](const Dataset &d, int row) { return joined(d, row, "RAGIONE", "NOME"); });
    clienti.addCalculatedField(QStringLiteral("CODNUM"), [](const Dataset &d, int row) {
        return joined(d, row, "CODICECLIENTE", "CODICENUMERICO");
    });
    for (const char *name : {"Traduttori", "Grafici"})
        data.dataset(QString::fromLatin1(name))
            .addCalculatedField(QStringLiteral("COGNOM"),
                                [](const Dataset &d, int row) { return joined(d, row, "COGNOME", "NOME"); });

    // A new contact takes the customer's id and both of its codes from the current customer.
    copyFromMaster(data.dataset(QStringLiteral("Referenti")),
                   {QStringLiteral("IDCLIENTE"), QStringLiteral("CODICECLIENTE"), QStringLiteral("CODICENUMERICO")});
    for (const char *name : {"LingueTrad", "TraduttoriSettori", "TariffeTraduttori"})
        copyFromMaster(data.dataset(QString::fromLatin1(name)), {QStringLiteral("IDTRADUTTORE")});
    copyFromMaster(data.dataset(QStringLiteral("TariffeGrafici")), {QStringLiteral("IDGRAFICO")});
    Dataset &pairs = data.dataset(QStringLiteral("LingueTrad"));
    // Both the source and the target language of a pair are checked against LINGUE.
    for (const char *f : {"LINGUAS", "LINGUAT"})
        requireListed(pairs, QString::fromLatin1(f), "LINGUE", "LINGUA",
                      "La lingua \u00AB%1\u00BB non \u00E8 nell'anagrafica delle lingue: sceglierla dall'elenco.");
    requireListed(data.dataset(QStringLiteral("TraduttoriSettori")), QStringLiteral("SETTORE"), "SETTORI", "SETTORE",
                  "Il settore \u00AB%1\u00BB non \u00E8 nell'anagrafica dei settori: sceglierlo dall'elenco.");
    // Gives translators' and designers' rate links the same element and price look-ups.
    rateLookups(data, data.dataset(QStringLiteral("TariffeTraduttori")));
    rateLookups(data, data.dataset(QStringLiteral("TariffeGrafici")));
}

} // namespace versatio::masterdata
