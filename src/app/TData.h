#pragma once

#include "db/ConnectionSettings.h"
#include "schema/Schema.h"

#include <QObject>
#include <QString>
#include <map>
#include <memory>
#include <vector>

namespace versatio::db {
class Connection;
class Dataset;
class Transaction;
} // namespace versatio::db

namespace versatio::app {

struct SharedDatasetDefinition;

// The data module: the one connection, the named transactions and the shared
// datasets every window binds to, for the whole run of the program.
class TData : public QObject {
    Q_OBJECT
public:
    explicit TData(db::ConnectionSettings settings, QObject *parent = nullptr);
    // Ends every transaction with its end action (rollback; commit for UtentiTR).
    ~TData() override;

    // Connects, upgrades the schema and opens the shared lists. Throws
    // db::DatabaseError with the database's text when the connection fails.
    void connectDatabase();
    // Told of each change the upgrade makes while connecting (an old database).
    void setUpgradeProgress(schema::UpgradeProgress progress) { m_upgradeProgress = std::move(progress); }

    db::Connection &database() { return *m_connection; }
    db::Transaction &transaction(const QString &name);
    db::Dataset &dataset(const QString &name);
    bool hasDataset(const QString &name) const;

    // The working directory at start: default folder of exported documents.
    const QString &startFolder() const { return m_startFolder; }

    // Closes every shared list read so far, sets the customers' order and
    // reopens them in catalogue order, so that rows written by other users
    // appear. (A list is first read when dataset() first gives it out.)
    void reopenSharedLists();

private:
    void createTransactions();
    void createDatasets();
    void applyConventions(db::Dataset &dataset, const SharedDatasetDefinition &def);

    QString m_startFolder;
    schema::UpgradeProgress m_upgradeProgress;
    std::unique_ptr<db::Connection> m_connection;
    std::map<QString, std::unique_ptr<db::Transaction>> m_transactions;
    std::vector<std::unique_ptr<db::Dataset>> m_datasets; // catalogue order
    struct Named {
        db::Dataset *dataset;
        size_t position; // in the catalogue
    };
    std::map<QString, Named> m_byName;
    // The lists opened at connection that someone asked for: those are read
    // (and re-read by reopenSharedLists); the others wait for their first use.
    std::vector<bool> m_wanted;
};

} // namespace versatio::app
