#pragma once

#include "accounting/entry/EntryFeedback.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace versatio::app {
class TData;
}
namespace versatio::db {
class Dataset;
class Transaction;
}
namespace versatio::ui {
class Prompter;
}

namespace versatio::accounting {

class JournalEntryController;
class PayablesDialogController;
struct PayablesContext;
class VatRegistrationController;

// How the entry window was opened.
enum class EntryMode {
    Manual,       // "M", "Partita Doppia": new entries are manual; a new sales or purchase entry goes on to its VAT registration
    VatRegister,  // "IVAM", "Registro IVA": the window stays on its VAT pages
    Posting,      // no mode: the postings of documents, without a window
};
EntryMode entryModeFromText(const QString &mode);

// Every operation of the entry window (journal entries, VAT registrations,
// their payables), callable without widgets and without a user: messages go
// through the Prompter, focus and page requests through an optional EntryView.
//
// One transaction, owned here, holds all the window's work; nothing is
// committed until a save commits it, all or nothing. Registration numbers and
// protocols are given AT COMMIT: the commit takes the journal lock, computes
// the year's next numbers, writes the entry with them, writes its VAT
// registrations and payables, commits and only then releases the lock, so two
// workstations never take the same number (a new sales or purchase entry
// waiting for its VAT registration holds no number and no lock meanwhile).
// A failure anywhere rolls the whole unit back, releases the lock, shows the
// database's text and keeps everything on screen, ready to be saved again.
//
// Without a user (the postings), drive it exactly as a user would, inside one
// explicit unit, and end the unit with commitUnit() or rollbackUnit():
//
//   EntryController entry(data, prompter, EntryMode::Posting);
//   entry.beginUnit();
//   entry.journal().newEntry();                       // first row in insert
//   entry.journal().rows().setValue("DATAREGISTRAZIONE", date); ...   // TIPO, NUMEROCAUSALE, CONTO, ...
//   entry.journal().checkCausal(false);
//   if (!entry.journal().saveRow()) ...               // each row checked
//   entry.journal().newRow(); ... saveRow();
//   if (!entry.saveEntry()) ...                       // balance; waits in the unit, numbered at commit
//   entry.vat().newRegistration();
//   entry.vat().registrations().setValue("IDMOVIVA", entry.journal().rows().value("IDGIORNALE")); ...
//   entry.vat().subjectLookup();
//   if (!entry.vat().newVatRow()) ...; setValue("CODICEIVA", ...); entry.vat().vatCodeLookup();
//   setValue("IMPONIBILE", ...); entry.vat().computeVatAmounts(); entry.vat().saveVatRow();
//   if (!entry.saveRegistration()) ...                // written into the unit, not committed
//   (a self-invoice: a second registration with the same IDMOVIVA, the other TIPOREGISTRO)
//   if (!entry.commitUnit()) ...                      // numbers, writes, commits
//   on any "..." above: entry.rollbackUnit() and report entry.lastRefusal().
//
// Every operation that can be refused returns false and leaves its message in
// lastRefusal(); database errors are reported the same way.
class EntryController : public QObject {
    Q_OBJECT
public:
    // The payables dialog, shown modally: true when closed with "Salva".
    using PayablesEditor = std::function<bool(PayablesDialogController &)>;

    EntryController(app::TData &data, ui::Prompter &prompter, EntryMode mode, QObject *parent = nullptr);
    ~EntryController() override;

    EntryMode mode() const { return m_mode; }
    void setView(EntryView view) { m_feedback.setView(std::move(view)); }
    void setPayablesEditor(PayablesEditor editor) { m_payablesEditor = std::move(editor); }

    JournalEntryController &journal() const { return *m_journal; }
    VatRegistrationController &vat() const { return *m_vat; }
    db::Dataset &payables() const { return *m_payables; }
    db::Transaction &transaction() const { return *m_transaction; }
    app::TData &data() const { return m_data; }
    ui::Prompter &prompter() const { return m_feedback.prompter(); }
    const QString &lastRefusal() const { return m_feedback.lastRefusal(); }

    // --- the unit of work ---
    // From here on saves write into the unit and nothing is committed until commitUnit().
    void beginUnit();
    // Numbers the entry waiting in the unit and commits everything, under the journal lock.
    bool commitUnit();
    // Drops all the unit's work, written or not.
    void rollbackUnit();
    // An explicit unit is open, or a new entry waits for its VAT registration.
    bool hasPendingWork() const { return m_explicitUnit || m_entryPending; }
    bool entryPending() const { return m_entryPending; }

    // --- journal pages ---
    // "Salva": checks and balance; entries of type "C" and "F" and changes to
    // saved entries are committed at once; a new entry of another type waits
    // for its VAT registration (started by a user in mode "M": the VAT page
    // opens with the registration filled in).
    bool saveEntry(bool byUser = false);
    // "Annulla": drops the entry's changes (and a VAT registration waiting with it).
    void cancelEntry();
    // "Elimina": the whole entry, after two questions.
    bool deleteEntry();
    // The VAT registration that completes a new sales or purchase entry.
    void openVatRegistrationFromEntry();
    // "Scadenze": the payables of the current journal row.
    bool editPayablesOfJournalRow();
    // "Archivio Movimenti".
    bool showJournalArchive();

    // --- VAT pages ---
    // "Salva": writes the registration with its rows (and the entry waiting
    // for it) and commits; from a purchase entry the payables dialog comes
    // first; an intra-community purchase then gets its sales registration.
    bool saveRegistration(bool byUser = false);
    // "Annulla": drops the registration and the entry waiting for it.
    void cancelRegistration();
    bool deleteRegistration();
    // "Nuova" of the archive page.
    void newRegistrationFromArchive();
    // "Visualizza" of the archive page.
    bool showArchivedRegistration();
    // "Ricerca" (mode "IVAM").
    void showVatArchive();
    bool fromJournal() const { return m_fromJournal; }
    bool opensPayables() const { return m_opensPayables; }

    // The sales copy of a saved intra-community purchase registration.
    bool copyIntraPurchaseToSales(std::int64_t idMovIva);

    // False (after the warning) while something is being edited or waits to be saved.
    bool mayClose();

signals:
    // Something the window's panels depend on changed.
    void stateChanged();

private:
    bool writeAndCommit(bool withRegistration, const QString &lead, const QString &caption);
    void fillRegistrationProtocols(std::int64_t protocol);
    PayablesContext vatPayablesContext() const;
    bool runPayablesDialog(const PayablesContext &context, const QString &sql);
    void clearUnit();

    app::TData &m_data;
    EntryMode m_mode;
    EntryFeedback m_feedback;
    std::unique_ptr<db::Transaction> m_transaction;
    std::unique_ptr<JournalEntryController> m_journal;
    std::unique_ptr<VatRegistrationController> m_vat;
    std::unique_ptr<db::Dataset> m_payables;
    PayablesEditor m_payablesEditor;
    bool m_explicitUnit = false;
    bool m_entryPending = false;
    bool m_fromJournal = false;
    bool m_opensPayables = false;
};

} // namespace versatio::accounting
