#pragma once

#include "masterdata/parties/PartySearch.h"
#include "masterdata/parties/PartyView.h"
#include "reports/Report.h"

#include <QObject>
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
class RegisterController;
}

namespace versatio::masterdata {

struct TranslatorPrintRow;

// The operations of the translators' and the graphic designers' windows:
// search, new, modify, delete, the save under the allocation lock (key as
// maximum plus one; a translator's sub-account under "14"), cancel (which
// also drops the pairs, sectors and rate links changed during the edit),
// the detail rows of the card, mail, the close rules and the print.
class PersonRegisterController : public QObject {
    Q_OBJECT
public:
    enum class Kind { Translators, Designers };
    using MailFunction = std::function<void(const QString &recipient)>;
    // The rate chooser for a rate type ("T", "G"): the chosen TARIFFA, or nothing.
    using RateChooser = std::function<std::optional<QString>(const QString &type)>;

    PersonRegisterController(Kind kind, app::TData &data, ui::Prompter &prompter, QObject *parent = nullptr);
    ~PersonRegisterController() override;

    Kind kind() const { return m_kind; }
    void setView(PartyView *view) { m_view = view; }
    void setMailFunction(MailFunction f) { m_mail = std::move(f); }
    void setRateChooser(RateChooser f) { m_chooseRate = std::move(f); }

    db::Dataset &persons() const;    // Traduttori / Grafici
    db::Dataset &rates() const;      // TariffeTraduttori / TariffeGrafici
    db::Dataset &pairs() const;      // LingueTrad (translators only)
    db::Dataset &sectors() const;    // TraduttoriSettori (translators only)
    db::Transaction &transaction() const;

    // What the window does when it opens: the whole list (translators), or
    // the last search again after re-reading the shared lists (designers).
    void open();
    // Opens the list the query asks for; false when it stays closed.
    bool search(const SearchQuery &query);
    // "Record: n / m".
    QString counterText() const;

    bool showCard();
    bool newPerson();
    bool modify();
    bool remove();
    bool save();
    void cancel();
    bool canClose();
    // True while the row being edited is a new one (the edit was begun by "Nuovo").
    bool isNew() const;

    bool addPair();
    bool deletePair();
    bool addSector();
    bool deleteSector();
    bool addRate();
    bool deleteRate();

    void mail();

    std::vector<TranslatorPrintRow> printRows();
    reports::Report listReport();

private:
    void status(const QString &text);
    void focusSurname();
    bool postPendingDetails();
    bool deleteDetail(db::Dataset &detail, const QString &question);
    void refreshDetails();
    QString name(const char *translators, const char *designers) const;

    Kind m_kind;
    app::TData &m_data;
    ui::Prompter &m_prompter;
    PartyView *m_view = nullptr;
    MailFunction m_mail;
    RateChooser m_chooseRate;
    std::unique_ptr<ui::RegisterController> m_register;
};

} // namespace versatio::masterdata
