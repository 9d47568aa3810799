/*
 * Drives the translators' and graphic designers' windows through one class, choosing tables, texts
 * and key names by Kind. The main dataset is persons(); rates, and for translators language pairs
 * and sectors, are detail datasets edited while the person row is in editing. Saving checks the
 * surname, posts pending pairs and sectors, then hands the row to savePartyUnderLock. Deleting,
 * beginning an edit and the close check go to the shared RegisterController built in the
 * constructor. Cancel rolls back the shared ClientiTR transaction and reopens the details. The
 * view pointer is optional: each call to it is skipped while none is set.
 */
#include "masterdata/parties/PersonRegisterController.h"

#include "app/TData.h"
#include "db/Dataset.h"
#include "db/ErrorText.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "masterdata/parties/PartyDeletion.h"
#include "masterdata/parties/PartyPrints.h"
#include "masterdata/parties/PartyRules.h"
#include "masterdata/parties/PartySave.h"
#include "masterdata/parties/SubAccountRule.h"
#include "ui/Prompter.h"
#include "ui/RegisterController.h"

#include <QHash>

namespace versatio::masterdata {

using db::Dataset;

namespace {

// Caption of the notices that refuse detail rows on a translator who has not been saved yet.
const QString kPendingTitle = QStringLiteral("Eliminazione");

} // namespace

PersonRegisterController::PersonRegisterController(Kind kind, app::TData &data, ui::Prompter &prompter,
                                                   QObject *parent)
    : QObject(parent), m_kind(kind), m_data(data), m_prompter(prompter)
{
    // Installs the party rules on the data module before any dataset of this window is used.
    installPartyRules(data);
    // The deletion rules depend on the party type; the texts below are then set on the returned
    // config, replacing any the rules may have given.
    ui::RegisterConfig c = partyDeletionRules(kind == Kind::Translators ? PartyType::Translator : PartyType::Designer,
                                              transaction(), prompter,
                                              name("Eliminazione traduttore", "Eliminazione grafico"));
    c.namingField = QStringLiteral("COGNOME");
    c.deletePrefix = name("ELIMINARE IL TRADUTTORE: ", "ELIMINARE IL GRAFICO: ");
    c.deleteCaption = name("Eliminazione traduttore", "Eliminazione grafico");
    c.closeRefusal = QStringLiteral("Salvare o annulla le modifiche apportate!");
    c.closeRefusalCaption = QStringLiteral("ATTENZIONE");
    // The register controller works on the same dataset and transaction this class uses, so its
    // edit, delete and close checks see the same state.
    m_register = std::make_unique<ui::RegisterController>(persons(), transaction(), prompter, c);
}

PersonRegisterController::~PersonRegisterController() = default;

// Picks the translators' or the designers' text by kind; every table, dataset and field name that
// differs between the two windows goes through here.
QString PersonRegisterController::name(const char *translators, const char *designers) const
{
    return QString::fromUtf8(m_kind == Kind::Translators ? translators : designers);
}

Dataset &PersonRegisterController::persons() const { return m_data.dataset(name("Traduttori", "Grafici")); }
Dataset &PersonRegisterController::rates() const
{
    return m_data.dataset(name("TariffeTraduttori", "TariffeGrafici"));
}
Dataset &PersonRegisterController::pairs() const { return m_data.dataset(QStringLiteral("LingueTrad")); }
Dataset &PersonRegisterController::sectors() const { return m_data.dataset(QStringLiteral("TraduttoriSettori")); }
db::Transaction &PersonRegisterController::transaction() const
{
    // Translators and designers both use the transaction named ClientiTR, so cancel's rollback
    // covers whatever is pending on it.
    return m_data.transaction(QStringLiteral("ClientiTR"));
}

void PersonRegisterController::status(const QString &text)
{
    if (m_view)
        m_view->showStatus(text);
}

void PersonRegisterController::focusSurname()
{
    if (m_view)
        m_view->focusField(QStringLiteral("COGNOME"));
}

// Translators open the full list, then sectors and pairs; designers only re-read the shared lists.
// Rates are opened for both kinds.
void PersonRegisterController::open()
{
    if (m_kind == Kind::Translators) {
        search(translatorSearch({}));
        sectors().open();
        pairs().open();
    } else {
        m_data.reopenSharedLists();
    }
    rates().open();
}

// Refused while the person row is being edited, so an unsaved card is never closed by a search.
bool PersonRegisterController::search(const SearchQuery &query)
{
    Dataset &p = persons();
    if (p.isEditing())
        return false;
    // The list is closed and its select replaced even when the query stays closed, so a search
    // with no criterion leaves the list empty and closed.
    p.close();
    p.setSelectSql(query.sql);
    if (!query.open)
        return false;
    p.setParams(query.params);
    p.open();
    if (m_kind == Kind::Translators) {
        // The counter needs the number of rows.
        p.fetchAll();
        p.first();
    }
    return true;
}

QString PersonRegisterController::counterText() const
{
    const Dataset &p = persons();
    const int rows = p.isOpen() ? p.rowCount() : 0;
    // Shows the current row 1-based: 5 rows with the cursor on the third give "Record: 3 / 5"; a
    // closed or empty list gives "Record: 0 / 0".
    return QStringLiteral("Record: %1 / %2").arg(rows ? p.currentRow() + 1 : 0).arg(rows);
}

bool PersonRegisterController::showCard()
{
    if (!persons().isOpen() || persons().isEmpty())
        return false;
    if (m_view)
        m_view->showPage(PartyView::Page::Card);
    return true;
}

bool PersonRegisterController::isNew() const
{
    return persons().state() == Dataset::State::Insert;
}

// Starts a new person on a list of that person alone: the select for key -1 is opened and a row
// appended to it, with translators starting as active.
bool PersonRegisterController::newPerson()
{
    Dataset &p = persons();
    if (p.isEditing())
        return false;
    if (m_view)
        m_view->showPage(PartyView::Page::Card);
    try {
        p.close();
        p.setSelectSql(m_kind == Kind::Translators ? newTranslatorSelect() : newDesignerSelect());
        p.open();
        p.append();
        if (m_kind == Kind::Translators)
            p.setValue(QStringLiteral("ATTIVO"), QStringLiteral("SI"));
    } catch (const std::exception &e) {
        m_prompter.error(db::errorMessage(e), QStringLiteral("Errore"));
        return false;
    }
    status({});
    focusSurname();
    return true;
}

bool PersonRegisterController::modify()
{
    if (!persons().isOpen() || persons().isEmpty() || persons().isEditing())
        return false;
    if (m_view)
        m_view->showPage(PartyView::Page::Card);
    // The edit itself is begun by the register controller, which can refuse it.
    if (!m_register->beginEdit())
        return false;
    status({});
    focusSurname();
    return true;
}

bool PersonRegisterController::remove()
{
    return m_register->remove();
}

// Posts a language pair or sector still being edited before the person is saved; the first that
// fails stops the save and writes the reason on the status line.
bool PersonRegisterController::postPendingDetails()
{
    if (m_kind != Kind::Translators)
        return true;
    for (Dataset *d : {&pairs(), &sectors()}) {
        if (!d->isEditing())
            continue;
        try {
            d->post();
        } catch (const std::exception &e) {
            status(QStringLiteral("Salvataggio non riuscito: ") + db::userMessage(e));
            return false;
        }
    }
    return true;
}

bool PersonRegisterController::save()
{
    Dataset &p = persons();
    if (!p.isEditing())
        return false;
    if (m_view && !m_view->commitPendingInput())
        return false;
    // A surname of only blanks counts as missing: the save stops, the user is told and the cursor
    // goes to the surname.
    if (p.value(QStringLiteral("COGNOME")).toString().trimmed().isEmpty()) {
        m_prompter.error(name("Manca il nome del traduttore", "Manca il nome del grafico"),
                         QStringLiteral("Manca un valore"));
        focusSurname();
        return false;
    }
    if (!postPendingDetails())
        return false;
    // Read before saving, since the save leaves the row out of the insert state.
    const bool isNew = p.state() == Dataset::State::Insert;
    PartyKind kind;
    kind.table = name("TRADUTTORI", "GRAFICI");
    kind.keyField = name("IDTRADUTTORE", "IDGRAFICO");
    // Names the NextIDTR transaction for the maximum-plus-one key query of both kinds.
    kind.keyTransaction = &m_data.transaction(QStringLiteral("NextIDTR"));
    // Only translators get a ledger sub-account under "14"; its code is made from the surname, and
    // its description is surname and name joined by a space.
    if (m_kind == Kind::Translators)
        kind.ledger = PartyLedger{QString::fromLatin1(translatorsAccount), QStringLiteral("CODICETPD"),
                                  QStringLiteral("COGNOME"), [](const Dataset &d) {
                                      return d.value(QStringLiteral("COGNOME")).toString() + QLatin1Char(' ')
                                          + d.value(QStringLiteral("NOME")).toString();
                                  }};
    try {
        savePartyUnderLock(m_data.database(), p, kind);
    } catch (const std::exception &e) {
        // The card stays in editing, so nothing typed is lost.
        status(QStringLiteral("Salvataggio non riuscito: ") + db::userMessage(e));
        return false;
    }
    status({});
    if (isNew) {
        // Entered on a list of itself alone: back to the whole list, on the new person.
        const QString key = name("IDTRADUTTORE", "IDGRAFICO");
        const db::Value id = p.value(key);
        search(m_kind == Kind::Translators ? translatorSearch({}) : designerSearch({}));
        p.locate(key, id);
        if (m_view)
            m_view->showFullList();
    }
    return true;
}

// Drops any pending edit on each detail dataset, and closes and reopens those that are open so
// they show what the database now holds; closed ones stay closed.
void PersonRegisterController::refreshDetails()
{
    std::vector<Dataset *> details{&rates()};
    if (m_kind == Kind::Translators) {
        details.push_back(&pairs());
        details.push_back(&sectors());
    }
    for (Dataset *d : details) {
        d->cancel();
        if (d->isOpen()) {
            d->close();
            d->open();
        }
    }
}

void PersonRegisterController::cancel()
{
    // Details are cancelled before the person row, so no detail edit is left pending on a row that
    // is no longer in editing.
    if (m_kind == Kind::Translators) {
        pairs().cancel();
        sectors().cancel();
    }
    rates().cancel();
    persons().cancel();
    status({});
    db::Transaction &tr = transaction();
    // Rolls back only when the shared transaction has uncommitted work; a failing rollback is
    // reported and the details are still refreshed.
    if (tr.holdsUncommittedWork()) {
        try {
            tr.rollbackRetaining();
        } catch (const std::exception &e) {
            m_prompter.message(db::errorMessage(e));
        }
    }
    // The rows dropped by the rollback must leave the grids too.
    refreshDetails();
}

// The register controller decides first; only when it allows closing are the rates closed and, for
// translators, the list reset to all rows.
bool PersonRegisterController::canClose()
{
    if (!m_register->canClose())
        return false;
    rates().close();
    if (m_kind == Kind::Translators) {
        Dataset &p = persons();
        p.close();
        p.setSelectSql(translatorsFullSelect());
        p.open();
        // Other open lists of translators, when the data module has them, are refreshed so they
        // show the changes made here.
        for (const char *list : {"TraduttoriList", "TraduttoriSchede"})
            if (m_data.hasDataset(QString::fromLatin1(list))) {
                Dataset &d = m_data.dataset(QString::fromLatin1(list));
                if (d.isOpen())
                    d.refresh();
            }
    }
    return true;
}

bool PersonRegisterController::addPair()
{
    if (m_kind != Kind::Translators || !persons().isEditing())
        return false;
    // A language pair needs a saved translator, so it is refused while the row is still new.
    if (isNew()) {
        m_prompter.information(QStringLiteral("Salvare e poi modificare il traduttore prima di inserire le lingue!"),
                               kPendingTitle);
        return false;
    }
    try {
        // A pair still being edited is posted first, so only one new pair is pending at a time.
        if (pairs().isEditing())
            pairs().post();
        pairs().append();
    } catch (const std::exception &e) {
        status(db::userMessage(e));
        return false;
    }
    return true;
}

bool PersonRegisterController::addSector()
{
    if (m_kind != Kind::Translators || !persons().isEditing())
        return false;
    if (isNew()) {
        // A sector row needs the translator's key, which the first save gives.
        m_prompter.information(QStringLiteral("Salvare e poi modificare il traduttore prima di inserire i settori!"),
                               kPendingTitle);
        return false;
    }
    try {
        if (sectors().isEditing())
            sectors().post();
        sectors().append();
    } catch (const std::exception &e) {
        status(db::userMessage(e));
        return false;
    }
    return true;
}

// Removes the current detail row after the user confirms; only allowed while the person is being
// edited and the detail has rows.
bool PersonRegisterController::deleteDetail(Dataset &detail, const QString &question)
{
    if (!persons().isEditing() || !detail.isOpen() || detail.isEmpty())
        return false;
    if (!m_prompter.question(question, QStringLiteral("Eliminazione")))
        return false;
    try {
        // A row that was only being inserted is just cancelled; any other row has its pending edit
        // cancelled and is then deleted.
        if (detail.state() == Dataset::State::Insert) {
            detail.cancel();
        } else {
            detail.cancel();
            detail.remove();
        }
        // Re-reads the detail after the change; any failure in these steps leaves the row as it
        // was and returns false without a message.
        detail.refresh();
    } catch (const std::exception &) {
        // A pair, sector or link that cannot be removed simply stays.
        return false;
    }
    return true;
}

bool PersonRegisterController::deletePair()
{
    return m_kind == Kind::Translators && deleteDetail(pairs(), QStringLiteral("ELIMINARE LA COPPIA DI LINGUE?"));
}

bool PersonRegisterController::deleteSector()
{
    return m_kind == Kind::Translators
        && deleteDetail(sectors(), QStringLiteral("ELIMINARE IL SETTORE SELEZIONATO?"));
}

bool PersonRegisterController::addRate()
{
    // Rates can be linked only to a saved person being edited, and only when a rate chooser has
    // been set.
    if (!persons().isEditing() || isNew() || !m_chooseRate)
        return false;
    // The chooser is asked for rates of type "T" for translators or "G" for designers; no choice
    // adds nothing.
    const auto chosen = m_chooseRate(name("T", "G"));
    if (!chosen)
        return false;
    Dataset &r = rates();
    try {
        r.append();
        r.setValue(QStringLiteral("TARIFFA"), *chosen);
        r.post();
    } catch (const std::exception &e) {
        // On a failed append or post the half-made rate row is cancelled and the reason shown on
        // the status line.
        r.cancel();
        status(db::userMessage(e));
        return false;
    }
    return true;
}

bool PersonRegisterController::deleteRate()
{
    return deleteDetail(rates(), QStringLiteral("ELIMINARE L'ASSOCIAZIONE ALLA TARIFFA?"));
}

void PersonRegisterController::mail()
{
    const Dataset &p = persons();
    // Hands the trimmed EMAIL of the current person to the mail function, or an empty recipient
    // when no row is current.
    if (m_mail)
        m_mail(p.isOpen() && p.currentRow() >= 0 ? p.value(QStringLiteral("EMAIL")).toString().trimmed() : QString());
}

// Builds one print row per translator in the list, in list order; designers and a closed list give
// no rows.
std::vector<TranslatorPrintRow> PersonRegisterController::printRows()
{
    std::vector<TranslatorPrintRow> rows;
    Dataset &p = persons();
    if (!p.isOpen() || m_kind != Kind::Translators)
        return rows;
    // Every translator's pairs and rates, read once for the whole list.
    QHash<qint64, std::vector<std::pair<QString, QString>>> pairsOf;
    QHash<qint64, std::vector<TranslatorPrintRow::Rate>> ratesOf;
    db::Statement ps(transaction(), QStringLiteral("SELECT IDTRADUTTORE, LINGUAS, LINGUAT FROM LINGUETRADUTTORI "
                                                   "ORDER BY IDTRADUTTORE, LINGUAS, LINGUAT"));
    ps.execute();
    while (ps.next())
        pairsOf[ps.value(0).toInt()].emplace_back(ps.value(1).toString(), ps.value(2).toString());
    db::Statement rs(transaction(), QStringLiteral("SELECT TT.IDTRADUTTORE, TT.TARIFFA, T.ELEMENTO, T.PREZZO "
                                                   "FROM TARIFFETRADUTTORI TT LEFT JOIN TARIFFE T ON "
                                                   "T.TARIFFA = TT.TARIFFA ORDER BY TT.IDTRADUTTORE, TT.TARIFFA"));
    rs.execute();
    while (rs.next())
        ratesOf[rs.value(0).toInt()].push_back({rs.value(1).toString(), rs.value(2).toString(), rs.value(3).toMoney()});
    // Fetches every row so rowCount covers the whole list and not only the rows read so far.
    p.fetchAll();
    for (int i = 0; i < p.rowCount(); ++i) {
        const qint64 id = p.value(i, QStringLiteral("IDTRADUTTORE")).toInt();
        rows.push_back({p.value(i, QStringLiteral("COGNOME")).toString() + QLatin1Char(' ')
                            + p.value(i, QStringLiteral("NOME")).toString(),
                        pairsOf.value(id), ratesOf.value(id)});
    }
    return rows;
}

reports::Report PersonRegisterController::listReport()
{
    return translatorListReport(printRows());
}

} // namespace versatio::masterdata
