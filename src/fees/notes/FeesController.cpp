/*
 * Runs the fees window's work in a read-committed transaction of its own, over three datasets: the
 * fee lines found by the lines search, the documents found by the documents search, and the lines
 * of the current document, which follow it through IDCOMPENSO. A search rebuilds a list's
 * statement and reopens it. Gathering appends a document for the listed lines, takes them in the
 * database and leaves the document in edit. Line edits recompute its totals. Saving asks for a
 * number before taking the allocation lock, then writes the number, the element marks and the
 * document under a savepoint and commits retaining. While the document is in edit, searches,
 * deletes and page changes are refused.
 */
#include "fees/notes/FeesController.h"

#include "app/TData.h"
#include "core/Dates.h"
#include "db/Dataset.h"
#include "db/ErrorText.h"
#include "db/Locks.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "fees/notes/FeeData.h"
#include "fees/notes/FeeDatasets.h"
#include "ui/Prompter.h"

#include <QSet>

namespace versatio::fees {

using db::Dataset;
using db::Value;

namespace {

const QString kAttenzione = QStringLiteral("Attenzione");

// Turns an ASCII column name into the QString the datasets take.
QString field(const char *name)
{
    return QString::fromLatin1(name);
}

// Closes the list before swapping its statement and parameters, then reopens it so it is read
// under the new search.
void openWith(Dataset &d, const FeeQuery &q)
{
    d.close();
    d.setSelectSql(q.sql);
    d.setParams(q.params);
    d.open();
}

// Empty text is stored as NULL, so a person with no province leaves PROV null rather than an empty
// string.
Value textOrNull(const QString &s)
{
    return s.isEmpty() ? Value() : Value(s);
}

// An absent rate is stored as NULL, not as zero.
Value moneyOrNull(const std::optional<Money> &m)
{
    return m ? Value(*m) : Value();
}

// Walks every row of a dataset, fetching as it goes; stops when `f` returns false.
template <class F> void forEachRow(Dataset &d, F f)
{
    // When the row index reaches the rows already loaded, up to 500 more are fetched. With 1200
    // rows and 500 loaded, rows 500 and 1000 each trigger a fetch, and at row 1200 the fetch
    // brings nothing and the walk ends.
    for (int row = 0;; ++row) {
        if (row >= d.rowCount() && d.fetchMore(500) == 0)
            return;
        if (!f(row))
            return;
    }
}

// A savepoint of the window's transaction: what the save writes can be taken
// back without losing the gathered document that is still being edited.
class SavePoint {
public:
    // Opening the savepoint inside the window transaction keeps the earlier work, the gathered
    // document and its taken lines, below it.
    explicit SavePoint(db::Transaction &tr) : m_tr(tr) { run("SAVEPOINT FEE_SAVE"); }
    void rollback() { run("ROLLBACK TO SAVEPOINT FEE_SAVE"); }

private:
    void run(const char *sql) { db::Statement(m_tr, QString::fromLatin1(sql)).execute(); }
    db::Transaction &m_tr;
};

} // namespace

// The lines list starts on the condition NC.IDNOTA = -1. Each search replaces the whole statement
// through openWith.
FeesController::FeesController(app::TData &data, ui::Prompter &prompter, QObject *parent)
    : QObject(parent), m_data(data), m_prompter(prompter),
      m_tr(std::make_unique<db::Transaction>(data.database(), QStringLiteral("CompensiTR"),
                                             db::Isolation::ReadCommitted))
{
    m_lines = makeFeeLineList(*m_tr, QStringLiteral("ListaCompensi"), QStringLiteral("NC.IDNOTA = -1"),
                              QStringLiteral("NC.IDNOTA"));
    m_documents = makeFeeDocuments(*m_tr, QStringLiteral("Compensi"));
    // The :IDCOMPENSO parameter is filled from the current document by the master link below, so
    // these lines change with the document shown.
    m_documentLines = makeEditableFeeLines(*m_tr, QStringLiteral("ElementiCompensi"),
                                           QStringLiteral("NC.IDCOMPENSO = :IDCOMPENSO"), QStringLiteral("NC.IDNOTA"));
    m_documentLines->setMaster(m_documents.get(), {{QStringLiteral("IDCOMPENSO"), QStringLiteral("IDCOMPENSO")}});
}

FeesController::~FeesController()
{
    // Detail first: it follows the documents.
    m_documentLines.reset();
    // After the detail come the two lists, and the transaction goes last because all three
    // datasets work on it.
    m_documents.reset();
    m_lines.reset();
    m_tr.reset(); // anything not saved is rolled back
}

// Shows the text db::errorMessage draws from the exception as an error dialog.
void FeesController::reportError(const std::exception &e)
{
    m_prompter.message(db::errorMessage(e), QStringLiteral("Errore"), ui::MessageIcon::Error);
}

// Does nothing while the view has not set showPage.
void FeesController::show(Page page)
{
    if (m_view.showPage)
        m_view.showPage(page);
}

// A closed dataset, or one with no current row (currentRow below zero), has no current row.
bool FeesController::hasCurrent(const Dataset &ds) const
{
    return ds.isOpen() && ds.currentRow() >= 0;
}

// Apart from the year, the criteria keep their defaults: the full list, the state "COMPENSI SENZA
// DOCUMENTO" for lines and "TUTTI" for payments. The document lines then open and follow whichever
// document is current.
void FeesController::open(int year)
{
    FeeLineCriteria lineCriteria;
    lineCriteria.year = year;
    searchLines(lineCriteria);
    FeeDocumentCriteria documentCriteria;
    documentCriteria.year = year;
    searchDocuments(documentCriteria);
    m_documentLines->open();
}

bool FeesController::searchLines(const FeeLineCriteria &criteria)
{
    QString error;
    // The builder fills error only when it returns nothing. runSearch shows error only in that
    // case.
    return runSearch(*m_lines, buildFeeLineSearch(criteria, &error), error);
}

bool FeesController::searchDocuments(const FeeDocumentCriteria &criteria)
{
    QString error;
    return runSearch(*m_documents, buildFeeDocumentSearch(criteria, &error), error);
}

bool FeesController::runSearch(Dataset &list, const std::optional<FeeQuery> &query, const QString &error)
{
    // Refused without a message while a document is in edit, before the query is even looked at.
    if (isEditing())
        return false;
    if (!query) {
        m_prompter.message(error, kAttenzione, ui::MessageIcon::Warning);
        return false;
    }
    if (query->sql.isEmpty()) {
        list.close(); // nothing ticked: nothing listed
        return true;
    }
    openWith(list, *query);
    return true;
}

bool FeesController::isEditing() const
{
    // Only the documents dataset counts. editLine goes through modify, which puts the document in
    // edit first.
    return m_documents->isEditing();
}

bool FeesController::mayLeavePage()
{
    if (!isEditing())
        return true;
    m_prompter.warning(QStringLiteral("Salvare o annulla le modifiche apportate!"), QStringLiteral("ATTENZIONE"));
    return false;
}

void FeesController::rereadAll()
{
    // A dataset in edit is skipped, so its unposted values survive the reread.
    for (Dataset *d : {m_lines.get(), m_documents.get(), m_documentLines.get()})
        if (d->isOpen() && !d->isEditing())
            d->refresh();
}

// ---------------------------------------------------------------- gathering

bool FeesController::gatherDocument()
{
    // Gathering needs no edit in progress and a listed, non-empty search. The owner and category
    // of the first row decide for the whole document.
    if (isEditing())
        return false;
    Dataset &list = *m_lines;
    if (!list.isOpen() || list.isEmpty()) {
        m_prompter.information(QStringLiteral("La ricerca non contiene note compenso da raccogliere."), kAttenzione);
        return false;
    }
    // The document pays one person for work not paid yet: a search that mixes
    // people, or holds lines of another document, is refused as a whole.
    const Person owner = lineOwner(optionalId(list.value(0, field("IDTRADUTTORE"))),
                                   optionalId(list.value(0, field("IDGRAFICO"))));
    // ids collects the IDNOTA of each accepted row. refusal stays empty only if every row passed.
    QString refusal;
    std::vector<std::int64_t> ids;
    // The walk stops at the first refused row. With rows for translator A, A, then designer B, it
    // stops on the third row and nothing is gathered.
    forEachRow(list, [&](int row) {
        if (!(lineOwner(optionalId(list.value(row, field("IDTRADUTTORE"))),
                        optionalId(list.value(row, field("IDGRAFICO"))))
              == owner)) {
            refusal = QStringLiteral("La ricerca contiene note compenso di più soggetti: un documento paga un solo "
                                     "traduttore o grafico. Filtrare la ricerca per il soggetto da pagare.");
            return false;
        }
        if (!list.value(row, field("IDCOMPENSO")).isNull()) {
            refusal = QStringLiteral("La ricerca contiene note compenso già raccolte in un documento. Cercare le "
                                     "note con \"COMPENSI SENZA DOCUMENTO\".");
            return false;
        }
        ids.push_back(list.value(row, field("IDNOTA")).toInt());
        return true;
    });
    if (!refusal.isEmpty()) {
        m_prompter.warning(refusal, kAttenzione);
        return false;
    }

    Dataset &doc = *m_documents;
    try {
        // The category, and from it the VAT and withholding rates, come from the first line only.
        const Value category = list.value(0, field("CATEGORIA"));
        const auto person = readPerson(*m_tr, owner);
        const DocumentRates rates = documentRates(readFiscalCategory(*m_tr, category.toString()));
        // The documents list may be closed when nothing was ticked in its search, so it is opened
        // before appending.
        if (!doc.isOpen())
            doc.open();
        doc.append();
        doc.setValue(field("DATACOMPENSO"), QDate::currentDate());
        // A new document starts unpaid and dated today.
        doc.setValue(field("STATOPAGAMENTO"), "NO");
        doc.setValue(field("IDTRADUTTORE"), list.value(0, field("IDTRADUTTORE")));
        doc.setValue(field("IDGRAFICO"), list.value(0, field("IDGRAFICO")));
        doc.setValue(field("CATEGORIA"), category);
        // The personal data are copied only when the person is read. Otherwise those columns keep
        // what append gave them.
        if (person) {
            const std::pair<const char *, QString> copied[] = {
                {"COGNOME", person->surname}, {"NOME", person->name},       {"INDIRIZZO", person->address},
                {"CITTA", person->city},      {"CAP", person->cap},         {"PROV", person->province},
                {"NAZIONE", person->country}, {"PIVA", person->vatNumber}, {"CF", person->taxCode}};
            for (const auto &[column, value] : copied)
                doc.setValue(field(column), textOrNull(value));
        }
        doc.setValue(field("TIPOCOMPENSO"), textOrNull(rates.compensationKind));
        doc.setValue(field("CODICEIVA"), textOrNull(rates.vatCode));
        doc.setValue(field("ALIQUOTAIVA"), moneyOrNull(rates.vatRate));
        doc.setValue(field("IVADESC"), textOrNull(rates.vatWording));
        doc.setValue(field("ALIQUOTAINPS"), moneyOrNull(rates.withholdingRate));
        doc.setValue(field("RIVALSAPERC"), moneyOrNull(rates.rechargeRate));
        // Posted before the lines are taken, so the IDCOMPENSO read below belongs to the stored
        // row.
        doc.post();

        // The IDCOMPENSO IS NULL condition updates only lines still free. If another user gathered
        // note 42 meanwhile, its update touches 0 rows and the whole gathering is undone by the
        // throw.
        db::Statement take(*m_tr, QStringLiteral("UPDATE NOTECOMPENSI SET IDCOMPENSO = :IDCOMPENSO, STATOGENERATO = 'SI' "
                                                 "WHERE IDNOTA = :IDNOTA AND IDCOMPENSO IS NULL"));
        take.bind(QStringLiteral("IDCOMPENSO"), doc.value(field("IDCOMPENSO")));
        for (std::int64_t id : ids) {
            take.bind(QStringLiteral("IDNOTA"), id).execute();
            if (take.affectedRows() != 1)
                throw std::runtime_error("Alcune note compenso sono state raccolte o eliminate da un altro utente: "
                                         "ripetere la ricerca.");
        }
        // The detail is reread so it shows the lines just taken.
        if (m_documentLines->isOpen())
            m_documentLines->refresh();
        else
            m_documentLines->open();
        // Back in edit, so the totals can be written and the save can follow.
        doc.edit();
        computeDocument();
    } catch (const std::exception &e) {
        // cancel drops the edits and rolls back the transaction retaining it, which removes the
        // appended document and any lines already taken.
        reportError(e);
        cancel();
        return false;
    }
    show(Page::Document);
    return true;
}

void FeesController::computeDocument()
{
    Dataset &doc = *m_documents;
    // Totals are written only into a document in edit.
    if (!doc.isEditing())
        return;
    Dataset &rows = *m_documentLines;
    std::vector<Money> taxables;
    if (rows.isOpen()) {
        // Every row is fetched, so the totals cover all the document's lines and not only those
        // loaded. A closed detail gives no amounts.
        rows.fetchAll();
        for (int r = 0; r < rows.rowCount(); ++r)
            taxables.push_back(rows.value(r, field("IMPONIBILE")).toMoney());
    }
    // The namespace qualification calls the free function in fees rather than this member of the
    // same name.
    const DocumentTotals t = fees::computeDocument(taxables, doc.value(field("RIVALSAPERC")).toMoney(),
                                                   doc.value(field("ALIQUOTAIVA")).toMoney(),
                                                   doc.value(field("ALIQUOTAINPS")).toMoney());
    doc.setValue(field("TOTALELAVORI"), t.totaleLavori);
    doc.setValue(field("RIVALSA"), t.rivalsa);
    doc.setValue(field("IMPONIBILE"), t.imponibile);
    doc.setValue(field("IVA"), t.iva);
    doc.setValue(field("INPS"), t.inps);
    doc.setValue(field("TOTALE"), t.totale);
}

// ---------------------------------------------------------------- editing

bool FeesController::modify()
{
    // Returns true when already in edit, so editLine can call this without checking first.
    if (isEditing())
        return true;
    if (!hasCurrent(*m_documents))
        return false;
    show(Page::Document);
    m_documents->edit();
    return true;
}

void FeesController::cancel()
{
    // The detail is cancelled before its master, then the uncommitted writes are rolled back
    // retaining the transaction, and every open list is reread.
    m_documentLines->cancel();
    m_documents->cancel();
    if (m_tr->holdsUncommittedWork())
        m_tr->rollbackRetaining();
    rereadAll();
}

std::int64_t FeesController::proposedNumber(int year)
{
    // yearRange gives a half-open span: from the year's first day up to, but not including, the
    // next year's first day.
    const YearRange range = yearRange(year);
    // The highest number is read in a short transaction of its own that is rolled back at once.
    // nextFeeNumber turns it, or nothing when the year has no numbered document, into the
    // proposal.
    db::Transaction next(m_data.database(), QStringLiteral("NextCompensoTR"), db::Isolation::ReadCommitted);
    db::Statement highest(next, QStringLiteral("SELECT MAX(NUMEROCOMPENSO) FROM COMPENSI WHERE DATACOMPENSO >= :PRIMO "
                                               "AND DATACOMPENSO < :SUCCESSIVO"));
    highest.bind(QStringLiteral("PRIMO"), range.first).bind(QStringLiteral("SUCCESSIVO"), range.next);
    const std::int64_t proposal = nextFeeNumber(optionalId(highest.scalar()));
    next.rollback();
    return proposal;
}

std::optional<FeesController::NumberChoice> FeesController::chooseNumber(const Dataset &doc)
{
    const QDate date = doc.value(field("DATACOMPENSO")).toDate();
    // Without a valid date there is no year to number in, so the save stops here.
    if (!date.isValid()) {
        m_prompter.error(QStringLiteral("Inserire la data del compenso!"), QStringLiteral("Manca un valore"));
        return std::nullopt;
    }
    // A document that already has a number keeps it with no proposal. numberDocument then treats
    // it like a typed number, and a clash is refused rather than renumbered.
    if (const std::optional<std::int64_t> kept = optionalId(doc.value(field("NUMEROCOMPENSO"))))
        return NumberChoice{*kept, std::nullopt};
    const std::int64_t proposal = proposedNumber(date.year());
    const auto typed = m_prompter.askNumber(QStringLiteral("Numero del Compenso:"), QString::number(proposal));
    // Nothing comes back when the dialog is cancelled or typedFeeNumber gives no number. Either
    // way the save stops before any lock.
    if (!typed)
        return std::nullopt;
    const std::optional<std::int64_t> number = typedFeeNumber(*typed);
    if (!number)
        return std::nullopt;
    // The proposal is kept so numberDocument can tell whether the user left it unchanged.
    return NumberChoice{*number, proposal};
}

FeesController::Numbering FeesController::numberDocument(Dataset &doc, NumberChoice choice)
{
    const QDate date = doc.value(field("DATACOMPENSO")).toDate();
    const YearRange year = yearRange(date.year());
    // A number belongs to one document of its year, also when a numbered
    // document is moved to another date.
    db::Transaction check(m_data.database(), QStringLiteral("CheckNumCompensoTR"), db::Isolation::Snapshot);
    db::Statement taken(check, QStringLiteral("SELECT IDCOMPENSO FROM COMPENSI WHERE DATACOMPENSO >= :PRIMO AND "
                                              "DATACOMPENSO < :SUCCESSIVO AND NUMEROCOMPENSO = :NUMERO AND "
                                              "IDCOMPENSO <> :IDCOMPENSO"));
    taken.bind(QStringLiteral("PRIMO"), year.first)
        .bind(QStringLiteral("SUCCESSIVO"), year.next)
        .bind(QStringLiteral("NUMERO"), choice.number)
        .bind(QStringLiteral("IDCOMPENSO"), doc.value(field("IDCOMPENSO")));
    // A null scalar means no other document of that year holds the number.
    const bool exists = !taken.scalar().isNull();
    check.rollback();
    Numbering result = Numbering::AsChosen;
    // Suppose proposal 12 was accepted and another workstation has saved 12 meanwhile. The number
    // is asked again, for example 13, and Renumbered is returned. A typed or kept 12 returns
    // Taken.
    if (exists) {
        // A proposal accepted while another workstation saved its own
        // document takes the next free number; a typed one is refused.
        if (choice.proposal != choice.number)
            return Numbering::Taken;
        choice.number = proposedNumber(date.year());
        result = Numbering::Renumbered;
    }
    // Only the edited row gets the number. It is stored when save posts the document.
    doc.setValue(field("NUMEROCOMPENSO"), choice.number);
    return result;
}

void FeesController::markElements(bool add)
{
    // Marks are set per card element and kind of work (translator or designer). The
    // other-documents count keeps a mark while another document still pays for that work.
    Dataset &rows = *m_documentLines;
    rows.fetchAll();
    const Value document = m_documents->value(field("IDCOMPENSO"));
    db::Statement read(*m_tr, QStringLiteral("SELECT COMPENSIGENERATI FROM ELEMENTISCHEDA WHERE IDSCHEDA = :IDSCHEDA "
                                             "AND NUMEROELEMENTO = :NUMEROELEMENTO WITH LOCK"));
    db::Statement write(*m_tr, QStringLiteral("UPDATE ELEMENTISCHEDA SET COMPENSIGENERATI = :MARKS WHERE IDSCHEDA = "
                                              ":IDSCHEDA AND NUMEROELEMENTO = :NUMEROELEMENTO"));
    // Another document still paying the element's work of that kind keeps its mark.
    const QString othersSql = QStringLiteral("SELECT COUNT(*) FROM NOTECOMPENSI WHERE IDSCHEDA = :IDSCHEDA AND "
                                             "NUMEROELEMENTO = :NUMEROELEMENTO AND IDCOMPENSO IS NOT NULL AND "
                                             "IDCOMPENSO <> :IDCOMPENSO AND IDTRADUTTORE IS ");
    db::Statement otherTranslatorDocs(*m_tr, othersSql + QStringLiteral("NOT NULL"));
    db::Statement otherDesignerDocs(*m_tr, othersSql + QStringLiteral("NULL"));
    QSet<QString> done;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const Value card = rows.value(r, field("IDSCHEDA"));
        const Value element = rows.value(r, field("NUMEROELEMENTO"));
        const PersonKind kind = lineOwner(optionalId(rows.value(r, field("IDTRADUTTORE"))),
                                          optionalId(rows.value(r, field("IDGRAFICO"))))
                                    .kind;
        // Card 7, element 3, translator gives the key "7/3T". Further lines with the same key are
        // skipped, so each element and kind is read and written once.
        const QString key = card.toString() + QLatin1Char('/') + element.toString()
                            + (kind == PersonKind::Translator ? QStringLiteral("T") : QStringLiteral("G"));
        if (done.contains(key))
            continue;
        done.insert(key);
        if (!add) {
            db::Statement &others = kind == PersonKind::Translator ? otherTranslatorDocs : otherDesignerDocs;
            others.bind(QStringLiteral("IDSCHEDA"), card)
                .bind(QStringLiteral("NUMEROELEMENTO"), element)
                .bind(QStringLiteral("IDCOMPENSO"), document);
            if (others.scalar().toInt() > 0)
                continue;
        }
        // WITH LOCK holds the element row until the transaction ends, so its marks cannot change
        // between this read and the write.
        read.bind(QStringLiteral("IDSCHEDA"), card).bind(QStringLiteral("NUMEROELEMENTO"), element).execute();
        if (!read.next())
            continue; // the element is gone with its card
        const QString now = read.value(0).toString();
        // The cursor is closed so the same statement can be bound and run again for the next key.
        read.closeCursor();
        const QString marks = add ? withFeeMark(now, kind) : withoutFeeMark(now, kind);
        // An unchanged mark is not written again.
        if (marks == now)
            continue;
        write.bind(QStringLiteral("MARKS"), marks)
            .bind(QStringLiteral("IDSCHEDA"), card)
            .bind(QStringLiteral("NUMEROELEMENTO"), element)
            .execute();
    }
}

