/*
 * Drives the job-card window over the shared lists of cards, elements and translator and designer
 * cost rows that JobCardData holds, plus two read-only lists of translators and designers to pick
 * from. A search fills the cards list, and opening the window also opens the detail lists. A card
 * is then created or edited and finished by save, which posts any pending detail edits, gives a
 * new card its progressive under the allocation lock, sets the order number, commits and
 * recomputes the card's totals. Element changes go through priceElement, and the card's totals
 * through totalCard, both using the pure rules of JobCardRules. Errors reach the user through the
 * Prompter, and page changes and focus reach the view through optional callbacks.
 */
#include "sales/jobcards/JobCardsController.h"

#include "app/TData.h"
#include "db/Dataset.h"
#include "db/ErrorText.h"
#include "db/KeyedLookup.h"
#include "db/Locks.h"
#include "db/Statement.h"
#include "db/TextSearch.h"
#include "db/Transaction.h"
#include "sales/YearNumbering.h"
#include "sales/jobcards/JobCardData.h"
#include "sales/jobcards/JobCardRules.h"
#include "ui/Prompter.h"

#include <QDate>
#include <QVariant>

namespace versatio::sales {

using db::Dataset;
using db::Value;

namespace {

// Title used for the warnings and notices this controller shows.
const QString kAttenzione = QStringLiteral("ATTENZIONE");

Money money(const Dataset &d, const char *field)
{
    return d.value(QString::fromLatin1(field)).toMoney();
}

// Converts a widget's value for the database. An invalid or null variant becomes an empty Value,
// and the three integer types become a 64-bit integer. Any other type becomes its text, so a
// double 2.5 is stored as "2.5".
Value fromVariant(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        return Value(static_cast<std::int64_t>(v.toLongLong()));
    default:
        return Value(v.toString());
    }
}

} // namespace

// Both pick lists read through the ClientiTR transaction and carry a calculated RAGNOM of surname,
// a space and the name. For example, COGNOME "X" and NOME "Y" give "X Y".
JobCardsController::JobCardsController(app::TData &data, ui::Prompter &prompter, QObject *parent)
    : QObject(parent), m_data(data), m_prompter(prompter), m_jobData(JobCardData::of(data))
{
    db::Transaction &clientiTR = data.transaction(QStringLiteral("ClientiTR"));
    auto ragNom = [](const Dataset &d, int row) {
        return Value(d.value(row, QStringLiteral("COGNOME")).toString() + QLatin1Char(' ')
                     + d.value(row, QStringLiteral("NOME")).toString());
    };
    // The ls1 and lt1 parameters are the current element's source and target languages.
    // refreshOfferedTranslators sets them, and only active translators are listed.
    m_translators = std::make_unique<Dataset>(clientiTR, QStringLiteral("TraduttoriSchede"));
    // The columns the drop-down shows: a pair may have a couple of hundred translators.
    // Pairs typed in lower case before the translators' grid offered only the
    // table's languages are found too.
    m_translators->setSelectSql(
        QStringLiteral("SELECT T.IDTRADUTTORE, T.COGNOME, T.NOME FROM TRADUTTORI T, LINGUETRADUTTORI LT WHERE "
                       "T.IDTRADUTTORE = LT.IDTRADUTTORE AND (%1 AND %2) AND T.ATTIVO = 'SI' ORDER BY T.COGNOME, T.NOME")
            .arg(db::equalsAnyCase(QStringLiteral("LT.LINGUAS"), QStringLiteral("ls1")),
                 db::equalsAnyCase(QStringLiteral("LT.LINGUAT"), QStringLiteral("lt1"))));
    m_translators->setReadOnly(true);
    m_translators->addCalculatedField(QStringLiteral("RAGNOM"), ragNom);
    m_designers = std::make_unique<Dataset>(clientiTR, QStringLiteral("GraficiSchede"));
    // A few hundred rows: the names shown, without the notes.
    m_designers->setSelectSql(QStringLiteral("SELECT IDGRAFICO, COGNOME, NOME FROM GRAFICI ORDER BY COGNOME, NOME"));
    m_designers->setReadOnly(true);
    m_designers->addCalculatedField(QStringLiteral("RAGNOM"), ragNom);

    // The translators offered follow the current element.
    connect(&elements(), &Dataset::currentChanged, this, [this] { refreshOfferedTranslators(); });
    // Moving to another element and re-reading the element rows can both change the language pair.
    // Either one re-runs the check, which queries only when the pair differs.
    connect(&elements(), &Dataset::rowsReset, this, [this] { refreshOfferedTranslators(); });
}

