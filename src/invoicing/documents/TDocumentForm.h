#pragma once

#include "app/TTemplateForm.h"
#include "invoicing/documents/DocumentController.h"

#include <QHash>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableView;
class QWidget;

namespace versatio::app {
class TData;
}
namespace versatio::db {
class Dataset;
}
namespace versatio::ui {
class FieldBinder;
class Prompter;
} // namespace versatio::ui

namespace versatio::invoicing {

// What the window needs from outside its own area.
struct DocumentServices {
    // The print question after a save ("Fattura Salvata!") and its prints.
    std::function<void(int idFattura, QWidget *parent)> printQuestion;
    // The invoice built from the job cards of the job cards window's last
    // search (the invoice window only).
    std::function<void(DocumentController &controller)> buildFromJobCards;
    // The account search of the "?" buttons (mode "Conti"): the chosen ledger
    // account and sub-account, nothing when cancelled.
    std::function<std::optional<std::pair<QString, QString>>(QWidget *parent)> chooseAccount;
};

// The document window: "Cliente / Interventi", the lines with the totals strip,
// "Pagamento / Salva". The same window serves every kind of document; what a
// kind changes comes from its description. Lays out and binds the widgets;
// every operation is the controller's.
class TDocumentForm : public app::TTemplateForm {
    Q_OBJECT
public:
    // `mode` "N" a new document, "E" the existing document `idFattura`.
    TDocumentForm(app::TData &dataModule, ui::Prompter &prompter, DocumentKind kind, DocumentServices services,
                  const QString &mode, int idFattura, QWidget *parent = nullptr);
    ~TDocumentForm() override;

    DocumentController &controller() const { return *m_controller; }
    bool mayClose() override;

    QStackedWidget *pages() const { return m_pages; }
    QPushButton *button(const QString &name) const;
    QWidget *field(const QString &name) const { return m_fields.value(name); }

    // Shows `page` unless a line is being edited.
    void showPage(DocumentPage page);

protected:
    const DocumentServices &services() const { return m_services; }

private:
    QWidget *buildCustomerPage();
    QWidget *buildLinesPage();
    QWidget *buildPaymentPage();
    QWidget *buildTotalsStrip();
    QLineEdit *text(ui::FieldBinder &binder, const QString &field, bool readOnly = false);
    QLineEdit *amount(ui::FieldBinder &binder, const QString &field, const QString &display,
                      const QString &edit = {});
    QPushButton *addButton(QWidget *parent, const QString &caption, const QString &name);
    void updateState();
    void showCustomer();
    void closeLater();
    QPushButton *accountSearchButton(QWidget *parent, const QString &name, bool forLine);

    app::TData &m_data;
    ui::Prompter &m_prompter;
    DocumentServices m_services;
    std::unique_ptr<DocumentController> m_controller;
    std::unique_ptr<ui::FieldBinder> m_headerBinder, m_lineBinder;
    // Pick lists read for this window: only the columns shown.
    std::unique_ptr<db::Dataset> m_terms, m_vatCodes, m_units;
    QStackedWidget *m_pages = nullptr;
    QHash<QString, QWidget *> m_fields;
    QHash<QString, QPushButton *> m_buttons;
    QHash<QString, QLabel *> m_customerTexts;
    QTableView *m_lineGrid = nullptr, *m_installmentGrid = nullptr;
    QWidget *m_lineBrowseBar = nullptr, *m_lineEditBar = nullptr;
    bool m_opened = false;
};

// "Gestione Fatture": the document window for invoices.
class TFatturaImmediataForm : public TDocumentForm {
    Q_OBJECT
public:
    TFatturaImmediataForm(app::TData &dataModule, ui::Prompter &prompter, DocumentServices services, const QString &mode,
                          int idFattura, QWidget *parent = nullptr);

    // The invoice built from the job cards window's last search (the main
    // window calls it on a window it has just created).
    Q_INVOKABLE void BuildFromJobCards();
};

// "Gestione Note di Accredito": the document window for credit notes.
class TNotaAccreditoForm : public TDocumentForm {
    Q_OBJECT
public:
    TNotaAccreditoForm(app::TData &dataModule, ui::Prompter &prompter, DocumentServices services, const QString &mode,
                       int idFattura, QWidget *parent = nullptr);
};

// The document window for self-invoices (caption "Gestione Fatture").
class TAutoFatturaForm : public TDocumentForm {
    Q_OBJECT
public:
    TAutoFatturaForm(app::TData &dataModule, ui::Prompter &prompter, DocumentServices services, const QString &mode,
                     int idFattura, QWidget *parent = nullptr);
};

} // namespace versatio::invoicing