bool FeesController::save()
{
    Dataset &doc = *m_documents;
    if (!doc.isEditing())
        return false;
    // Kept so a number given by a failed attempt can be taken off the document.
    const Value numberBefore = doc.value(field("NUMEROCOMPENSO"));
    Numbering numbering = Numbering::AsChosen;
    try {
        // A line still in edit is posted first, so the save includes it.
        if (m_documentLines->isEditing())
            m_documentLines->post();
        // Asked before the lock: a dialog left open must never keep the other
        // workstations waiting.
        const std::optional<NumberChoice> choice = chooseNumber(doc);
        if (!choice)
            return false;
        // The savepoint comes before the lock, so everything the lock covers can be taken back
        // without losing the gathered document.
        SavePoint savePoint(*m_tr);
        try {
            db::AllocationLock lock(m_data.database());
            numbering = numberDocument(doc, *choice);
            // The savepoint is rolled back and the lock released before the message is shown, so
            // the open dialog holds nothing.
            if (numbering == Numbering::Taken) {
                savePoint.rollback();
                lock.release();
                m_prompter.information(QStringLiteral("Il numero di documento scelto esiste già"),
                                       QStringLiteral("Attenzione!"));
                return false;
            }
            // The VAT wording is read again from CODICIIVA. When the code is not found, the
            // wording set at gathering stays.
            db::Statement wording(*m_tr, QStringLiteral("SELECT DESCFATTURA FROM CODICIIVA WHERE CODICEIVA = :CODICEIVA"));
            wording.bind(QStringLiteral("CODICEIVA"), doc.value(field("CODICEIVA"))).execute();
            if (wording.next()) {
                const Value text = wording.value(0);
                wording.closeCursor();
                doc.setValue(field("IVADESC"), text);
            }
            // The marks, the document and the number all go into the same commit.
            markElements(true);
            doc.post();
            // Committing retaining keeps the transaction, and the datasets working on it, open.
            m_tr->commitRetaining();
        } catch (...) {
            // This attempt's writes are taken back to the savepoint, then the exception goes on to
            // the outer handler.
            savePoint.rollback();
            throw;
        }
    } catch (const std::exception &e) {
        // The lock is released, nothing of this save stays written and the
        // document is still on screen, in edit, for the user to correct; a
        // number given by this attempt is asked again at the next.
        reportError(e);
        // The number is put back only when the document is still in edit.
        if (doc.isEditing())
            doc.setValue(field("NUMEROCOMPENSO"), numberBefore);
        return false;
    }
    if (numbering == Numbering::Renumbered)
        m_prompter.information(QStringLiteral("Il numero proposto è stato usato nel frattempo da un'altra "
                                              "postazione: il compenso è stato salvato con il numero %1.")
                                   .arg(doc.value(field("NUMEROCOMPENSO")).toInt()),
                               QStringLiteral("Attenzione!"));
    // The saved document stays the current one even when its date puts it
    // outside the documents listed; the lines show their new state.
    for (Dataset *d : {m_lines.get(), m_documentLines.get()})
        if (d->isOpen())
            d->refresh();
    return true;
}