// Disconnecting first keeps the closes below from triggering refreshOfferedTranslators. Each list
// is cancelled before it is closed, so a pending edit is dropped rather than posted. Each list has
// its own try, so one failure still lets the others close.
JobCardsController::~JobCardsController()
{
    // A window going away offers no translators any more: closing the lists
    // must not query them again (nor fail on a server that is gone).
    disconnect(&elements(), nullptr, this, nullptr);
    // The shared job-card lists close with the window.
    for (Dataset *d : {&costs(CostKind::Translator), &costs(CostKind::Designer), &elements()}) {
        try {
            d->cancel();
            d->close();
        } catch (const std::exception &) {
            // Nothing left to tell: the window is closing.
        }
    }
}

Dataset &JobCardsController::cards() const { return m_jobData.cards(); }
Dataset &JobCardsController::elements() const { return m_jobData.elements(); }
// Any kind other than Translator gives the designers' cost rows.
Dataset &JobCardsController::costs(CostKind kind) const
{
    return kind == CostKind::Translator ? m_jobData.translatorCosts() : m_jobData.designerCosts();
}

// A missing required field gets a message naming the field, with its own title. Every other
// exception goes through db::errorMessage.
void JobCardsController::reportError(const std::exception &e)
{
    if (const auto *req = dynamic_cast<const db::RequiredFieldError *>(&e))
        m_prompter.error(QStringLiteral("Manca il valore del campo ") + req->field() + QLatin1Char('!'),
                         QStringLiteral("Manca un valore"));
    else
        m_prompter.message(db::errorMessage(e));
}

// This does nothing when the view has set no focus callback, and show below behaves the same way.
void JobCardsController::focus(const QString &field)
{
    if (m_view.focusField)
        m_view.focusField(field);
}

void JobCardsController::show(Page page)
{
    if (m_view.showPage)
        m_view.showPage(page);
}

// A failure to re-read the shared lists is ignored. The designers list is re-read on every open.
// The detail lists are opened only if they are closed, so rows another window already holds are
// not re-read.
void JobCardsController::open(int year)
{
    try {
        m_data.reopenSharedLists();
    } catch (const std::exception &) {
        // A list that cannot be re-read keeps its rows; the window still opens.
    }
    m_designers->close();
    m_designers->open();
    // A default criteria object has listaCompleta set, so the window opens on every card of the
    // year.
    JobCardCriteria all;
    all.year = year;
    search(all);
    if (!elements().isOpen())
        elements().open();
    for (CostKind k : {CostKind::Translator, CostKind::Designer})
        if (!costs(k).isOpen())
            costs(k).open();
    refreshOfferedTranslators();
}

bool JobCardsController::search(const JobCardCriteria &criteria)
{
    // Closing the cards list would drop the card being edited, so a search waits until that card
    // is saved or cancelled.
    if (isEditing())
        return false;
    QString error;
    const auto query = buildJobCardSearch(criteria, &error);
    if (!query) {
        m_prompter.message(error, QStringLiteral("Attenzione"));
        return false;
    }
    // The criteria are kept only once the search is valid, so a search rejected for a missing date
    // leaves the previous criteria in place.
    m_criteria = criteria;
    // The invoices and quotes of the list are read afresh for the rows shown.
    m_jobData.invoiceLookup().forget();
    m_jobData.quoteLookup().forget();
    Dataset &c = cards();
    // The list is closed before the empty-statement check, so with nothing ticked it shows no rows
    // rather than the previous result.
    c.close();
    if (query->sql.isEmpty())
        return true; // nothing ticked and no full list: the result stays empty
    c.setSelectSql(query->sql);
    c.setParams(query->params);
    c.open();
    return true;
}

bool JobCardsController::isEditing() const
{
    return cards().isOpen() && cards().isEditing();
}

