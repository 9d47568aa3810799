/*
 * Drives the quotes window. search rebuilds the header dataset's query and keeps its condition for
 * the spreadsheet export, and newQuote, modify, save, cancel and remove move the header and its
 * lines through edit and their transaction. The choose methods copy customer, contact and user
 * data into the row in edit and, like loadStandardTexts, do nothing otherwise. Header and lines
 * come from m_rules; the controller's own contacts dataset is read-only and re-queried for the
 * header's customer. save numbers a new quote under an allocation lock and may then send the
 * production mail.
 */
#include "sales/quotes/QuotesController.h"

#include "app/SheetExport.h"
#include "app/TData.h"
#include "core/Dates.h"
#include "db/Dataset.h"
#include "db/ErrorText.h"
#include "db/Locks.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "reports/Spreadsheet.h"
#include "sales/YearNumbering.h"
#include "sales/quotes/QuoteDataRules.h"
#include "sales/quotes/QuoteRules.h"
#include "sales/quotes/QuoteTexts.h"
#include "ui/Prompter.h"

#include <QDir>

namespace versatio::sales {

namespace {

using db::Value;

// Customer code, then number, kind and progressive; listTable sorts its rows by the same columns.
const QString kOrder = QStringLiteral(" ORDER BY CODICECLIENTE, CODICENUMERICO, TIPOPREVENTIVO, PROGRESSIVO");
// The query for an empty list: used after a search with nothing chosen, after a failed search and
// before a new quote is appended.
const QString kEmptySelect = QStringLiteral(
    "SELECT * FROM PREVENTIVI WHERE IDCLIENTE = -1 ORDER BY DATAPREV, CODICECLIENTE, CODICENUMERICO, "
    "TIPOPREVENTIVO, PROGRESSIVO");
// The job cards opened from a deleted quote stay, without their quote.
const QString kSetNullPrevSchede = QStringLiteral("UPDATE SCHEDE SET IDPREVENTIVO = NULL WHERE IDPREVENTIVO = :IDPREVENTIVO");

} // namespace

// Mail goes through sendMail unless m_mailSender is replaced; contacts are read through the
// ClientiTR transaction, with IDCLIENTE bound by reloadContacts.
QuotesController::QuotesController(app::TData &data, ui::Prompter &prompter, QuotesView view)
    : m_data(data), m_prompter(prompter), m_view(std::move(view)), m_rules(QuoteDataRules::of(data)),
      m_mailSender(&sendMail)
{
    m_contacts = std::make_unique<db::Dataset>(data.transaction(QStringLiteral("ClientiTR")),
                                               QStringLiteral("ReferentiPreventivo"));
    m_contacts->setSelectSql(
        QStringLiteral("SELECT * FROM REFERENTI WHERE IDCLIENTE = :IDCLIENTE ORDER BY NOMINATIVO"));
    m_contacts->setReadOnly(true);
}

QuotesController::~QuotesController() = default;

db::Dataset &QuotesController::header() const
{
    return m_rules.header();
}

db::Dataset &QuotesController::lines() const
{
    return m_rules.lines();
}

// A currentYear of 2024 gives 2006 through 2025; 2005 or earlier still gives the single year 2006.
QList<int> QuotesController::yearChoices(int currentYear)
{
    QList<int> years;
    for (int y = 2006; y <= std::max(2006, currentYear + 1); ++y)
        years << y;
    return years;
}

bool QuotesController::isEditing() const
{
    return header().isEditing();
}

bool QuotesController::search(const QuoteSearch &c)
{
    // Refused while the header is in edit, leaving the list as it is.
    if (isEditing())
        return false;
    m_data.reopenSharedLists();
    QString condition;
    QHash<QString, Value> params;
    // A complete list ignores customer, dates and state and keeps only the year.
    if (!c.listaCompleta) {
        if (c.idCliente) {
            condition += QStringLiteral("IDCLIENTE = :IDCLIENTE and ");
            params.insert(QStringLiteral("IDCLIENTE"), *c.idCliente);
        }
        // Dates need DAL; with AL too they make a closed range, without it the single day DAL.
        if (c.byDates) {
            if (!c.dal.isValid()) {
                m_prompter.warning(QStringLiteral("Inserire almeno una data!"), QStringLiteral("Attenzione"));
                if (m_view.focusField)
                    m_view.focusField(QStringLiteral("DAL"));
                return false;
            }
            if (c.al.isValid()) {
                condition += QStringLiteral("DATAPREV >= :DAL and DATAPREV <= :AL and ");
                params.insert(QStringLiteral("AL"), c.al);
            } else {
                condition += QStringLiteral("DATAPREV = :DAL and ");
            }
            params.insert(QStringLiteral("DAL"), c.dal);
        }
        if (!c.stato.isEmpty()) {
            condition += QStringLiteral("STATO = :STATO and ");
            params.insert(QStringLiteral("STATO"), c.stato);
        }
    }
    db::Dataset &h = header();
    m_listCondition.clear();
    m_listParams.clear();
    // Each criterion ends in " and ", five characters, cut from the last; customer and state give
    // "IDCLIENTE = :IDCLIENTE and STATO = :STATO AND DATAPREV >= :PRIMO AND DATAPREV < :PROSSIMO".
    if (c.listaCompleta || !condition.isEmpty()) {
        QString where;
        if (!condition.isEmpty())
            where = condition.left(condition.size() - 5) + QStringLiteral(" AND ");
        // The year as a range of days, which the date index serves.
        where += QStringLiteral("DATAPREV >= :PRIMO AND DATAPREV < :PROSSIMO");
        const YearRange year = yearRange(c.anno);
        params.insert(QStringLiteral("PRIMO"), year.first);
        params.insert(QStringLiteral("PROSSIMO"), year.next);
        h.setSelectSql(QStringLiteral("SELECT * FROM PREVENTIVI WHERE ") + where + kOrder);
        h.setParams(params);
        // Kept only for a query built on a condition; listTable reads them, and an empty
        // m_listCondition makes the export a table with headers only.
        m_listCondition = where;
        m_listParams = params;
    } else {
        h.setSelectSql(kEmptySelect);  // nothing ticked: the list stays empty
    }
    // On failure the list falls back to the empty query, so the grid still has an open dataset,
    // and the export condition is dropped.
    try {
        h.open();
    } catch (const std::exception &e) {
        m_prompter.message(db::errorMessage(e));
        m_listCondition.clear();
        h.setSelectSql(kEmptySelect);
        h.open();
        return false;
    }
    // The lines open once and stay open; the contacts follow the current row's customer.
    if (!lines().isOpen())
        lines().open();
    reloadContacts();
    return true;
}

void QuotesController::newQuote()
{
    if (isEditing())
        return;
    if (m_view.showQuotePage)
        m_view.showQuotePage();
    db::Dataset &h = header();
    // Reopened on the empty query so that the appended row is the only one in the list.
    h.setSelectSql(kEmptySelect);
    h.open();
    if (!lines().isOpen())
        lines().open();
    h.append();
    // A new quote is kind 1, open, dated today, with no discount, no urgency and the standard
    // texts; PROGRESSIVO and CODICEPREV are left for save.
    h.setValue(QStringLiteral("TIPOPREVENTIVO"), QStringLiteral("1"));
    h.setValue(QStringLiteral("STATO"), QStringLiteral("APERTO"));
    h.setValue(QStringLiteral("DATAPREV"), QDate::currentDate());
    h.setValue(QStringLiteral("SCONTOLAVORI"), Money());
    h.setValue(QStringLiteral("SCONTOTOTALE"), Money());
    h.setValue(QStringLiteral("URGENZA"), QStringLiteral("NO"));
    h.setValue(QStringLiteral("FATTURAZIONE"), defaultFatturazione());
    h.setValue(QStringLiteral("PAGAMENTO"), defaultPagamento());
    h.setValue(QStringLiteral("FRASEPRESENTAZIONE"), defaultFrasePresentazione());
    h.setValue(QStringLiteral("FORNITURA"), defaultFornitura());
    // Forgets the previous quote's document reference so that new lines do not inherit it.
    m_rules.rules().startNewQuote();
    reloadContacts();
}

bool QuotesController::modify()
{
    db::Dataset &h = header();
    // Needs an open list with a current row; a header already in edit is left as it is and still
    // returns true.
    if (!h.isOpen() || h.isEmpty() || h.currentRow() < 0)
        return false;
    if (m_view.showQuotePage)
        m_view.showQuotePage();
    if (!h.isEditing())
        h.edit();
    return true;
}

bool QuotesController::save()
{
    db::Dataset &h = header();
    if (!h.isEditing())
        return false;
    // The customer is checked before the lock is taken, since the progressive is counted for the
    // quote's customer.
    if (h.value(QStringLiteral("IDCLIENTE")).isNull()) {
        m_prompter.error(QStringLiteral("Assegnare il cliente!"), QStringLiteral("Manca un valore"));
        if (m_view.focusField)
            m_view.focusField(QStringLiteral("IDCLIENTE"));
        return false;
    }
    db::Transaction &tr = h.transaction();
    bool saved = false;
    {
        // Held while the progressive is read and the quote committed, so two saves cannot take the
        // same number.
        db::AllocationLock lock(m_data.database());
        try {
            // A line still in edit is posted first so that applyUpdates below writes it with the
            // rest.
            if (lines().isEditing())
                lines().post();
            // Only a new quote without a progressive is numbered: the highest found for its date
            // and customer plus one (6 gives 7), or 1 when there is none.
            if (h.state() == db::Dataset::State::Insert && h.value(QStringLiteral("PROGRESSIVO")).isNull()) {
                const auto highest = highestProgressiveOfYear(m_data.dataset(QStringLiteral("NextPreventivo")),
                                                              h.value(QStringLiteral("DATAPREV")).toDate(),
                                                              h.value(QStringLiteral("IDCLIENTE")));
                h.setValue(QStringLiteral("PROGRESSIVO"), highest ? *highest + 1 : 1);
            }
            // Rebuilt on every save from the current row's values.
            h.setValue(QStringLiteral("CODICEPREV"), QuoteDataRules::quoteCodeOf(h, h.currentRow()));
            // Header first, then the lines, and one commit covers both.
            h.post();
            lines().applyUpdates();
            tr.commitRetaining();
            // The quote is numbered and visible: the others may number theirs.
            lock.release();
            // Re-read after the lock is released, showing the lines as stored.
            lines().refresh();
            saved = true;
        } catch (const std::exception &e) {
            // The user's work must not vanish silently: say why, keep the quote in edit.
            if (tr.holdsUncommittedWork())
                tr.rollbackRetaining();
            if (!h.isEditing()) {
                // The header was written but the lines were not: both went back.
                h.refresh();
                if (!h.isEmpty())
                    h.edit();
            }
            m_prompter.message(db::errorMessage(e), QStringLiteral("Errore"), ui::MessageIcon::Error);
        }
    }  // the allocation lock is rolled back here in every case
    // The mail question comes only after a successful save, once the lock is gone.
    if (!saved)
        return false;
    // Only an APPROVATO quote offers the production mail, and only if the user agrees; the mail's
    // outcome does not change save's result.
    if (h.value(QStringLiteral("STATO")).toString() == QLatin1String("APPROVATO")
        && m_prompter.question(QStringLiteral("Inviare mail al responsabile di commessa per aprire una scheda lavori?"),
                               QStringLiteral("Apertura scheda lavori?")))
        sendProductionMail();
    return true;
}

void QuotesController::cancel()
{
    // Edits are cancelled, cached line changes dropped, then the transaction is rolled back and
    // the lines are re-read as stored.
    db::Dataset &h = header();
    if (lines().isEditing())
        lines().cancel();
    if (h.isEditing())
        h.cancel();
    lines().cancelUpdates();
    if (h.transaction().holdsUncommittedWork())
        h.transaction().rollbackRetaining();
    if (lines().isOpen())
        lines().refresh();
}

bool QuotesController::remove()
{
    db::Dataset &h = header();
    // Refused while editing or without a current row; the user confirms by the quote code.
    if (isEditing() || !h.isOpen() || h.isEmpty() || h.currentRow() < 0)
        return false;
    if (!m_prompter.question(QStringLiteral("ELIMINARE IL PREVENTIVO: ") + h.value(QStringLiteral("CODICEPREV")).toString()
                                 + QStringLiteral(" ?"),
                             QStringLiteral("Eliminazione preventivo")))
        return false;
    db::Transaction &tr = h.transaction();
    try {
        // Job cards are unlinked in the same transaction as the delete, so both are committed or
        // both rolled back.
        db::Statement unlink(tr, kSetNullPrevSchede);
        unlink.bind(QStringLiteral("IDPREVENTIVO"), h.value(QStringLiteral("IDPREVENTIVO")));
        unlink.execute();
        h.remove();
        tr.commitRetaining();
        // Refreshed in both outcomes so that the list matches the database.
        h.refresh();
        return true;
    } catch (const std::exception &e) {
        m_prompter.message(db::errorMessage(e));
        tr.rollbackRetaining();
        h.refresh();
        return false;
    }
}

bool QuotesController::mayClose()
{
    // Closing is allowed only with nothing in edit; otherwise the user is told to save or cancel
    // first.
    if (!isEditing())
        return true;
    m_prompter.warning(QStringLiteral("Salvare o annulla le modifiche apportate!"), QStringLiteral("ATTENZIONE"));
    return false;
}

void QuotesController::chooseCustomer(std::int64_t idCliente)
{
    db::Dataset &h = header();
    if (!h.isEditing())
        return;
    // Read through the ClientiTR transaction; an unknown id changes nothing.
    db::Statement q(m_data.transaction(QStringLiteral("ClientiTR")),
                    QStringLiteral("SELECT CODICECLIENTE, CODICENUMERICO, RAGIONE FROM CLIENTI WHERE IDCLIENTE = :ID"));
    q.bind(QStringLiteral("ID"), idCliente);
    q.execute();
    if (!q.next())
        return;
    // CODICENUMERICO is part of the quote code and IDCLIENTE sets the numbering; the contacts list
    // is reloaded for the new customer.
    h.setValue(QStringLiteral("IDCLIENTE"), idCliente);
    h.setValue(QStringLiteral("CODICECLIENTE"), q.value(QStringLiteral("CODICECLIENTE")));
    h.setValue(QStringLiteral("CODICENUMERICO"), q.value(QStringLiteral("CODICENUMERICO")));
    h.setValue(QStringLiteral("DATICLIENTE"), q.value(QStringLiteral("RAGIONE")));
    q.closeCursor();
    reloadContacts();
}

void QuotesController::chooseContact(std::int64_t idReferente)
{
    db::Dataset &h = header();
    if (!h.isEditing())
        return;
    db::Statement q(m_data.transaction(QStringLiteral("ClientiTR")),
                    QStringLiteral("SELECT NOMINATIVO, EMAIL FROM REFERENTI WHERE IDREFERENTE = :ID"));
    q.bind(QStringLiteral("ID"), idReferente);
    q.execute();
    if (!q.next())
        return;
    // MAILREFERENTE is the address sendQuote hands the quote to.
    h.setValue(QStringLiteral("IDREFERENTE"), idReferente);
    h.setValue(QStringLiteral("REFERENTI"), q.value(QStringLiteral("NOMINATIVO")));
    h.setValue(QStringLiteral("MAILREFERENTE"), q.value(QStringLiteral("EMAIL")));
    q.closeCursor();
}

void QuotesController::chooseAuthor(const QString &codiceUtente)
{
    db::Dataset &h = header();
    if (!h.isEditing())
        return;
    db::Statement q(m_data.transaction(QStringLiteral("ClientiTR")),
                    QStringLiteral("SELECT NOME, SIGLA FROM UTENTI WHERE CODICEUTENTE = :CODICE"));
    q.bind(QStringLiteral("CODICE"), codiceUtente);
    q.execute();
    if (!q.next())
        return;
    // SIGLACREATORE is the first part of the quote code, and CODICECREATORE is how
    // sendProductionMail finds the sender's address.
    h.setValue(QStringLiteral("CODICECREATORE"), codiceUtente);
    h.setValue(QStringLiteral("CREATORE"), q.value(QStringLiteral("NOME")));
    h.setValue(QStringLiteral("SIGLACREATORE"), q.value(QStringLiteral("SIGLA")));
    q.closeCursor();
}

void QuotesController::chooseManager(const QString &codiceUtente)
{
    db::Dataset &h = header();
    if (!h.isEditing())
        return;
    db::Statement q(m_data.transaction(QStringLiteral("ClientiTR")),
                    QStringLiteral("SELECT NOME, EMAIL FROM UTENTI WHERE CODICEUTENTE = :CODICE"));
    q.bind(QStringLiteral("CODICE"), codiceUtente);
    q.execute();
    if (!q.next())
        return;
    // Name and mail become the recipient of the production mail.
    h.setValue(QStringLiteral("CODICERESPONSABILE"), codiceUtente);
    h.setValue(QStringLiteral("RESPONSABILECOMMESSA"), q.value(QStringLiteral("NOME")));
    h.setValue(QStringLiteral("MAILRESPONSABILE"), q.value(QStringLiteral("EMAIL")));
    q.closeCursor();
}

void QuotesController::reloadContacts()
{
    // Closed before the parameter changes; with the header closed IDCLIENTE is bound to null,
    // which in SQL matches no row.
    m_contacts->close();
    m_contacts->setParam(QStringLiteral("IDCLIENTE"), header().isOpen() ? header().value(QStringLiteral("IDCLIENTE"))
                                                                          : Value());
    m_contacts->open();
}

LinkedJobCard QuotesController::linkedJobCard() const
{
    db::Dataset &h = header();
    if (!h.isOpen() || h.currentRow() < 0)
        return {};
    // No linked card gives an empty result, as does a card id without a SCHEDE row.
    const Value card = h.value(QStringLiteral("IDSCHEDA"));
    if (card.isNull())
        return {};
    db::Statement q(h.transaction(),
                    QStringLiteral("SELECT NUMEROORDINE, DATAINIZIO FROM SCHEDE WHERE IDSCHEDA = :IDSCHEDA"));
    q.bind(QStringLiteral("IDSCHEDA"), card);
    q.execute();
    LinkedJobCard linked;
    if (q.next())
        linked = {q.value(0).toString(), q.value(1).toDate()};
    q.closeCursor();
    return linked;
}

QString QuotesController::companyText(const QString &field) const
{
    // Reads the first row of the company record; an unopened or empty record gives empty texts.
    db::Dataset &privato = m_data.dataset(QStringLiteral("Privato"));
    if (!privato.isOpen() || privato.isEmpty())
        return {};
    return privato.value(0, field).toString();
}

bool QuotesController::loadStandardTexts()
{
    db::Dataset &h = header();
    if (!h.isEditing())
        return false;
    // Overwrites FORNITURA by TIPODOC, with an empty text for kinds standardSupplyText does not
    // know.
    h.setValue(QStringLiteral("FORNITURA"),
               standardSupplyText(h.value(QStringLiteral("TIPODOC")).toString(), companyText(QStringLiteral("RAGIONE")),
                                  companyText(QStringLiteral("MAILINTERPRETARIATO")),
                                  companyText(QStringLiteral("MAILAMMINISTRAZIONE"))));
    return true;
}

bool QuotesController::sendProductionMail()
{
    db::Dataset &h = header();
    const QString code = h.value(QStringLiteral("CODICEPREV")).toString();
    QString authorMail;
    // A failed lookup of the author's address is ignored and leaves the sender address empty; the
    // mail is still attempted.
    try {
        db::Statement q(m_data.transaction(QStringLiteral("ClientiTR")),
                        QStringLiteral("SELECT EMAIL FROM UTENTI WHERE CODICEUTENTE = :CODICE"));
        q.bind(QStringLiteral("CODICE"), h.value(QStringLiteral("CODICECREATORE")));
        authorMail = q.scalar().toString();
    } catch (const std::exception &) {
    }
    // The SMTP settings come as texts from the company record.
    const SmtpSettings settings = smtpSettingsFromCompany(
        companyText(QStringLiteral("SERVERSMTP")), companyText(QStringLiteral("PORTASMTP")),
        companyText(QStringLiteral("AUTENTICAZIONESMTP")), companyText(QStringLiteral("USERSMTP")),
        companyText(QStringLiteral("PASSWORDSMTP")), companyText(QStringLiteral("USASSLSMTP")));
    MailMessage m;
    m.from = {authorMail, h.value(QStringLiteral("CREATORE")).toString()};
    m.to = {h.value(QStringLiteral("MAILRESPONSABILE")).toString(),
            h.value(QStringLiteral("RESPONSABILECOMMESSA")).toString()};
    m.subject = QStringLiteral("Preventivo ") + code + QStringLiteral(" ACCETTATO");
    m.body = QStringLiteral("Il preventivo ") + code
             + QStringLiteral(" \u00E8 stato accettato, vi preghiamo di creare la scheda lavori!");
    // An empty string from the sender means success; any other text is not shown, only a fixed
    // failure message.
    const QString failure = m_mailSender(settings, m);
    if (failure.isEmpty()) {
        m_prompter.message(QStringLiteral("Mail inviata!"));
        return true;
    }
    m_prompter.message(QStringLiteral("ERRORE: impossibile inviare la mail al responsabile della commessa"));
    return false;
}

QString QuotesController::pdfPathForSending() const
{
    // Named after the quote code, so sending the same quote again targets the same file.
    return QDir(m_data.startFolder())
        .filePath(QStringLiteral("Preventivo - ") + header().value(QStringLiteral("CODICEPREV")).toString()
                  + QStringLiteral(".pdf"));
}

bool QuotesController::sendQuote(const PdfWriter &writePdf, const MailHandOff &handOff)
{
    db::Dataset &h = header();
    if (!h.isOpen() || h.isEmpty() || h.currentRow() < 0)
        return false;
    const QString path = pdfPathForSending();
    QString error;
    // The PDF must exist before the hand-off; the writer's own error is shown when it gives one,
    // else a message with the path.
    if (!writePdf(path, &error)) {
        m_prompter.error(error.isEmpty() ? QStringLiteral("Impossibile creare il file ") + path : error,
                         QStringLiteral("Errore"));
        return false;
    }
    // Presentation text, a blank line and the greeting; the recipient is the contact's mail
    // trimmed of spaces, the subject OGGETTO.
    const QString body = h.value(QStringLiteral("FRASEPRESENTAZIONE")).toString() + QStringLiteral("\n")
                         + QStringLiteral("\n") + QStringLiteral("Distinti Saluti\n");
    return handOff(h.value(QStringLiteral("MAILREFERENTE")).toString().trimmed(), path,
                   h.value(QStringLiteral("OGGETTO")).toString(), body);
}

reports::SheetTable QuotesController::listTable() const
{
    reports::SheetTable t;
    t.title = QStringLiteral("LISTA PREVENTIVI");
    t.columns = {{QStringLiteral("Cod. Preventivo")},
                 {QStringLiteral("Num. Ordine")},
                 {QStringLiteral("Totale"), reports::ColumnKind::Amount, QStringLiteral("#,##0.00")},
                 {QStringLiteral("Stato")},
                 {QStringLiteral("Data Prev."), reports::ColumnKind::Date, QStringLiteral("mm.dd.yyyy")},
                 {QStringLiteral("Data Accettazione"), reports::ColumnKind::Date, QStringLiteral("mm.dd.yyyy")},
                 {QStringLiteral("Creatore")}};
    // No search condition (no search yet, an empty or a failed one) gives headers only.
    if (m_listCondition.isEmpty())
        return t;
    // The listed quotes read again by the search's own condition, with only
    // the exported columns, and their cards' order numbers through a join on
    // those rows (never a walk over every card, nor every column of a year's
    // quotes). All the rows are wanted, so they are sorted once they are read
    // by the date index: walking the list's order index ("|| ''" keeps the
    // engine from it) would visit them in the order of every quote of every year.
    db::Statement q(header().transaction(),
                    QStringLiteral("SELECT P.SIGLACREATORE, P.IDCLIENTE, P.CODICENUMERICO, P.PROGRESSIVO, "
                                   "S.NUMEROORDINE, P.TOTALE, P.STATO, P.DATAPREV, P.DATAACCETTAZIONE, P.CREATORE "
                                   "FROM (SELECT SIGLACREATORE, IDCLIENTE, CODICECLIENTE, CODICENUMERICO, "
                                   "TIPOPREVENTIVO, PROGRESSIVO, TOTALE, STATO, DATAPREV, DATAACCETTAZIONE, "
                                   "CREATORE, IDSCHEDA FROM PREVENTIVI WHERE ")
                        + m_listCondition
                        + QStringLiteral(") P LEFT JOIN SCHEDE S ON S.IDSCHEDA = P.IDSCHEDA ORDER BY "
                                         "P.CODICECLIENTE || '', P.CODICENUMERICO, P.TIPOPREVENTIVO, P.PROGRESSIVO"));
    // The saved parameters of the search, matching the placeholders in m_listCondition.
    q.bind(m_listParams);
    // A null id or progressive stays empty so quoteCode drops that part; null dates become empty
    // cells.
    auto optionalInt = [](const Value &v) { return v.isNull() ? std::nullopt : std::optional<qint64>(v.toInt()); };
    auto date = [](const Value &v) -> reports::SheetValue {
        if (v.isNull())
            return std::monostate{};
        return v.toDate();
    };
    q.execute();
    while (q.next())
        t.rows.push_back({QuoteRules::quoteCode(q.value(0).toString(), optionalInt(q.value(1)), q.value(2).toString(),
                                                optionalInt(q.value(3))),
                          q.value(4).toString(), q.value(5).toMoney().roundedToCents(), q.value(6).toString(),
                          date(q.value(7)), date(q.value(8)), q.value(9).toString()});
    return t;
}

bool QuotesController::exportList(const QString &path)
{
    // Nothing is written without a path or an open list; listTable is passed as a callback
    // together with m_prompter.
    if (path.isEmpty() || !header().isOpen())
        return false;
    return app::writeSheetAndTell(m_prompter, [this] { return listTable(); }, path, QStringLiteral("Errore"));
}

} // namespace versatio::sales