// ---------------------------------------------------------------- documents

bool FeesController::deleteDocument()
{
    Dataset &doc = *m_documents;
    // The marks are taken back first, while the document and its lines are still there to be read.
    // A failure rolls everything back, and the lists are reread in either case.
    if (isEditing() || !hasCurrent(doc))
        return false;
    if (!m_prompter.question(QStringLiteral("ELIMINARE IL COMPENSO SELEZIONATO?"), QStringLiteral("Eliminazione compenso")))
        return false;
    bool done = true;
    try {
        markElements(false);
        // The database gives the document's lines back to the search.
        doc.remove();
        m_tr->commitRetaining();
    } catch (const std::exception &e) {
        reportError(e);
        m_tr->rollbackRetaining();
        done = false;
    }
    rereadAll();
    return done;
}

bool FeesController::pay(QDate paymentDate)
{
    Dataset &doc = *m_documents;
    if (isEditing() || !hasCurrent(doc))
        return false;
    try {
        doc.edit();
        // A valid date sets SI, and the invalid QDate that unpay passes sets NO. The date given is
        // written either way.
        doc.setValue(field("STATOPAGAMENTO"), paymentDate.isValid() ? "SI" : "NO");
        doc.setValue(field("DATAPAGAMENTO"), paymentDate);
        doc.post();
        m_tr->commitRetaining();
    } catch (const std::exception &e) {
        reportError(e);
        // cancel rolls back the edit and any uncommitted writes, so the document keeps its former
        // payment state.
        cancel();
        return false;
    }
    rereadAll();
    return true;
}

