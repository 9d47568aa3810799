/*
 * Runs the year closing. yearChoices reads the oldest journal date to fill the year list. run
 * first checks the date, then, in one snapshot transaction, checks that the three accounts and
 * both causals exist and takes the journal lock. It then deletes the previous run's closing and
 * opening entries, reads the balances, builds the entries with closingEntries, numbers them,
 * inserts them and commits. refuse shows a warning and moves the focus. m_written is reset at each
 * run and set only after the commit.
 */
#include "accounting/closing/YearClosingController.h"

#include "accounting/books/BalancePrint.h"
#include "accounting/books/BooksWork.h"
#include "accounting/journal/JournalNumbers.h"
#include "core/Dates.h"
#include "db/Locks.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "ui/Progress.h"
#include "ui/Prompter.h"

namespace versatio::accounting {

namespace {

const QString kAttenzione = QStringLiteral("Attenzione");

// Binds every named value and treats a null scalar as no match, so a "select 1" query reports
// whether any row fits.
bool exists(db::Transaction &tr, const QString &sql, const std::vector<std::pair<QString, QString>> &keys)
{
    db::Statement s(tr, sql);
    for (const auto &[name, value] : keys)
        s.bind(name, value);
    return !s.scalar().isNull();
}

} // namespace

YearClosingController::YearClosingController(db::Connection &connection, ui::Prompter &prompter, ui::Progress &progress,
                                             FocusField focus)
    : m_connection(connection), m_prompter(prompter), m_progress(progress), m_focus(std::move(focus))
{
}

QList<int> YearClosingController::yearChoices(int currentYear)
{
    // A short read-only look at the journal, rolled back because it writes nothing.
    db::Transaction tr(m_connection, QStringLiteral("ChiusuraAnniTR"), db::Isolation::ReadCommitted);
    db::Statement first(tr, QStringLiteral("select min(DATAREGISTRAZIONE) from GIORNALE"));
    const QDate oldest = first.scalar().toDate();
    tr.rollback();
    QList<int> years;
    const int last = currentYear - 1;
    // Example: with currentYear 2025 and the oldest entry dated 2021, the years are 2021 to 2024.
    // An empty journal, or one whose oldest entry is in 2025, gives just 2024.
    for (int y = oldest.isValid() ? std::min(oldest.year(), last) : last; y <= last; ++y)
        years << y;
    return years;
}

// Always returns false, so callers can end with "return refuse(...)". An empty field name skips
// the focus move.
bool YearClosingController::refuse(const QString &text, const QString &field)
{
    m_prompter.message(text, kAttenzione, ui::MessageIcon::Warning);
    if (m_focus && !field.isEmpty())
        m_focus(field);
    return false;
}

bool YearClosingController::run(const ClosingFields &f)
{
    // Reset first, so a refused or failed run never reports the previous run's count.
    m_written = 0;
    // Removing the slashes and underscores tells an empty masked field from a malformed date.
    // "__/__/____" leaves nothing and gets the "Manca" message. A typed date that does not parse
    // gets the "errata" message.
    const QString typed = QString(f.dataApertura).remove(QLatin1Char('/')).remove(QLatin1Char('_')).trimmed();
    const std::optional<QDate> opening = parseItalianDate(f.dataApertura);
    if (const auto problem = closingFieldsProblem(f.year, opening, !typed.isEmpty()))
        return refuse(*problem, QStringLiteral("DataApertura"));

    // A snapshot: the balances are read once, after the previous run's
    // entries are gone, and stay those of the journal as it was.
    db::Transaction tr(m_connection, QStringLiteral("ChiusuraTR"), db::Isolation::Snapshot);
    // The lambda's return value becomes run's result. The last argument is the text
    // runInTransaction is given for a failed run.
    return runInTransaction(
        tr, m_prompter, m_progress,
        [&] {
            // The field names match the form's object names, so a refusal focuses the edit of the
            // missing account.
            const std::pair<const AccountCode *, const char *> accounts[] = {
                {&f.accounts.patrimoniali, "ContoPatrimoniali"},
                {&f.accounts.economici, "ContoEconomici"},
                {&f.accounts.apertura, "ContoApertura"}};
            for (const auto &[account, field] : accounts)
                if (!exists(tr, QStringLiteral("select 1 from SOTTOCONTI where NUMEROCONTO = :C and NUMEROSOTTOCONTO = :S"),
                            {{QStringLiteral("C"), account->conto}, {QStringLiteral("S"), account->sottoconto}})) {
                    // Rolled back before the message is shown, so the transaction is not left open
                    // behind the dialog.
                    tr.rollback();
                    return refuse(QStringLiteral("Il conto %1 / %2 non esiste nel piano dei conti!")
                                      .arg(account->conto, account->sottoconto),
                                  QString::fromLatin1(field));
                }
            // Every inserted row carries one of these causals, so both must exist before anything
            // is deleted.
            for (const QString &causal : {kClosingCausal, kOpeningCausal})
                if (!exists(tr, QStringLiteral("select 1 from CAUSALICONTABILI where CODICE = :C"),
                            {{QStringLiteral("C"), causal}})) {
                    tr.rollback();
                    return refuse(QStringLiteral("Manca la causale contabile %1!").arg(causal), QString());
                }

            // The waiting text stays up while JournalLock's constructor waits. The lock lives
            // until the lambda returns, which is after the commit.
            ui::ProgressScope shown(m_progress, QStringLiteral("Attesa del blocco del giornale..."));
            db::JournalLock lock(m_connection);
            // Started with no total, because the number of entries is known only once the balances
            // are read.
            m_progress.start(QStringLiteral("Chiusura dell'anno %1 e apertura del %2...").arg(f.year).arg(f.year + 1), 0,
                             ui::Progress::Cancellable);

            // Removes the previous closing entries, dated 31/12 of the year with causal 009, so a
            // repeated run replaces them. This happens inside the transaction, so a failure leaves
            // them in place.
            db::Statement dropClosing(tr, QStringLiteral("delete from GIORNALE where NUMEROCAUSALE = :NUMEROCAUSALE and "
                                                         "DATAREGISTRAZIONE = :DATAREGISTRAZIONE"));
            dropClosing.bind(QStringLiteral("NUMEROCAUSALE"), kClosingCausal)
                .bind(QStringLiteral("DATAREGISTRAZIONE"), QDate(f.year, 12, 31));
            dropClosing.execute();
            // The half-open range [first, next) covers the whole next year, so every opening entry
            // with causal 010 goes, whatever date the earlier run used.
            const YearRange next = yearRange(f.year + 1);
            db::Statement dropOpening(tr, QStringLiteral("delete from GIORNALE where NUMEROCAUSALE = :NUMEROCAUSALE and "
                                                         "DATAREGISTRAZIONE >= :FIRST and DATAREGISTRAZIONE < :NEXT"));
            dropOpening.bind(QStringLiteral("NUMEROCAUSALE"), kOpeningCausal)
                .bind(QStringLiteral("FIRST"), next.first)
                .bind(QStringLiteral("NEXT"), next.next);
            dropOpening.execute();

            std::vector<AccountBalance> economic, patrimonial;
            // Read after the deletions. Otherwise the previous closing would already have brought
            // the balances to zero and no entries would be produced. Only balance-sheet
            // sub-accounts of type E or P are kept; every other row is skipped.
            for (AccountBalance &b : readBalances(tr, {QDate(f.year, 1, 1), QDate(f.year, 12, 31)})) {
                if (!b.bilancio)
                    continue;
                if (b.tipo == QLatin1String("E"))
                    economic.push_back(std::move(b));
                else if (b.tipo == QLatin1String("P"))
                    patrimonial.push_back(std::move(b));
            }
            // opening has a value here, because closingFieldsProblem returns nothing only when the
            // date parsed.
            const std::vector<ClosingEntry> entries = closingEntries(economic, patrimonial, f.accounts, f.year, *opening);

            // The lock is held for the whole run: the numbers are read once and counted on here.
            int number[2] = {nextRegistrationNumber(tr, f.year), nextRegistrationNumber(tr, f.year + 1)};
            // Index 0 counts the closing year and index 1 the opening year. Each starts from that
            // year's next free number.
            int protocol[2] = {nextProtocolNumber(tr, f.year, QStringLiteral("C")),
                               nextProtocolNumber(tr, f.year + 1, QStringLiteral("C"))};
            // One statement for every row. :D fills both dates, :T both descriptions, and TIPO and
            // TIPOINSERIMENTO are fixed.
            db::Statement insert(tr, QStringLiteral(
                                         "insert into GIORNALE (IDGIORNALE, NUMEROREGISTRAZIONE, DATAREGISTRAZIONE, RIGA, "
                                         "TIPO, TIPOINSERIMENTO, NUMEROCAUSALE, DESCRIZIONECAUSALE, DESCRIZIONE, CONTO, "
                                         "SOTTOCONTO, DATAOPERAZIONE, CODICEOPERAZIONE, DARE, AVERE) values (:ID, :N, :D, "
                                         ":R, 'C', 'A', :C, :T, :T, :CO, :SC, :D, :P, :DARE, :AVERE)"));
            // Restarted with the entry count, so the steps below run from 1 to entries.size().
            m_progress.start(QStringLiteral("Chiusura dell'anno %1 e apertura del %2...").arg(f.year).arg(f.year + 1),
                             static_cast<std::int64_t>(entries.size()), ui::Progress::Cancellable);
            std::int64_t done = 0;
            for (const ClosingEntry &e : entries) {
                // Closing entries use the year's counters and opening entries the next year's.
                const int k = e.opening ? 1 : 0;
                for (int r = 0; r < 2; ++r) {
                    const ClosingRow &row = e.rows[r];
                    // Each row takes a fresh journal id. The two rows of an entry share its number
                    // and protocol and are numbered 1 and 2.
                    insert.bind(QStringLiteral("ID"), db::nextGeneratorValue(tr, QStringLiteral("GIORNALEID_GEN")))
                        .bind(QStringLiteral("N"), number[k])
                        .bind(QStringLiteral("D"), e.date)
                        .bind(QStringLiteral("R"), r + 1)
                        .bind(QStringLiteral("C"), e.opening ? kOpeningCausal : kClosingCausal)
                        .bind(QStringLiteral("T"), e.opening ? kOpeningText : kClosingText)
                        .bind(QStringLiteral("CO"), row.account.conto)
                        .bind(QStringLiteral("SC"), row.account.sottoconto)
                        .bind(QStringLiteral("P"), protocol[k])
                        .bind(QStringLiteral("DARE"), row.dare.isZero() ? db::Value() : db::Value(row.dare))
                        .bind(QStringLiteral("AVERE"), row.avere.isZero() ? db::Value() : db::Value(row.avere));
                    insert.execute();
                }
                // The counters advance once per entry. If 57 is next in the year, the closing
                // entries take 57, 58 and so on, while the openings count separately in the next
                // year.
                ++number[k];
                ++protocol[k];
                m_progress.stepOrCancel(++done);
            }
            // From here the run can no longer be cancelled; the commit follows.
            m_progress.disallowCancel();
            tr.commit();
            // Counts entries, each of two rows, and is set only after the commit succeeds.
            m_written = static_cast<int>(entries.size());
            m_progress.finish();
            m_prompter.message(QStringLiteral("Operazione eseguita!"), QStringLiteral("Informazione"),
                               ui::MessageIcon::Information);
            return true;
        },
        QStringLiteral("La chiusura non è stata eseguita: nessuna scrittura è stata registrata.\n\n"));
}

} // namespace versatio::accounting
