#pragma once

#include "core/Money.h"
#include "db/Value.h"
#include "invoicing/documents/DocumentKind.h"
#include "invoicing/documents/DocumentRules.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace versatio::db {
class Dataset;
class Statement;
} // namespace versatio::db
namespace versatio::app {
class TData;
}
namespace versatio::ui {
class Prompter;
}

namespace versatio::invoicing {

class DocumentData;

// The pages of the document window.
enum class DocumentPage { Customer = 0, Lines = 1, Payment = 2 };

// What the controller asks of its window.
struct DocumentView {
    std::function<void(const QString &field)> focusField;
    std::function<void(DocumentPage page)> showPage;
    std::function<void(const QString &title)> setTitle;
    std::function<void(bool busy)> busy;   // the wait cursor
    // After a save: the print question ("Fattura Salvata!"), then the window closes.
    std::function<void(int idFattura)> printQuestion;
    std::function<void()> closeWindow;
};

// The read-only texts of the chosen customer.
struct CustomerSummary {
    QString ragione, nome, indirizzo, citta, provincia, cf, piva;
};

// The work of a document window (invoice, credit note, self-invoice, by its
// kind) over the rows of one document: opening, the customer and bank rules,
// the VAT code, lines and totals, installments, and the save that numbers the
// document and writes header, lines, installments and job-card links in one
// transaction or not at all.
//
// The save, in order: checks (lines, date, customer); the allocation lock; the
// proposed number and the number dialog; the number check; the party copied
// into the header; header, lines, installments, stale accounting rows and
// job-card links written and committed together; the lock released. Then the
// kind's afterSave step (the posting into the books), the print question and
// the window's closing. Any failure before the commit rolls everything back,
// shows the database's text and leaves the document on screen.
class DocumentController : public QObject {
    Q_OBJECT
public:
    DocumentController(app::TData &data, ui::Prompter &prompter, DocumentKind kind, QObject *parent = nullptr);
    ~DocumentController() override;

    void setView(DocumentView view) { m_view = std::move(view); }

    const DocumentKind &kind() const { return m_kind; }
    app::TData &data() const { return m_data; }
    ui::Prompter &prompter() const { return m_prompter; }
    db::Dataset &header() const;
    db::Dataset &lines() const;
    db::Dataset &installments() const;

    // ---- opening ----
    // Mode "N": a new document with today's date, the current payment terms,
    // customer and the default VAT code.
    void openNew();
    // Mode "E": the document `idFattura`; false (after the message) when it
    // does not exist, and the window should close.
    bool openExisting(int idFattura);
    bool isNew() const { return m_new; }
    QString title() const { return m_title; }

    // ---- header ----
    // The customer rule: payment terms and VAT code of the customer (new
    // documents only), its ledger account, then the bank rule.
    void chooseCustomer(std::int64_t idCliente);
    const CustomerSummary &customer() const { return m_customer; }
    void choosePaymentTerms(const QString &codicePagamento);
    void chooseVatCode(const QString &codiceIva);
    // Writes the VAT code into the header and recomputes the totals.
    void applyVatCode(const VatCode &code);
    void recomputeTotals();

    // ---- lines ----
    bool newLine();
    bool modifyLine();
    bool deleteLine();
    // "Salva": refused without a quantity; otherwise stores the amounts.
    bool saveLine();
    void cancelLine();
    bool isEditingLine() const;
    // A whole line, as "&Nuovo", the fields and "Salva" make it. With
    // `recompute` false the totals wait for one recomputeTotals() at the end
    // (a build of many lines).
    void addLine(const LineValues &values, bool recompute = true);

    // The "?" of the line accounts: the chosen sub-account into the line
    // being edited (false when no line is).
    bool chooseLineAccount(const QString &conto, const QString &sottoconto);
    // The "?" of the header's "Contabilità": the chosen sub-account into the header.
    bool chooseHeaderAccount(const QString &conto, const QString &sottoconto);

    // ---- installments ("Calcola Rate") ----
    bool computeInstallments();

    // ---- invoice built from job cards ----
    // The job cards this document bills: linked to it by the save.
    void setBilledJobCards(std::vector<std::int64_t> idSchede);
    const std::vector<std::int64_t> &billedJobCards() const { return m_billedJobCards; }

    // ---- save and close ----
    bool save();
    // The close rule: a document not saved asks "Uscire senza salvare?".
    bool mayClose();

    // The company row (PRIVATO) as text, for the party and bank rules.
    QString companyText(const QString &field) const;
    // DESCPAGAMENTO from the chosen payment terms (part of copying the party).
    void copyPaymentDescription();

signals:
    // The customer shown changed (the window refreshes its read-only texts).
    void customerChanged();

private:
    QHash<QString, db::Value> rowByKey(const QString &sql, const db::Value &key);
    void applyCustomerRule(std::int64_t idCliente);
    void loadCustomer(std::int64_t idCliente);
    void fillBankDetails();
    void copyCustomerIntoHeader();
    bool isHeaderEditing() const;
    int nextLineNumber() const;
    void storeLineAmounts();
    void replacePlaceholderIds(int idFattura);
    void writeJobCardLinks(int idFattura);
    void removeStaleAccountingRows();
    void reportError(const std::exception &e);
    void focus(const QString &field);
    void show(DocumentPage page);

    app::TData &m_data;
    ui::Prompter &m_prompter;
    DocumentKind m_kind;
    DocumentView m_view;
    std::unique_ptr<DocumentData> m_doc;
    bool m_new = true;
    QString m_title;
    QDate m_oldDate;
    std::optional<int> m_oldNumber;
    CustomerSummary m_customer;
    struct CustomerBank {
        QString nomeBanca, cc, abi, cab, cin;
    } m_customerBank;
    std::vector<std::int64_t> m_billedJobCards;
    std::map<QString, std::unique_ptr<db::Statement>> m_keyedReads;
};

} // namespace versatio::invoicing
