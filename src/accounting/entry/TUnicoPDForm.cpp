/*
 * Builds the modal journal and VAT entry window around one EntryController, created from the mode
 * text and owned here. Four pages share that controller inside a stacked widget. The controller
 * gets two callbacks: one focuses a field on the visible page, the other switches pages by index.
 * Search signals from the pages open a TCercaCausaliContiForm over "Causali" or "Conti" and hand
 * the chosen code to the controller. Every way of closing the window asks the controller's
 * mayClose() first.
 */
#include "accounting/entry/TUnicoPDForm.h"

#include "accounting/chart/TCercaCausaliContiForm.h"
#include "accounting/entry/EntryController.h"
#include "accounting/entry/JournalArchivePage.h"
#include "accounting/entry/JournalEntryController.h"
#include "accounting/entry/JournalEntryPage.h"
#include "accounting/payables/PayablesDialogController.h"
#include "accounting/payables/TCreaScadenzePassiveForm.h"
#include "accounting/vat/VatArchivePage.h"
#include "accounting/vat/VatRegistrationController.h"
#include "accounting/vat/VatRegistrationPage.h"
#include "app/TData.h"

#include <QCloseEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace versatio::accounting {

using Page = EntryView::Page;

TUnicoPDForm::TUnicoPDForm(app::TData &dataModule, ui::Prompter &prompter, const QString &mode, QWidget *parent)
    : QDialog(parent), m_data(dataModule),
      m_entry(std::make_unique<EntryController>(dataModule, prompter, entryModeFromText(mode)))
{
    setObjectName(QStringLiteral("TUnicoPDForm"));
    setWindowTitle(QStringLiteral("Gestione Partita Doppia"));
    setModal(true);
    m_pages = new QStackedWidget(this);
    m_journal = new JournalEntryPage(*m_entry, m_pages);
    m_journalArchive = new JournalArchivePage(*m_entry, m_pages);
    m_vat = new VatRegistrationPage(*m_entry, m_pages);
    m_vatArchive = new VatArchivePage(*m_entry, m_pages);
    // A page's stack index is its position in this list. The view callback and the start page
    // below cast a Page value to int, so the enum's order and this order must agree.
    for (QWidget *p : {static_cast<QWidget *>(m_journal), static_cast<QWidget *>(m_journalArchive),
                       static_cast<QWidget *>(m_vat), static_cast<QWidget *>(m_vatArchive)})
        m_pages->addWidget(p);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(m_pages);

    // Focus requests reach a field only when the visible page is an EntryPage; otherwise they are
    // dropped.
    m_entry->setView({[this](const QString &field) {
                          if (EntryPage *page = currentPage())
                              page->focusField(field);
                      },
                      [this](Page page) { m_pages->setCurrentIndex(static_cast<int>(page)); }});
    // Runs the due-date dialog modally over the "Pagamenti" dataset and tells the controller true
    // only when the user accepts it.
    m_entry->setPayablesEditor([this](PayablesDialogController &dialog) {
        TCreaScadenzePassiveForm form(dialog, m_data.dataset(QStringLiteral("Pagamenti")), this);
        return form.exec() == QDialog::Accepted;
    });
    connect(m_journal, &JournalEntryPage::searchCausal, this, &TUnicoPDForm::searchCausal);
    connect(m_journal, &JournalEntryPage::searchAccount, this, &TUnicoPDForm::searchAccount);
    connect(m_vat, &VatRegistrationPage::searchSubject, this, &TUnicoPDForm::searchSubject);

    // VatRegister mode opens on the VAT page; any other mode opens on the journal page.
    m_pages->setCurrentIndex(static_cast<int>(m_entry->mode() == EntryMode::VatRegister ? Page::Vat : Page::Journal));
    resize(1180, 760);
}

TUnicoPDForm::~TUnicoPDForm()
{
    // The pages follow the controller's datasets: they go first.
    delete m_pages;
    // Nulling the pointer makes currentPage() yield null instead of a deleted stack if the
    // controller still calls the focus callback while it is being destroyed.
    m_pages = nullptr;
}

EntryPage *TUnicoPDForm::currentPage() const
{
    // qobject_cast gives null when the current widget is not an EntryPage, and so does a missing
    // stack.
    return m_pages ? qobject_cast<EntryPage *>(m_pages->currentWidget()) : nullptr;
}

void TUnicoPDForm::searchCausal()
{
    TCercaCausaliContiForm search(m_data.database(), QStringLiteral("Causali"), this);
    // A cancelled dialog or an empty causal leaves the entry unchanged.
    if (search.exec() == QDialog::Accepted && !search.causal().isEmpty())
        m_entry->journal().chooseCausal(search.causal());
}

void TUnicoPDForm::searchAccount()
{
    TCercaCausaliContiForm search(m_data.database(), QStringLiteral("Conti"), this);
    // Only a chosen sub-account passes both the account and the sub-account on.
    if (search.exec() == QDialog::Accepted && !search.subAccount().isEmpty())
        m_entry->journal().chooseAccount(search.account(), search.subAccount());
}

void TUnicoPDForm::searchSubject()
{
    TCercaCausaliContiForm search(m_data.database(), QStringLiteral("Conti"), this);
    // Subjects are picked from the chart of accounts; only the sub-account reaches the VAT
    // registration.
    if (search.exec() == QDialog::Accepted && !search.subAccount().isEmpty())
        m_entry->vat().chooseSubject(search.subAccount());
}

void TUnicoPDForm::reject()
{
    // Escape and Cancel come here. The dialog stays open when the controller refuses.
    if (m_entry->mayClose())
        QDialog::reject();
}

void TUnicoPDForm::closeEvent(QCloseEvent *event)
{
    // Ignoring the event keeps the window open when the controller refuses to close.
    if (!m_entry->mayClose()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace versatio::accounting
