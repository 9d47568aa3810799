/*
 * Shared plumbing of the books' prints: progress ticks that can cancel, a transaction wrapper that
 * turns cancels and errors into a rollback and a message, and print delivery with its error shown.
 */
#include "accounting/books/BooksWork.h"

#include "accounting/books/PrintOutput.h"
#include "db/DatabaseError.h"
#include "db/Transaction.h"
#include "ui/Progress.h"
#include "ui/Prompter.h"

namespace versatio::accounting {

RowTick stepsOf(ui::Progress &progress)
{
    return [&progress](std::int64_t done) { progress.stepOrCancel(done); };
}

bool runInTransaction(db::Transaction &tr, ui::Prompter &prompter, ui::Progress &progress,
                      const std::function<bool()> &work, const QString &errorIntro)
{
    // Rolls back only while the transaction is still active, since work may already have committed
    // or rolled back itself.
    const auto undo = [&] {
        if (tr.isActive())
            tr.rollback();
        progress.finish();
    };
    try {
        return work();
    } catch (const ui::OperationCancelled &) {
        undo();
    } catch (const db::DatabaseError &e) {
        undo();
        prompter.error(errorIntro + e.message(), QStringLiteral("Errore"));
    } catch (const std::exception &e) {
        undo();
        prompter.error(errorIntro + QString::fromUtf8(e.what()), QStringLiteral("Errore"));
    }
    return false;
}

bool deliverPrint(PrintOutput &output, ui::Prompter &prompter)
{
    QString error;
    if (output.deliver(&error))
        return true;
    prompter.error(error, QStringLiteral("Errore"));
    return false;
}

} // namespace versatio::accounting
