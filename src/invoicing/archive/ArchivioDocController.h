#pragma once

#include "invoicing/archive/ArchiveSearch.h"
#include "invoicing/einvoice/EInvoiceActions.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace versatio::app {
class TData;
}
namespace versatio::db {
class Dataset;
class Transaction;
} // namespace versatio::db
namespace versatio::ui {
class Progress;
class Prompter;
} // namespace versatio::ui

namespace versatio::invoicing {

// What the controller asks of its window.
struct ArchiveView {
    // "DataIniziale", "DataFinale" or "Cliente".
    std::function<void(const QString &field)> focusField;
    // The wait cursor, while a long list is read and written.
    std::function<void(bool busy)> busy;
};

// The document operations the archive hands on: the document print ("S"
// with the printer dialog, "A" the preview), its mail as a PDF, and the
// document window of the kind ("I" invoice, "N" credit note, "U"
// self-invoice), opened on the document once the archive has closed.
struct ArchiveServices {
    std::function<void(const QString &mode, int idFattura)> print;
    std::function<void(int idFattura)> mail;
    std::function<void(int idFattura, const QString &tipo)> openDocument;
    // The electronic invoices' choices: the folder for the files of the
    // whole list (proposed: the start folder; empty: given up), and the type
    // of a self-invoice.
    std::function<QString(const QString &proposed)> chooseFolder;
    ChooseSelfInvoiceType chooseSelfInvoiceType;
};

// The document archive: the saved documents of one kind by date and
// customer, in the shared list FattureList (transaction FattureTR); the
// delete that frees the job cards a document billed, in one unit; the
// hand-off of the current document to its window, the print and the mail;
// the list as a spreadsheet.
class ArchivioDocController : public QObject {
    Q_OBJECT
public:
    ArchivioDocController(app::TData &data, ui::Prompter &prompter, ArchiveView view = {},
                          ArchiveServices services = {}, QObject *parent = nullptr);
    // Closes the list and ends FattureTR, rolling back anything not committed.
    ~ArchivioDocController() override;

    db::Dataset &list() const { return *m_list; }

    // "Cerca" (and the opening, with the default criteria: every invoice).
    // False, after the warning, when a criterion is incomplete, or after the
    // database's message when the read fails.
    bool search(const ArchiveCriteria &criteria);

    // The current document's IDFATTURA; nothing when the list is empty.
    std::optional<int> currentDocument() const;

    // "Modifica": the current document to the window of its kind.
    bool modify();
    // "Elimina": after the question, the job cards the document billed become
    // invoiceable again and the document goes (its lines and installments
    // with it), all committed together or nothing. Its journal entries and
    // VAT registrations stay; the question says so when there are any.
    bool remove();
    // "Stampa" ("S") and "Anteprima" ("A").
    bool print(const QString &mode);
    bool mail();
    // "XLS": the listed documents as "LISTA FATTURE" in an .xlsx file the
    // user names; "Operazione eseguita!" when written.
    bool exportList();
    // "Fattura Elettronica": the current document's electronic invoice in the
    // start folder, checked before it is written; the file or the reasons
    // it was refused are told.
    bool electronicInvoice();
    // "Fatture Elettroniche": the electronic invoice of every listed
    // document into a folder the user chooses, with progress; one summary
    // at the end with the refused documents and their reasons.
    bool electronicInvoices(ui::Progress &progress);

private:
    // True when the journal holds entries posted for the document.
    bool hasJournalEntries(const QString &tipo, const db::Value &numero, const db::Value &data) const;
    void showError(const std::exception &e);

    app::TData &m_data;
    ui::Prompter &m_prompter;
    ArchiveView m_view;
    ArchiveServices m_services;
    db::Transaction &m_transaction;
    db::Dataset *m_list;
};

} // namespace versatio::invoicing