bool FeesController::unpay()
{
    return pay(QDate());
}

// ---------------------------------------------------------------- lines

bool FeesController::editLine()
{
    Dataset &rows = *m_documentLines;
    // Without the view's line dialog, or without a current line, there is nothing to edit.
    if (!hasCurrent(rows) || !m_view.editLine)
        return false;
    // The document is put in edit first, which also moves to its page.
    if (!modify())
        return false;
    LineEdit line{rows.value(field("DESCRIZIONE")).toString(), rows.value(field("ELEMENTOUM")).toString(),
                  rows.value(field("QUANTITA")).toMoney(), rows.value(field("PREZZO")).toMoney(),
                  rows.value(field("IMPONIBILE")).toMoney()};
    const LineEdit before = line;
    if (!m_view.editLine(line))
        return false;
    // A new quantity or price makes the taxable amount again.
    if (line.quantity != before.quantity || line.price != before.price)
        line.taxable = computeLine(line.quantity, line.price);
    try {
        rows.edit();
        rows.setValue(field("DESCRIZIONE"), textOrNull(line.description));
        rows.setValue(field("ELEMENTOUM"), textOrNull(line.unit));
        rows.setValue(field("QUANTITA"), line.quantity);
        rows.setValue(field("PREZZO"), line.price);
        rows.setValue(field("IMPONIBILE"), line.taxable);
        rows.post();
    } catch (const std::exception &e) {
        reportError(e);
        // Only the line edit is dropped. The document stays in edit.
        rows.cancel();
        return false;
    }
    computeDocument();
    return true;
}

