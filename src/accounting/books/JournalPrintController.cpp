/*
 * Checks the fields of the two journal prints and runs each in its own read-committed transaction.
 * The final print waits for the journal lock and numbers every entry of the period in the
 * database. It then streams the rows into the report and commits only after the report is added,
 * so a cancel or database error also undoes the numbering. The control print applies the type and
 * mode filter, writes nothing and rolls back. Both prints report bad input through refuse, which
 * warns and moves focus to the named field.
 */
#include "accounting/books/JournalPrintController.h"

#include "accounting/books/BooksWork.h"
#include "accounting/books/PrintOutput.h"
#include "db/Locks.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "ui/Progress.h"
#include "ui/Prompter.h"

namespace versatio::accounting {

namespace {

const QString kAttenzione = QStringLiteral("Attenzione");

std::optional<int> positiveNumber(const QString &text)
{
    bool ok = false;
    // Surrounding spaces are ignored. Zero, negatives and text that is not an integer give no
    // number.
    const int n = text.trimmed().toInt(&ok);
    return ok && n > 0 ? std::optional<int>(n) : std::nullopt;
}

} // namespace

JournalPrintController::JournalPrintController(db::Connection &connection, ui::Prompter &prompter,
                                               ui::Progress &progress, FocusField focus)
    : m_connection(connection), m_prompter(prompter), m_progress(progress), m_focus(std::move(focus))
{
}

bool JournalPrintController::refuse(const QString &text, const QString &field)
{
    m_prompter.message(text, kAttenzione, ui::MessageIcon::Warning);
    // An empty field name, or no focus callback, only shows the message.
    if (m_focus && !field.isEmpty())
        m_focus(field);
    return false;
}

bool JournalPrintController::printFinal(const FinalJournalFields &fields, PrintOutput &output)
{
    const std::optional<Period> period = readPeriod(fields.daData, fields.aData, m_prompter, m_focus);
    if (!period)
        return false;
    // Emptiness is checked before validity, so a blank field gets its own message rather than
    // "errata".
    if (fields.numerazioneIniziale.trimmed().isEmpty())
        return refuse(QStringLiteral("Manca il numero iniziale della numerazione!"), QStringLiteral("Numerazione"));
    if (fields.primaPagina.trimmed().isEmpty())
        return refuse(QStringLiteral("Manca il numero della prima pagina!"), QStringLiteral("PrimaPagina"));
    const std::optional<int> start = positiveNumber(fields.numerazioneIniziale);
    if (!start)
        return refuse(QStringLiteral("Numerazione inserita errata!"), QStringLiteral("Numerazione"));
    const std::optional<int> firstPage = positiveNumber(fields.primaPagina);
    if (!firstPage)
        return refuse(QStringLiteral("Numero prima pagina errato!"), QStringLiteral("PrimaPagina"));

    db::Transaction tr(m_connection, QStringLiteral("StampaGiornaleTR"), db::Isolation::ReadCommitted);
    return runInTransaction(tr, m_prompter, m_progress, [&] {
        // The waiting message stays up while JournalLock blocks for the lock.
        ui::ProgressScope shown(m_progress, QStringLiteral("Attesa del blocco del giornale..."));
        // Other users' saves and prints wait from here until the print is handed over.
        db::JournalLock lock(m_connection);
        m_progress.start(QStringLiteral("Numerazione delle registrazioni del periodo..."));
        db::Statement count(tr, QStringLiteral("select count(*) from GIORNALE where DATAREGISTRAZIONE >= :DATAINIZIO "
                                               "and DATAREGISTRAZIONE <= :DATAFINE"));
        count.bind(QStringLiteral("DATAINIZIO"), period->from).bind(QStringLiteral("DATAFINE"), period->to);
        count.execute();
        // Counts rows, not entries. The total becomes the progress maximum, matching the one step
        // per row given by onRow below.
        const std::int64_t total = count.next() ? count.value(0).toInt() : 0;
        if (total == 0) {
            // Nothing has been written yet, so the rollback only ends the transaction; progress
            // ends before the message.
            tr.rollback();
            m_progress.finish();
            return refuse(QStringLiteral("Nessuna registrazione nel periodo indicato."), QString());
        }
        // Every entry (number and date) of the period takes the next number, in
        // date and internal-number order; all its rows the same. One statement
        // in the engine; undone with the transaction if the print is cancelled.
        // Rows that already carry their number are left alone: printing a
        // period again writes (and later garbage-collects) only what moved.
        db::Statement number(tr, QStringLiteral(
                                     "merge into GIORNALE g using (select IDGIORNALE, dense_rank() over (order by "
                                     "DATAREGISTRAZIONE, NUMEROREGISTRAZIONE) + cast(:INIZIO as integer) - 1 as N from "
                                     "GIORNALE where DATAREGISTRAZIONE >= :DATAINIZIO and DATAREGISTRAZIONE <= :DATAFINE) "
                                     "s on g.IDGIORNALE = s.IDGIORNALE when matched and g.NUMEROREGISTRO is distinct "
                                     "from s.N then update set NUMEROREGISTRO = s.N"));
        number.bind(QStringLiteral("INIZIO"), *start)
            .bind(QStringLiteral("DATAINIZIO"), period->from)
            .bind(QStringLiteral("DATAFINE"), period->to);
        number.execute();
        m_progress.start(QStringLiteral("Stampa del libro giornale..."), total, ui::Progress::Cancellable);
        JournalRows rows(tr, period->from, period->to);
        // Each row read reports index + 1 and may throw on cancel. runInTransaction catches the
        // throw and rolls back, numbering included.
        rows.onRow([&](JournalRow &, int index) { m_progress.stepOrCancel(index + 1); });
        const JournalLayout layout{false, loadBooksCompany(tr), *firstPage, periodYear(*period)};
        output.add(journalReport(layout, rows));
        // From here the print cannot be cancelled. The numbering is committed before delivery, so
        // a failed delivery keeps it.
        m_progress.disallowCancel();
        tr.commit();
        m_progress.finish();
        return deliverPrint(output, m_prompter);
    });
}

bool JournalPrintController::printControl(const ControlJournalFields &fields, PrintOutput &output)
{
    const std::optional<Period> period = readPeriod(fields.daData, fields.aData, m_prompter, m_focus);
    if (!period)
        return false;
    const JournalFilter &f = fields.filter;
    // "tutto" on its own passes both checks.
    if (!f.tutto && !f.vendite && !f.acquisti && !f.contabilita)
        return refuse(QStringLiteral("ATTENZIONE: scegliere almeno un tipo di registrazione!"), QStringLiteral("Tipo"));
    if (!f.tutto && !f.automatica && !f.manuale)
        return refuse(QStringLiteral("ATTENZIONE: scegliere almeno una modalita di inserimento!"),
                      QStringLiteral("Modalita"));

    db::Transaction tr(m_connection, QStringLiteral("StampaPDTR"), db::Isolation::ReadCommitted);
    return runInTransaction(tr, m_prompter, m_progress, [&] {
        ui::ProgressScope shown(m_progress, QStringLiteral("Stampa di controllo del giornale..."), 0,
                                ui::Progress::Cancellable);
        JournalRows rows(tr, period->from, period->to, f);
        std::int64_t seen = 0;
        rows.onRow([&](JournalRow &, int) { m_progress.stepOrCancel(++seen); });
        JournalLayout layout;
        layout.control = true;
        layout.year = periodYear(*period);
        output.add(journalReport(layout, rows));
        // The control print writes nothing, so the transaction is rolled back once the report has
        // read its rows.
        tr.rollback();
        m_progress.finish();
        // fetched() counts the rows read while the report was added, so zero means the period and
        // filter matched nothing, and the output is not delivered.
        if (rows.fetched() == 0)
            return refuse(QStringLiteral("Nessuna registrazione nel periodo indicato."), QString());
        return deliverPrint(output, m_prompter);
    });
}

} // namespace versatio::accounting