bool JobCardsController::isInserting() const
{
    return cards().isOpen() && cards().state() == Dataset::State::Insert;
}

// Gives an empty string when the list is closed or has no current row.
QString JobCardsController::orderNumber() const
{
    return cards().isOpen() && cards().currentRow() >= 0 ? cards().value(QStringLiteral("NUMEROORDINECAL")).toString()
                                                        : QString();
}

// A new card is appended to a list reopened on client id -1 in place of the search result. The
// view then shows the card page with the start date focused.
void JobCardsController::newCard()
{
    if (isEditing())
        return;
    Dataset &c = cards();
    c.close();
    c.setSelectSql(QStringLiteral("SELECT * FROM SCHEDE WHERE IDCLIENTE = -1 ORDER BY DATAINIZIO, CODICECLIENTE, "
                                  "CODICENUMERICO, TIPOOPERAZIONE, PROGRESSIVO"));
    c.open();
    c.append();
    show(Page::Card);
    focus(QStringLiteral("DATAINIZIO"));
}

bool JobCardsController::modify()
{
    Dataset &c = cards();
    if (!c.isOpen() || c.currentRow() < 0)
        return false;
    show(Page::Card);
    c.edit();
    return true;
}

// The client is required first because it feeds both the progressive and the order number. Detail
// edits are posted before the card so they are not lost by its post. The lock lives until the try
// block ends, so it covers reading the highest progressive, the post and the commit. That stops
// two saves from taking the same progressive.
bool JobCardsController::save()
{
    Dataset &c = cards();
    if (!c.isOpen() || !c.isEditing())
        return false;
    if (c.value(QStringLiteral("IDCLIENTE")).isNull()) {
        m_prompter.error(QStringLiteral("Assegnare il cliente!"), QStringLiteral("Manca un valore"));
        focus(QStringLiteral("IDCLIENTE"));
        return false;
    }
    try {
        for (Dataset *d : {&costs(CostKind::Translator), &costs(CostKind::Designer), &elements()})
            if (d->isEditing())
                d->post();
        db::AllocationLock lock(m_data.database());
        // Only a new card gets a progressive, taken from the highest one of its start year and
        // client. An existing card keeps its own.
        if (c.state() == Dataset::State::Insert) {
            const auto highest = highestProgressiveOfYear(m_data.dataset(QStringLiteral("NextScheda")),
                                                          c.value(QStringLiteral("DATAINIZIO")).toDate(),
                                                          c.value(QStringLiteral("IDCLIENTE")));
            c.setValue(QStringLiteral("PROGRESSIVO"), nextNumber(highest));
        }
        // The order number is rebuilt on every save, so a changed numeric code shows in it. Per
        // JobCardRules, client 42, code "07" and progressive 3 give "CL00004207_1_0003".
        c.setValue(QStringLiteral("NUMEROORDINE"),
                   sales::orderNumber(c.value(QStringLiteral("IDCLIENTE")).toInt(),
                                      c.value(QStringLiteral("CODICENUMERICO")).toString(),
                                      optionalInt(c.value(QStringLiteral("PROGRESSIVO")))));
        c.post();
        c.transaction().commitRetaining();
    } catch (const std::exception &e) {
        // Unlike a silent failure, the user sees why and keeps the card to correct it.
        reportError(e);
        // The card stays in edit so the user can correct it, and its totals are not recomputed.
        return false;
    }
    // Totals are recomputed after the commit, so they include any elements just posted.
    totalCard();
    return true;
}

void JobCardsController::reloadDetails()
{
    for (Dataset *d : {&elements(), &costs(CostKind::Translator), &costs(CostKind::Designer)})
        if (d->isOpen())
            d->refresh();
}

// Detail edits are cancelled before the card's edit. The cards' transaction is rolled back only
// when it holds uncommitted work, keeping its context. The details are then re-read so they show
// what the database holds.
void JobCardsController::cancel()
{
    for (Dataset *d : {&costs(CostKind::Translator), &costs(CostKind::Designer), &elements()})
        d->cancel();
    cards().cancel();
    db::Transaction &tr = cards().transaction();
    if (tr.holdsUncommittedWork())
        tr.rollbackRetaining();
    reloadDetails();
}

