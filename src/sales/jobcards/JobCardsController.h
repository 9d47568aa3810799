#pragma once

#include "core/Money.h"
#include "reports/Page.h"
#include "sales/jobcards/JobCardSearch.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace versatio::db {
class Dataset;
}
namespace versatio::app {
class TData;
}
namespace versatio::ui {
class Prompter;
}

namespace versatio::sales {

class JobCardData;

// A rate picked from a translator's or graphic designer's rates.
struct PickedRate {
    QString name;
    QString unit;
    Money price;
};

// A row picked from the customer's price list.
struct PickedPriceRow {
    QString elemento;
    Money tariffa, tariffa100, tariffa7599, tariffaLess75, ripetizioni;
    std::optional<Money> competenzaMinima;
};

enum class CostKind { Translator, Designer };

// The operations of the job cards window, without widgets: search, the card's
// life (new, modify, save under the allocation lock, cancel, delete), elements
// and their cost rows, pricing and totals, and the card made from a quote.
class JobCardsController : public QObject {
    Q_OBJECT
public:
    enum class Page { Archive, Card, Summary };
    // What the controller asks of its window.
    struct View {
        std::function<void(Page)> showPage;
        std::function<void(const QString &field)> focusField;
    };

    JobCardsController(app::TData &data, ui::Prompter &prompter, QObject *parent = nullptr);
    ~JobCardsController() override;

    void setView(View view) { m_view = std::move(view); }

    db::Dataset &cards() const;
    db::Dataset &elements() const;
    db::Dataset &costs(CostKind kind) const;
    db::Dataset &offeredTranslators() const { return *m_translators; }
    db::Dataset &designers() const { return *m_designers; }
    JobCardData &jobCardData() const { return m_jobData; }
    app::TData &data() const { return m_data; }
    ui::Prompter &prompter() const { return m_prompter; }

    // Opens the lists and runs the first search (the whole current year).
    void open(int year);
    // False when a date criterion misses its start (after the message).
    bool search(const JobCardCriteria &criteria);
    const JobCardCriteria &lastCriteria() const { return m_criteria; }

    bool isEditing() const;
    bool isInserting() const;
    void newCard();
    bool modify();
    // Numbers a new card under the allocation lock, writes, commits, totals.
    // A failure shows the database's message and leaves the card in edit.
    bool save();
    void cancel();
    bool removeCard();

    // The order number of the current card (computed).
    QString orderNumber() const;

    // Elements.
    bool addElement();
    bool removeElement();
    // Starts editing the current element while the card is edited.
    bool beginElementEdit();
    // A translator, graphic designer or language of the element: written at once.
    void setElementAssignment(const QString &field, const QVariant &value);
    // Re-reads the translators offered for the current element's language pair.
    void refreshOfferedTranslators();
    void priceElement();
    void loadCustomerRates(const PickedPriceRow &row);

    // Cost rows: a new row from a picked rate (refused when already there),
    // left in insert for the quantity; saveCostRow writes it.
    bool addCostRow(CostKind kind, const PickedRate &rate);
    bool saveCostRow(CostKind kind);
    bool removeCostRow(CostKind kind);

    // Card totals, and the rounding ("A") or discount ("S") through the amount dialog.
    void totalCard();
    bool changeAmount(const QString &mode);

    // The card made from an approved quote; false (after a message) on failure.
    bool createFromQuote(int idPreventivo);

    // False (after the warning) while the card is edited.
    bool mayClose();

    // ---- prints (JobCardsPrinting.cpp) ----
    enum class PrintChoice { SelectedCard, WholeSearch, RevenueSummary, WorksSummary, CustomerPeriod };
    static QStringList printChoices();
    reports::Document printDocument(PrintChoice choice);
    // The order form of the current element for its translator or graphic designer.
    reports::Document orderForm(CostKind kind);
    // Writes the order form as "Ordine - <number>.pdf" ("_DTP.pdf" for the
    // graphic designer) into the start folder and hands it to `mail`
    // (recipient, attachment, subject, body). False when there is no element
    // or the file cannot be written (after a message).
    using MailHandOff = std::function<bool(const QString &, const QString &, const QString &, const QString &)>;
    bool sendOrderForm(CostKind kind, const MailHandOff &mail);
    // The result list into a spreadsheet chosen by the user, then "Operazione eseguita!".
    bool exportList();

private:
    void reportError(const std::exception &e);
    void focus(const QString &field);
    void show(Page page);
    void reloadDetails();
    void setMoneyField(db::Dataset &ds, const QString &field, Money value);

    app::TData &m_data;
    ui::Prompter &m_prompter;
    JobCardData &m_jobData;
    View m_view;
    JobCardCriteria m_criteria;
    std::unique_ptr<db::Dataset> m_translators;
    std::unique_ptr<db::Dataset> m_designers;
};

} // namespace versatio::sales