bool FeesController::deleteLine()
{
    Dataset &list = *m_lines;
    if (isEditing() || !hasCurrent(list))
        return false;
    // A gathered line is refused, and the message names its document's NUMERODOC.
    if (!list.value(field("IDCOMPENSO")).isNull()) {
        m_prompter.warning(QStringLiteral("La nota compenso fa parte del documento n. %1: per eliminarla eliminare "
                                          "prima il documento.")
                               .arg(list.value(field("NUMERODOC")).toString()),
                           kAttenzione);
        return false;
    }
    if (!m_prompter.question(QStringLiteral("ELIMINARE LA NOTA SELEZIONATA?"), QStringLiteral("Eliminazione nota compenso")))
        return false;
    return deleteFreeLines({list.value(field("IDNOTA")).toInt()});
}

bool FeesController::deleteAllLines()
{
    Dataset &list = *m_lines;
    if (isEditing() || !list.isOpen() || list.isEmpty())
        return false;
    std::vector<std::int64_t> ids;
    bool gathered = false;
    // gathered holds the state of the last row walked, and the walk stops at the first gathered
    // row. So it ends true only when such a row was met, and then nothing is deleted.
    forEachRow(list, [&](int row) {
        gathered = !list.value(row, field("IDCOMPENSO")).isNull();
        ids.push_back(list.value(row, field("IDNOTA")).toInt());
        return !gathered;
    });
    if (gathered) {
        m_prompter.warning(QStringLiteral("La ricerca contiene note compenso che fanno parte di un documento: nessuna "
                                          "nota è stata eliminata. Cercare le note con \"COMPENSI SENZA DOCUMENTO\"."),
                           kAttenzione);
        return false;
    }
    if (!m_prompter.question(QStringLiteral("ELIMINARE TUTTE LE NOTE COMPENSI DELLA RICERCA?"), QStringLiteral("Eliminazione")))
        return false;
    return deleteFreeLines(ids);
}

bool FeesController::deleteFreeLines(const std::vector<std::int64_t> &ids)
{
    bool done = true;
    try {
        // A line gathered meanwhile by another user stays.
        db::Statement del(*m_tr, QStringLiteral("DELETE FROM NOTECOMPENSI WHERE IDNOTA = :IDNOTA AND IDCOMPENSO IS NULL"));
        for (std::int64_t id : ids)
            del.bind(QStringLiteral("IDNOTA"), id).execute();
        // All the deletions are committed together. A failure rolls all of them back.
        m_tr->commitRetaining();
    } catch (const std::exception &e) {
        reportError(e);
        m_tr->rollbackRetaining();
        done = false;
    }
    // The lines list is reread whether or not the deletion succeeded.
    m_lines->refresh();
    return done;
}

} // namespace versatio::fees