// A card being edited cannot be removed. Quotes are detached from the card in the same transaction
// as the delete, so both are committed together or rolled back together.
bool JobCardsController::removeCard()
{
    Dataset &c = cards();
    if (!c.isOpen() || c.currentRow() < 0 || c.isEditing())
        return false;
    if (!m_prompter.question(QStringLiteral("ELIMINARE LA SCHEDA: ") + c.value(QStringLiteral("NUMEROORDINE")).toString()
                                 + QStringLiteral(" ?"),
                             QStringLiteral("Eliminazione scheda")))
        return false;
    try {
        db::Statement unlink(c.transaction(), QStringLiteral("UPDATE PREVENTIVI SET IDSCHEDA = NULL WHERE IDSCHEDA = :IDSCHEDA"));
        unlink.bind(QStringLiteral("IDSCHEDA"), c.value(QStringLiteral("IDSCHEDA"))).execute();
        c.remove();
        c.transaction().commitRetaining();
        c.refresh();
    } catch (const std::exception &e) {
        reportError(e);
        c.transaction().rollbackRetaining();
        c.refresh();
        return false;
    }
    return true;
}

// An element needs the card's IDSCHEDA, so a card not yet saved cannot take elements. The new
// element's number is the card's highest NUMEROELEMENTO plus one, read under the allocation lock.
// The element is posted at once because addCostRow refuses an element still in insert.
bool JobCardsController::addElement()
{
    Dataset &c = cards();
    if (!c.isOpen() || c.currentRow() < 0)
        return false;
    if (c.state() == Dataset::State::Insert) {
        m_prompter.information(QStringLiteral("Prima di aggiungere dei lavori salvare la scheda appena creata!"),
                               kAttenzione);
        return false;
    }
    Dataset &e = elements();
    try {
        if (e.isEditing())
            e.post();
        e.append();
        db::AllocationLock lock(m_data.database());
        db::Statement highest(e.transaction(),
                              QStringLiteral("SELECT MAX(NUMEROELEMENTO) FROM ELEMENTISCHEDA WHERE IDSCHEDA = :idscheda"));
        highest.bind(QStringLiteral("idscheda"), c.value(QStringLiteral("IDSCHEDA")));
        e.setValue(QStringLiteral("NUMEROELEMENTO"), nextNumber(optionalInt(highest.scalar())));
        e.post();
    } catch (const std::exception &ex) {
        e.cancel();
        reportError(ex);
        return false;
    }
    // While the card is being edited, the new element is opened for editing straight away.
    if (isEditing())
        beginElementEdit();
    return true;
}

// Element edits are allowed only inside an edit of a card that is already saved.
bool JobCardsController::beginElementEdit()
{
    Dataset &e = elements();
    if (!isEditing() || isInserting() || !e.isOpen() || e.currentRow() < 0)
        return false;
    e.edit();
    return true;
}

// The delete is committed immediately, whether or not the card is being edited.
bool JobCardsController::removeElement()
{
    Dataset &e = elements();
    if (!e.isOpen() || e.currentRow() < 0)
        return false;
    if (!m_prompter.question(QStringLiteral("ELIMINARE IL LAVORO: ") + e.value(QStringLiteral("NUMEROELEMENTO")).toString()
                                 + QStringLiteral(" ?"),
                             QStringLiteral("Eliminazione lavoro")))
        return false;
    try {
        e.remove();
        e.transaction().commitRetaining();
        e.refresh();
    } catch (const std::exception &ex) {
        reportError(ex);
        e.transaction().rollbackRetaining();
        e.refresh();
        return false;
    }
    return true;
}

// Writes one field of the current element, such as an assignment or a language, and posts it at
// once. An element that was being edited is put back into edit. The translators are refreshed
// afterwards in case the field was a language.
void JobCardsController::setElementAssignment(const QString &field, const QVariant &value)
{
    Dataset &e = elements();
    if (!e.isOpen() || e.currentRow() < 0)
        return;
    try {
        const bool wasEditing = e.isEditing();
        e.edit();
        e.setValue(field, fromVariant(value));
        e.post();
        if (wasEditing)
            e.edit();
    } catch (const std::exception &ex) {
        reportError(ex);
    }
    refreshOfferedTranslators();
}

