#pragma once

#include "accounting/entry/JournalArchive.h"
#include "accounting/entry/JournalRules.h"

#include <QDate>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace versatio::db {
class Dataset;
class Transaction;
}

namespace versatio::accounting {

class EntryFeedback;

// The journal pages of the entry window: the rows of the entry on screen
// (cached: nothing reaches the database until the entry is saved), the row
// operations, the checks and the archive. Writing, numbering and committing
// belong to EntryController, which owns the transaction.
//
// Field names in focus requests are GIORNALE columns ("TIPO", "NUMEROCAUSALE",
// "DARE", ...); the search fields of the archive have their own names
// ("ANNOREGISTRAZIONE", "ANNOINTERNO").
class JournalEntryController : public QObject {
    Q_OBJECT
public:
    // `manual`: entries are marked as typed in the journal window ("M").
    JournalEntryController(db::Transaction &journal, bool manual, EntryFeedback &feedback,
                           QObject *parent = nullptr);
    ~JournalEntryController() override;

    db::Dataset &rows() const { return *m_rows; }
    db::Dataset &archive() const { return *m_archive; }

    // --- the entry on screen ---
    bool isNewEntry() const { return m_newEntry; }
    bool hasRows() const;
    bool isEditingRow() const;
    // Rows added, changed or deleted and not yet written, or a row in edit.
    bool hasUnsavedChanges() const;
    // The subject code remembered from the last saved row of a party account.
    const QString &subjectCode() const { return m_subjectCode; }

    // "Nuovo": an empty entry with its first row being inserted.
    void newEntry(bool byUser = false);
    // "Nuovo Movimento": a row carrying the header of the last one.
    void newRow(bool byUser = false);
    // Starts editing the current row (typing into a field does it).
    bool editRow();
    // "Salva" of the row group: checks the row and keeps it in the entry.
    bool saveRow(bool byUser = false);
    // "Annulla" of the row group: drops the row's changes.
    void cancelRow();
    // "Elimina Movimento": after the question, the row leaves the entry (written by the entry's save).
    bool deleteRow();

    // The checks of the current row (after those of its fields: the causal
    // and the account must exist); on failure the message and the focus.
    bool validateJournalRow();
    // Debit and credit totals equal to the ten-thousandth.
    bool checkBalance();
    // The header fields of the current row copied into every row.
    void propagateEntryHeader();

    // --- field rules ---
    // The type key ("V", "A", "C", "F"; empty for backspace) and its presets.
    void typeKey(const QString &type);
    // Leaving "Tipo": the operation date of a cash entry, the warning for a
    // purchase registered before the latest one.
    void leaveType();
    // Leaving "Causale" (or Enter): the causal's description, or the message.
    bool checkCausal(bool leftByUser);
    void chooseCausal(const QString &code);
    // Leaving "Sotto Conto": the account must exist.
    bool checkAccount();
    void chooseAccount(const QString &conto, const QString &sottoconto);
    // Leaving "Data": a purchase document may not follow its registration.
    bool checkDocumentDate();
    // The description of a sub-account (empty when there is none).
    QString accountDescription(const QString &conto, const QString &sottoconto) const;

    // --- saving (driven by EntryController) ---
    // Everything before writing: the current row checked and kept, the header
    // carried to every row, the balance checked. Nothing is written.
    bool prepareSave();
    // True while rows hold the placeholder number -1.
    bool needsNumbers() const;
    // Under the journal lock, just before the rows are written: the year's
    // next registration number and the protocol go to the new rows.
    void numberNewEntry(db::Transaction &transaction);
    std::optional<std::int64_t> assignedProtocol() const { return m_assignedProtocol; }
    // A failed write: the rows go back to the placeholder and noted protocol.
    void forgetNumbers();
    // Identifiers of the entry's rows, the last row's last.
    std::vector<std::int64_t> entryIds() const;
    // The entry's row with the highest RIGA (the VAT registration's link).
    int lastRow() const;
    QString entryType() const;
    // After the commit: the entry as written, the new-entry flag off.
    void saved();
    // Drops every change not written (the caller rolls the transaction back).
    void discardChanges();
    // Removes every row from the cached entry ("Elimina").
    void removeAllRows();

    // --- archive ---
    bool search(const JournalArchiveCriteria &criteria);
    // "Visualizza": the entry of the current archive row.
    bool showArchivedEntry();
    void showEntry(std::int64_t numeroRegistrazione, QDate dataRegistrazione);
    // No entry on screen.
    void clearEntry();

signals:
    // The new-entry flag or the pending state changed.
    void entryStateChanged();

private:
    JournalRowValues rowValues(int row) const;
    void setField(const QString &field, const db::Value &value);
    std::optional<QString> causalDescription(const QString &code) const;
    bool ensureEditing();
    void rememberSubject();
    int nextRiga() const;

    db::Transaction &m_journal;
    bool m_manual;
    EntryFeedback &m_feedback;
    std::unique_ptr<db::Dataset> m_rows;
    std::unique_ptr<db::Dataset> m_archive;
    bool m_newEntry = false;
    QString m_subjectCode;
    // Noted by prepareSave(): the protocol typed, if any.
    std::optional<std::int64_t> m_typedProtocol;
    std::optional<std::int64_t> m_assignedProtocol;
    std::vector<int> m_numberedRows;
};

} // namespace versatio::accounting
