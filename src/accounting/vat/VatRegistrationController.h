#pragma once

#include "accounting/vat/VatArchive.h"

#include <QDate>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace versatio::db {
class Dataset;
class Transaction;
}

namespace versatio::accounting {

class EntryFeedback;

// The party a subject lookup found for a purchase registration.
struct FoundSupplier {
    std::optional<std::int64_t> idFornitore;   // a supplier
    std::optional<std::int64_t> idTraduttore;  // a translator
};

// The VAT pages of the entry window: the registration on screen (REGISTROIVA)
// and its rows (ELEMENTIREGISTROIVA), both cached until the registration is
// saved, the lookups, the VAT amounts and the archive. Writing and committing
// belong to EntryController, which owns the transaction.
//
// Field names in focus requests are the columns ("DATAREG", "CODICESOGGETTO",
// "CODICEIVA", "DATADOC", ...).
class VatRegistrationController : public QObject {
    Q_OBJECT
public:
    VatRegistrationController(db::Transaction &journal, EntryFeedback &feedback, QObject *parent = nullptr);
    ~VatRegistrationController() override;

    db::Dataset &registrations() const { return *m_registrations; }
    db::Dataset &rows() const { return *m_rows; }

    bool hasRegistration() const;
    bool isEditing() const;
    bool hasUnsavedChanges() const;
    const FoundSupplier &foundSupplier() const { return m_found; }

    // "Nuova Registrazione": dated today, placeholder identifier -1, no deferred VAT.
    void newRegistration(bool byUser = false);
    // Starts editing the registration (typing into a field does it).
    bool editRegistration();
    // The subject's name and VAT number from its code, by register.
    void subjectLookup();
    void chooseSubject(const QString &code);
    // Leaving "Data Documento": a purchase document may not follow its registration.
    bool checkDocumentDate();

    // "Nuova" of the rows: refused without a registration date or a known subject.
    bool newVatRow();
    bool editVatRow();
    // Leaving "Codice IVA": the code's treatment, rate and shares, then the amounts.
    bool vatCodeLookup();
    void chooseVatCode(const QString &code);
    // The deductible and non-deductible VAT of the row being edited.
    void computeVatAmounts();
    // Leaving the cost's non-deductibility field: copied from the sub-account.
    bool checkCostAccount();
    // "Salva" of the rows: kept in the registration, total recomputed.
    bool saveVatRow();
    void cancelVatRow();
    // "Elimina Valore": after the question, the row leaves the registration.
    bool deleteVatRow();

    // --- saving (driven by EntryController) ---
    // The checks before anything is written; nothing is written.
    bool checkBeforeSave();
    // The registration and its rows made ready to be written: an identifier
    // from the generator when it has none, the rows linked, the total summed.
    void prepareWrite();
    // Writes registration and rows into the transaction and forgets the cache.
    void writeNow();
    // After the commit: the registration as written.
    void saved();
    void discardChanges();

    // --- archive ---
    bool search(const VatArchiveCriteria &criteria);
    // Deletes the current registration (its rows go with it); commits.
    bool deleteRegistration();
    // Closes both lists.
    void clear();
    // Shows the registration with this key (after a save, or from a posting).
    void showRegistration(std::int64_t idMovIva, const QString &tipoRegistro);

private:
    void reloadRows();
    void setField(const QString &field, const db::Value &value);
    void setRowField(const QString &field, const db::Value &value);
    bool ensureEditing();
    void updateTotal();

    db::Transaction &m_journal;
    EntryFeedback &m_feedback;
    std::unique_ptr<db::Dataset> m_registrations;
    std::unique_ptr<db::Dataset> m_rows;
    FoundSupplier m_found;
};

} // namespace versatio::accounting