// With no current element both parameters are null. The list is re-queried unless it is open with
// the same source and target and the same null state for the source.
void JobCardsController::refreshOfferedTranslators()
{
    Dataset &e = elements();
    const bool has = e.isOpen() && e.currentRow() >= 0;
    const Value source = has ? e.value(QStringLiteral("LINGUASOURCE")) : Value();
    const Value target = has ? e.value(QStringLiteral("LINGUATARGET")) : Value();
    if (m_translators->isOpen() && m_translators->param(QStringLiteral("ls1")) == source
        && m_translators->param(QStringLiteral("lt1")) == target
        && m_translators->param(QStringLiteral("ls1")).isNull() == source.isNull())
        return;
    m_translators->close();
    m_translators->setParam(QStringLiteral("ls1"), source);
    m_translators->setParam(QStringLiteral("lt1"), target);
    m_translators->open();
}

void JobCardsController::setMoneyField(Dataset &ds, const QString &field, Money value)
{
    ds.setValue(field, value);
}

// Empty discounts and an empty minimum charge reach the rules as absent values rather than zero.
// All the results are written back in one post, with STATOCOMPETENZAMINIMA as "SI" or "NO". The
// element goes back into edit only if it was being edited and the card still is.
void JobCardsController::priceElement()
{
    Dataset &e = elements();
    if (!e.isOpen() || e.currentRow() < 0)
        return;
    ElementPriceInput in;
    in.quantitaTariffa = money(e, "QUANTITATARIFFA");
    in.quantitaTariffa100 = money(e, "QUANTITATARIFFA100");
    in.quantitaTariffa7599 = money(e, "QUANTITATARIFFA7599");
    in.quantitaTariffaLess75 = money(e, "QUANTITATARIFFALESS75");
    in.quantitaRipetizioni = money(e, "QUANTITARIPETIZIONI");
    in.tariffa = money(e, "TARIFFA");
    in.tariffa100 = money(e, "TARIFFA100");
    in.tariffa7599 = money(e, "TARIFFA7599");
    in.tariffaLess75 = money(e, "TARIFFALESS75");
    in.ripetizioni = money(e, "RIPETIZIONI");
    in.forfait = money(e, "FORFAIT");
    in.qtaDtp = money(e, "QTADTP");
    in.costoUnitarioDtp = money(e, "COSTOUNITARIODTP");
    in.percentualeVariazione = money(e, "PERCENTUALEVARIAZIONE");
    in.totMemoriaTrad = money(e, "TOTMEMORIATRAD");
    in.percScontoTariffe = optionalMoney(e.value(QStringLiteral("PERCSCONTOTARIFFE")));
    in.percScontoTotale = optionalMoney(e.value(QStringLiteral("PERCSCONTOTOTALE")));
    in.competenzaMinima = optionalMoney(e.value(QStringLiteral("COMPETENZAMINIMA")));
    const ElementPrice p = sales::priceElement(in);
    try {
        const bool wasEditing = e.isEditing();
        e.edit();
        setMoneyField(e, QStringLiteral("PERCSCONTOTARIFFE"), p.percScontoTariffe);
        setMoneyField(e, QStringLiteral("PERCSCONTOTOTALE"), p.percScontoTotale);
        setMoneyField(e, QStringLiteral("TOTALEDTP"), p.totaleDtp);
        setMoneyField(e, QStringLiteral("TOTALEVARIAZIONE"), p.totaleVariazione);
        setMoneyField(e, QStringLiteral("TOTALE"), p.totale);
        e.setValue(QStringLiteral("STATOCOMPETENZAMINIMA"), p.competenzaMinima ? "SI" : "NO");
        e.post();
        if (wasEditing && isEditing())
            e.edit();
    } catch (const std::exception &ex) {
        reportError(ex);
    }
}

