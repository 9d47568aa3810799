/*
 * Owns the single connection, a fixed set of named transactions and one dataset per catalogue
 * entry. Transactions are built before datasets because each dataset is created on the transaction
 * its definition names. Datasets are then linked to their masters and given the commit and new-row
 * conventions. Lists marked openAtConnection are read lazily: dataset() marks one as wanted and
 * opens it if already connected, and connectDatabase() re-reads the wanted ones after the schema
 * upgrade.
 */
#include "app/TData.h"

#include "app/SharedDatasets.h"
#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/Transaction.h"
#include "schema/Schema.h"

#include <QDir>
#include <stdexcept>

namespace versatio::app {

using db::Isolation;

TData::TData(db::ConnectionSettings settings, QObject *parent)
    : QObject(parent), m_startFolder(QDir::currentPath()),
      m_connection(std::make_unique<db::Connection>(std::move(settings)))
{
    createTransactions();
    createDatasets();
}

TData::~TData()
{
    // Teardown runs in reverse of construction: datasets before the transactions they run on,
    // transactions before the connection.
    m_byName.clear();
    m_datasets.clear();
    for (auto &[name, t] : m_transactions) {
        try {
            // end() applies each transaction's EndAction. Any exception is swallowed so that the
            // destructor never throws.
            t->end();
        } catch (...) {
            // Nothing more can be done at shutdown; the engine rolls back on detach.
        }
    }
    m_transactions.clear();
    try {
        m_connection->close();
    } catch (...) {
    }
}

void TData::createTransactions()
{
    struct Spec {
        const char *name;
        Isolation isolation;
        db::EndAction end;
    };
    // Only UtentiTR commits when ended; every other transaction rolls back. The two CheckNum
    // transactions use Snapshot isolation, UtentiTR the server default, and the rest
    // ReadCommitted.
    const Spec specs[] = {
        {"PrivatoTR", Isolation::ReadCommitted, db::EndAction::Rollback},
        {"ClientiTR", Isolation::ReadCommitted, db::EndAction::Rollback},
        {"UtentiTR", Isolation::ServerDefault, db::EndAction::Commit},
        {"NextIDTR", Isolation::ReadCommitted, db::EndAction::Rollback},
        {"SchedeTR", Isolation::ReadCommitted, db::EndAction::Rollback},
        {"FattureTR", Isolation::ReadCommitted, db::EndAction::Rollback},
        {"NextFatturaTR", Isolation::ReadCommitted, db::EndAction::Rollback},
        {"CheckNumFatturaTR", Isolation::Snapshot, db::EndAction::Rollback},
        {"NextCompensoTR", Isolation::ReadCommitted, db::EndAction::Rollback},
        {"CheckNumCompensoTR", Isolation::Snapshot, db::EndAction::Rollback},
        {"UMTR", Isolation::ReadCommitted, db::EndAction::Rollback},
        {"GiornaleTR", Isolation::ReadCommitted, db::EndAction::Rollback},
        {"FornitoriTR", Isolation::ReadCommitted, db::EndAction::Rollback},
    };
    // The allocation lock makes its own write/consistency/wait transaction
    // each time it is taken (db::AllocationLock), so Lock1TR is not kept here.
    for (const Spec &s : specs)
        m_transactions.emplace(QString::fromLatin1(s.name),
                               std::make_unique<db::Transaction>(*m_connection, QString::fromLatin1(s.name),
                                                                 s.isolation, s.end));
}

db::Transaction &TData::transaction(const QString &name)
{
    const auto it = m_transactions.find(name);
    // A catalogue entry naming an unknown transaction makes the constructor throw here, from
    // createDatasets().
    if (it == m_transactions.end())
        throw std::invalid_argument("Transazione sconosciuta: " + name.toStdString());
    return *it->second;
}

db::Dataset &TData::dataset(const QString &name)
{
    const auto it = m_byName.find(name);
    if (it == m_byName.end())
        throw std::invalid_argument("Dataset condiviso sconosciuto: " + name.toStdString());
    // A shared list is read the first time someone asks for it once connected.
    const size_t i = it->second.position;
    const SharedDatasetDefinition &def = sharedDatasetCatalogue()[i];
    // The flag is set before the master is requested, so a second request for the same name only
    // returns the dataset.
    if (def.openAtConnection && !m_wanted[i]) {
        m_wanted[i] = true;
        // A detail asked for first makes its master wanted and opened before itself.
        if (!def.master.isEmpty())
            dataset(def.master);   // its master first, so that it follows the master's row
        // Before connecting, only the mark is set. reopenSharedLists() opens the list once
        // connectDatabase() runs.
        if (m_connection->isOpen() && !it->second.dataset->isOpen())
            it->second.dataset->open();
    }
    return *it->second.dataset;
}

bool TData::hasDataset(const QString &name) const
{
    return m_byName.count(name) > 0;
}

void TData::createDatasets()
{
    for (const SharedDatasetDefinition &def : sharedDatasetCatalogue()) {
        auto ds = std::make_unique<db::Dataset>(transaction(def.transaction), def.name);
        ds->setSelectSql(def.select);
        if (def.updateTable.isEmpty())
            ds->setReadOnly(true);
        else
            ds->setUpdateTable(def.updateTable, def.keyFields);
        // The generator fills only the first key field. For example PREVENTIVIID_GEN fills
        // IDPREVENTIVO.
        if (!def.generator.isEmpty() && !def.keyFields.isEmpty())
            ds->setGenerator(def.keyFields.first(), def.generator);
        // position is the index in m_datasets. Both follow catalogue order, which m_wanted and
        // reopenSharedLists() rely on.
        m_byName.emplace(def.name, Named{ds.get(), m_datasets.size()});
        m_datasets.push_back(std::move(ds));
    }
    m_wanted.assign(m_datasets.size(), false);
    // A second pass is needed because a master may come later in the catalogue than its detail,
    // and at() needs it to exist.
    for (const SharedDatasetDefinition &def : sharedDatasetCatalogue()) {
        db::Dataset &ds = *m_byName.at(def.name).dataset;
        if (!def.master.isEmpty())
            ds.setMaster(m_byName.at(def.master).dataset, def.masterFields);
        applyConventions(ds, def);
    }
}

void TData::applyConventions(db::Dataset &ds, const SharedDatasetDefinition &def)
{
    if (!def.newRecordDefaults.isEmpty()) {
        // The pairs are split once and captured by value. For example "TIPO=NORMALE" sets TIPO to
        // "NORMALE" on each new row.
        const QStringList pairs = def.newRecordDefaults.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        ds.onNewRecord([pairs](db::Dataset &d) {
            for (const QString &p : pairs) {
                const auto eq = p.indexOf(QLatin1Char('='));
                d.setValue(p.left(eq), p.mid(eq + 1));
            }
        });
    }
    if (def.commitAfterPost) {
        ds.afterPost([this, reopen = def.reopensLanguageLists](db::Dataset &d) {
            // The dataset's transaction is committed right after each post.
            d.transaction().commitRetaining();
            if (reopen) {
                // A new language must appear at once in every language list.
                for (const char *name : {"LingueList1", "LingueList2"}) {
                    // Going through dataset() may itself mark the list as wanted and open it, if
                    // it is read lazily.
                    db::Dataset &list = dataset(QString::fromLatin1(name));
                    // The list just posted and any list in the middle of an edit are skipped,
                    // since closing would drop a pending edit. Closed lists stay closed.
                    if (&list != &d && list.isOpen() && !list.isEditing()) {
                        list.close();
                        list.open();
                    }
                }
            }
        });
    }
    if (def.commitAfterDelete)
        ds.afterDelete([](db::Dataset &d) { d.transaction().commitRetaining(); });
}

void TData::connectDatabase()
{
    m_connection->open();
    // The upgrade runs before the lists are read, because those lists read tables the upgrade may
    // change.
    schema::upgradeDatabase(*m_connection, m_upgradeProgress);
    reopenSharedLists();
}

void TData::reopenSharedLists()
{
    // Only the lists asked for so far: the others are read when first asked
    // for (dataset()), so a connection or a window does not prepare and read
    // some thirty lists it may never show.
    const auto &catalogue = sharedDatasetCatalogue();
    // Every wanted list is closed first and then all are opened in catalogue order, so each master
    // is reopened alongside its details.
    for (size_t i = 0; i < catalogue.size(); ++i)
        if (catalogue[i].openAtConnection && m_wanted[i])
            m_datasets[i]->close();
    // The customers' query is replaced while the list is closed, so the next open uses the
    // RAGIONE, NOME order.
    if (hasDataset(QStringLiteral("Clienti")))
        m_byName.at(QStringLiteral("Clienti"))
            .dataset->setSelectSql(QStringLiteral("SELECT * FROM CLIENTI ORDER BY RAGIONE, NOME"));
    for (size_t i = 0; i < catalogue.size(); ++i)
        if (catalogue[i].openAtConnection && m_wanted[i])
            m_datasets[i]->open();
}

} // namespace versatio::app
