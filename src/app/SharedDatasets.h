#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace versatio::app {

// How one shared dataset of the data module is made. Subsystems add theirs to
// the catalogue; the data module creates and opens them in catalogue order.
struct SharedDatasetDefinition {
    QString name;
    QString transaction;            // one of the data module's transactions
    QString select;
    QString updateTable;            // empty: read-only
    QStringList keyFields;
    QString generator;              // key generator fetched at append, if any
    QString master;                 // master dataset followed by this one
    QHash<QString, QString> masterFields;  // parameter -> master field
    bool commitAfterPost = false;   // the commit convention: commit retaining after a post
    bool commitAfterDelete = false;
    bool reopensLanguageLists = false;  // a post reopens LingueList1 / LingueList2
    QString newRecordDefaults;      // "FIELD=VALUE;..." set when a row is started
    // Opened at connection and by ReopenSharedLists; the others are opened by
    // the windows that use them. Set by the catalogue from its opening order.
    bool openAtConnection = false;
};

// A definition with the common fields; the caller sets the rest. An empty
// table makes a read-only dataset.
SharedDatasetDefinition sharedDataset(const char *name, const char *transaction, const char *select,
                                      const char *table = "", QStringList key = {});

// The shared datasets: first those opened at connection, in their opening
// order, then the others.
const std::vector<SharedDatasetDefinition> &sharedDatasetCatalogue();

// The definitions of each area; each lives in its own file.
std::vector<SharedDatasetDefinition> companyAndCodeDatasets();   // SharedDatasetsCodes.cpp
std::vector<SharedDatasetDefinition> userDatasets();             // SharedDatasetsUsers.cpp
std::vector<SharedDatasetDefinition> partyDatasets();            // SharedDatasetsParties.cpp
std::vector<SharedDatasetDefinition> salesDatasets();            // SharedDatasetsSales.cpp
std::vector<SharedDatasetDefinition> invoicingDatasets();        // SharedDatasetsInvoicing.cpp

} // namespace versatio::app
