#pragma once

#include "db/Value.h"
#include "reports/Spreadsheet.h"
#include "sales/quotes/SmtpMail.h"

#include <QDate>
#include <cstdint>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace versatio::db {
class Dataset;
}
namespace versatio::ui {
class Prompter;
}
namespace versatio::app {
class TData;
}

namespace versatio::sales {

class QuoteDataRules;

// The criteria of the archive page.
struct QuoteSearch {
    bool listaCompleta = true;
    std::optional<std::int64_t> idCliente;   // the customer criterion, when ticked
    bool byDates = false;
    QDate dal, al;                     // `al` may be empty: that one day
    QString stato;                     // the state criterion when not empty
    int anno = 0;
};

// The job card made from a quote, shown on the quote page.
struct LinkedJobCard {
    QString numeroOrdine;
    QDate dataInizio;
};

// What the controller asks of its window.
struct QuotesView {
    std::function<void(const QString &field)> focusField;
    std::function<void()> showQuotePage;
};

// The work of the quotes window over the shared quote datasets: search,
// new / modify / save / cancel / delete, the copies made when a customer,
// contact or user is chosen, the standard texts, the production mail, the
// sending of the quote and the list export.
class QuotesController {
public:
    using MailSender = std::function<QString(const SmtpSettings &, const MailMessage &)>;
    using PdfWriter = std::function<bool(const QString &path, QString *error)>;
    using MailHandOff = std::function<bool(const QString &recipient, const QString &attachment,
                                           const QString &subject, const QString &body)>;

    QuotesController(app::TData &data, ui::Prompter &prompter, QuotesView view = {});
    ~QuotesController();

    db::Dataset &header() const;
    db::Dataset &lines() const;
    // The contacts of the quote's customer (IDREFERENTE list).
    db::Dataset &contacts() const { return *m_contacts; }
    QuoteDataRules &rules() const { return m_rules; }

    // The years offered: 2006 to the year after `currentYear`.
    static QList<int> yearChoices(int currentYear);

    bool search(const QuoteSearch &criteria);
    void newQuote();
    bool modify();
    bool save();
    void cancel();
    bool remove();
    bool mayClose();
    bool isEditing() const;

    // Copies made while the header is edited.
    void chooseCustomer(std::int64_t idCliente);
    void chooseContact(std::int64_t idReferente);
    void chooseAuthor(const QString &codiceUtente);
    void chooseManager(const QString &codiceUtente);
    // Re-reads the contacts of the quote's customer.
    void reloadContacts();

    bool loadStandardTexts();

    // The order number and start date of the current quote's job card, read
    // by its key; empty when the quote has none.
    LinkedJobCard linkedJobCard() const;

    // The SMTP mail to the project manager of the current quote.
    void setMailSender(MailSender sender) { m_mailSender = std::move(sender); }
    bool sendProductionMail();

    // "Invia": the quote as PDF into the start folder, handed to the mail program.
    QString pdfPathForSending() const;
    bool sendQuote(const PdfWriter &writePdf, const MailHandOff &handOff);

    // The result list as a spreadsheet.
    bool exportList(const QString &path);
    // The rows the export writes: the quotes of the last search, with the
    // order number of each one's job card.
    reports::SheetTable listTable() const;

private:
    QString companyText(const QString &field) const;

    app::TData &m_data;
    ui::Prompter &m_prompter;
    QuotesView m_view;
    QuoteDataRules &m_rules;
    std::unique_ptr<db::Dataset> m_contacts;
    MailSender m_mailSender;
    // The condition and parameters of the last search (empty: no list).
    QString m_listCondition;
    QHash<QString, db::Value> m_listParams;
};

} // namespace versatio::sales
