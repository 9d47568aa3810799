#pragma once

#include <QString>
#include <functional>

namespace versatio::db {
class Transaction;
}
namespace versatio::ui {
class Progress;
class Prompter;
}

namespace versatio::accounting {

class PrintOutput;

// Runs `work` in `transaction`, all or nothing: when the user cancels or the
// database refuses, the transaction is rolled back, the progress display
// ends and the database's text is shown (after `errorIntro` when given).
// Returns what `work` returned; false after a cancel or an error.
bool runInTransaction(db::Transaction &transaction, ui::Prompter &prompter, ui::Progress &progress,
                      const std::function<bool()> &work, const QString &errorIntro = {});

// Hands a print over (the preview, the file); a failure is shown.
bool deliverPrint(PrintOutput &output, ui::Prompter &prompter);

} // namespace versatio::accounting
