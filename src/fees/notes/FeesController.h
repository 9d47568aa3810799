#pragma once

#include "core/Money.h"
#include "fees/notes/FeeRules.h"
#include "fees/notes/FeeSearch.h"
#include "reports/Page.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <functional>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace versatio::db {
class Dataset;
class Transaction;
} // namespace versatio::db
namespace versatio::app {
class TData;
}
namespace versatio::ui {
class Prompter;
}

namespace versatio::fees {

// The values the line dialog edits.
struct LineEdit {
    QString description;
    QString unit;
    Money quantity, price, taxable;
};

// The operations of the fees window, without widgets: the two searches, a
// document gathered from the listed lines, its totals, its save under the
// allocation lock with its number and the element marks, deleting, paying,
// editing and deleting lines, the print, the mail and the list export. The
// window works in a transaction of its own, so that nothing it writes or
// rolls back touches the work of other windows.
class FeesController : public QObject {
    Q_OBJECT
public:
    enum class Page { Lines, Documents, Document };
    // What the controller asks of its window.
    struct View {
        std::function<void(Page)> showPage;
        // The line dialog over `line`; false on "Annulla".
        std::function<bool(LineEdit &line)> editLine;
    };

    FeesController(app::TData &data, ui::Prompter &prompter, QObject *parent = nullptr);
    ~FeesController() override;

    void setView(View view) { m_view = std::move(view); }

    // The fee lines found by the lines search, the documents found by the
    // documents search (their current row is the document shown) and the
    // lines of that document.
    db::Dataset &lines() const { return *m_lines; }
    db::Dataset &documents() const { return *m_documents; }
    db::Dataset &documentLines() const { return *m_documentLines; }
    app::TData &data() const { return m_data; }

    // The first searches: the year's lines without document and all its documents.
    void open(int year);
    // False (after the message) when a date criterion misses its start.
    bool searchLines(const FeeLineCriteria &criteria);
    bool searchDocuments(const FeeDocumentCriteria &criteria);

    bool isEditing() const;
    // False (after the warning) while a document is edited: the pages and the
    // window cannot be left then.
    bool mayLeavePage();
    bool mayClose() { return mayLeavePage(); }

    // "Genera Documento dalla Ricerca": a new document for the one person of
    // the listed lines, gathering them all, totalled and left in edit.
    bool gatherDocument();
    // "Modifica": the current document in edit on its page.
    bool modify();
    // "Salva": numbers a new document, checks its number in its year, marks
    // the elements it pays and commits, all under the allocation lock. On
    // any failure the database's message is shown, nothing of the save stays
    // written and the document stays in edit.
    bool save();
    // "Annulla": drops the edit and everything written since the last save.
    void cancel();
    // "Elimina": the current document, its elements' marks taken back.
    bool deleteDocument();
    bool pay(QDate paymentDate);
    bool unpay();
    // The current line of the edited document through the line dialog.
    bool editLine();
    // "Elimina Nota Compenso" / "Elimina Tutto" on the lines page.
    bool deleteLine();
    bool deleteAllLines();

    // Totals of the edited document from its lines and rates.
    void computeDocument();

    // ---- prints (FeesPrinting.cpp) ----
    // The print of the current document (no pages without one).
    reports::Document printDocument();
    // Writes the document as PDF into the start folder and hands it to `mail`
    // (recipient, attachment, subject, body).
    using MailHandOff = std::function<bool(const QString &, const QString &, const QString &, const QString &)>;
    bool sendDocument(const MailHandOff &mail);
    // The PDF name of the current document.
    QString documentFileName() const;
    // The documents list into a spreadsheet chosen by the user.
    bool exportList();

private:
    void reportError(const std::exception &e);
    void show(Page page);
    void rereadAll();
    bool hasCurrent(const db::Dataset &ds) const;
    // Opens `list` on the search, closes it when nothing is ticked; false
    // (after the message) when the search is refused.
    bool runSearch(db::Dataset &list, const std::optional<FeeQuery> &query, const QString &error);
    void markElements(bool add);
    // Deletes the lines in one transaction, none of them when one fails.
    bool deleteFreeLines(const std::vector<std::int64_t> &ids);
    // The number of a save: the kept one, or the one typed in the number
    // dialog over the proposal (asked before the allocation lock is taken).
    struct NumberChoice {
        std::int64_t number = 0;
        std::optional<std::int64_t> proposal;
    };
    enum class Numbering { AsChosen, Renumbered, Taken };
    std::int64_t proposedNumber(int year);
    std::optional<NumberChoice> chooseNumber(const db::Dataset &doc);
    // Under the allocation lock: checks the number is free and writes it.
    Numbering numberDocument(db::Dataset &doc, NumberChoice choice);

    app::TData &m_data;
    ui::Prompter &m_prompter;
    View m_view;
    // Declared before the datasets: they work on it and go first.
    std::unique_ptr<db::Transaction> m_tr;
    std::unique_ptr<db::Dataset> m_lines;
    std::unique_ptr<db::Dataset> m_documents;
    std::unique_ptr<db::Dataset> m_documentLines;
};

} // namespace versatio::fees