// Copies a picked price-list row into the element's customer rates and posts it. A row without a
// minimum charge clears COMPETENZAMINIMA. The element is repriced only when the post succeeds.
void JobCardsController::loadCustomerRates(const PickedPriceRow &row)
{
    Dataset &e = elements();
    if (!e.isOpen() || e.currentRow() < 0)
        return;
    try {
        e.edit();
        e.setValue(QStringLiteral("ELEMENTOTARCLIENTE"), row.elemento);
        setMoneyField(e, QStringLiteral("TARIFFA"), row.tariffa);
        setMoneyField(e, QStringLiteral("TARIFFA100"), row.tariffa100);
        setMoneyField(e, QStringLiteral("TARIFFA7599"), row.tariffa7599);
        setMoneyField(e, QStringLiteral("TARIFFALESS75"), row.tariffaLess75);
        setMoneyField(e, QStringLiteral("RIPETIZIONI"), row.ripetizioni);
        e.setValue(QStringLiteral("COMPETENZAMINIMA"), row.competenzaMinima ? Value(*row.competenzaMinima) : Value());
        e.post();
    } catch (const std::exception &ex) {
        reportError(ex);
        return;
    }
    priceElement();
}

// The element must already be saved because the cost row copies its keys. fetchAll loads every
// cost row so the duplicate check sees the whole list, not just the rows fetched so far. Element
// edits are posted before the keys are copied from it. The new row is left in insert for the user
// to complete and then store with saveCostRow.
bool JobCardsController::addCostRow(CostKind kind, const PickedRate &rate)
{
    Dataset &e = elements();
    Dataset &rows = costs(kind);
    if (!e.isOpen() || e.currentRow() < 0 || e.state() == Dataset::State::Insert || !rows.isOpen())
        return false;
    const QString rateColumn =
        kind == CostKind::Translator ? QStringLiteral("TARIFFATRADUTTORE") : QStringLiteral("TARIFFAGRAFICO");
    try {
        if (rows.isEditing())
            rows.post();
        rows.fetchAll();
        QStringList present;
        for (int r = 0; r < rows.rowCount(); ++r)
            present << rows.value(r, rateColumn).toString();
        if (rateAlreadyPresent(present, rate.name)) {
            m_prompter.error(QStringLiteral("Tariffa già presente!"), kAttenzione);
            return false;
        }
        if (e.isEditing())
            e.post();
        rows.append();
        for (const char *f : {"CODICECLIENTE", "CODICENUMERICO", "IDCLIENTE", "TIPOOPERAZIONE", "PROGRESSIVO",
                              "DATAINIZIO", "NUMEROELEMENTO", "IDSCHEDA"})
            rows.setValue(QString::fromLatin1(f), e.value(QString::fromLatin1(f)));
        rows.setValue(rateColumn, rate.name);
        rows.setValue(QStringLiteral("ELEMENTO"), rate.unit);
        rows.setValue(QStringLiteral("PREZZO"), rate.price);
    } catch (const std::exception &ex) {
        rows.cancel();
        reportError(ex);
        return false;
    }
    return true;
}

// Only posts the row, and commits nothing.
bool JobCardsController::saveCostRow(CostKind kind)
{
    Dataset &rows = costs(kind);
    if (!rows.isOpen() || !rows.isEditing())
        return false;
    try {
        rows.post();
    } catch (const std::exception &ex) {
        reportError(ex);
        return false;
    }
    return true;
}

// A row still being inserted is simply discarded without a question. A stored row is deleted and
// committed, and on failure the transaction is rolled back and the list re-read.
bool JobCardsController::removeCostRow(CostKind kind)
{
    Dataset &rows = costs(kind);
    if (!rows.isOpen() || rows.currentRow() < 0)
        return false;
    if (rows.state() == Dataset::State::Insert) {
        rows.cancel();
        return true;
    }
    if (!m_prompter.question(QStringLiteral("ELIMINARE LA TARIFFA SELEZIONATA?"), QStringLiteral("Eliminazione Tariffa")))
        return false;
    try {
        rows.remove();
        rows.transaction().commitRetaining();
        rows.refresh();
    } catch (const std::exception &ex) {
        reportError(ex);
        rows.transaction().rollbackRetaining();
        rows.refresh();
        return false;
    }
    return true;
}

