/*
 * Builds the catalogue of shared datasets once. The five areas' definitions are concatenated,
 * those named in the opening order are flagged to open at connection, and a stable sort puts them
 * first, in that order.
 */
#include "app/SharedDatasets.h"

#include <algorithm>

namespace versatio::app {

namespace {

// The datasets opened at connection, in this order.
const char *const kOpeningOrder[] = {
    "Privato", "UM", "Lingue", "LingueList1", "LingueList2", "LingueTrad", "Settori", "CategorieFiscali",
    "ElementiTariffe", "Tariffe", "Clienti", "ClientiList", "SchedeList", "PreventiviList", "Utenti",
    "UtentiPM", "UtentiCommerciale", "UtentiList", "Traduttori", "TraduttoriList", "Grafici", "GraficiList",
    "CodiciIva", "Pagamenti", "Listini", "ListinoDefault", "Referenti", "FattureLK",
};

// Linear search that gives the index in the opening order, or -1 for a name not in it.
int openingPosition(const QString &name)
{
    int i = 0;
    for (const char *n : kOpeningOrder) {
        if (name == QLatin1String(n))
            return i;
        ++i;
    }
    return -1;
}

std::vector<SharedDatasetDefinition> build()
{
    std::vector<SharedDatasetDefinition> all;
    for (auto part : {companyAndCodeDatasets(), userDatasets(), partyDatasets(), salesDatasets(),
                      invoicingDatasets()})
        for (auto &d : part)
            all.push_back(std::move(d));
    for (auto &d : all)
        d.openAtConnection = openingPosition(d.name) >= 0;
    std::stable_sort(all.begin(), all.end(), [](const auto &a, const auto &b) {
        const int pa = openingPosition(a.name), pb = openingPosition(b.name);
        // Names outside the order sort as 1000, past every listed index, and the stable sort keeps
        // them in area order. Example: Utenti (14) comes after Clienti (10), and FattureList comes
        // after both.
        return (pa < 0 ? 1000 : pa) < (pb < 0 ? 1000 : pb);
    });
    return all;
}

} // namespace

SharedDatasetDefinition sharedDataset(const char *name, const char *transaction, const char *select,
                                      const char *table, QStringList key)
{
    SharedDatasetDefinition d;
    d.name = QString::fromLatin1(name);
    d.transaction = QString::fromLatin1(transaction);
    d.select = QString::fromLatin1(select);
    d.updateTable = QString::fromLatin1(table);
    d.keyFields = std::move(key);
    return d;
}

const std::vector<SharedDatasetDefinition> &sharedDatasetCatalogue()
{
    // Built on the first call only; later calls return the same vector.
    static const std::vector<SharedDatasetDefinition> catalogue = build();
    return catalogue;
}

} // namespace versatio::app
