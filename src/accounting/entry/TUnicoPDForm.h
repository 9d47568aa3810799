#pragma once

#include <QDialog>

#include <memory>

class QStackedWidget;

namespace versatio::app {
class TData;
}
namespace versatio::ui {
class Prompter;
}

namespace versatio::accounting {

class EntryController;
class EntryPage;
class JournalArchivePage;
class JournalEntryPage;
class VatArchivePage;
class VatRegistrationPage;

// "Gestione Partita Doppia": journal entries and VAT registrations with their
// archives, four pages the window switches itself. Mode "M" starts on the
// journal entry, mode "IVAM" on the VAT registration. Every operation is the
// controller's; the window lays out, forwards and opens the dialogs.
class TUnicoPDForm : public QDialog {
    Q_OBJECT
public:
    TUnicoPDForm(app::TData &data, ui::Prompter &prompter, const QString &mode, QWidget *parent = nullptr);
    ~TUnicoPDForm() override;

    EntryController &controller() const { return *m_entry; }
    QStackedWidget *pages() const { return m_pages; }
    JournalEntryPage *journalPage() const { return m_journal; }
    JournalArchivePage *journalArchivePage() const { return m_journalArchive; }
    VatRegistrationPage *vatPage() const { return m_vat; }
    VatArchivePage *vatArchivePage() const { return m_vatArchive; }

    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    EntryPage *currentPage() const;
    void searchCausal();
    void searchAccount();
    void searchSubject();

    app::TData &m_data;
    std::unique_ptr<EntryController> m_entry;
    QStackedWidget *m_pages = nullptr;
    JournalEntryPage *m_journal = nullptr;
    JournalArchivePage *m_journalArchive = nullptr;
    VatRegistrationPage *m_vat = nullptr;
    VatArchivePage *m_vatArchive = nullptr;
};

} // namespace versatio::accounting