// The sums are read from the database, so only posted elements count. SUM gives null over a card
// with no elements, and that leaves the sums absent. The stored margins go in so the rules can
// keep them when there is nothing to divide by.
void JobCardsController::totalCard()
{
    Dataset &c = cards();
    if (!c.isOpen() || c.currentRow() < 0)
        return;
    try {
        db::Statement sums(c.transaction(),
                           QStringLiteral("SELECT SUM(TOTALEGRAFICO) AS TOTGRAFICO, SUM(TOTALETRADUTTORE) AS "
                                          "TOTTRADUTTORE, SUM(TOTALE) AS TOTALE FROM ELEMENTISCHEDA WHERE IDSCHEDA = "
                                          ":idscheda"));
        sums.bind(QStringLiteral("idscheda"), c.value(QStringLiteral("IDSCHEDA"))).execute();
        CardTotalsInput in;
        if (sums.next()) {
            in.sumGrafico = optionalMoney(sums.value(0));
            in.sumTraduttore = optionalMoney(sums.value(1));
            in.sumTotale = optionalMoney(sums.value(2));
        }
        sums.closeCursor();
        in.sconto = money(c, "SCONTO");
        in.puAsseverazione = money(c, "PUASSEVERAZIONE");
        in.qtaAsseverazione = money(c, "QTAASSEVERAZIONE");
        in.totaleSpedizione = money(c, "TOTALESPEDIZIONE");
        in.arrotondamento = money(c, "ARROTONDAMENTO");
        in.margineRicavo = optionalMoney(c.value(QStringLiteral("MARGINERICAVO")));
        in.margineCosto = optionalMoney(c.value(QStringLiteral("MARGINECOSTO")));
        const CardTotals t = sales::totalCard(in);

        // A card the user is still editing gets the new totals in its edit
        // and writes them with its save; otherwise they are written now.
        const bool write = !c.isEditing();
        c.edit();
        setMoneyField(c, QStringLiteral("TOTALETRADUTTORI"), t.totaleTraduttori);
        setMoneyField(c, QStringLiteral("TOTALEGRAFICI"), t.totaleGrafici);
        setMoneyField(c, QStringLiteral("TOTALECOSTI"), t.totaleCosti);
        setMoneyField(c, QStringLiteral("TOTALE"), t.totale);
        setMoneyField(c, QStringLiteral("TOTALESCONTATO"), t.totaleScontato);
        setMoneyField(c, QStringLiteral("TOTALEASSEVERAZIONE"), t.totaleAsseverazione);
        setMoneyField(c, QStringLiteral("TOTALEARROTONDATO"), t.totaleArrotondato);
        setMoneyField(c, QStringLiteral("RICAVO"), t.ricavo);
        // An absent margin is written as NULL rather than zero.
        c.setValue(QStringLiteral("MARGINERICAVO"), t.margineRicavo ? Value(*t.margineRicavo) : Value());
        c.setValue(QStringLiteral("MARGINECOSTO"), t.margineCosto ? Value(*t.margineCosto) : Value());
        if (write) {
            c.post();
            c.transaction().commitRetaining();
        }
    } catch (const std::exception &ex) {
        reportError(ex);
    }
}

// Mode "A" edits the rounding, and any other mode edits the discount. The prompt starts from the
// current value, and cancelling it changes nothing. save then commits the card and recomputes its
// totals, and if the save fails the card stays in edit.
bool JobCardsController::changeAmount(const QString &mode)
{
    Dataset &c = cards();
    if (!c.isOpen() || c.currentRow() < 0)
        return false;
    const QString field = mode == QLatin1String("A") ? QStringLiteral("ARROTONDAMENTO") : QStringLiteral("SCONTO");
    const auto amount = m_prompter.askAmount(mode, c.value(field).toMoney());
    if (!amount)
        return false;
    try {
        c.edit();
        c.setValue(field, *amount);
    } catch (const std::exception &ex) {
        reportError(ex);
        return false;
    }
    return save();
}

// A card being edited blocks the window from closing until the user saves or cancels it.
bool JobCardsController::mayClose()
{
    if (isEditing()) {
        m_prompter.warning(QStringLiteral("Salvare o annulla le modifiche apportate!"), kAttenzione);
        return false;
    }
    return true;
}

} // namespace versatio::sales
