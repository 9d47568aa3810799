#include "masterdata/parties/PartyRules.h"

#include "app/TData.h"
#include "db/Dataset.h"

#include <QVariant>

namespace versatio::masterdata {

namespace {

using db::Dataset;
using db::Value;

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

Value joined(const Dataset &d, int row, const char *a, const char *b)
{
    return Value(d.value(row, QString::fromLatin1(a)).toString() + QLatin1Char(' ')
                 + d.value(row, QString::fromLatin1(b)).toString());
}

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

} // namespace

void installPartyRules(app::TData &data)
{
    if (data.property("partyRules").toBool())
        return;
    data.setProperty("partyRules", true);

    Dataset &clienti = data.dataset(QStringLiteral("Clienti"));
    clienti.addCalculatedField(QStringLiteral("RAGNOM"),
                               [](const Dataset &d, int row) { return joined(d, row, "RAGIONE", "NOME"); });
    clienti.addCalculatedField(QStringLiteral("CODNUM"), [](const Dataset &d, int row) {
        return joined(d, row, "CODICECLIENTE", "CODICENUMERICO");
    });
    for (const char *name : {"Traduttori", "Grafici"})
        data.dataset(QString::fromLatin1(name))
            .addCalculatedField(QStringLiteral("COGNOM"),
                                [](const Dataset &d, int row) { return joined(d, row, "COGNOME", "NOME"); });

    copyFromMaster(data.dataset(QStringLiteral("Referenti")),
                   {QStringLiteral("IDCLIENTE"), QStringLiteral("CODICECLIENTE"), QStringLiteral("CODICENUMERICO")});
    for (const char *name : {"LingueTrad", "TraduttoriSettori", "TariffeTraduttori"})
        copyFromMaster(data.dataset(QString::fromLatin1(name)), {QStringLiteral("IDTRADUTTORE")});
    copyFromMaster(data.dataset(QStringLiteral("TariffeGrafici")), {QStringLiteral("IDGRAFICO")});
    rateLookups(data, data.dataset(QStringLiteral("TariffeTraduttori")));
    rateLookups(data, data.dataset(QStringLiteral("TariffeGrafici")));
}

} // namespace versatio::masterdata
