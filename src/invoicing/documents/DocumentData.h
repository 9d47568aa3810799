#pragma once

#include <QObject>
#include <memory>

namespace versatio::db {
class Connection;
class Dataset;
class Transaction;
} // namespace versatio::db

namespace versatio::invoicing {

// The rows of the one document a window edits: header, lines and
// installments, in the window's own transaction. Every change stays in
// memory until the save writes all three at once. Each document window has
// its own, so two of them open at the same time never share unsaved work.
class DocumentData : public QObject {
    Q_OBJECT
public:
    explicit DocumentData(db::Connection &connection, QObject *parent = nullptr);
    ~DocumentData() override;

    db::Transaction &transaction() const { return *m_transaction; }
    // FATTURE, the one document; IDFATTURA from FATTURAID_GEN when appended.
    db::Dataset &header() const { return *m_header; }
    // FATPROD in LINEA order, with the calculated fields DESC,
    // PREZZOXQTICALC, SCONTOCALC and PREZZONETTOCALC.
    db::Dataset &lines() const { return *m_lines; }
    // RATESCADENZA in NUMRATA order; IDRATA from RATESCADENZAID_GEN.
    db::Dataset &installments() const { return *m_installments; }

    // Opens the three on document `idFattura` (-1: none yet, for a new one).
    // False when an existing document is not found.
    bool open(int idFattura);
    // Discards whatever was not saved and closes the three.
    void close();

private:
    std::unique_ptr<db::Transaction> m_transaction;
    std::unique_ptr<db::Dataset> m_header, m_lines, m_installments;
};

} // namespace versatio::invoicing
